// The window's keyboard and focus rules that are decisions rather than
// drawing: which control the focus goes to on Tab or an arrow key, which
// push button is active, and what Enter and Escape do. A front end asks
// before the toolkit handles a key, and carries the answer out.
#pragma once

#include <functional>
#include <optional>

#include "ui/form/form.h"

namespace quelvan::form {

enum class Key : unsigned char { kTab, kEnter, kEscape, kLeft, kRight, kUp, kDown, kOther };

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// Whether a control can take the focus now (enabled and visible).
using CanFocus = std::function<bool(ControlId)>;

// The control that gets the focus when the window first becomes active and
// none has been made active: the first tab stop that can take it.
std::optional<ControlId> FirstFocus(const CanFocus& can_focus);

// The next (forward) or previous control after `from` in tab order that can
// take the focus, wrapping around; with `tab_stops_only`, controls that are
// no tab stop (the panel) are passed over. Nothing when no other control
// qualifies, or `from` holds no place in the tab order.
std::optional<ControlId> NextInTabOrder(ControlId from, bool forward, bool tab_stops_only,
                                        const CanFocus& can_focus);

// The active button: the focused push button, else Button1.
ControlId ActiveButton(std::optional<ControlId> focus);

// What a key pressed on the focused control does.
struct KeyAction {
  enum class Kind : unsigned char {
    kPass,     // the control handles it as usual (typing, the caret, Space)
    kSwallow,  // nothing happens
    kFocus,    // the focus moves to `target`
    kClick,    // `target` is clicked
  };
  Kind kind = Kind::kPass;
  ControlId target = ControlId::Edit1;
  // With kFocus: the target is entered by keyboard, so a text box selects
  // its whole text.
  bool select_all = false;
  friend bool operator==(const KeyAction&, const KeyAction&) = default;
};

//   Tab, Shift+Tab: the next or previous tab stop, wrapping; with Ctrl,
//     nothing.
//   Enter without Shift, Ctrl and Alt: clicks the active button if it can
//     take the focus; with any of them, nothing.
//   Escape: nothing (no button has the cancel role).
//   Arrows on a push button or the panel: the previous (Left, Up) or next
//     (Right, Down) control in tab order, the panel included; with Alt,
//     nothing. In a text box they move the caret.
KeyAction DecideKey(Key key, Modifiers modifiers, ControlId focus, const CanFocus& can_focus);

}  // namespace quelvan::form
