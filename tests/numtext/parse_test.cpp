#include <gtest/gtest.h>

#include <string>

#include "calc/errors.h"
#include "calc/fpenv.h"
#include "numtext/parse.h"
#include "tests/support/exact.h"

namespace quelvan {
namespace {

using test::Ext;
using test::Near;
using test::Hex;

const Extended kNegativeZero = Ext(0x8000, 0);

// prefix + n times c + suffix (appends: GCC 12 warns falsely on operator+).
std::string Repeated(const char* prefix, std::size_t n, char c, const char* suffix) {
  std::string s(prefix);
  s.append(n, c);
  s.append(suffix);
  return s;
}

class ParseNumberTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetFloatingPoint(); }
};

struct ValueCase {
  std::string text;
  Extended value;
  const char* reason;
};

// Where the reading is correctly rounded (digits below 2^64, scale 10^-27 to
// 10^27) the expected values are the literals' nearest extended values; the
// others are the digit and scale steps in extended arithmetic, written out.
const ValueCase kValues[] = {
    {"12", Near("12.0"), "digits"},
    {"  12  ", Near("12.0"), "blanks around"},
    {"+12", Near("12.0"), "plus sign"},
    {"-12", -Near("12.0"), "minus sign"},
    {"1.5", Near("1.5"), "fraction"},
    {"5.", Near("5.0"), "mark without fraction digits"},
    {".5", Near("0.5"), "mark without whole digits"},
    {"-.5", -Near("0.5"), "sign and mark"},
    {".", Near("0.0"), "a lone mark is zero"},
    {"-.", kNegativeZero, "negative zero"},
    {"-0", kNegativeZero, "negative zero"},
    {".E5", Near("0.0"), "exponent after a lone mark"},
    {"1e3", Near("1000.0"), "small e"},
    {"1E+3", Near("1000.0"), "exponent sign"},
    {"1E3  ", Near("1000.0"), "trailing blanks after the exponent"},
    {"2.5E2", Near("250.0"), "fraction and exponent"},
    {"1E-3", Ext(0x3FF5, 0x8312'6E97'8D4F'DF3B), "nearest to 0.001"},
    {"1e", Near("1.0"), "letter without digits"},
    {"1E+", Near("1.0"), "letter and sign without digits"},
    {"1E-", Near("1.0"), "letter and minus without digits"},
    {"0000000000000000000000000012.5", Near("12.5"), "leading zeros"},
    {"1E000000000003", Near("1000.0"), "leading zeros in the exponent"},
    {"30", Near("30.0"), "volume of the worked example"},
    {"0.825", Near("0.825"), "19 digits or fewer and |n| <= 27 give the nearest value"},
    {"1234567890123456789", FromUnsigned(1234567890123456789u), "19 digits, exact"},
    {"18446744073709551615", FromUnsigned(18446744073709551615u), "2^64 - 1: still exact"},
    {"18446744073709551616", test::Dyadic(1, 64), "2^64: the first extended digit step"},
    // Beyond 2^64 each digit step rounds twice; the result can miss the
    // nearest value. ...900 = 8q + 4 with q even ties down to 8q, + 1 is lost:
    // one unit below the nearest, 8q + 8.
    {"123456789012345678901", Ext(0x4041, 0xD629'D3F0'25E6'CD86), "stepwise, not nearest"},
    // (2^64 - 1) * 10 = 0x9_FFFF_FFFF_FFFF_FFF6 rounds down to ...FFF0; + 5 is lost.
    {"184467440737095516155", Ext(0x4042, 0x9FFF'FFFF'FFFF'FFFF), "stepwise, rounded down"},
    {"1E27", Near("1e27"), "the largest exact power"},
    {"1E-27", Near("1e-27"), "a single division"},
    {"1E0500", Ext(0x467B, 0xF9B2'FF64'9B86'95D7), "10^20 times the table's 10^480"},
    {"1E-4999", Near("0.0"), "underflow is no error"},
    {"1E-04999", Near("0.0"), "underflow, leading zero"},
    {Repeated("0.", 130, '0', "1E-4999"), Near("0.0"), "n = -5130: zero"},
    {Repeated("-0.", 130, '0', "1E-4999"), kNegativeZero, "n <= -5120 keeps the sign"},
    {"1E-4940", Ext(0x0000, 0x0000'0006'6327'8E62), "a subnormal result"},
};

TEST_F(ParseNumberTest, Values) {
  for (const ValueCase& c : kValues) {
    EXPECT_EQ(Hex(ParseNumber(c.text)), Hex(c.value)) << '"' << c.text << "\": " << c.reason;
  }
}

TEST_F(ParseNumberTest, TheLargestValues) {
  EXPECT_TRUE(test::PositiveGreater(ParseNumber("1E4932"), Ext(0x7FFE, 0xD505'D9D5'BF69'36E4)));
  EXPECT_TRUE(test::PositiveGreater(ParseNumber("1.1E4932"), Ext(0x7FFE, 0xEA8A'5219'E242'B5F9)));
  EXPECT_TRUE(test::PositiveGreater(ParseNumber(std::string(4932, '9')), Ext(0x7FFE, 0xD505'D9D5'BF69'36E4))) << "4932 nines";
}

TEST_F(ParseNumberTest, TextsThatAreNotNumbers) {
  const std::string kInvalid[] = {
      "", "   ", "+", "-", "+-1", "--1", "- 1", "E5", "e5", "1,5", "1 000", "1.2.3",
      "1 E5", "1E 5", "1E+-5", "1E5.5", "0x10", "INF", "NAN", "abc", "\t1", "1\t",
      "１２",                                   // full-width digits
      "1.2E4932", "1E4933", "1E04999",          // overflow
      "1E5000", "1E-5000", "1E9999",            // exponent magnitude above 4999
      std::string(4933, '9'),                   // the digits value overflows
      Repeated("1", 1, '\0', ""),               // a NUL byte
      std::string("1.5\n"),
  };
  for (const std::string& text : kInvalid) {
    try {
      (void)ParseNumber(text);
      ADD_FAILURE() << '"' << text << "\" was read as a number";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), InvalidNumberMessage(text));
    }
  }
}

// Digits past the 64-bit range are skipped eight at a time: one byte that
// is not a digit, at any place of a word after the range is left, makes the
// text invalid, whatever the byte's neighbours in the word; the digits
// alone, of any length, read as their stepwise value.
TEST_F(ParseNumberTest, StrayByteAmongManyDigits) {
  const std::string digits(40, '7');
  const Extended whole = detail::ParseNumberStepwise(digits, {});
  EXPECT_EQ(Hex(ParseNumber(digits)), Hex(whole));
  EXPECT_EQ(Hex(ParseNumber(digits + ".5")), Hex(detail::ParseNumberStepwise(digits + ".5", {})));
  // Just outside '0' to '9' either way, and those with bit 7 set.
  for (const char stray : {'/', ':', '\x00', '\xB0', '\xB9', '\x80', '\xFF', ' '}) {
    for (std::size_t at = 19; at + 1 < digits.size(); ++at) {  // not last: blanks may end a text
      std::string text = digits;
      text[at] = stray;
      EXPECT_THROW((void)ParseNumber(text), EConvertError)
          << "byte " << int(static_cast<unsigned char>(stray)) << " at " << at;
    }
  }
}

TEST_F(ParseNumberTest, InvalidNumberMessages) {
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"abc", "'abc' は浮動小数点数ではありません"},
      {"  x  ", "'  x  ' は浮動小数点数ではありません"},
      {"%", "'%' は浮動小数点数ではありません"},
      {"%s %n", "'%s %n' は浮動小数点数ではありません"},
      {"", "'' は浮動小数点数ではありません"},
  };
  for (const auto& c : cases) {
    try {
      (void)ParseNumber(c.text);
      ADD_FAILURE() << c.text;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), c.message);
      EXPECT_STREQ(e.what(), c.message.c_str());
    }
  }
}

TEST_F(ParseNumberTest, MessageLengthBoundary) {
  // The fixed part takes 45 bytes in UTF-8: 4051 text bytes make 4096.
  const std::string fits(4051, 'x'), too_long(4052, 'x');
  EXPECT_EQ(InvalidNumberMessage(fits).size(), 4096u);
  EXPECT_EQ(InvalidNumberMessage(fits), Repeated("'", 4051, 'x', "' は浮動小数点数ではありません"));
  EXPECT_EQ(InvalidNumberMessage(too_long), "結果が 4096 文字以上あります");
  EXPECT_THROW((void)ParseNumber(too_long), EConvertError);
}

TEST_F(ParseNumberTest, CommaAsDecimalMark) {
  const NumberFormat comma{','};
  EXPECT_EQ(Hex(ParseNumber("1,5", comma)), Hex(Near("1.5")));
  EXPECT_EQ(Hex(ParseNumber("-,5E1", comma)), Hex(-Near("5.0")));
  EXPECT_THROW((void)ParseNumber("1.5", comma), EConvertError);
  EXPECT_THROW((void)ParseNumber("1,5", NumberFormat{}), EConvertError);
}

// Whatever the text and the caller's settings, the settings and the flags are
// the same afterwards, and the value does not depend on the caller's
// precision or rounding.
TEST_F(ParseNumberTest, LeavesTheEnvironmentAsItFoundIt) {
  const std::string texts[] = {"30", "0.825", "1E-3", "1E0500", "1E4933", "abc", "1E-4999",
                               "123456789012345678901", std::string(4933, '9')};
  const std::uint16_t control_words[] = {0x137F, 0x1332, 0x0C7F /* truncate, 24 bits */,
                                         0x087F /* round up */};
  for (const std::uint16_t cw : control_words) {
    for (const bool flag_pending : {false, true}) {
      // A flag pending under settings that unmask it would already have
      // trapped on the unit: not a state a caller can be in.
      if (flag_pending && (cw & fp::kAllExceptions) != fp::kAllExceptions) continue;
      for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 20));
        ResetFloatingPoint();
        const std::string reference = [&] {
          try {
            return Hex(ParseNumber(text));
          } catch (const EConvertError&) {
            return std::string("invalid");
          }
        }();
        fp::SetControlWord(fp::kHardwareControlWord);
        if (flag_pending) (void)fp::quiet::Mul(test::k1E4000, test::k1E4000);  // overflow and inexact
        fp::SetControlWord(cw);
        const std::uint16_t status_before = fp::StatusFlags();
        std::string got;
        try {
          got = Hex(ParseNumber(text));
        } catch (const EConvertError&) {
          got = "invalid";
        }
        const std::uint16_t cw_after = fp::ControlWord();
        const std::uint16_t status_after = fp::StatusFlags();
        ResetFloatingPoint();  // before anything can trap on the settings
        EXPECT_EQ(got, reference) << std::hex << cw;
        EXPECT_EQ(cw_after, cw | fp::kReservedOne);
        EXPECT_EQ(status_after, status_before);
      }
    }
  }
}

}  // namespace
}  // namespace quelvan
