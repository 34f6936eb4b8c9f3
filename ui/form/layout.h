// The arithmetic of the window layout: the multiply-divide, the placement
// on the screen, and the scaling of the whole layout to the screen's pixels
// per inch and to the window font's measured height.
#pragma once

#include <array>
#include <functional>

#include "ui/form/form.h"

namespace quelvan::form {

// number * numerator / denominator, the exact quotient rounded to the nearest
// integer, halves away from zero. The product is formed in 64 bits.
// denominator must not be 0.
int MulDiv(int number, int numerator, int denominator);

// Top-left corner of a window of outer size `outer` centred on `screen`:
// each offset is (screen extent - outer extent) / 2, truncated toward zero
// and raised to 0 when negative, counted from the screen's origin.
Point CentredPosition(const Rect& screen, Size outer);

// Every edge of `rect` times numerator / denominator by MulDiv; the width and
// height are the differences of the scaled edges.
Rect ScaleRect(const Rect& rect, int numerator, int denominator);

// `rect` resized to `extent`, keeping its left edge, or its right edge when
// it is right-aligned.
Rect ResizeToExtent(const Rect& rect, Size extent, Align align);

// The window font's height on a screen of `pixels_per_inch`.
int ScaledFontHeight(int pixels_per_inch);

// The height of a text box whose font's "0" is `zero_height` high.
constexpr int EditHeight(int zero_height) { return zero_height + kEditBorderHeight; }

// The layout as created on a screen.
struct Layout {
  int font_height;      // the window font, pixels
  int own_font_height;  // the own fonts of Label5, Label6 and Button3
  bool window_font_changed;  // font_height differs from the design's
  bool scaled;          // the "0" was not 12 high: every control scaled
  Size client;
  std::array<Rect, kControlCount> rects;  // each in its parent
  const Rect& operator[](ControlId id) const { return rects[Index(id)]; }
};

// What the toolkit measures for the layout.
struct LayoutMeasures {
  // The height of the text "0" in the window font of the given height.
  std::function<int(int font_height)> zero_height;
  // The extent of a label's caption in its font (the window's face at the
  // given height, with the label's own weight).
  std::function<Size(ControlId label, int font_height)> text_extent;
};

// The layout at the design metrics, as the table gives it.
Layout DesignLayout();

// The layout on a screen of `pixels_per_inch`:
//   1. the window font's height is MulDiv(12, pixels_per_inch, 96); if that
//      changes it, the labels in the window font resize to their text;
//   2. the "0" of that font is measured; at 12, nothing else changes;
//   3. otherwise every control, the panel's included, and the client area
//      scale by (height of "0") / 12; the text boxes keep the height their
//      font needs; the own fonts scale by the same ratio; then every label
//      whose font changed (Label5 and Label6, and the window font's labels
//      if step 1 changed that font) resizes to its text in its font,
//      keeping its scaled left edge (right edge when right-aligned).
Layout ScaleLayout(int pixels_per_inch, const LayoutMeasures& measures);

}  // namespace quelvan::form
