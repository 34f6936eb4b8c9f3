// The platform forms of the system's notifications to the application.
// One implementation file per platform (platform_events_posix.cpp,
// platform_events_win32.cpp).
#pragma once

#include <QAbstractNativeEventFilter>
#include <memory>

namespace quelvan::app {
class Application;
}

namespace quelvan::app::platform {

// POSIX: the settings-change broadcast is the application's locale-change
// event. Windows: WM_WININICHANGE / WM_SETTINGCHANGE, caught by a native
// event filter, stands for it instead.
#ifdef _WIN32
inline constexpr bool kLocaleChangeIsSettingsChange = false;
#else
inline constexpr bool kLocaleChangeIsSettingsChange = true;
#endif

// The filter that makes the platform's settings-change broadcast reach
// Application::SettingsChanged, installed; null where the broadcast is the
// locale-change event. The application keeps it for its lifetime.
std::unique_ptr<QAbstractNativeEventFilter> InstallSettingsChangeFilter(Application& application);

}  // namespace quelvan::app::platform
