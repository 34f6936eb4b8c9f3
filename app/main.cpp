// quelvan: the desktop calculator. The entry runs the start-up steps, the
// message loop and the shutdown (app/startup.h).
#include "app/startup.h"
#include "ui/guard.h"
#include "ui/unit1.h"

int main(int argc, char** argv) {
  return quelvan::app::RunProgram(argc, argv, Form1, &quelvan::ui::SetErrorReport);
}
