// quelvan: the desktop calculator. The entry runs the start-up steps, the
// message loop and the shutdown (app/qt/startup.h).
#include <cstdio>
#include <cstring>

#include "app/qt/startup.h"
#include "ui/qt/guard.h"
#include "ui/qt/unit1.h"

namespace {

constexpr const char kUsage[] =
    "Usage: quelvan [--help | --version]\n"
    "\n"
    "Opens the Quelvan window, which computes the duct (port) length of a\n"
    "bass-reflex enclosure from its inner volume (litres), the duct's opening\n"
    "area (cm2) and the tuning frequency (Hz). Its captions are Japanese: see\n"
    "man quelvan. quelvan-calc does the same calculation on the command line.\n"
    "\n"
    "Qt's own options (such as -display or -platform) are read first; any\n"
    "other argument is ignored.\n";

}  // namespace

int main(int argc, char** argv) {
  // The two arguments the program answers, before anything starts; it
  // ignores every other.
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::fputs("quelvan " QUELVAN_VERSION "\n", stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  return quelvan::app::RunProgram(argc, argv, Form1, &quelvan::ui::Guard::SetReport);
}
