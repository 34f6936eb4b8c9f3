// POSIX: the locale-change event is the settings-change broadcast, handled
// by the application object itself.
#include "app/qt/platform_events.h"

namespace quelvan::app::platform {

std::unique_ptr<QAbstractNativeEventFilter> InstallSettingsChangeFilter(Application&) {
  return nullptr;
}

}  // namespace quelvan::app::platform
