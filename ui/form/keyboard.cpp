/*
 * Answers a front end's questions about focus and keys from the control table, keeping no state of
 * its own. DecideKey turns a key into an action, asking NextInTabOrder where the focus moves and
 * ActiveButton what Enter clicks. Whether a control can take the focus is asked of the caller's
 * predicate each time, and carrying out the action is left to the caller.
 */
#include "ui/form/keyboard.h"

#include <algorithm>
#include <cstddef>

namespace quelvan::form {

std::optional<ControlId> FirstFocus(const CanFocus& can_focus) {
  for (ControlId id : TabOrder())
    if (Describe(id).tab_stop && can_focus(id)) return id;
  return std::nullopt;
}

std::optional<ControlId> NextInTabOrder(ControlId from, bool forward, bool tab_stops_only,
                                        const CanFocus& can_focus) {
  const auto& order = TabOrder();
  const auto size = static_cast<std::ptrdiff_t>(order.size());
  std::ptrdiff_t at = std::find(order.begin(), order.end(), from) - order.begin();
  // A control outside the order is found at the end, which is no position to step from.
  if (at == size) return std::nullopt;
  for (std::ptrdiff_t step = 1; step < size; ++step) {
    // Adding size - 1 steps back without a negative operand for %: from 0 among 8 places, (0 + 7)
    // % 8 = 7. With at most size - 1 steps, `from` itself is never returned.
    at = (at + (forward ? 1 : size - 1)) % size;
    const ControlId next = order[static_cast<std::size_t>(at)];
    if ((!tab_stops_only || Describe(next).tab_stop) && can_focus(next)) return next;
  }
  return std::nullopt;
}

ControlId ActiveButton(std::optional<ControlId> focus) {
  if (focus && Describe(*focus).kind == Kind::kButton) return *focus;
  return ControlId::Button1;
}

KeyAction DecideKey(Key key, Modifiers modifiers, ControlId focus, const CanFocus& can_focus) {
  using K = KeyAction::Kind;
  const KeyAction pass{}, swallow{K::kSwallow};
  const Kind kind = Describe(focus).kind;
  switch (key) {
    case Key::kTab: {
      if (modifiers.ctrl) return swallow;
      const auto next = NextInTabOrder(focus, !modifiers.shift, true, can_focus);
      return next ? KeyAction{K::kFocus, *next, true} : swallow;
    }
    case Key::kEnter: {
      if (modifiers.shift || modifiers.ctrl || modifiers.alt) return swallow;
      const ControlId button = ActiveButton(focus);
      return can_focus(button) ? KeyAction{K::kClick, button} : swallow;
    }
    case Key::kEscape:
      return swallow;
    case Key::kLeft:
    case Key::kRight:
    case Key::kUp:
    case Key::kDown: {
      // This test precedes the one for Alt, so a text box also receives arrows pressed with Alt.
      if (kind != Kind::kButton && kind != Kind::kPanel) return pass;
      if (modifiers.alt) return swallow;
      const bool forward = key == Key::kRight || key == Key::kDown;
      const auto next = NextInTabOrder(focus, forward, false, can_focus);
      return next ? KeyAction{K::kFocus, *next, true} : swallow;
    }
    case Key::kOther:
      return pass;
  }
  return pass;
}

}  // namespace quelvan::form
