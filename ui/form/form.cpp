/*
 * Holds the form as constant tables: the controls with their design rectangles, captions and tab
 * places, then the orders and label pairings that refer to them by ControlId. The lookups below
 * only read these tables, so they can be called in any sequence. A control added or moved has to
 * be entered in every table it belongs to, because nothing here derives one table from another.
 */
#include "ui/form/form.h"

#include <algorithm>

#include "ui/form/contact.h"

namespace quelvan::form {
namespace {

using enum ControlId;
constexpr Align kL = Align::kLeft, kR = Align::kRight;
// Negative because 0 is a real place, that of Edit1.
constexpr int kNoTab = -1;

// A label with a parent has its rectangle in the parent's client area: Label5 at 16,8 inside
// Panel1 at 8,8 lies at 24,16 of the window.
Control Label(ControlId id, const char* name, Rect rect, const char* caption, Align align,
              std::optional<ControlId> parent = std::nullopt,
              std::optional<OwnFont> own_font = std::nullopt) {
  // Values go in by position. The last two are both bool, tab stop and then read-only, so swapping
  // them would still compile.
  return {id, name, Kind::kLabel, parent, rect, caption, align, own_font, std::nullopt, kNoTab,
          false, false};
}

Control Edit(ControlId id, const char* name, Rect rect, int tab_order, bool read_only = false,
             std::optional<Rgb> background = std::nullopt) {
  return {id,       name, Kind::kEdit, std::nullopt, rect,     "",
          kL,       std::nullopt,      background,   tab_order, true, read_only};
}

Control Button(ControlId id, const char* name, Rect rect, const char* caption, int tab_order,
               std::optional<OwnFont> own_font = std::nullopt) {
  return {id, name, Kind::kButton, std::nullopt, rect, caption, kL, own_font, std::nullopt,
          tab_order, true, false};
}

// Rectangles are left, top, width, height. The right-aligned captions share one right edge, 8 + 97
// = 27 + 78 = 64 + 41 = 105, which is 7 short of the boxes at 112; the units start 7 past the
// boxes, at 112 + 73 + 7 = 192.
const std::array<Control, kControlCount> kControls = {
    Edit(Edit1, "Edit1", {112, 72, 73, kEditHeight}, 0),
    Edit(Edit2, "Edit2", {112, 96, 73, kEditHeight}, 1),
    Edit(Edit3, "Edit3", {112, 120, 73, kEditHeight}, 2),
    Edit(Edit4, "Edit4", {112, 152, 73, kEditHeight}, 3, true, kSilver),
    Label(Label1, "Label1", {8, 80, 98, kLabelHeight}, "エンクロージャ容積", kL),
    Label(Label2, "Label2", {8, 104, 97, kLabelHeight}, "ダクト開口面積", kR),
    Label(Label3, "Label3", {27, 128, 78, kLabelHeight}, "チューニングFo", kR),
    Label(Label4, "Label4", {64, 160, 41, kLabelHeight}, "ダクト長", kR),
    Button(Button1, "Button1", {64, 184, 81, kButtonHeight}, "計算", 4),
    Button(Button2, "Button2", {176, 184, 49, kButtonHeight}, "Exit", 5),
    {Panel1, "Panel1", Kind::kPanel, std::nullopt, {8, 8, 217, 57}, "", kL, std::nullopt,
     std::nullopt, 6, false, false},
    Label(Label5, "Label5", {16, 8, 191, kLabelHeight}, "Quelvan Vr1.0", kL, Panel1,
          OwnFont{true, kTeal}),
    Label(Label6, "Label6", {40, 24, 141, kLabelHeight}, "E-mail : ", kL, Panel1,
          OwnFont{false, kRed}),
    Label(Label7, "Label7", {192, 80, 38, kLabelHeight}, "リットル", kL),
    Label(Label8, "Label8", {192, 104, 23, kLabelHeight}, "Cm2", kL),
    Label(Label9, "Label9", {192, 128, 13, kLabelHeight}, "Hz", kL),
    Label(Label10, "Label10", {192, 160, 17, kLabelHeight}, "Cm", kL),
    Button(Button3, "Button3", {8, 184, 49, kButtonHeight}, "CE", 7, OwnFont{false, kBlack}),
    Label(Label11, "Label11", {32, 40, 160, kLabelHeight}, "", kL, Panel1),
};

// Must agree with the tab numbers 0 to 7 in kControls. Panel1 holds place 6 without being a tab
// stop.
constexpr std::array<ControlId, 8> kTabOrder = {Edit1,   Edit2,   Edit3,  Edit4,
                                                Button1, Button2, Panel1, Button3};

// Each label here must also stand directly before its box in kCreationOrder, since screen readers
// take a box's name from that neighbour.
constexpr std::array<std::pair<ControlId, ControlId>, 4> kNamingLabels = {
    {{Edit1, Label1}, {Edit2, Label2}, {Edit3, Label3}, {Edit4, Label4}}};

constexpr std::array<std::pair<ControlId, ControlId>, 4> kUnitLabels = {
    {{Edit1, Label7}, {Edit2, Label8}, {Edit3, Label9}, {Edit4, Label10}}};

// The tab order with each box's naming label just before it, the panel's
// labels after the panel, and the unit labels last.
constexpr std::array<ControlId, kControlCount> kCreationOrder = {
    Label1,  Edit1,   Label2, Edit2,  Label3, Edit3,   Label4, Edit4,  Button1, Button2,
    Panel1,  Label5,  Label6, Label11, Button3, Label7, Label8, Label9, Label10};

}  // namespace

const std::array<Control, kControlCount>& Controls() { return kControls; }

// Text to display comes from here, not from the table's caption, which for Label6 is only a prefix
// and for Label11 is empty.
std::string Caption(ControlId id) {
  switch (id) {
    case Label6:
      // Without an address the prefix is dropped too, leaving the label blank.
      return ui::kContactEmail[0] == '\0'
                 ? std::string()
                 : std::string(Describe(Label6).caption) + ui::kContactEmail;
    case Label11:
      return ui::kContactUrl;
    default:
      return Describe(id).caption;
  }
}

const std::array<ControlId, 8>& TabOrder() { return kTabOrder; }

// Gives nullopt for anything but the four boxes, so check before dereferencing.
std::optional<ControlId> NamingLabel(ControlId edit) {
  for (const auto& [box, label] : kNamingLabels)
    if (box == edit) return label;
  return std::nullopt;
}

std::optional<ControlId> UnitLabel(ControlId edit) {
  for (const auto& [box, label] : kUnitLabels)
    if (box == edit) return label;
  return std::nullopt;
}

const std::array<ControlId, kControlCount>& CreationOrder() { return kCreationOrder; }

// The match is exact and case-sensitive: "edit1" finds nothing.
std::optional<ControlId> FindControl(std::string_view name) {
  const auto found = std::find_if(kControls.begin(), kControls.end(),
                                  [name](const Control& c) { return name == c.name; });
  if (found == kControls.end()) return std::nullopt;
  return found->id;
}

}  // namespace quelvan::form
