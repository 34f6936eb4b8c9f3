// Windows: the settings-change broadcast WM_WININICHANGE (the same message
// as WM_SETTINGCHANGE), whatever section it names, re-reads the locale's
// formats and is then passed on to the default handling.
#include <windows.h>

#include <QByteArray>

#include "app/qt/application.h"
#include "app/qt/platform_events.h"

namespace quelvan::app::platform {
namespace {

static_assert(WM_WININICHANGE == WM_SETTINGCHANGE);

class SettingsChangeFilter : public QAbstractNativeEventFilter {
 public:
  explicit SettingsChangeFilter(Application& application) : application_(application) {}

  // Sent messages, the broadcast among them, reach the window procedure as
  // the generic kind.
  bool nativeEventFilter(const QByteArray& event_type, void* message, qintptr*) override {
    if (event_type == "windows_generic_MSG" &&
        static_cast<const MSG*>(message)->message == WM_WININICHANGE)
      application_.SettingsChanged();
    return false;  // always on to the default handling
  }

 private:
  Application& application_;
};

}  // namespace

std::unique_ptr<QAbstractNativeEventFilter> InstallSettingsChangeFilter(Application& application) {
  auto filter = std::make_unique<SettingsChangeFilter>(application);
  application.installNativeEventFilter(filter.get());
  return filter;
}

// No session bus on Windows.
void UseOnlyARunningSessionBus() {}

// The thread's input queue hands each key to the focus at the time it is
// taken: nothing to add.
std::unique_ptr<QAbstractNativeEventFilter> InstallKeyOrderFilter(Application&) { return nullptr; }

// The focus goes back to the owner as the box is destroyed.
void HandFocusBack(QWidget*) {}

// The box's own style offers close alone, and a disabled window's title
// bar does nothing.
void OfferOnlyClose(QWidget*) {}
void BlockMoveAndMinimise(QWidget*) {}
void ReleaseMoveAndMinimise(QWidget*) {}

}  // namespace quelvan::app::platform
