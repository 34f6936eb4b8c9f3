// X: the functions a window offers, as the Motif window-manager hints
// (_MOTIF_WM_HINTS) that the toolkit sets on each top-level window: flags,
// functions, decorations, input mode, status. Window managers read them
// again when they change.
#include <xcb/xcb.h>

#include <QApplication>
#include <QByteArray>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "app/qt/platform_events.h"

namespace quelvan::app::platform {
namespace {

using MotifHints = std::array<std::uint32_t, 5>;
// Bits of the first word, which say whether the functions word and the decorations word count at
// all; a word whose bit is clear is ignored, whatever it holds.
constexpr std::uint32_t kHintFunctions = 1, kHintDecorations = 2;
// With the "all" bit set the other bits are exceptions, taken away instead of granted.
constexpr std::uint32_t kFunctionAll = 1, kFunctionResize = 2, kFunctionMove = 4,
                        kFunctionMinimise = 8, kFunctionMaximise = 16, kFunctionClose = 32;
constexpr std::uint32_t kDecorationAll = 1, kDecorationMinimise = 32, kDecorationMaximise = 64;
constexpr std::uint32_t kEveryFunction =
    kFunctionResize | kFunctionMove | kFunctionMinimise | kFunctionMaximise | kFunctionClose;
// Where the window keeps its own hints while they are blocked.
constexpr char kSavedHints[] = "quelvan_saved_motif_hints";

struct Target {
  xcb_connection_t* connection;
  xcb_window_t window;
  xcb_atom_t atom;
};

// Empty when the program does not run on X or the widget's top-level window has no native window
// yet; the callers then leave everything as it is. Any widget inside a window leads to that
// window, through window().
std::optional<Target> TargetOf(QWidget* widget) {
  const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr || widget == nullptr) return std::nullopt;
  const QWindow* window = widget->window()->windowHandle();
  if (window == nullptr || window->handle() == nullptr) return std::nullopt;
  xcb_connection_t* connection = x11->connection();
  constexpr char kName[] = "_MOTIF_WM_HINTS";
  // Asking with 0 creates the atom if the server does not know it yet. The reply is allocated by
  // the library and released with free, so the atom is copied out first.
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr);
  if (reply == nullptr) return std::nullopt;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return Target{connection, static_cast<xcb_window_t>(window->winId()), atom};
}

// The hints as set, or none.
MotifHints Read(const Target& target) {
  MotifHints hints{};
  // The length counts 32-bit units, so 5 asks for the whole 20 bytes.
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      target.connection,
      xcb_get_property(target.connection, 0, target.window, target.atom, target.atom, 0,
                       static_cast<std::uint32_t>(hints.size())),
      nullptr);
  // A missing property, or one of another format or size, leaves all five words zero, which
  // Offered takes as no restriction.
  if (reply != nullptr && reply->format == 32 &&
      static_cast<std::size_t>(xcb_get_property_value_length(reply)) == sizeof hints)
    std::memcpy(hints.data(), xcb_get_property_value(reply), sizeof hints);
  std::free(reply);
  return hints;
}

void Write(const Target& target, const MotifHints& hints) {
  xcb_change_property(target.connection, XCB_PROP_MODE_REPLACE, target.window, target.atom,
                      target.atom, 32, static_cast<std::uint32_t>(hints.size()), hints.data());
  // Requests wait in the connection's buffer; without the flush the change could reach the server
  // much later.
  xcb_flush(target.connection);
}

// The functions the hints offer, spelled out (the "all" bit offers every
// function except those listed).
std::uint32_t Offered(const MotifHints& hints) {
  if (!(hints[0] & kHintFunctions)) return kEveryFunction;
  // For example, 5 ("all" and move) gives 62 & ~5 = 58: resize, minimise, maximise and close.
  return hints[1] & kFunctionAll ? kEveryFunction & ~hints[1] : hints[1];
}

}  // namespace

void OfferOnlyClose(QWidget* box) {
  const auto target = TargetOf(box);
  if (!target) return;
  MotifHints hints = Read(*target);
  hints[0] |= kHintFunctions;
  // Assigned, not or-ed in: a leftover "all" bit would turn close into the one function not
  // offered.
  hints[1] = kFunctionClose;
  // Decorations are adjusted just where the hints already state them. In the "all" form a button
  // is removed by setting its bit, so 1 becomes 97; in the plain form by clearing it.
  if (hints[0] & kHintDecorations) {
    if (hints[2] & kDecorationAll)
      hints[2] |= kDecorationMinimise | kDecorationMaximise;  // "all" but these
    else
      hints[2] &= ~(kDecorationMinimise | kDecorationMaximise);
  }
  Write(*target, hints);
}

void BlockMoveAndMinimise(QWidget* window) {
  const auto target = TargetOf(window);
  // A second block before the release does nothing, as it would save the blocked hints over the
  // original ones. Blocks therefore do not nest: one release undoes them.
  if (!target || window->property(kSavedHints).isValid()) return;
  MotifHints hints = Read(*target);
  window->setProperty(kSavedHints, QByteArray(reinterpret_cast<const char*>(hints.data()),
                                              static_cast<qsizetype>(sizeof hints)));
  // Worked out before the flag is set below: on a window without hints Offered must still see the
  // flag clear and return 62, which leaves 50. With the flag already set, the zero word would
  // offer nothing.
  hints[1] = Offered(hints) & ~(kFunctionMove | kFunctionMinimise);
  hints[0] |= kHintFunctions;
  Write(*target, hints);
}

// Puts back all five words as they were when blocked, so hints changed in between are lost. It
// must get the same widget as the block, since the saved copy is a property of that widget.
void ReleaseMoveAndMinimise(QWidget* window) {
  if (window == nullptr) return;
  const QByteArray saved = window->property(kSavedHints).toByteArray();
  // An invalid value removes the property, so the next block can save afresh even if nothing can
  // be written now.
  window->setProperty(kSavedHints, QVariant());
  const auto target = TargetOf(window);
  // Without an earlier block the saved array is empty, and the hints stay untouched.
  if (!target || saved.size() != static_cast<qsizetype>(sizeof(MotifHints))) return;
  MotifHints hints{};
  std::memcpy(hints.data(), saved.constData(), sizeof hints);
  Write(*target, hints);
}

}  // namespace quelvan::app::platform
