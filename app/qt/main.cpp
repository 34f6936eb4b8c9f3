// quelvan: the desktop calculator. The entry runs the start-up steps, the
// message loop and the shutdown (app/qt/startup.h).
#include <cstdio>
#include <cstring>

#include "app/qt/startup.h"
#include "ui/qt/guard.h"
#include "ui/qt/unit1.h"

int main(int argc, char** argv) {
  // The one argument the program answers, before anything starts; it
  // ignores every other.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::fputs("quelvan " QUELVAN_VERSION "\n", stdout);
    return 0;
  }
  return quelvan::app::RunProgram(argc, argv, Form1, &quelvan::ui::Guard::SetReport);
}
