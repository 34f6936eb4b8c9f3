#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "calc/duct.h"
#include "calc/errors.h"
#include "calc/fpenv.h"
#include "numtext/format.h"
#include "tests/support/exact.h"

namespace quelvan {
namespace {

// What the result box shows for three texts: the length, "Error", or the
// raised error's kind and message; the texts read and the length written
// with the decimal mark `mark`.
std::string Shown(const std::string& v, const std::string& s, const std::string& f,
                  char mark = '.') {
  try {
    const std::optional<Real6> z = CalculateDuctLength(v, s, f, mark);
    return z ? FormatNumber(FromReal6(*z), NumberFormat{mark}) : "Error";
  } catch (const Exception& e) {
    return std::string(e.KindName()) + ": " + e.Message();
  }
}

// The same from the outcome as a value, which raises nothing.
std::string ShownByValue(const std::string& v, const std::string& s, const std::string& f) {
  const DuctOutcome o = CalculateDuctOutcome(v, s, f, '.');
  if (o.IsLength()) return FormatNumber(FromReal6(o.Length()), NumberFormat{});
  if (o.IsError()) return "Error";
  std::string shown = std::string(KindName(o.Kind())) + ": ";
  AppendErrorMessage(shown, o, v, s, f);
  return shown;
}

class DuctLength : public ::testing::Test {
 protected:
  void SetUp() override { ResetFloatingPoint(); }
};

struct Case {
  const char *volume, *area, *frequency, *shown, *reason;
};

// Rows follow X = 30000 * S / (V * F^2) less Y = 0.825 * sqrt(S). For 1000, 100, 20: X = 3000000 /
// 400000 = 7.5, Y = 8.25, so -0.75. Rows with two bad inputs pin which is reported first.
const Case kCases[] = {
    {"30", "50", "40", "25.4163690552232", "the worked example"},
    {"-30", "50", "40", "-37.0836309447768", "the sign is tested nowhere"},
    {"30", "50", "-40", "25.4163690552232", "Fo is squared"},
    {"20", "20", "50", "8.31048783712322", ""},
    {"50", "100", "35", "40.7295918367454", ""},
    {"100", "80", "30", "19.2876423409034", ""},
    {"1000", "100", "20", "-0.75", "end correction beyond the resonance term"},
    {"", "50", "40", "Error", "empty text"},
    {"", "abc", "xyz", "Error", "the empty test comes before any parse"},
    {"30", "50", "", "Error", "empty frequency"},
    {"0", "50", "40", "Error", "zero volume"},
    {"0.0", "50", "40", "Error", ""},
    {"-0", "50", "40", "Error", "negative zero"},
    {".", "50", "40", "Error", "a lone mark is zero"},
    {"1E-40", "50", "40", "Error", "stored as zero"},
    {"30", "0", "40", "Error", "zero area"},
    {"30", "50", "0", "Error", "zero frequency"},
    {"abc", "50", "40", "EConvertError: 'abc' は浮動小数点数ではありません", ""},
    {"abc", "xyz", "40", "EConvertError: 'abc' は浮動小数点数ではありません",
     "the texts after it are not parsed"},
    {"30", "50", "   ", "EConvertError: '   ' は浮動小数点数ではありません", "blanks only"},
    {"30", "-50", "40", "EInvalidOp: 不正な浮動小数点数演算命令", "square root of a negative area"},
    {"1E39", "50", "40", "EOverflow: 浮動小数点数のｵｰﾊﾞｰﾌﾛｰ", "storing V"},
    {"1E39", "abc", "40", "EOverflow: 浮動小数点数のｵｰﾊﾞｰﾌﾛｰ", "V is stored before S is read"},
    {"1E-30", "1", "1E-5", "EOverflow: 浮動小数点数のｵｰﾊﾞｰﾌﾛｰ", "storing X, about 3E44"},
    {"1E500", "50", "40", "EOverflow: 浮動小数点数のｵｰﾊﾞｰﾌﾛｰ", "read, but beyond six bytes"},
};

TEST_F(DuctLength, Table) {
  for (const Case& c : kCases) {
    EXPECT_EQ(Shown(c.volume, c.area, c.frequency), c.shown)
        << '"' << c.volume << "\" \"" << c.area << "\" \"" << c.frequency << "\": " << c.reason;
  }
}

// The outcome as a value and the raised error are one rule: the same text
// on every row, and the same environment after it, on the short route and
// on the general one (taken under another precision or rounding), whose
// faults reset the environment either way.
TEST_F(DuctLength, OutcomeAsAValueIsTheRaisedOne) {
  for (const std::uint16_t cw : {fp::kHardwareControlWord, std::uint16_t{0x127F},
                                 std::uint16_t{0x1F7F}}) {
    for (const Case& c : kCases) {
      const std::string where = std::string(c.volume) + "|" + c.area + "|" + c.frequency +
                                " under " + std::to_string(cw);
      fp::SetControlWord(cw);
      fp::SetFlags(fp::kInexact);
      const std::string raised = Shown(c.volume, c.area, c.frequency);
      const std::uint16_t raised_cw = fp::ControlWord(), raised_flags = fp::StatusFlags();
      fp::SetControlWord(cw);
      fp::SetFlags(fp::kInexact);
      EXPECT_EQ(ShownByValue(c.volume, c.area, c.frequency), raised) << where;
      EXPECT_EQ(fp::ControlWord(), raised_cw) << where;
      EXPECT_EQ(fp::StatusFlags(), raised_flags) << where;
    }
  }
  ResetFloatingPoint();
}

// Z of the worked example is 436649895501 * 2^-34: X = 31.25 exactly, Y the
// stored 0.825 * sqrt(50).
TEST_F(DuctLength, WorkedExampleBits) {
  const std::optional<Real6> z = CalculateDuctLength("30", "50", "40");
  // Must stop the test here when empty, since the next lines dereference z.
  ASSERT_TRUE(z);
  // 436649895501 needs 39 bits, so it fits the 40-bit six-byte significand and ToReal6 below does
  // not round it.
  EXPECT_EQ(test::Hex(FromReal6(*z)), test::Hex(test::Dyadic(436649895501, -34)));
  EXPECT_EQ(test::Hex(*z), test::Hex(ToReal6(test::Dyadic(436649895501, -34))));
}

// A failed calculation leaves the start-up environment behind: the next one
// gives bit for bit what it gives on a fresh start.
TEST_F(DuctLength, AfterAFaultTheNextCalculationIsAsOnAFreshStart) {
  const std::optional<Real6> fresh = CalculateDuctLength("20", "20", "50");
  // Both areas stay nonzero and negative once stored, so each reaches the square root.
  for (const char* area : {"-50", "-1E-30"}) {
    EXPECT_THROW((void)CalculateDuctLength("30", area, "40"), EInvalidOp);
    EXPECT_EQ(fp::ControlWord(), fp::kHardwareControlWord);
    EXPECT_EQ(fp::StatusFlags(), 0);
    EXPECT_EQ(CalculateDuctLength("20", "20", "50"), fresh);
  }
  // Success and the in-band Error leave no flag behind either.
  (void)CalculateDuctLength("30", "50", "40");
  (void)CalculateDuctLength("0", "50", "40");
  // sqrt(50) is inexact, so the successful run does rounding work that could have left a flag.
  EXPECT_EQ(fp::StatusFlags(), 0);
}

TEST_F(DuctLength, CommaLocale) {
  EXPECT_EQ(Shown("30,0", "50", "40", ','), "25,4163690552232");
  EXPECT_EQ(Shown("30.0", "50", "40", ','), "EConvertError: '30.0' は浮動小数点数ではありません");
}

}  // namespace
}  // namespace quelvan
