#include "app/win32/startup.h"

#include <cstdlib>

#include "app/code_address.h"
#include "app/error_text.h"
#include "app/win32/error_report.h"
#include "calc/fpenv.h"
#include "numtext/decimal_mark.h"
#include "ui/win32/guard.h"

namespace quelvan::app {
namespace {

[[noreturn]] void OnTerminate() {
  const std::exception_ptr error = std::current_exception();
  try {
    ShowFallbackBox(error ? FallbackTextFor(error)
                          : ComposeFallbackText("", platform::ProgramFileName(), 0, {}));
  } catch (...) {
  }
  std::_Exit(kStartupFailureExitCode);
}

}  // namespace

void InstallTopLevelFailureHandler() { std::set_terminate(&OnTerminate); }

void SetUpLibrary() {
  ResetFloatingPoint();
  ui::Guard::SetReport(&ReportError);
  RefreshDecimalMark();
}

Application& CreateApplication(HINSTANCE instance, Shutdown& shutdown) {
  return DestroyedAtShutdown(new Application(instance), shutdown);
}

void ReportStartupFailure(std::exception_ptr error) noexcept {
  try {
    ShowFallbackBox(FallbackTextFor(error));
  } catch (...) {
  }
}

}  // namespace quelvan::app
