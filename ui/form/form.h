// What the main window TForm1 is, independent of any toolkit: its settings,
// its controls with their rectangles, captions, fonts, colours and tab
// order. Every front end builds its window from this description.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quelvan::form {

// The controls, in the order of the window's fields.
enum class ControlId : std::uint8_t {
  Edit1, Edit2, Edit3, Edit4,
  Label1, Label2, Label3, Label4,
  Button1, Button2, Panel1,
  Label5, Label6, Label7, Label8, Label9, Label10,
  Button3, Label11,
};
inline constexpr std::size_t kControlCount = 19;
static_assert(static_cast<std::size_t>(ControlId::Label11) + 1 == kControlCount);

constexpr std::size_t Index(ControlId id) { return static_cast<std::size_t>(id); }

enum class Kind : std::uint8_t { kLabel, kEdit, kButton, kPanel };
enum class Align : std::uint8_t { kLeft, kRight };

struct Rgb {
  std::uint8_t red, green, blue;
  friend constexpr bool operator==(Rgb, Rgb) = default;
};

// A rectangle in pixels: left and top edge, width and height.
struct Rect {
  int left, top, width, height;
  constexpr int right() const { return left + width; }
  constexpr int bottom() const { return top + height; }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

struct Size {
  int width, height;
  friend constexpr bool operator==(Size, Size) = default;
};

struct Point {
  int x, y;
  friend constexpr bool operator==(Point, Point) = default;
};

// A control's own font, where it has one: the window's face and height,
// with its own weight and colour.
struct OwnFont {
  bool bold;
  Rgb colour;
};

struct Control {
  ControlId id;
  const char* name;  // "Edit1"
  Kind kind;
  std::optional<ControlId> parent;  // none: the window's client area
  Rect rect;                        // at the design metrics, in the parent
  const char* caption;              // UTF-8; the contact lines are composed, see Caption()
  Align align;
  std::optional<OwnFont> own_font;
  std::optional<Rgb> background;    // none: the kind's system colour
  int tab_order;                    // -1: none
  bool tab_stop;
  bool read_only;
};

// Window settings.
inline constexpr char kCaption[] = "Quelvan";
inline constexpr Size kDesignClientSize{234, 214};
// The face the window asks for first, and the height of its characters.
inline constexpr char kFaceName[] = "ＭＳ Ｐゴシック";
// Proportional Japanese Gothic faces of Windows 10 and 11 that stand in for
// it, in order of preference, where it is missing (its English name first).
inline constexpr std::array<const char*, 4> kFallbackFaces = {"MS PGothic", "Yu Gothic UI",
                                                              "Meiryo UI", "MS UI Gothic"};
inline constexpr int kDesignPixelsPerInch = 96;
inline constexpr int kDesignFontHeight = 12;  // pixels: 9 points at 96 pixels per inch
inline constexpr int kDesignZeroHeight = 12;  // the text "0" in the window font
static_assert(kDesignFontHeight * 72 == 9 * kDesignPixelsPerInch);

// A text box is as high as its font's text plus eight thin-border heights.
inline constexpr int kEditBorderHeight = 8;
inline constexpr int kEditHeight = kDesignZeroHeight + kEditBorderHeight;
static_assert(kEditHeight == 20);
inline constexpr int kButtonHeight = 25;
inline constexpr int kLabelHeight = 12;
// The panel's single lowered bevel.
inline constexpr int kPanelBevelWidth = 1;

inline constexpr Rgb kSilver{192, 192, 192};
inline constexpr Rgb kTeal{0, 128, 128};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kBlack{0, 0, 0};

// The controls in the order of the window's fields; Controls()[Index(id)]
// describes id.
const std::array<Control, kControlCount>& Controls();

inline const Control& Describe(ControlId id) { return Controls()[Index(id)]; }

// The caption a control shows, UTF-8: the table's, or for the contact lines
// the maker's addresses set at build time ("E-mail : " and the address;
// empty where none is set).
std::string Caption(ControlId id);

// The controls that hold a place in the tab order, in that order.
const std::array<ControlId, 8>& TabOrder();

// The label that names a text box (the caption left of it), if any.
std::optional<ControlId> NamingLabel(ControlId edit);

// The label that gives a text box's unit (the one right of it), if any.
std::optional<ControlId> UnitLabel(ControlId edit);

// The order in which a front end creates the controls: every label that
// names a text box comes immediately before that box, the tab order is
// kept among the controls that hold a place in it, and every control comes
// after its parent.
const std::array<ControlId, kControlCount>& CreationOrder();

// The control of a given name ("Button1"), if any.
std::optional<ControlId> FindControl(std::string_view name);

}  // namespace quelvan::form
