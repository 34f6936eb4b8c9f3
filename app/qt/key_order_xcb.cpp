// X: keys and clicks in the order made, each key to the window that has the
// focus when it is taken.
//
// The X connection turns every input event that has arrived into a toolkit
// event at once, keys addressed to the window that has the focus at that
// moment, and only then delivers them. So when the first of several quick
// keys opens the error box, the keys behind it are already addressed to the
// main window, which the box blocks, and are dropped; keys that arrive
// before the window manager has given the box the focus go the same way;
// keys behind the one that closes the box are addressed to the box; and a
// click behind them reaches the main window while the box still blocks it.
//
// This filter lets one input event (a key or a mouse button) at a time
// become a toolkit event, and only while the focus is settled: on a window
// that is shown, and on the modal box while one is up. Any input event
// behind it, or arriving while the focus moves, is held in one queue. Once
// the loop has delivered everything and is about to wait, with the focus
// settled, the oldest held event is sent back to the program through the X
// server and taken as it returns, and so on: the program takes the queue as
// fast as it can handle its events, however long it is.
//
// A key waits for the window that the user types into, the box while one
// is up, else the main window: however long the window manager takes to
// put that window on screen (a window manager that stands still maps the
// box only when it goes on), and then until it has the focus. Once it is
// on screen and the focus has stayed elsewhere for a second with a key
// waiting (a window manager may refuse the focus), the filter gives it the
// focus itself; should the focus still not settle within another second,
// the key is sent to that window as it is. Sent earlier, with the focus on
// the main window that the box blocks, the key would have been dropped.
#include <xcb/xcb.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "app/qt/application.h"
#include "app/qt/platform_events.h"

