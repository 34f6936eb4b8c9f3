// The keyboard decisions: the keyboard walks of every front end
// (tests/ui/keyboard_walks.tsv) carried out through DecideKey, and as data
// rows what a key does beyond moving the focus: key, modifiers, focus ->
// what happens.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "tests/ui/keyboard_walks.h"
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

// The focus moves are the keyboard walks'; these rows hold what a walk
// cannot show: clicks, and whether the control still gets the key (kPass)
// or nothing happens (kSwallow).
const Row kRows[] = {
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
    {Key::kDown, kAlt, Button2, {K::kSwallow}, "Alt+arrow does nothing"},
    {Key::kLeft, kNone, Edit2, {K::kPass}, "arrows in a box move the caret"},
    {Key::kUp, kNone, Edit4, {K::kPass}, "Up in the result box: the caret"},
    {Key::kDown, kAlt, Edit1, {K::kPass}, "Alt+Down in a box is the box's"},
    {Key::kOther, kNone, Button1, {K::kPass}, "Space and letters are the control's"},
};

// A key of the walks as DecideKey takes it; Backtab is Shift+Tab.
std::pair<Key, Modifiers> Decoded(const test::WalkKey& key) {
  static const std::pair<const char*, Key> kNames[] = {
      {"Tab", Key::kTab},   {"Backtab", Key::kTab}, {"Escape", Key::kEscape}, {"Left", Key::kLeft},
      {"Right", Key::kRight}, {"Up", Key::kUp},     {"Down", Key::kDown}};
  for (const auto& [name, id] : kNames)
    if (key.name == name) return {id, Modifiers{key.shift || key.name == "Backtab", key.ctrl, key.alt}};
  ADD_FAILURE() << "no key " << key.name;
  return {Key::kOther, kNone};
}

// Each walk through DecideKey, every control able to take the focus: a
// focus move enters its target by keyboard (the whole text selected), any
// other key leaves the focus where it is and clicks nothing.
TEST(DecideKey, KeyboardWalks) {
  const CanFocus all = [](ControlId) { return true; };
  ASSERT_FALSE(test::KeyboardWalks().empty());
  for (const test::KeyboardWalk& walk : test::KeyboardWalks()) {
    SCOPED_TRACE("keyboard_walks.tsv:" + std::to_string(walk.line) + " " + walk.reason);
    const std::optional<ControlId> start = FindControl(walk.start);
    ASSERT_TRUE(start) << walk.start;
    ControlId focus = *start;
    for (std::size_t i = 0; i < walk.keys.size(); ++i) {
      const auto [key, modifiers] = Decoded(walk.keys[i]);
      const KeyAction got = DecideKey(key, modifiers, focus, all);
      if (got.kind == K::kFocus) {
        EXPECT_TRUE(got.select_all) << "key " << i + 1;
        focus = got.target;
      }
      EXPECT_NE(got.kind, K::kClick) << "key " << i + 1;
      EXPECT_EQ(Describe(focus).name, walk.path[i]) << "key " << i + 1;
    }
    EXPECT_EQ(Describe(ActiveButton(focus)).name, walk.default_button);
  }
}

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
