// The program's texts and the core's, with a decimal mark spelled as its
// byte and with one spelled otherwise (U+00B7 for the byte 0xB7 of code page
// 1252, and the mark byte 0xC2, which is also a UTF-8 lead byte); and the
// forms without a NumberFormat, which take the process-wide mark.
#include "numtext/mark_text.h"

#include <gtest/gtest.h>

#include <string>

#include "calc/errors.h"
#include "numtext/format.h"
#include "numtext/parse.h"
#include "numtext/result_text.h"
#include "tests/support/exact.h"
#include "tests/support/scoped_mark.h"

namespace quelvan {
namespace {

struct Case {
  char mark;
  const char* spelling;
  const char* text;  // the program's
  const char* core;  // the core's
};

TEST(MarkText, BothWays) {
  const Case cases[] = {
      {'.', ".", "30.0", "30.0"},
      {'.', ".", "30\u00B70", "30\u00B70"},  // not the mark: left as it is
      {',', ",", "1,5", "1,5"},
      {'\xB7', "\u00B7", "30\u00B70", "30\xB7" "0"},
      {'\xB7', "\u00B7", "25\u00B74163690552232", "25\xB7" "4163690552232"},
      // In a message: the mark between other characters, and a character
      // whose UTF-8 ends in the byte 0xB7 (U+0137), which stays one.
      {'\xB7', "\u00B7", "'3\u00B70\u00B7\u0137' \u306F", "'3\xB7" "0\xB7\u0137' \u306F"},
      {'\xB7', "\u00B7", "\u00B7\u00B7", "\xB7\xB7"},
      {'\xC2', "\u00C2", "3\u00C25", "3\xC2" "5"},
      {'\xC2', "\u00C2", "\u00C2\u00A9", "\xC2\u00A9"},  // the mark, then U+00A9 (C2 A9)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const MarkSpelling mark(c.mark, c.spelling);
    std::string storage;
    EXPECT_EQ(mark.ToCore(c.text, storage), c.core);
    EXPECT_EQ(mark.FromCore(c.core, storage), c.text);
  }
}

// Bytes that are neither UTF-8 nor the mark pass through unchanged.
TEST(MarkText, OtherStrayBytesStay) {
  std::string storage;
  EXPECT_EQ(MarkSpelling('\xB7', "\u00B7").FromCore("\xFF" "1\xB7" "5\x80", storage),
            "\xFF" "1\u00B7" "5\x80");
}

// A spelling that one character cannot have is no spelling: the byte
// stands for itself, and the texts cross as they are, not copied.
TEST(MarkText, ImpossibleSpellingIsTheByte) {
  for (const char* spelling : {"", "\u00B7\u00B7\u00B7"}) {
    const MarkSpelling mark('\xB7', spelling);
    EXPECT_TRUE(mark.IsItsOwnSpelling()) << spelling;
    EXPECT_EQ(mark.Spelling(), "\xB7");
    const std::string_view text = "30\u00B70";
    std::string storage;
    EXPECT_EQ(mark.ToCore(text, storage).data(), text.data());
  }
}

// Every form without a format reads and writes with the mark in force at
// the call, and its spelling is the one the edges convert with.
TEST(CurrentMark, FormsWithoutAFormatFollowIt) {
  const test::ScopedDecimalMark comma(',');
  EXPECT_EQ(test::Hex(ParseNumber("1,5")), test::Hex(test::Near("1.5")));
  EXPECT_THROW((void)ParseNumber("1.5"), EConvertError);
  EXPECT_EQ(FormatNumber(test::Near("31.25")), "31,25");
  EXPECT_EQ(DuctLengthText("30", "50,0", "40"), "25,4163690552232");
  std::string text;
  EXPECT_TRUE(AppendResultText(text, CalculateDuctOutcome("30", "50,0", "40")));
  EXPECT_EQ(text, "25,4163690552232");
  EXPECT_EQ(MarkSpelling::Current().Mark(), ',');
  EXPECT_EQ(CurrentNumberFormat().decimal_mark, ',');
}

}  // namespace
}  // namespace quelvan
