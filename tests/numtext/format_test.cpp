/*
 * Checks the text FormatNumber gives for 80-bit extended values. A hand-written table covers the
 * notation limits, rounding carries, six-byte values and the special encodings; random integers
 * and binary fractions are then compared with digits built by integer arithmetic alone. The
 * remaining tests pass a comma format and call the function under unusual floating-point settings.
 * The tests share one fixture, which resets the floating-point state before each of them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "calc/fpenv.h"
#include "numtext/format.h"
#include "tests/support/exact.h"

namespace quelvan {
namespace {

using test::Dyadic;
using test::Ext;
using test::Near;

class FormatNumberTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetFloatingPoint(); }
};

struct Case {
  Extended value;
  const char* text;
  // Printed when the row fails; empty where the text speaks for itself.
  const char* reason;
};

// Notation is chosen after rounding to 15 digits, so a carry can move a value across either limit
// of plain notation. 123456789012344.5 and 100000000000000.5 are the rows that tell ties away from
// ties to even, which would end in 344 and 000. The row 1687.42813802511 pins rounding in two
// steps: the value is about 1687.4281380251049995, which one rounding would end in 2510, but the
// working digits ...2510500 are a tie and go up.
const Case kCases[] = {
    {Near("0.0"), "0", "zero"},
    {-Near("0.0"), "0", "negative zero has no sign"},
    {Near("1.0"), "1", ""},
    {-Near("1.0"), "-1", ""},
    {Near("100.0"), "100", "trailing zeros of an integer stay"},
    {Near("31.25"), "31.25", "X of the worked example"},
    {Near("0.5"), "0.5", ""},
    {-Near("0.5"), "-0.5", ""},
    {Near("1234.5"), "1234.5", ""},
    {Near("0.1"), "0.1", "nearest to 0.1"},
    {Ext(0x3FFD, 0xAAAA'AAAA'AAAA'AAAB), "0.333333333333333", ""},
    {Ext(0x3FFE, 0xAAAA'AAAA'AAAA'AAAB), "0.666666666666667", "rounded up"},
    {Near("12345.678"), "12345.678", ""},
    {Near("1e14"), "100000000000000", ""},
    {Near("999999999999999.0"), "999999999999999", "the largest plain integer"},
    {Near("1e15"), "1E15", "scientific from 10^15"},
    {Near("1e16"), "1E16", ""},
    {Near("1.5e20"), "1.5E20", ""},
    {test::Dyadic(1, 64), "1.84467440737096E19", "2^64"},
    {Near("123456789012345678.0"), "1.23456789012346E17", ""},
    {Near("123456789012344.5"), "123456789012345", "ties away from zero"},
    {Near("123456789012345.5"), "123456789012346", "ties away from zero"},
    {Near("100000000000000.5"), "100000000000001", "ties away from zero"},
    {Near("999999999999999.5"), "1E15", "the carry makes it scientific"},
    {Near("99999999999999.95"), "100000000000000", "carry into a new digit"},
    {Near("9.9999999999999995"), "10", "carry into a new digit"},
    {Near("0.0001"), "0.0001", "the lower bound of plain notation"},
    {Dyadic(1, -13), "0.0001220703125", "2^-13"},
    {Dyadic(1, -14), "6.103515625E-5", "2^-14"},
    {Near("0.00001"), "1E-5", ""},
    {Near("0.000001"), "1E-6", ""},
    {Near("0.00009999999999999995"), "0.0001", "the carry brings it back to plain"},
    {-Near("0.00001"), "-1E-5", ""},
    // Six-byte values.
    {Dyadic(879609302221, -43), "0.100000000000023", "the six-byte real nearest to 0.1"},
    {Dyadic((std::uint64_t{1} << 39) + 1, -39), "1.00000000000182", "1 + 2^-39"},
    {Dyadic(1, -40), "9.09494701772928E-13", "2^-40"},
    {Dyadic(1, -128), "2.93873587705572E-39", "the smallest six-byte magnitude"},
    {Dyadic((std::uint64_t{1} << 40) - 1, 87), "1.70141183460314E38", "the largest"},
    {Dyadic(436649895501, -34), "25.4163690552232", "Z of the worked example"},
    {Dyadic(436649895501, -34, true), "-25.4163690552232", ""},
    {Dyadic(226482770849, -27), "1687.42813802511", "working digits ...2510500 round up"},
    // Beyond six bytes.
    {test::kLargest, "1.18973149535723E4932", "the largest extended"},
    {test::kSmallestNormal, "3.36210314311209E-4932", "the smallest normal"},
    {-test::kSmallestNormal, "-3.36210314311209E-4932", "23 characters"},
    {test::kSmallestDenormal, "0", "denormal"},
    {-test::kSmallestDenormal, "0", "negative denormal"},
    {test::kInfinity, "INF", ""},
    {-test::kInfinity, "INF", "no sign"},
    {Ext(0x7FFF, 0x8000'0000'0000'0001), "INF", "a NaN with infinity's top 16 bits: the rule"},
    {Ext(0x7FFF, 0x8001'0000'0000'0000), "NAN", "a NaN set within the top 16 bits"},
    {test::kQuietNaN, "NAN", ""},
    {Ext(0xFFFF, 0xC000'0000'0000'0001), "NAN", "negative NaN"},
    {Ext(0x7FFF, 0x0000'0000'0000'0000), "NAN", "pseudo-infinity"},
    {Ext(0x3FFF, 0x4000'0000'0000'0000), "NAN", "unnormal: an invalid operand"},
};

TEST_F(FormatNumberTest, Table) {
  for (const Case& c : kCases) {
    // The bit pattern is printed because several encodings share one text, such as the NaNs.
    EXPECT_EQ(FormatNumber(c.value), c.text) << test::Hex(c.value) << ' ' << c.reason;
  }
}

TEST_F(FormatNumberTest, CommaAsDecimalMark) {
  const NumberFormat comma{','};
  EXPECT_EQ(FormatNumber(Near("31.25"), comma), "31,25");
  EXPECT_EQ(FormatNumber(Near("1.5e20"), comma), "1,5E20");
  EXPECT_EQ(FormatNumber(Near("0.0001"), comma), "0,0001");
  // A single digit leaves no fraction, so no mark appears.
  EXPECT_EQ(FormatNumber(Near("1e15"), comma), "1E15");
}

// Decimal digits of an unsigned integer, written in the test.
std::string Digits(std::uint64_t n) {
  std::string s;
  // The body runs once even for 0, which gives "0" and not an empty text.
  do {
    s.insert(s.begin(), static_cast<char>('0' + n % 10));
    n /= 10;
  } while (n != 0);
  return s;
}

// Integers below 10^15 and k / 2^j with few enough digits are written
// exactly: their 15-digit rounding is the value itself.
TEST_F(FormatNumberTest, ExactValuesAgainstIntegerDigits) {
  std::mt19937_64 random(42);
  for (int i = 0; i < 20000; ++i) {
    // From 1 to 10^15 - 1. Zero must stay out: its negative is written "0", not "-0".
    const std::uint64_t n = 1 + random() % 999'999'999'999'999;
    ASSERT_EQ(FormatNumber(Dyadic(n, 0)), Digits(n));
    ASSERT_EQ(FormatNumber(Dyadic(n, 0, true)), "-" + Digits(n));
  }
  // n / 2^j = n * 5^j / 10^j: plain notation with j fraction digits when the
  // digits number at most 15 (and 2^-13 is above 0.0001).
  for (int j = 1; j <= 13; ++j) {
    std::uint64_t five_j = 1;
    for (int t = 0; t < j; ++t) five_j *= 5;
    for (int i = 0; i < 500; ++i) {
      // Keeps n * 5^j within 15 digits, so nothing is rounded.
      const std::uint64_t limit = 999'999'999'999'999 / five_j;
      // The limit is 10^15 / 5^j - 1, which is odd (199999999999999 for j = 1), so setting the low
      // bit cannot pass it. An odd n * 5^j does not end in 0, so no fraction digit is dropped.
      const std::uint64_t n = (1 + random() % limit) | 1;  // odd: exactly j fraction digits
      std::string digits = Digits(n * five_j);
      // Pads so that one zero stands before the point: n = 1, j = 3 gives "125", then "0125", then
      // "0.125".
      if (digits.size() <= static_cast<std::size_t>(j))
        digits.insert(0, static_cast<std::size_t>(j) + 1 - digits.size(), '0');
      digits.insert(digits.size() - static_cast<std::size_t>(j), ".");
      ASSERT_EQ(FormatNumber(Dyadic(n, -j)), digits) << n << " / 2^" << j;
    }
  }
}

TEST_F(FormatNumberTest, LeavesTheEnvironmentAsItFoundIt) {
  for (const std::uint16_t cw : {std::uint16_t{0x137F}, std::uint16_t{0x1332},
                                 std::uint16_t{0x0C7F}}) {
    fp::SetControlWord(cw);
    // The last digit of 2/3 is rounded up, so truncation or short precision leaking in from the
    // caller could show in the text.
    const std::string text = FormatNumber(Ext(0x3FFE, 0xAAAA'AAAA'AAAA'AAAB));
    // Both words are read before the reset below, which would overwrite them; the expectations
    // wait until normal settings are back.
    const std::uint16_t cw_after = fp::ControlWord();
    const std::uint16_t status_after = fp::StatusFlags();
    ResetFloatingPoint();
    EXPECT_EQ(text, "0.666666666666667") << std::hex << cw;
    // The reserved bit reads back as one even where the word set lacks it.
    EXPECT_EQ(cw_after, cw | fp::kReservedOne);
    EXPECT_EQ(status_after, 0);
  }
}

}  // namespace
}  // namespace quelvan
