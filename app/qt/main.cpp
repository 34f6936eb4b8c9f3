// quelvan: the desktop calculator. The entry runs the start-up steps, the
// message loop and the shutdown (app/qt/startup.h).
#include <cerrno>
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

// The exit status when the text of --help or --version could not be
// written, the one quelvan-calc gives for a lost write of its output.
constexpr int kExitWriteFailed = 3;

// Writes `text` to standard output; 0 once it is flushed, else
// kExitWriteFailed after one line on standard error telling why, worded as
// quelvan-calc words it. The stream's error stays set after a failed write,
// so a write lost before the flush counts too.
int Print(const char* text) {
  errno = 0;
  std::fputs(text, stdout);
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  const int error = errno;
  std::fputs("quelvan: cannot write standard output", stderr);
  if (error != 0) {
    std::fputs(": ", stderr);
    std::fputs(std::strerror(error), stderr);
  }
  std::fputs("\n", stderr);
  std::fflush(stderr);
  return kExitWriteFailed;
}

}  // namespace

int main(int argc, char** argv) {
  // The two arguments the program answers, before anything starts; it
  // ignores every other.
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) return Print(kUsage);
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) return Print("quelvan " QUELVAN_VERSION "\n");
  return quelvan::app::RunProgram(argc, argv, Form1, &quelvan::ui::Guard::SetReport);
}
