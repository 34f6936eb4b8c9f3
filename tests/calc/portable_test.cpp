// The integer arithmetic's own pieces, on every processor: the value type's
// memory image and constants, and the exact integer square root.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

#include "tests/support/exact.h"
#include "calc/extended.h"
#include "calc/wide.h"

namespace quelvan {
namespace {

using test::Ext;
using test::Hex;
using wide::Uint128;

TEST(ExtendedImage, LittleEndianByValueOnEveryHost) {
  const Extended x = Ext(0xC00D, 0x0123'4567'89AB'CDEF);
  const ExtendedImage image = ToImage(x);
  const ExtendedImage want = {0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01, 0x0D, 0xC0};
  EXPECT_EQ(image, want);
  EXPECT_EQ(FromImage(image), x);
}

TEST(Extended, FromDoubleIsExact) {
  const struct {
    double d;
    Extended want;
    const char* reason;
  } cases[] = {
      {1.5, Ext(0x3FFF, 0xC000'0000'0000'0000), "normal"},
      {-0.0, Ext(0x8000, 0), "negative zero keeps its sign"},
      {0.1, Ext(0x3FFB, 0xCCCC'CCCC'CCCC'D000), "the double nearest to 0.1, not the extended one"},
      {4.9406564584124654e-324, Ext(0x3BCD, 0x8000'0000'0000'0000), "smallest denormal double: 2^-1074"},
      {2.2250738585072009e-308, Ext(0x3C00, 0xFFFF'FFFF'FFFF'F000), "largest denormal double, normalised"},
      {1e300 * 1e10, Ext(0x7FFF, 0x8000'0000'0000'0000), "infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(FromDouble(c.d)), Hex(c.want)) << c.reason;
  EXPECT_EQ(FromUnsigned(30000), Ext(0x400D, 0xEA60'0000'0000'0000));
}

// floor(sqrt(n)) by its defining property, r^2 <= n < (r + 1)^2, with the
// remainder n - r^2, on the edges of the range, perfect squares and their
// neighbours, and random n; and the same as the digit-by-digit root.
TEST(SquareRoot, FloorOfTheRootAndItsRemainder) {
  std::vector<Uint128> n = {Uint128{1} << 126, (Uint128{1} << 126) + 1, (Uint128{1} << 127) - 1,
                            Uint128{1} << 127, ~Uint128{0}, ~Uint128{0} - 1};
  std::mt19937_64 random(12);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t r = random() | extended::kIntegerBit;
    const Uint128 square = Uint128{r} * r;
    for (Uint128 d : {Uint128{0}, Uint128{1}, Uint128{2} * r, Uint128{2} * r + 1})
      if (square + d >= square && square + d >= (Uint128{1} << 126)) n.push_back(square + d);
    if (square >= (Uint128{1} << 126) + 1) n.push_back(square - 1);
    n.push_back((Uint128{random()} << 64 | random()) | (Uint128{1} << 126));
  }
  for (Uint128 v : n) {
    Uint128 remainder;
    const std::uint64_t r = wide::SquareRoot(v, remainder);
    const Uint128 square = Uint128{r} * r;
    ASSERT_LE(square, v);
    ASSERT_EQ(remainder, v - square);
    ASSERT_LE(remainder, Uint128{2} * r) << "(r + 1)^2 = r^2 + 2r + 1 must exceed n";
    Uint128 digits_remainder;
    ASSERT_EQ(wide::SquareRootByDigits(v, digits_remainder), r);
  }
}

// The product by 32-bit halves against the 128-bit product: the extremes,
// carries out of the middle column, random operands.
TEST(Multiply, ByHalvesIsTheProduct) {
  std::mt19937_64 random(40);
  std::vector<std::pair<std::uint64_t, std::uint64_t>> cases = {
      {0, 0}, {~std::uint64_t{0}, ~std::uint64_t{0}}, {~std::uint64_t{0}, 1},
      {0xFFFF'FFFF, 0xFFFF'FFFF}, {0xFFFF'FFFF'0000'0000, 0xFFFF'FFFF}, {0x8000'0000'0000'0000, 2}};
  for (int i = 0; i < 100000; ++i) cases.push_back({random() | (random() & 0xFFFF'FFFF), random()});
  for (const auto& [a, b] : cases)
    ASSERT_EQ(wide::MultiplyByHalves(a, b), Uint128{a} * b) << a << " * " << b;
}

// The long division by 32-bit halves against the 128-bit division: divisors
// of every width (the normalising shift from 63 to 0), the largest high part
// (d - 1) with the extreme low parts, digit estimates that need both
// corrections (a divisor's top half followed by a small bottom), and random
// operands, with high < d as the contract asks.
TEST(DivideWord, ByHalvesIsTheDivision) {
  struct Operands {
    std::uint64_t high, low, d;
  };
  std::vector<Operands> cases;
  std::mt19937_64 random(1332);
  for (int width = 1; width <= 64; ++width) {
    const std::uint64_t top = std::uint64_t{1} << (width - 1);
    for (std::uint64_t d : {top, top | (top - 1), top | (random() & (top - 1)), top | 1}) {
      for (std::uint64_t low : {std::uint64_t{0}, ~std::uint64_t{0}, random()}) {
        cases.push_back({d - 1, low, d});
        cases.push_back({0, low, d});
        cases.push_back({random() % d, low, d});
      }
    }
  }
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t d = (random() >> (random() % 64)) | 1;
    const std::uint64_t top = d >> 32 << 32;  // d's top half, nothing below
    cases.push_back({random() % d, random(), d});
    if (top != 0) cases.push_back({top - 1, random(), top | (random() & 0xFF)});
  }
  for (const Operands& c : cases) {
    const Uint128 n = (Uint128{c.high} << 64) | c.low;
    std::uint64_t remainder = 0;
    const std::uint64_t q = wide::DivideWordByHalves(c.high, c.low, c.d, remainder);
    ASSERT_EQ(q, static_cast<std::uint64_t>(n / c.d)) << c.high << " " << c.low << " / " << c.d;
    ASSERT_EQ(remainder, static_cast<std::uint64_t>(n % c.d)) << c.high << " " << c.low << " / " << c.d;
  }
}

// The division by a reciprocal against the 128-bit division: the divisors
// of a fraction's scaling (5^k at bit 63) and of every pattern with bit 63
// set (the smallest, the largest, one bit more), each with the largest high
// part, the extreme low parts and random ones; then random divisors.
TEST(DivideWord, ByReciprocalIsTheDivision) {
  struct Operands {
    std::uint64_t high, low, d;
  };
  std::mt19937_64 random(2011);
  constexpr std::uint64_t kTop = std::uint64_t{1} << 63, kOnes = ~std::uint64_t{0};
  std::vector<std::uint64_t> divisors = {kTop, kOnes, kTop | 1, kOnes - 1, 0xC000'0000'0000'0000};
  std::uint64_t five = 1;
  for (int k = 0; k <= 27; ++k, five *= 5) divisors.push_back(five << std::countl_zero(five));  // 5^27 < 2^63
  for (int i = 0; i < 1000; ++i) divisors.push_back(random() | kTop);
  std::vector<Operands> cases;
  for (const std::uint64_t d : divisors) {
    for (const std::uint64_t high : {std::uint64_t{0}, d - 1, d >> 1, random() % d})
      for (const std::uint64_t low : {std::uint64_t{0}, kOnes, random()}) cases.push_back({high, low, d});
    for (int i = 0; i < 20; ++i) cases.push_back({random() % d, random(), d});
  }
  for (const Operands& c : cases) {
    const Uint128 n = (Uint128{c.high} << 64) | c.low;
    std::uint64_t remainder = 0;
    const std::uint64_t q = wide::DivideWordByReciprocal(c.high, c.low, wide::MakeReciprocal(c.d), remainder);
    ASSERT_EQ(q, static_cast<std::uint64_t>(n / c.d)) << c.high << " " << c.low << " / " << c.d;
    ASSERT_EQ(remainder, static_cast<std::uint64_t>(n % c.d)) << c.high << " " << c.low << " / " << c.d;
  }
}

// The shifts by halves against multiplying and dividing by 2^s: every s
// (the halves' boundary at 64 and the largest, 127, among them), with values
// that fill either half, both, or only the ends.
TEST(Shift, ByHalvesIsTheMultiplicationAndDivisionByAPowerOfTwo) {
  std::mt19937_64 random(128);
  std::vector<Uint128> values = {0, 1, ~Uint128{0}, Uint128{1} << 127, Uint128{~std::uint64_t{0}},
                                 Uint128{~std::uint64_t{0}} << 64, (Uint128{1} << 127) | 1};
  for (int i = 0; i < 200; ++i) values.push_back((Uint128{random()} << 64) | random());
  for (int s = 0; s < 128; ++s) {
    Uint128 power = 1;
    for (int i = 0; i < s; ++i) power *= 2;  // 2^s, with no shift
    for (const Uint128 n : values) {
      ASSERT_EQ(wide::ShiftLeftByHalves(n, s), n * power) << "shift " << s;
      ASSERT_EQ(wide::ShiftRightByHalves(n, s), n / power) << "shift " << s;
    }
  }
}

// The one nearest-even step of the integer arithmetic, the number parser and
// the duct's short route: each case's bits written out by hand.
TEST(RoundNearestEven, TiesToEvenStickyAndCarry) {
  constexpr std::uint64_t kTop = 0x8000'0000'0000'0000, kOnes = ~std::uint64_t{0};
  struct Case {
    std::uint64_t top, rest;
    bool sticky;
    std::uint64_t rounded;
    int exponent_step;
    const char* reason;
  };
  const Case cases[] = {
      {kTop | 6, 0, false, kTop | 6, 0, "exact: unchanged"},
      {kTop | 6, kTop - 1, false, kTop | 6, 0, "just below the half: down"},
      {kTop | 6, kTop - 1, true, kTop | 6, 0, "below the half, sticky: still down"},
      {kTop | 6, kTop + 1, false, kTop | 7, 0, "just above the half: up"},
      {kTop | 6, kTop, false, kTop | 6, 0, "a tie, even: stays"},
      {kTop | 7, kTop, false, kTop | 8, 0, "a tie, odd: up to even"},
      {kTop | 6, kTop, true, kTop | 7, 0, "a tie with a sticky part: above the half, up"},
      {kOnes, kOnes, false, kTop, 1, "all ones rounded up: carried out, 2^63, one place up"},
      {kOnes, kTop, false, kTop, 1, "all ones at a tie (odd): carried out"},
      {kOnes - 1, kTop, false, kOnes - 1, 0, "below all ones at a tie (even): no carry"},
  };
  for (const Case& c : cases) {
    int exponent = 10;
    EXPECT_EQ(wide::RoundNearestEven(c.top, c.rest, exponent, c.sticky), c.rounded) << c.reason;
    EXPECT_EQ(exponent, 10 + c.exponent_step) << c.reason;
  }
}

}  // namespace
}  // namespace quelvan
