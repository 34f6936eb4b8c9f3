#include "app/web/startup.h"

#include <cstdlib>

#include "app/code_address.h"
#include "app/error_text.h"
#include "app/web/error_report.h"
#include "calc/fpenv.h"
#include "numtext/decimal_mark.h"
#include "ui/web/guard.h"

namespace quelvan::app {
namespace {

[[noreturn]] void OnTerminate() {
  const std::exception_ptr error = std::current_exception();
  try {
    ShowFallbackText(error ? FallbackTextFor(error)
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

Application& CreateApplication(Shutdown& shutdown) {
  auto* application = new Application();
  shutdown.Register([application] { delete application; });
  return *application;
}

Shutdown& PageShutdown() {
  static Shutdown shutdown;
  return shutdown;
}

void ReportStartupFailure(std::exception_ptr error) noexcept {
  try {
    ShowFallbackText(FallbackTextFor(error));
  } catch (...) {
  }
}

}  // namespace quelvan::app
