#include "app/qt/startup.h"

#include <QByteArray>
#include <QtGlobal>

#include <unistd.h>

#include "app/fallback_report.h"
#include "app/library_setup.h"
#include "app/qt/error_report.h"
#include "app/qt/fatal_message.h"

namespace quelvan::app {

// No box can be shown from std::terminate: the fallback text goes to the
// standard error stream.
void InstallTopLevelFailureHandler() {
  std::set_terminate(&ShowFallbackAndEnd<&WriteFallbackText>);
}

void SetUpLibrary(InstallErrorReportFn install_report) {
  SetUpLibraryCommon(install_report, &ReportError, &InstallFatalMessageHandler);
}

namespace {

// The window scales its layout by its own rule from the screen's pixels
// per inch; the toolkit must not scale it a second time, whatever the
// environment asks for. Read when the application object is created.
void TurnOffToolkitScaling() {
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_DEVICE_PIXEL_RATIO",
                           "QT_AUTO_SCREEN_SCALE_FACTOR"})
    qunsetenv(name);
}

// The session's message bus is the one the environment names, else the
// user's bus at its standard place, never one started on demand: the D-Bus
// library, asked for the session bus with no address in the environment
// and none at $XDG_RUNTIME_DIR/bus, starts one itself ("autolaunch":
// dbus-launch and a dbus-daemon, which outlive the program). The standard
// place, named outright, is looked at and nothing started; without a bus
// the program does without one.
void UseOnlyARunningSessionBus() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return;
  QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (runtime.isEmpty()) runtime = "/run/user/" + QByteArray::number(getuid());
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + runtime + "/bus");
}

}  // namespace

Application& CreateApplication(int& argc, char** argv, Shutdown& shutdown) {
  TurnOffToolkitScaling();
  UseOnlyARunningSessionBus();
  Application* application;
  {
    CreatingToolkitScope creating;
    application = new Application(argc, argv);
  }
  return DestroyedAtShutdown(application, shutdown);
}

void ReportStartupFailure(std::exception_ptr error) noexcept {
  try {
    ShowFallbackBox(FallbackTextFor(error));
  } catch (...) {
    WriteFallbackText(FallbackTextFor(error));
  }
}

}  // namespace quelvan::app
