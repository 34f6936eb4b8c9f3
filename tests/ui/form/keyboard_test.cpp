// The keyboard decisions as data rows: key, modifiers, focus -> what happens.
#include <gtest/gtest.h>

#include <set>

#include "ui/form/keyboard.h"

namespace quelvan::form {
namespace {

using enum ControlId;
using K = KeyAction::Kind;

const Modifiers kNone{}, kShift{true, false, false}, kCtrl{false, true, false},
    kAlt{false, false, true};

struct Row {
  Key key;
  Modifiers modifiers;
  ControlId focus;
  KeyAction expected;
  const char* reason;
};

const Row kRows[] = {
    {Key::kTab, kNone, Edit1, {K::kFocus, Edit2, true}, "Tab: next tab stop"},
    {Key::kTab, kNone, Button2, {K::kFocus, Button3, true}, "Tab passes over the panel"},
    {Key::kTab, kNone, Button3, {K::kFocus, Edit1, true}, "Tab wraps"},
    {Key::kTab, kShift, Edit1, {K::kFocus, Button3, true}, "Shift+Tab wraps backward"},
    {Key::kTab, kShift, Button3, {K::kFocus, Button2, true}, "Shift+Tab passes the panel"},
    {Key::kTab, kNone, Panel1, {K::kFocus, Button3, true}, "Tab from the panel"},
    {Key::kTab, kCtrl, Edit2, {K::kSwallow}, "Ctrl+Tab does nothing"},
    {Key::kEnter, kNone, Edit3, {K::kClick, Button1}, "Enter in a box: Button1"},
    {Key::kEnter, kNone, Edit4, {K::kClick, Button1}, "Enter in the result box: Button1"},
    {Key::kEnter, kNone, Button2, {K::kClick, Button2}, "Enter on Exit: Exit"},
    {Key::kEnter, kNone, Button3, {K::kClick, Button3}, "Enter on CE: CE"},
    {Key::kEnter, kNone, Panel1, {K::kClick, Button1}, "Enter on the panel: Button1"},
    {Key::kEnter, kShift, Edit1, {K::kSwallow}, "Shift+Enter clicks nothing"},
    {Key::kEnter, kCtrl, Button2, {K::kSwallow}, "Ctrl+Enter clicks nothing"},
    {Key::kEnter, kAlt, Button3, {K::kSwallow}, "Alt+Enter clicks nothing"},
    {Key::kEscape, kNone, Edit1, {K::kSwallow}, "Escape: no cancel button"},
    {Key::kEscape, kNone, Button2, {K::kSwallow}, "Escape on Exit: nothing"},
    {Key::kDown, kNone, Button2, {K::kFocus, Panel1, true}, "Down from Exit: the panel"},
    {Key::kRight, kNone, Panel1, {K::kFocus, Button3, true}, "Right from the panel"},
    {Key::kRight, kNone, Button3, {K::kFocus, Edit1, true}, "Right wraps"},
    {Key::kUp, kNone, Button3, {K::kFocus, Panel1, true}, "Up from CE: the panel"},
    {Key::kLeft, kNone, Button1, {K::kFocus, Edit4, true}, "Left from Button1: Edit4"},
    {Key::kDown, kAlt, Button2, {K::kSwallow}, "Alt+arrow does nothing"},
    {Key::kLeft, kNone, Edit2, {K::kPass}, "arrows in a box move the caret"},
    {Key::kUp, kNone, Edit4, {K::kPass}, "Up in the result box: the caret"},
    {Key::kDown, kAlt, Edit1, {K::kPass}, "Alt+Down in a box is the box's"},
    {Key::kOther, kNone, Button1, {K::kPass}, "Space and letters are the control's"},
};

TEST(DecideKey, Rows) {
  const CanFocus all = [](ControlId) { return true; };
  for (const Row& row : kRows) {
    const KeyAction got = DecideKey(row.key, row.modifiers, row.focus, all);
    EXPECT_EQ(got.kind, row.expected.kind) << row.reason;
    if (got.kind == K::kFocus || got.kind == K::kClick) {
      EXPECT_EQ(got.target, row.expected.target) << row.reason;
    }
    if (got.kind == K::kFocus) {
      EXPECT_EQ(got.select_all, row.expected.select_all) << row.reason;
    }
  }
}

// Controls that cannot take the focus are passed over; an active button
// that cannot take it is not clicked.
TEST(DecideKey, ControlsThatCannotTakeTheFocus) {
  const std::set<ControlId> off = {Edit2, Button1, Panel1};
  const CanFocus can = [&off](ControlId id) { return !off.contains(id); };
  EXPECT_EQ(DecideKey(Key::kTab, kNone, Edit1, can), (KeyAction{K::kFocus, Edit3, true}));
  EXPECT_EQ(DecideKey(Key::kDown, kNone, Button2, can), (KeyAction{K::kFocus, Button3, true}));
  EXPECT_EQ(DecideKey(Key::kEnter, kNone, Edit1, can).kind, K::kSwallow);
  EXPECT_EQ(FirstFocus(can), Edit1);
  const CanFocus only_edit1 = [](ControlId id) { return id == Edit1; };
  EXPECT_EQ(DecideKey(Key::kTab, kNone, Edit1, only_edit1).kind, K::kSwallow);
  EXPECT_EQ(FirstFocus([](ControlId id) { return id != Edit1; }), Edit2);
}

TEST(ActiveButton, FocusedButtonElseButton1) {
  EXPECT_EQ(ActiveButton(std::nullopt), Button1);
  EXPECT_EQ(ActiveButton(Edit4), Button1);
  EXPECT_EQ(ActiveButton(Panel1), Button1);
  EXPECT_EQ(ActiveButton(Button2), Button2);
  EXPECT_EQ(ActiveButton(Button3), Button3);
}

}  // namespace
}  // namespace quelvan::form
