// The platform forms of the system's notifications to the application.
// One implementation file per platform (platform_events_posix.cpp,
// platform_events_win32.cpp).
#pragma once

#include <QAbstractNativeEventFilter>
#include <memory>

class QWidget;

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

// Before the application object is created: the session's message bus is
// the one the environment names, else the user's bus at its standard place
// (POSIX: $XDG_RUNTIME_DIR/bus), never one started on demand for the
// program; without one the program does without it and leaves nothing
// running. Nothing to do where the platform has no such bus.
void UseOnlyARunningSessionBus();

// The filter that makes the platform's settings-change broadcast reach
// Application::SettingsChanged, installed; null where the broadcast is the
// locale-change event. The application keeps it for its lifetime.
std::unique_ptr<QAbstractNativeEventFilter> InstallSettingsChangeFilter(Application& application);

// Keys reach the window that has the focus when each is taken, as keys
// typed ahead of an error box reach that box and keys typed ahead of its
// closing reach the window again. Where the window system already works so,
// or the program does not run on X, nothing is installed (null). The
// application keeps the filter for its lifetime.
std::unique_ptr<QAbstractNativeEventFilter> InstallKeyOrderFilter(Application& application);

// A closing box hands the keyboard focus back to its owner at once, before
// it goes: on X, keys typed while the window manager would move the focus
// would otherwise go nowhere. Does nothing where the platform has no such
// gap, or when `owner` is not shown.
void HandFocusBack(QWidget* owner);

// The window manager's functions for the error box and the window it
// blocks, as the platform's own message box has them: the box offers only
// close; the blocked window offers no move and no minimise until it is
// released, when it offers again what it offered before. Where the window
// system has no such hints (the box's owner is disabled by the platform),
// nothing is done.
void OfferOnlyClose(QWidget* box);
void BlockMoveAndMinimise(QWidget* window);
void ReleaseMoveAndMinimise(QWidget* window);

}  // namespace quelvan::app::platform
