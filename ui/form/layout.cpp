/*
 * Turns the design table of controls into pixel rectangles for a given screen, and centres a
 * window on it. ScaleLayout starts from DesignLayout and corrects it in passes: labels for a
 * changed font height, then every rectangle by the measured height of "0", then text box heights.
 * The passes must keep this order, since each works on the rectangles the one before left. Nothing
 * is kept between calls; font measurements come through the caller's callbacks.
 */
#include "ui/form/layout.h"

#include <cstdint>
#include <cstdlib>

namespace quelvan::form {

int MulDiv(int number, int numerator, int denominator) {
  const std::int64_t product = std::int64_t{number} * numerator;
  // Rounding on magnitudes and restoring the sign afterwards treats both signs alike: -5 * 1 / 2
  // gives (5 + 1) / 2 = 3, hence -3.
  const std::int64_t magnitude = std::llabs(product);
  const std::int64_t divisor = std::llabs(std::int64_t{denominator});
  const std::int64_t quotient = (magnitude + divisor / 2) / divisor;  // halves up
  const bool negative = (product < 0) != (denominator < 0);
  return static_cast<int>(negative ? -quotient : quotient);
}

Point CentredPosition(const Rect& screen, Size outer) {
  const auto offset = [](int screen_extent, int outer_extent) {
    const int centred = (screen_extent - outer_extent) / 2;  // C++ truncates toward zero
    return centred < 0 ? 0 : centred;
  };
  return {screen.left + offset(screen.width, outer.width),
          screen.top + offset(screen.height, outer.height)};
}

Rect ScaleRect(const Rect& rect, int numerator, int denominator) {
  // Scaling edges rather than sizes keeps touching controls touching. At 15/12, left 5 and width 5
  // give edges 6 and 13, so width 7, where the width alone would round to 6.
  const int left = MulDiv(rect.left, numerator, denominator);
  const int top = MulDiv(rect.top, numerator, denominator);
  const int right = MulDiv(rect.right(), numerator, denominator);
  const int bottom = MulDiv(rect.bottom(), numerator, denominator);
  return {left, top, right - left, bottom - top};
}

Rect ResizeToExtent(const Rect& rect, Size extent, Align align) {
  const int left = align == Align::kRight ? rect.right() - extent.width : rect.left;
  return {left, rect.top, extent.width, extent.height};
}

int ScaledFontHeight(int pixels_per_inch) {
  return MulDiv(kDesignFontHeight, pixels_per_inch, kDesignPixelsPerInch);
}

Layout DesignLayout() {
  Layout layout{kDesignFontHeight, kDesignFontHeight, false, false, kDesignClientSize, {}};
  for (const Control& control : Controls()) layout.rects[Index(control.id)] = control.rect;
  return layout;
}

Layout ScaleLayout(int pixels_per_inch, const LayoutMeasures& measures) {
  Layout layout = DesignLayout();
  layout.font_height = ScaledFontHeight(pixels_per_inch);
  layout.window_font_changed = layout.font_height != kDesignFontHeight;
  if (layout.window_font_changed) {
    for (const Control& control : Controls())
      if (control.kind == Kind::kLabel && !control.own_font)
        layout.rects[Index(control.id)] =
            ResizeToExtent(control.rect, measures.text_extent(control.id, layout.font_height),
                           control.align);
  }

  const int zero_height = measures.zero_height(layout.font_height);
  const int edit_height = EditHeight(zero_height);
  // Independent of window_font_changed: a new font height whose "0" still measures 12 resizes
  // labels only.
  layout.scaled = zero_height != kDesignZeroHeight;
  if (layout.scaled) {
    for (Rect& rect : layout.rects) rect = ScaleRect(rect, zero_height, kDesignZeroHeight);
    layout.own_font_height = MulDiv(kDesignFontHeight, zero_height, kDesignZeroHeight);
    // A label keeps the rectangle of its text in the font it ends with,
    // from its scaled anchored edge: the window font's labels (when that
    // font changed) as well as Label5 and Label6. Their rectangles from
    // step 1 were already the text's at the new font; scaled, they would
    // hold it twice as large again.
    for (const Control& control : Controls()) {
      if (control.kind != Kind::kLabel) continue;
      // With the window font unchanged, its labels keep their plainly scaled rectangles.
      if (!control.own_font && !layout.window_font_changed) continue;
      const int height = control.own_font ? layout.own_font_height : layout.font_height;
      Rect& rect = layout.rects[Index(control.id)];
      rect = ResizeToExtent(rect, measures.text_extent(control.id, height), control.align);
    }
    layout.client = {MulDiv(kDesignClientSize.width, zero_height, kDesignZeroHeight),
                     MulDiv(kDesignClientSize.height, zero_height, kDesignZeroHeight)};
  }
  // Runs last to replace the scaled height: for a "0" of 15, 20 scales to 25, but the box needs 15
  // + 8 = 23.
  for (const Control& control : Controls())
    if (control.kind == Kind::kEdit) layout.rects[Index(control.id)].height = edit_height;
  return layout;
}

}  // namespace quelvan::form
