// The program's start-up with a main window that Windows refuses: the
// frame of quelvan.exe with a stand-in form whose construction fails. The
// fallback box shows and the program ends with exit code 1.
#include <windows.h>

#include "app/win32/startup.h"
#include "ui/form/toolkit_errors.h"

namespace {

struct TRefusedForm {
  explicit TRefusedForm(HWND) { throw quelvan::EOutOfResources(quelvan::kWindowFailureMessage); }
};
TRefusedForm* Form1 = nullptr;

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  return quelvan::app::RunProgram(instance, Form1);
}
