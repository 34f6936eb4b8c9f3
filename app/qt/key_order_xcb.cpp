// X: keys in the order typed, each to the window that has the focus when it
// is taken.
//
// The X connection turns every key event that has arrived into a toolkit
// event at once, addressed to the window that has the focus at that moment,
// and only then delivers them. So when the first of several quick keys
// opens the error box, the keys behind it are already addressed to the main
// window, which the box blocks, and are dropped; keys that arrive before the
// window manager has given the box the focus go the same way; and keys
// behind the one that closes the box are addressed to the box.
//
// This filter lets one input event at a time become a toolkit event, and
// only while the focus is settled: on a window that is shown, and on the
// modal box while one is up. Any key event behind it, or arriving while the
// focus moves, is held. Once the loop has delivered everything and is about
// to wait, with the focus settled, the oldest held event is sent back to
// the program through the X server and taken as it returns, and so on. A
// focus that does not settle within a second releases them anyway (a
// window manager may refuse the focus).
#include <xcb/xcb.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstddef>
#include <cstdint>
#include <deque>

#include "app/qt/application.h"
#include "app/qt/platform_events.h"

namespace quelvan::app::platform {
namespace {

constexpr std::uint8_t kSentEventBit = 0x80;
constexpr std::uint8_t kEventKindBits = 0x7f;
static_assert((kSentEventBit | kEventKindBits) == 0xff && (kSentEventBit & kEventKindBits) == 0);
// Marks the events this filter has sent back: the padding byte of a key
// event, which the server passes on untouched.
constexpr std::uint8_t kReturnedMark = 0x51;
// Button events of the input extension, the pointer's usual path.
constexpr std::uint16_t kInputButtonPress = 4, kInputButtonRelease = 5;
constexpr int kSettleLimitMilliseconds = 1000;

bool IsButtonEvent(const xcb_generic_event_t* event) {
  const std::uint8_t kind = event->response_type & kEventKindBits;
  if (kind == XCB_BUTTON_PRESS || kind == XCB_BUTTON_RELEASE) return true;
  if (kind != XCB_GE_GENERIC) return false;
  const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
  return generic->event_type == kInputButtonPress || generic->event_type == kInputButtonRelease;
}

// The focus is on a shown window, and on the modal window while one is up.
bool FocusSettled() {
  const QWindow* focus = QGuiApplication::focusWindow();
  if (focus == nullptr || !focus->isVisible()) return false;
  const QWindow* modal = QGuiApplication::modalWindow();
  return modal == nullptr || modal == focus;
}

class KeyOrderFilter : public QAbstractNativeEventFilter {
 public:
  KeyOrderFilter(Application& application, xcb_connection_t* connection)
      : application_(application), connection_(connection) {
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &settle_limit_, [this] { Release(); });
    settle_limit_.setSingleShot(true);
    QObject::connect(&settle_limit_, &QTimer::timeout, &settle_limit_, [this] { Release(); });
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    if (IsButtonEvent(event)) {
      // A click may open a box too: keys behind it wait for its delivery.
      in_flight_ = true;
      return false;
    }
    const std::uint8_t kind = event->response_type & kEventKindBits;
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
    auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
    const bool returned = (event->response_type & kSentEventBit) && key->pad0 == kReturnedMark &&
                          travelling_;
    if (returned) travelling_ = false;
    // A returned event is older than every event held; a fresh one waits
    // behind all that are held or travelling.
    const bool behind = !returned && (!held_.empty() || travelling_);
    // One released by the limit is taken as it returns, settled or not;
    // with no focus at all, the modal box is the one window that may take
    // it, and the toolkit hands an event to its window when none has the
    // focus.
    const bool forced = returned && released_unsettled_;
    if (!in_flight_ && !behind && (forced || FocusSettled())) {
      if (const QWindow* modal = QGuiApplication::modalWindow(); forced && modal != nullptr)
        key->event = static_cast<xcb_window_t>(modal->winId());
      in_flight_ = true;
      return false;
    }
    if (held_.empty()) held_since_.start();
    if (returned)
      held_.push_front(*key);
    else
      held_.push_back(*key);
    if (!settle_limit_.isActive()) settle_limit_.start(kSettleLimitMilliseconds);
    return true;
  }

 private:
  // Everything converted has been delivered. With the focus settled (or
  // after the limit), the oldest held event goes back to the server,
  // addressed to the main window, which lives as long as the loop runs (the
  // window it was typed into, or a box, may be gone by the time the server
  // takes it); the connection hands it to the window that has the focus
  // when it is taken.
  void Release() {
    in_flight_ = false;
    if (held_.empty() || travelling_) return;
    const bool settled = FocusSettled();
    const qint64 waited = held_since_.elapsed();
    if (!settled && waited < kSettleLimitMilliseconds) {
      // The limit stays armed for the rest of the wait: a coarse timer
      // may fire a little early, and nothing else need wake the loop.
      if (!settle_limit_.isActive())
        settle_limit_.start(static_cast<int>(kSettleLimitMilliseconds - waited));
      return;
    }
    settle_limit_.stop();
    const QWidget* main_form = application_.MainForm();
    const QWindow* window = main_form ? main_form->windowHandle() : QGuiApplication::focusWindow();
    if (window == nullptr) {
      held_.clear();
      return;
    }
    const auto destination = static_cast<xcb_window_t>(window->winId());
    xcb_key_press_event_t key = held_.front();
    held_.pop_front();
    key.response_type &= kEventKindBits;
    key.event = destination;
    key.child = XCB_NONE;
    key.pad0 = kReturnedMark;
    xcb_send_event(connection_, false, destination, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&key));
    xcb_flush(connection_);
    travelling_ = true;
    released_unsettled_ = !settled;
  }

  Application& application_;
  xcb_connection_t* connection_;
  QTimer settle_limit_;
  QElapsedTimer held_since_;
  std::deque<xcb_key_press_event_t> held_;
  bool travelling_ = false;           // the oldest held event is on its way back
  bool released_unsettled_ = false;  // ... sent by the limit, the focus unsettled
  bool in_flight_ = false;            // an input was let through since the loop last waited
};

}  // namespace

void HandFocusBack(QWidget* owner) {
  const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr || owner == nullptr) return;
  const QWidget* window = owner->window();
  if (!window->isVisible() || window->isMinimized() || window->windowHandle() == nullptr) return;
  // Before the box is unmapped, in the order of the connection's requests:
  // no key falls between the two windows.
  xcb_set_input_focus(x11->connection(), XCB_INPUT_FOCUS_PARENT,
                      static_cast<xcb_window_t>(window->windowHandle()->winId()), XCB_CURRENT_TIME);
  xcb_flush(x11->connection());
}

std::unique_ptr<QAbstractNativeEventFilter> InstallKeyOrderFilter(Application& application) {
  const auto* x11 = application.nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return nullptr;
  auto filter = std::make_unique<KeyOrderFilter>(application, x11->connection());
  application.installNativeEventFilter(filter.get());
  return filter;
}

}  // namespace quelvan::app::platform
