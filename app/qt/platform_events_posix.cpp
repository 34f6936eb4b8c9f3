// POSIX: the locale-change event is the settings-change broadcast, handled
// by the application object itself.
#include "app/qt/platform_events.h"

#include <QByteArray>
#include <QtGlobal>

#include <unistd.h>

namespace quelvan::app::platform {

// The D-Bus library, asked for the session bus with no address in the
// environment and none at its standard place, starts one itself
// ("autolaunch": dbus-launch and a dbus-daemon, which outlive the
// program). The standard place, named outright, is looked at and nothing
// started.
void UseOnlyARunningSessionBus() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return;
  QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (runtime.isEmpty()) runtime = "/run/user/" + QByteArray::number(getuid());
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + runtime + "/bus");
}

std::unique_ptr<QAbstractNativeEventFilter> InstallSettingsChangeFilter(Application&) {
  return nullptr;
}

}  // namespace quelvan::app::platform
