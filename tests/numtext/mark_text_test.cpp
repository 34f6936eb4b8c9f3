// The program's texts and the core's, with a decimal mark spelled as its
// byte and with one spelled otherwise (U+00B7 for the byte 0xB7 of code page
// 1252, and the mark byte 0xC2, which is also a UTF-8 lead byte).
#include "numtext/mark_text.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(ToCoreText(c.text, c.mark, c.spelling), c.core);
    EXPECT_EQ(FromCoreText(c.core, c.mark, c.spelling), c.text);
  }
}

// Bytes that are neither UTF-8 nor the mark pass through unchanged.
TEST(MarkText, OtherStrayBytesStay) {
  EXPECT_EQ(FromCoreText("\xFF" "1\xB7" "5\x80", '\xB7', "\u00B7"), "\xFF" "1\u00B7" "5\x80");
}

}  // namespace
}  // namespace quelvan
