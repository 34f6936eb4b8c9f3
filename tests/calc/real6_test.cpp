/*
 * Checks the conversions between 80-bit extended values and six-byte reals in both directions.
 * Fixed tables pin the bytes at the rounding and range edges, then random values are compared with
 * an integer model, and a round trip covers each exponent byte. The model reads results back
 * through FromReal6, so it relies on that direction being right, which the second table checks on
 * its own.
 */
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "calc/errors.h"
#include "calc/real6.h"
#include "tests/support/exact.h"

namespace quelvan {
namespace {

using test::Ext;
using test::Near;
using test::Hex;
using test::R6;

struct ToCase {
  Extended x;
  const char* bytes;  // nullptr: EOverflow
  const char* reason;
};

const ToCase kToCases[] = {
    {Near("1.0"), "81 00 00 00 00 00", "one"},
    {-Near("1.0"), "81 00 00 00 00 80", "minus one"},
    {Near("0.5"), "80 00 00 00 00 00", "one half"},
    {Near("10.0"), "84 00 00 00 00 20", "ten"},
    {-Near("2.5"), "82 00 00 00 00 A0", "minus 2.5"},
    {Ext(0x3FFF, 0x8000'0000'0080'0000), "81 01 00 00 00 00", "half goes away: 1 + 2^-40"},
    {Ext(0xBFFF, 0x8000'0000'0080'0000), "81 01 00 00 00 80", "half goes away, negative"},
    {Ext(0x3FFF, 0x8000'0000'007F'FFFF), "81 00 00 00 00 00", "just below the half"},
    {Ext(0x3FFF, 0xFFFF'FFFF'FF80'0000), "82 00 00 00 00 00", "carry into the exponent: 2 - 2^-40"},
    {Ext(0x3FFF, 0xFFFF'FFFF'FF7F'FFFF), "81 FF FF FF FF 7F", "just below: 2 - 2^-39"},
    {Near("0.1"), "7D CD CC CC CC 4C", "nearest to 0.1"},
    {Ext(0x407D, 0xFFFF'FFFF'FF00'0000), "FF FF FF FF FF 7F", "largest 2^127 - 2^87"},
    {Ext(0xC07D, 0xFFFF'FFFF'FF00'0000), "FF FF FF FF FF FF", "largest, negative"},
    {Ext(0x407D, 0xFFFF'FFFF'FF7F'FFFF), "FF FF FF FF FF 7F", "just below 2^127 - 2^86"},
    {Ext(0x407D, 0xFFFF'FFFF'FF80'0000), nullptr, "2^127 - 2^86 rounds to 2^127"},
    {Ext(0x407E, 0x8000'0000'0000'0000), nullptr, "2^127"},
    {Near("1e39"), nullptr, "nearest to 1E39"},
    {-Near("1e39"), nullptr, "nearest to -1E39"},
    {Ext(0x3F7F, 0x8000'0000'0000'0000), "01 00 00 00 00 00", "smallest 2^-128"},
    {Ext(0x3F7E, 0xFFFF'FFFF'FF80'0000), "01 00 00 00 00 00", "2^-128 - 2^-169 rounds up"},
    {Ext(0x3F7E, 0xFFFF'FFFF'FF7F'FFFF), "00 00 00 00 00 00", "the value below that"},
    {Ext(0x3F7E, 0x8000'0000'0000'0000), "00 00 00 00 00 00", "2^-129"},
    {Near("1e-40"), "00 00 00 00 00 00", "nearest to 1E-40"},
    {-Near("1e-40"), "00 00 00 00 00 00", "nearest to -1E-40: no negative zero"},
    {-Near("0.0"), "00 00 00 00 00 00", "negative zero"},
    {Ext(0x0000, 0x0000'0000'0000'0001), "00 00 00 00 00 00", "extended denormal"},
    {test::kLargest, nullptr, "largest extended"},
    {test::kInfinity, nullptr, "infinity"},
    {-test::kInfinity, nullptr, "minus infinity"},
    {test::kQuietNaN, nullptr, "quiet NaN"},
    {test::kSignallingNaN, nullptr, "signalling NaN"},
};

TEST(ToReal6, Table) {
  for (const ToCase& c : kToCases) {
    SCOPED_TRACE(c.reason);
    if (c.bytes == nullptr) {
      // An arbitrary pattern that must survive, since the conversion has to throw before anything
      // is assigned.
      Real6 receiver = R6("12 34 56 78 9A BC");
      try {
        receiver = ToReal6(c.x);
        ADD_FAILURE() << "no EOverflow";
      } catch (const EOverflow& e) {
        EXPECT_STREQ(e.what(), "浮動小数点数のｵｰﾊﾞｰﾌﾛｰ");
      }
      EXPECT_EQ(Hex(receiver), "12 34 56 78 9A BC") << "the receiver keeps its bytes";
    } else {
      EXPECT_EQ(Hex(ToReal6(c.x)), c.bytes);
    }
  }
}

struct FromCase {
  const char* bytes;
  Extended x;
  const char* reason;
};

// No rounding occurs in this direction, as 40 bits fit into 64. For 0.1 the exponent byte 0x7D
// gives 125 - 129 = -4; the 40-bit significand 0xCC'CCCC'CCCD is 879609302221, whose last bit is
// worth 2^(-4 - 39) = 2^-43.
const FromCase kFromCases[] = {
    {"00 12 34 56 78 9A", Near("0.0"), "exponent 0 is zero, whatever the rest"},
    {"00 00 00 00 00 80", Near("0.0"), "exponent 0 with the sign bit is positive zero"},
    {"FF FF FF FF FF FF", Ext(0xC07D, 0xFFFF'FFFF'FF00'0000), "most negative"},
    {"7D CD CC CC CC 4C", test::Dyadic(879609302221, -43), "nearest to 0.1: 879609302221 * 2^-43"},
    {"01 00 00 00 00 00", Ext(0x3F7F, 0x8000'0000'0000'0000), "smallest"},
    {"84 00 00 00 00 20", Near("10.0"), "ten"},
};

TEST(FromReal6, Table) {
  for (const FromCase& c : kFromCases) {
    SCOPED_TRACE(c.reason);
    EXPECT_EQ(Hex(FromReal6(R6(c.bytes))), Hex(c.x));
  }
}

// ToReal6 checked against its defining property in exact integer arithmetic:
// the result is a 40-bit value nearest to x, a tie going away from zero.
// Magnitudes are compared as integers at the scale of x's last bit.
TEST(ToReal6, NearestFortyBitValueAgainstIntegerModel) {
  // The 41 leading bits all ones: the only pattern whose rounding carries.
  constexpr std::uint64_t kAllOnes41 = 0x1FF'FFFF'FFFF;
  // A fixed seed, so that a failure can be repeated.
  std::mt19937_64 random(20261220);
  // One step beyond the six-byte exponents -128 to 126 at either end, so that underflow and
  // overflow are reached too.
  for (int k = -129; k <= 127; ++k) {  // binary exponent of x
    for (int trial = 0; trial < 400; ++trial) {
      std::uint64_t m = random() | extended::kIntegerBit;
      // Trial 63 sets the integer bit again, which leaves a plain power of two.
      if (trial < 64) m = extended::kIntegerBit | (std::uint64_t{1} << trial);  // walking ones
      if (trial % 7 == 1) m = (m & ~std::uint64_t{0xFF'FFFF}) | 0x80'0000;  // exact half
      // The shift binds tighter than the or, so the mask is 0xFFFF'FF80'0000'0000: the leading 25
      // bits become ones and the rest stay random.
      if (trial % 7 == 2) m |= 0xFFFF'FF00'0000'0000 >> 1 | extended::kIntegerBit;  // carry runs
      const bool negative = trial % 2 == 1;
      const Extended x = Ext(static_cast<std::uint16_t>((k + extended::kExponentBias) |
                                                           (negative ? 0x8000 : 0)), m);
      // The exponent byte before rounding: 0 stands for k = -129, just below the smallest
      // magnitude.
      const int e = k + 129;
      Real6 r;
      try {
        r = ToReal6(x);
      } catch (const EOverflow&) {
        // Overflow exactly when the rounded magnitude reaches 2^127.
        EXPECT_TRUE(k == 127 || (k == 126 && (m >> 23) == kAllOnes41)) << Hex(x);
        continue;
      }
      const Extended rb = FromReal6(r);
      if (rb.significand == 0) {
        // Zero exactly when the rounded magnitude is below 2^-128.
        EXPECT_TRUE(e == 0 && (m >> 23) != kAllOnes41) << Hex(x);
        continue;
      }
      ASSERT_EQ(rb.negative(), negative) << Hex(x);
      ASSERT_EQ(rb.significand & 0xFF'FFFF, 0u) << "more than 40 bits";
      const int kr = rb.exponent_field() - extended::kExponentBias;
      // The exponent may grow by one when rounding carries, and by no more.
      ASSERT_TRUE(kr == k || kr == k + 1) << Hex(x);
      // Doubling m takes 65 bits, hence the 128-bit type. The result is shifted by kr - k as well,
      // so both numbers have the same scale even after a carry.
      const unsigned __int128 xs = static_cast<unsigned __int128>(m) << 1;
      const unsigned __int128 rs = static_cast<unsigned __int128>(rb.significand) << (1 + kr - k);
      const unsigned __int128 diff = xs > rs ? xs - rs : rs - xs;
      const unsigned __int128 half = static_cast<unsigned __int128>(1) << 24;  // half a 40-bit unit
      // With m = 2^63 + 2^23, xs is 2^64 + 2^24. Rounding away gives rs = 2^64 + 2^25, a
      // difference of exactly half with rs above xs, which passes; rounding to even would give
      // 2^64 and fail.
      EXPECT_TRUE(diff < half || (diff == half && rs > xs)) << Hex(x) << " -> " << Hex(r);
    }
  }
}

TEST(Real6, RoundTripForEveryExponent) {
  std::mt19937_64 random(7);
  for (unsigned e = 0; e < 256; ++e) {
    for (int i = 0; i < 200; ++i) {
      // The exponent is the lowest byte of the 48-bit word; the 40 bits above it, sign included,
      // are random.
      const Real6 r = Real6::FromWord((random() << 8 | e) & 0xFFFF'FFFF'FFFF);
      // Exponent 0 reads as positive zero whatever the other bits are, so it comes back as six
      // zero bytes; other patterns must return unchanged.
      EXPECT_EQ(Hex(ToReal6(FromReal6(r))), e == 0 ? "00 00 00 00 00 00" : Hex(r));
    }
  }
}

}  // namespace
}  // namespace quelvan
