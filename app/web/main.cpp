// quelvan.wasm: the desktop calculator in a web page. The entry runs the
// start-up steps and returns to the browser's event loop with the window
// shown (app/web/startup.h). The module also offers quelvan-calc's batch
// mode (batch_entry.cpp).
#include "app/web/startup.h"
#include "ui/web/unit1.h"

int main() { return quelvan::app::StartProgram(Form1); }
