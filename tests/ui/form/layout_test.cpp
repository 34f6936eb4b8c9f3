// The layout arithmetic against exact rational rounding done here, and the
// scaled layout with measures given by the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>

#include "ui/form/layout.h"

namespace quelvan::form {
namespace {

using enum ControlId;

// n * p / q rounded to nearest, halves away from zero, by comparing twice
// the remainder with the divisor: no division of the rounded kind.
std::int64_t ExactRound(std::int64_t n, std::int64_t p, std::int64_t q) {
  std::int64_t a = n * p, b = q;
  if (b < 0) a = -a, b = -b;
  const std::int64_t mag = a < 0 ? -a : a;
  std::int64_t quotient = mag / b;
  if (2 * (mag - quotient * b) >= b) ++quotient;
  return a < 0 ? -quotient : quotient;
}

TEST(MulDiv, Table) {
  struct Case {
    int number, numerator, denominator, expected;
    const char* reason;
  };
  const Case cases[] = {
      {8, 15, 12, 10, "exact"},
      {27, 15, 12, 34, "33.75 rounds up"},
      {27, 18, 12, 41, "40.5: half away from zero"},
      {-27, 18, 12, -41, "-40.5: half away from zero"},
      {5, 1, -2, -3, "negative denominator, -2.5"},
      {100000, 100000, 100000, 100000, "product beyond 32 bits"},
      {12, 120, 96, 15, "the window font at 120 pixels per inch"},
      {12, 144, 96, 18, "at 144"},
      {12, 108, 96, 14, "13.5 rounds up"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected) << c.reason;
}

TEST(MulDiv, AgreesWithExactRoundingOverASweep) {
  for (int number = -300; number <= 300; ++number)
    for (int numerator : {1, 7, 13, 15, 18, 25, 144})
      for (int denominator : {-12, -7, 2, 12, 96}) {
        ASSERT_EQ(MulDiv(number, numerator, denominator),
                  ExactRound(number, numerator, denominator))
            << number << " * " << numerator << " / " << denominator;
      }
}

TEST(CentredPosition, Table) {
  struct Case {
    Rect screen;
    Size outer;
    Point expected;
    const char* reason;
  };
  const Case cases[] = {
      {{0, 0, 1024, 768}, {236, 236}, {394, 266}, "even leftovers"},
      {{0, 0, 1024, 768}, {235, 235}, {394, 266}, "odd leftovers truncate"},
      {{0, 0, 200, 150}, {236, 151}, {0, 0}, "larger than the screen: 0"},
      {{1920, 100, 1280, 1024}, {240, 240}, {2440, 492}, "screen away from the origin"},
  };
  for (const Case& c : cases) EXPECT_EQ(CentredPosition(c.screen, c.outer), c.expected) << c.reason;
}

// Measures that the test controls: a "0" of a given height, and text
// extents that depend on the control and the font, so that a wrong font
// height or a wrong anchor shows.
struct FakeMeasures {
  int zero;
  LayoutMeasures Get() const {
    return {[this](int) { return zero; },
            [](ControlId id, int height) {
              return Size{height * 5 + static_cast<int>(Index(id)), height + 1};
            }};
  }
};

}  // namespace

void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << ")";
}
void PrintTo(Size s, std::ostream* os) { *os << s.width << " x " << s.height; }

namespace {

std::string Name(ControlId id) { return Describe(id).name; }

TEST(ScaleLayout, AtTheDesignMetricsTheTableHolds) {
  const FakeMeasures measures{kDesignZeroHeight};
  const Layout layout = ScaleLayout(kDesignPixelsPerInch, measures.Get());
  EXPECT_EQ(layout.font_height, 12);
  EXPECT_FALSE(layout.window_font_changed);
  EXPECT_FALSE(layout.scaled);
  EXPECT_EQ(layout.client, kDesignClientSize);
  for (const Control& control : Controls()) EXPECT_EQ(layout[control.id], control.rect) << control.name;
}

// A larger font whose "0" is still 12 high: the labels in the window font
// take their text's extent, nothing else moves.
TEST(ScaleLayout, FontChangeAloneResizesTheWindowFontLabels) {
  const FakeMeasures measures{kDesignZeroHeight};
  const Layout layout = ScaleLayout(108, measures.Get());
  EXPECT_EQ(layout.font_height, 14);
  EXPECT_TRUE(layout.window_font_changed);
  EXPECT_FALSE(layout.scaled);
  EXPECT_EQ(layout.client, kDesignClientSize);
  for (const Control& control : Controls()) {
    const Rect& got = layout[control.id];
    const Rect& d = control.rect;
    if (control.kind != Kind::kLabel || control.own_font) {
      EXPECT_EQ(got, d) << control.name;
      continue;
    }
    const int width = 14 * 5 + static_cast<int>(Index(control.id));
    const int left = control.align == Align::kRight ? d.right() - width : d.left;
    EXPECT_EQ(got, (Rect{left, d.top, width, 15})) << control.name;
  }
}

struct ScaledCase {
  int pixels_per_inch, zero;
  const char* reason;
};
class ScaleLayoutScaled : public ::testing::TestWithParam<ScaledCase> {};

// Every edge scaled by (height of "0") / 12 with halves away from zero;
// boxes as high as their font needs; each label whose font changed keeps
// the rectangle of its text, in the font it ends with, from its scaled
// anchored edge (sized before the scaling, it would be scaled twice).
TEST_P(ScaleLayoutScaled, EdgesScaleByTheRatio) {
  const auto [ppi, zero, reason] = GetParam();
  const FakeMeasures measures{zero};
  const Layout layout = ScaleLayout(ppi, measures.Get());
  const auto s = [z = zero](int v) { return static_cast<int>(ExactRound(v, z, 12)); };
  EXPECT_EQ(layout.font_height, ExactRound(12, ppi, 96)) << reason;
  EXPECT_TRUE(layout.scaled);
  EXPECT_EQ(layout.own_font_height, zero);
  EXPECT_EQ(layout.client, (Size{s(234), s(214)})) << reason;
  for (const Control& control : Controls()) {
    const Rect& d = control.rect;
    const Rect& got = layout[control.id];
    const Rect scaled{s(d.left), s(d.top), s(d.right()) - s(d.left), s(d.bottom()) - s(d.top)};
    if (control.kind == Kind::kEdit) {
      EXPECT_EQ(got, (Rect{scaled.left, scaled.top, scaled.width, zero + 8})) << Name(control.id);
    } else if (control.kind == Kind::kLabel &&
               (control.own_font || layout.window_font_changed)) {
      const int height = control.own_font ? zero : layout.font_height;
      const int width = height * 5 + static_cast<int>(Index(control.id));
      const int left = control.align == Align::kRight ? scaled.right() - width : scaled.left;
      EXPECT_EQ(got, (Rect{left, scaled.top, width, height + 1})) << Name(control.id);
    } else {
      // Buttons, the panel, and labels in an unchanged window font.
      EXPECT_EQ(got, scaled) << Name(control.id);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScaleLayoutScaled,
    ::testing::Values(ScaledCase{120, 15, "120 ppi: font 15, ratio 15/12"},
                      ScaledCase{144, 18, "144 ppi: font 18, ratio 18/12, halves round up"},
                      ScaledCase{96, 13, "96 ppi, a face whose 0 is 13 high"}),
    [](const ::testing::TestParamInfo<ScaledCase>& row) {
      return "ppi" + std::to_string(row.param.pixels_per_inch) + "_zero" +
             std::to_string(row.param.zero);
    });

}  // namespace
}  // namespace quelvan::form
