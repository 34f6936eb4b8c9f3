/*
 * Supplies the Windows parts of start-up: the ownerless fallback box for fatal errors, ReportError
 * behind the guards, and the application object tied to shutdown.
 */
#include "app/win32/startup.h"

#include "app/fallback_report.h"
#include "app/library_setup.h"
#include "app/win32/error_report.h"
#include "ui/win32/guard.h"

namespace quelvan::app {

void InstallTopLevelFailureHandler() {
  // The fallback box has no owner window, so this works even before the application object exists.
  std::set_terminate(&ShowFallbackAndEnd<&ShowFallbackBox>);
}

void SetUpLibrary() { SetUpLibraryCommon(&ui::Guard::SetReport, &ReportError); }

Application& CreateApplication(HINSTANCE instance, Shutdown& shutdown) {
  // The reference returned is valid only until `shutdown` destroys the object; callers must not
  // delete it.
  return DestroyedAtShutdown(new Application(instance), shutdown);
}

void ReportStartupFailure(std::exception_ptr error) noexcept {
  ShowStartupFailure<&ShowFallbackBox>(error);
}

}  // namespace quelvan::app
