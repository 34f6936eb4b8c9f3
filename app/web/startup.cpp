/*
 * Supplies the page's side of the shared start-up order: failure reporting, library set-up, the
 * application object and the shutdown list.
 */
#include "app/web/startup.h"

#include "app/fallback_report.h"
#include "app/library_setup.h"
#include "app/web/error_report.h"
#include "ui/web/guard.h"

namespace quelvan::app {

void InstallTopLevelFailureHandler() {
  std::set_terminate(&ShowFallbackAndEnd<&ShowFallbackText>);
}

void SetUpLibrary() { SetUpLibraryCommon(&ui::Guard::SetReport, &ReportError); }

Application& CreateApplication(Shutdown& shutdown) {
  return DestroyedAtShutdown(new Application(), shutdown);
}

Shutdown& PageShutdown() {
  // Static, since the steps must outlive StartProgram, which returns while the page runs on.
  static Shutdown shutdown;
  return shutdown;
}

void ReportStartupFailure(std::exception_ptr error) noexcept {
  ShowStartupFailure<&ShowFallbackText>(error);
}

}  // namespace quelvan::app
