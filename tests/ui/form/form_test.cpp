// The description's own consistency (what every front end relies on when it
// builds the window from it), and the calculate handler's result text.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "calc/errors.h"
#include "calc/fpenv.h"
#include "ui/form/form.h"
#include "numtext/result_text.h"

namespace quelvan::form {
namespace {

using enum ControlId;

TEST(FormTable, EachRowDescribesItsControlAndNamesAreUnique) {
  std::set<std::string> names;
  for (const Control& control : Controls()) {
    EXPECT_EQ(&Describe(control.id), &control);
    EXPECT_TRUE(names.insert(control.name).second) << control.name;
    EXPECT_EQ(FindControl(control.name), control.id);
  }
  EXPECT_EQ(FindControl("Edit5"), std::nullopt);
}

// Every control lies inside its parent: the panel's labels inside its
// bevel, everything else inside the client area.
TEST(FormTable, ControlsLieInsideTheirParents) {
  for (const Control& control : Controls()) {
    const Rect& r = control.rect;
    if (control.parent) {
      ASSERT_EQ(*control.parent, Panel1) << control.name;
      const Rect& panel = Describe(Panel1).rect;
      EXPECT_GE(r.left, kPanelBevelWidth) << control.name;
      EXPECT_GE(r.top, kPanelBevelWidth) << control.name;
      EXPECT_LE(r.right(), panel.width - kPanelBevelWidth) << control.name;
      EXPECT_LE(r.bottom(), panel.height - kPanelBevelWidth) << control.name;
    } else {
      EXPECT_GE(r.left, 0) << control.name;
      EXPECT_LE(r.right(), kDesignClientSize.width) << control.name;
      EXPECT_LE(r.bottom(), kDesignClientSize.height) << control.name;
    }
    if (control.kind == Kind::kEdit) {
      EXPECT_EQ(r.height, kEditHeight) << control.name;
    }
    if (control.kind == Kind::kButton) {
      EXPECT_EQ(r.height, kButtonHeight) << control.name;
    }
  }
}

// The tab order lists the controls that hold a place in it by that place;
// all of them are tab stops but the panel, and only Edit4 is read-only.
TEST(FormTable, TabOrderFollowsThePlaces) {
  const auto& order = TabOrder();
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(Describe(order[i]).tab_order, static_cast<int>(i));
    EXPECT_EQ(Describe(order[i]).tab_stop, order[i] != Panel1);
  }
  for (const Control& control : Controls()) {
    const bool listed = std::find(order.begin(), order.end(), control.id) != order.end();
    EXPECT_EQ(listed, control.tab_order >= 0) << control.name;
    EXPECT_EQ(control.read_only, control.id == Edit4) << control.name;
  }
}

// Screen readers name a text box from the label created just before it;
// the dialog keyboard walks the controls in creation order.
TEST(FormTable, CreationOrderPutsEachNamingLabelBeforeItsBox) {
  const auto& order = CreationOrder();
  const auto at = [&order](ControlId id) {
    return std::find(order.begin(), order.end(), id) - order.begin();
  };
  std::set<ControlId> seen(order.begin(), order.end());
  EXPECT_EQ(seen.size(), kControlCount);
  for (ControlId edit : {Edit1, Edit2, Edit3, Edit4}) {
    const auto label = NamingLabel(edit);
    ASSERT_TRUE(label);
    EXPECT_EQ(Describe(*label).kind, Kind::kLabel);
    EXPECT_EQ(at(*label) + 1, at(edit));
    // The label stands left of its box, on the same line.
    EXPECT_LT(Describe(*label).rect.right(), Describe(edit).rect.left);
  }
  EXPECT_EQ(NamingLabel(Button1), std::nullopt);
  const auto& tab = TabOrder();
  for (std::size_t i = 1; i < tab.size(); ++i) EXPECT_LT(at(tab[i - 1]), at(tab[i]));
  for (const Control& control : Controls()) {
    if (control.parent) {
      EXPECT_LT(at(*control.parent), at(control.id)) << control.name;
    }
  }
}

// Screen readers describe a text box by its unit: the label right of it,
// on its line.
TEST(FormTable, UnitLabelStandsRightOfItsBox) {
  for (ControlId edit : {Edit1, Edit2, Edit3, Edit4}) {
    const auto unit = UnitLabel(edit);
    ASSERT_TRUE(unit);
    const Rect box = Describe(edit).rect, label = Describe(*unit).rect;
    EXPECT_EQ(Describe(*unit).kind, Kind::kLabel);
    EXPECT_GT(label.left, box.right());
    EXPECT_GE(label.top, box.top);
    EXPECT_LE(label.bottom(), box.bottom());
  }
  EXPECT_EQ(UnitLabel(Label1), std::nullopt);
}

TEST(FormTable, CaptionsAreTheWindowsTexts) {
  EXPECT_EQ(Caption(Button1), "計算");
  EXPECT_EQ(Caption(Label3), "チューニングFo");
  EXPECT_EQ(Caption(Edit1), "");
  const std::string email = Caption(Label6);
  EXPECT_TRUE(email.empty() || email.starts_with("E-mail : ")) << email;
}

class ResultText : public ::testing::Test {
 protected:
  void SetUp() override { ResetFloatingPoint(); }
};

TEST_F(ResultText, LengthErrorWordAndRaisedErrors) {
  EXPECT_EQ(DuctLengthText("30", "50", "40"), "25.4163690552232");
  EXPECT_EQ(DuctLengthText("30", "", "40"), "Error");   // empty text
  EXPECT_EQ(DuctLengthText("30", "0", "40"), "Error");  // zero value
  EXPECT_THROW(DuctLengthText("abc", "50", "40"), EConvertError);
  EXPECT_THROW(DuctLengthText("30", "-50", "40"), EInvalidOp);
  EXPECT_THROW(DuctLengthText("1E39", "50", "40"), EOverflow);
}

TEST_F(ResultText, FollowsTheDecimalMark) {
  EXPECT_EQ(DuctLengthText("30", "50,0", "40", {','}), "25,4163690552232");
  EXPECT_THROW(DuctLengthText("30", "50.0", "40", {','}), EConvertError);
}

}  // namespace
}  // namespace quelvan::form
