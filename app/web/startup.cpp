/*
 * Supplies the page's versions of the steps that the shared start-up order calls, with both
 * failure paths ending in ShowFallbackText.
 */
#include "app/web/startup.h"

#include "app/fallback_report.h"
#include "app/web/error_report.h"
#include "calc/fpenv.h"
#include "numtext/decimal_mark.h"
#include "ui/web/guard.h"

namespace quelvan::app {

void InstallTopLevelFailureHandler() {
  std::set_terminate(&ShowFallbackAndEnd<&ShowFallbackText>);
}

void SetUpLibrary() {
  ResetFloatingPoint();
  ui::Guard::SetReport(&ReportError);
  RefreshDecimalMark();
}

Application& CreateApplication(Shutdown& shutdown) {
  return DestroyedAtShutdown(new Application(), shutdown);
}

Shutdown& PageShutdown() {
  // Static, since main returns while the program goes on: the steps must still be there when the
  // quit arrives.
  static Shutdown shutdown;
  return shutdown;
}

void ReportStartupFailure(std::exception_ptr error) noexcept {
  ShowStartupFailure<&ShowFallbackText>(error);
}

}  // namespace quelvan::app
