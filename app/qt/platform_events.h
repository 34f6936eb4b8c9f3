// What the window system adds to the order of keys and focus and to the
// window manager's functions, on X (key_order_xcb.cpp,
// window_functions_xcb.cpp). The Qt frame runs on Linux only; the system's
// settings-change broadcast reaches it as the application's locale-change
// event.
#pragma once

#include <QAbstractNativeEventFilter>
#include <memory>

class QWidget;

namespace quelvan::app {
class Application;
}

namespace quelvan::app::platform {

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
// released, when it offers again what it offered before
// (window_functions_xcb.cpp). Nothing is done off X.
void OfferOnlyClose(QWidget* box);
void BlockMoveAndMinimise(QWidget* window);
void ReleaseMoveAndMinimise(QWidget* window);

}  // namespace quelvan::app::platform
