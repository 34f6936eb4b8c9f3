// Batch mode's line stream: the result lines whatever the chunks, and the
// one-pass search for TABs and LFs, eight bytes at a time, at every place
// in a word.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "calc/fpenv.h"
#include "cli/batch.h"
#include "numtext/mark_text.h"

namespace quelvan::cli {
namespace {

constexpr char kWorked[] = "25.4163690552232";

struct Row {
  std::string line, result;
  const char* reason;
};

// Padding moves the separators through every byte of a word.
const Row kRows[] = {
    {"30\t50\t40", kWorked, "separators at bytes 2 and 5"},
    {"       30\t50\t40", kWorked, "the first TAB at byte 9: in the second word"},
    {"      30\t50\t40", kWorked, "the first TAB at byte 8: a word's first byte"},
    {"     30\t50\t40", kWorked, "the first TAB at byte 7: a word's last byte"},
    {"30\t50\t40      ", kWorked, "the LF at byte 14, past a full word of the line"},
    {"30\t50\t40\r", kWorked, "CRLF: the CR is no part of the last field"},
    {"30\t\b50\t40", "EConvertError\t'\b50' は浮動小数点数ではありません",
     "a byte 8 above a TAB: a false flag above the true one"},
    {"3\x89\t50\t40", "EConvertError\t'3\x89' は浮動小数点数ではありません",
     "0x89 is TAB with the high bit: not a separator"},
    {"30\x8A""50\t40", "!\texpected 3 TAB-separated fields, found 2", "0x8A is not an LF"},
    {"30\t50", "!\texpected 3 TAB-separated fields, found 2", "too few"},
    {"30\t50\t40\t\r", "!\texpected 3 TAB-separated fields, found 4", "too many, CRLF"},
    {"\r", "!\texpected 3 TAB-separated fields, found 1", "a CRLF line alone"},
    {"", "!\texpected 3 TAB-separated fields, found 1", "an empty line"},
    {"\t\t", "Error", "three empty fields"},
    {std::string(4200, '7') + "x\t50\t40", "EConvertError\t結果が 4096 文字以上あります",
     "a line longer than many chunks"},
};

std::string Feed(const std::string& input, std::size_t chunk, int& status,
                 MarkSpelling mark = MarkSpelling('.')) {
  LineStream stream(mark);
  std::string out;
  for (std::size_t at = 0; at < input.size(); at += chunk)
    stream.Feed(std::string_view(input).substr(at, chunk), out);
  stream.Finish(out);
  status = stream.Status();
  return out;
}

class LineStreamTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetFloatingPoint(); }
};

TEST_F(LineStreamTest, EachLine) {
  for (const Row& r : kRows) {
    int status = 0;
    EXPECT_EQ(Feed(r.line + "\n", 1 << 16, status), r.result + "\n") << r.reason;
    EXPECT_EQ(status, r.result[0] == '!' ? 2 : 0) << r.reason;
  }
}

// The rows and the batch corpus fed in chunks of every size up to 70 bytes
// and in one: the same bytes, and a last line without LF counts.
TEST_F(LineStreamTest, AnyChunks) {
  std::ifstream corpus(QUELVAN_BATCH_CORPUS, std::ios::binary);
  ASSERT_TRUE(corpus);
  std::ostringstream text;
  text << corpus.rdbuf();
  std::string input, expected;
  for (const Row& r : kRows) {
    input += r.line + "\n";
    expected += r.result + "\n";
  }
  input += text.str();
  if (input.back() != '\n') input += '\n';
  input += "30\t50\t40";  // no LF
  int whole_status = 0;
  const std::string whole = Feed(input, input.size(), whole_status);
  ASSERT_EQ(whole.substr(0, expected.size()), expected);
  EXPECT_EQ(whole.substr(whole.size() - sizeof kWorked), std::string(kWorked) + "\n");
  EXPECT_EQ(whole_status, 2);
  for (std::size_t chunk = 1; chunk <= 70; ++chunk) {
    int status = 0;
    ASSERT_EQ(Feed(input, chunk, status), whole) << "chunks of " << chunk;
    EXPECT_EQ(status, whole_status);
  }
}

// A mark spelled otherwise than as its byte ("·" for the byte 0xB7 of code
// page 1252, as on Windows): each line to the core's text and its result
// back, whole or cut by chunks of every size; the marks a message quotes come
// back as they were typed.
TEST_F(LineStreamTest, MarkSpelledOutsideAscii) {
  const MarkSpelling middle_dot('\xB7', "\u00B7");
  const Row rows[] = {
      {"30\u00B70\t50\t40", "25\u00B74163690552232", "the mark read and written as spelled"},
      {"30.0\t50\t40", "EConvertError\t'30.0' は浮動小数点数ではありません", "\".\" is no mark here"},
      {"3\u00B70\u00B71\t50\t40", "EConvertError\t'3\u00B70\u00B71' は浮動小数点数ではありません",
       "the message quotes the text as typed"},
      {"30\t50\t40\r", "25\u00B74163690552232", "CRLF"},
  };
  std::string input, expected;
  for (const Row& r : rows) {
    int status = 0;
    EXPECT_EQ(Feed(r.line + "\n", 1 << 16, status, middle_dot), r.result + "\n") << r.reason;
    input += r.line + "\n";
    expected += r.result + "\n";
  }
  for (std::size_t chunk = 1; chunk <= input.size(); ++chunk) {
    int status = 0;
    ASSERT_EQ(Feed(input, chunk, status, middle_dot), expected) << "chunks of " << chunk;
  }
}

}  // namespace
}  // namespace quelvan::cli