namespace quelvan::app::platform {
namespace {

constexpr std::uint8_t kSentEventBit = 0x80;
constexpr std::uint8_t kEventKindBits = 0x7f;
static_assert((kSentEventBit | kEventKindBits) == 0xff && (kSentEventBit & kEventKindBits) == 0);
// Marks the events this filter has sent back: the padding byte of a core
// key or button event, which the server passes on untouched.
constexpr std::uint8_t kReturnedMark = 0x51;
constexpr int kSettleLimitMilliseconds = 1000;

// The head of a button event of the input extension (version 2), the
// pointer's usual path, as the connection hands it over (with the full
// sequence number inserted after the first 32 bytes).
struct InputDeviceEvent {
  std::uint8_t response_type;
  std::uint8_t extension;
  std::uint16_t sequence;
  std::uint32_t length;
  std::uint16_t event_type;
  std::uint16_t deviceid;
  std::uint32_t time;
  std::uint32_t detail;
  std::uint32_t root, event, child;
  std::uint32_t full_sequence;
  std::int32_t root_x, root_y, event_x, event_y;  // 16.16 fixed point
  std::uint16_t buttons_len, valuators_len;
  std::uint16_t sourceid;
  std::uint8_t pad[2];
  std::uint32_t flags;
  std::uint32_t mods_base, mods_latched, mods_locked, mods_effective;
  std::uint8_t group_base, group_latched, group_locked, group_effective;
  // then buttons_len words of the buttons held before the event
};
constexpr std::uint16_t kInputButtonPress = 4, kInputButtonRelease = 5;
// A wheel step the server also reports as a scroll motion, which the
// toolkit takes instead; such a button event passes as it is.
constexpr std::uint32_t kInputPointerEmulated = 1u << 16;
constexpr std::uint16_t kCoreButtonMaskShift = 8;  // Button1Mask is 1 << 8

// A core key or button event: the two share one layout, and the server
// sends either back unchanged.
using CoreInput = xcb_key_press_event_t;
static_assert(sizeof(CoreInput) == sizeof(xcb_button_press_event_t));
static_assert(offsetof(CoreInput, pad0) == offsetof(xcb_button_press_event_t, pad0));

std::int16_t FromFixed(std::int32_t value) { return static_cast<std::int16_t>(value >> 16); }

// A button event of the input extension as the core event of the same
// press or release (core events reach the toolkit's handling as well).
CoreInput CoreButtonEvent(const InputDeviceEvent& input) {
  CoreInput core{};
  core.response_type = input.event_type == kInputButtonPress ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE;
  core.detail = static_cast<std::uint8_t>(input.detail);
  core.time = input.time;
  core.root = input.root;
  core.event = input.event;
  core.child = input.child;
  core.root_x = FromFixed(input.root_x);
  core.root_y = FromFixed(input.root_y);
  core.event_x = FromFixed(input.event_x);
  core.event_y = FromFixed(input.event_y);
  std::uint32_t buttons = 0;
  if (input.buttons_len > 0)
    std::memcpy(&buttons, reinterpret_cast<const char*>(&input) + sizeof(InputDeviceEvent),
                sizeof buttons);
  // Buttons 1 to 5 have core mask bits; bit 0 of the mask is no button.
  const auto held = static_cast<std::uint16_t>(((buttons >> 1) & 0x1f) << kCoreButtonMaskShift);
  core.state = static_cast<std::uint16_t>((input.mods_effective & 0xff) | held);
  core.same_screen = 1;
  return core;
}

// The focus is on a shown window, and on the modal window while one is up.
bool FocusSettled() {
  const QWindow* focus = QGuiApplication::focusWindow();
  if (focus == nullptr || !focus->isVisible()) return false;
  const QWindow* modal = QGuiApplication::modalWindow();
  return modal == nullptr || modal == focus;
}

// The program's window with this X id, if it still exists.
QWindow* WindowWithId(xcb_window_t id) {
  for (QWindow* window : QGuiApplication::allWindows())
    if (window->handle() != nullptr && static_cast<xcb_window_t>(window->winId()) == id)
      return window;
  return nullptr;
}

std::uint8_t InputExtensionOpcode(xcb_connection_t* connection) {
  constexpr char kName[] = "XInputExtension";
  xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
      connection, xcb_query_extension(connection, sizeof kName - 1, kName), nullptr);
  const std::uint8_t opcode = reply != nullptr && reply->present ? reply->major_opcode : 0;
  std::free(reply);
  return opcode;
}

class KeyOrderFilter : public QAbstractNativeEventFilter {
 public:
  KeyOrderFilter(Application& application, xcb_connection_t* connection)
      : application_(application),
        connection_(connection),
        input_opcode_(InputExtensionOpcode(connection)) {
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &settle_limit_, [this] { Release(); });
    settle_limit_.setSingleShot(true);
    QObject::connect(&settle_limit_, &QTimer::timeout, &settle_limit_, [this] { Release(); });
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const std::uint8_t kind = event->response_type & kEventKindBits;
    if (kind == XCB_GE_GENERIC) {
      const auto* input = reinterpret_cast<const InputDeviceEvent*>(event);
      if (input_opcode_ == 0 || input->extension != input_opcode_ ||
          (input->event_type != kInputButtonPress && input->event_type != kInputButtonRelease) ||
          (input->flags & kInputPointerEmulated) != 0)
        return false;
      if (Take(nullptr)) return false;
      Hold(CoreButtonEvent(*input), false);
      return true;
    }
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE && kind != XCB_BUTTON_PRESS &&
        kind != XCB_BUTTON_RELEASE)
      return false;
    auto* input = reinterpret_cast<CoreInput*>(event);
    const bool returned = (event->response_type & kSentEventBit) && input->pad0 == kReturnedMark &&
                          travelling_;
    if (returned) travelling_ = false;
    if (Take(input, returned)) return false;
    Hold(*input, returned);
    return true;
  }

 private:
  static bool IsKey(const CoreInput& input) {
    const std::uint8_t kind = input.response_type & kEventKindBits;
    return kind == XCB_KEY_PRESS || kind == XCB_KEY_RELEASE;
  }

  // Whether the input event (a key or a core button event; null for a
  // button of the input extension) may become a toolkit event now: nothing
  // else was let through since the loop last waited, and for a key the
  // focus is settled (or KeyWaits let it go unsettled). A returned event is
  // older than every event held; a fresh one waits behind all that are held
  // or travelling. A button goes to the window it was pressed in, wherever the
  // focus is.
  bool Take(CoreInput* input, bool returned = false) {
    const bool behind = !returned && (!held_.empty() || travelling_);
    if (in_flight_ || behind) return false;
    if (input != nullptr && IsKey(*input)) {
      // One let go unsettled is taken as it returns; the modal box is the
      // one window that may take it, and where none of the program's
      // windows has the focus the toolkit hands a key to its own window.
      const bool forced = returned && released_unsettled_;
      if (!forced && !FocusSettled()) return false;
      if (const QWindow* modal = QGuiApplication::modalWindow(); forced && modal != nullptr)
        input->event = static_cast<xcb_window_t>(modal->winId());
    }
    in_flight_ = true;
    return true;
  }

  void Hold(const CoreInput& input, bool returned) {
    if (returned)
      held_.push_front(input);
    else
      held_.push_back(input);
  }

  // The window a key typed now is meant for: the modal box while one is
  // up, else the main window.
  const QWindow* TypedInto() const {
    if (const QWindow* modal = QGuiApplication::modalWindow()) return modal;
    const QWidget* main_form = application_.MainForm();
    return main_form ? main_form->windowHandle() : nullptr;
  }

  // Gives the X focus to `window`, one of the program's, on screen.
  void GiveFocus(const QWindow& window) {
    xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT,
                        static_cast<xcb_window_t>(window.winId()), XCB_CURRENT_TIME);
    xcb_flush(connection_);
  }

  // Whether the key at the head of the queue waits for the focus (and the
  // loop with it, woken by the limit at the latest), the focus unsettled:
  // until the window it is meant for is on screen, however long that
  // takes; then for the limit; then, once the filter has given that window
  // the focus, for the limit again. After that it goes (and true comes
  // back only while it must wait).
  bool KeyWaits() {
    const QWindow* target = TypedInto();
    if (target == nullptr || !target->isExposed()) {
      unsettled_since_.invalidate();  // the limit counts from the window's showing
      focus_given_ = false;
      settle_limit_.start(kSettleLimitMilliseconds);
      return true;
    }
    // The limit counts from the moment the focus was found unsettled with
    // a key waiting, not from the start of the queue: a long queue is
    // taken at the program's pace, box after box.
    if (!unsettled_since_.isValid()) unsettled_since_.start();
    qint64 waited = unsettled_since_.elapsed();
    if (waited >= kSettleLimitMilliseconds && !focus_given_) {
      GiveFocus(*target);
      focus_given_ = true;
      unsettled_since_.start();
      waited = 0;
    }
    if (waited >= kSettleLimitMilliseconds) return false;
    // The limit stays armed for the rest of the wait: a coarse timer may
    // fire a little early, and nothing else need wake the loop.
    if (!settle_limit_.isActive())
      settle_limit_.start(static_cast<int>(kSettleLimitMilliseconds - waited));
    return true;
  }

  // Everything converted has been delivered. The oldest held event goes
  // back to the server: a key once the focus is settled (or KeyWaits no
  // longer holds it), addressed to the main window, which lives as long as
  // the loop runs (the window it was typed into, or a box, may be gone by
  // the time the server takes it), and the connection hands it to the
  // window that has the focus when it is taken; a button at once, to the
  // window it was pressed in, or dropped if that window has gone.
  void Release() {
    in_flight_ = false;
    if (held_.empty() || FocusSettled()) {
      // A wait for the focus ends here: the next one counts afresh.
      unsettled_since_.invalidate();
      focus_given_ = false;
    }
    while (!held_.empty() && !travelling_) {
      CoreInput input = held_.front();
      const bool key = IsKey(input);
      const bool settled = FocusSettled();
      if (!settled && key && KeyWaits()) return;
      settle_limit_.stop();
      held_.pop_front();
      xcb_window_t destination = input.event;
      if (key) {
        const QWidget* main_form = application_.MainForm();
        const QWindow* window =
            main_form ? main_form->windowHandle() : QGuiApplication::focusWindow();
        if (window == nullptr) {
          held_.clear();
          return;
        }
        destination = static_cast<xcb_window_t>(window->winId());
      } else if (WindowWithId(destination) == nullptr) {
        continue;  // the window it was pressed in has gone, and the click with it
      }
      input.response_type &= kEventKindBits;
      input.event = destination;
      input.child = XCB_NONE;
      input.pad0 = kReturnedMark;
      xcb_send_event(connection_, false, destination, XCB_EVENT_MASK_NO_EVENT,
                     reinterpret_cast<const char*>(&input));
      xcb_flush(connection_);
      travelling_ = true;
      released_unsettled_ = key && !settled;
    }
  }

  Application& application_;
  xcb_connection_t* connection_;
  std::uint8_t input_opcode_;
  QTimer settle_limit_;
  QElapsedTimer unsettled_since_;  // a key waiting, the focus unsettled
  bool focus_given_ = false;        // ... and the filter has given the focus
  std::deque<CoreInput> held_;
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
