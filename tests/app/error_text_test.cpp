// The frame's toolkit-free part: the texts of the error box and of the
// fallback box, what the report learns of an error in flight, and the code
// address it shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

#include "app/code_address.h"
#include "app/error_text.h"
#include "calc/errors.h"
#include "tests/app/load_address.h"

namespace quelvan::app::test {
namespace {

// Whether `s` is well-formed UTF-8 (shortest forms, no surrogates, at most
// U+10FFFF).
bool IsValidUtf8(const std::string& s) {
  // Each pass decodes one character, and `i` moves on only by its full length, so the next byte
  // looked at must again be a lead byte. A stray continuation byte there, such as 0x80, matches
  // none of the four patterns and fails. The empty string passes.
  for (std::size_t i = 0; i < s.size();) {
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
      length = 1, c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, c = lead & 0x07;
    } else {
      return false;
    }
    // Checked before the continuation bytes are read: a text cut in the middle of a character ends
    // here, which is what the truncation test relies on.
    if (i + length > s.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3F);
    }
    // Smallest value that needs each length, indexed by that length (entry 0 is a filler). The
    // bytes C1 81 decode to 0x41, below the 0x80 that two bytes must reach, so this overlong form
    // is refused.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

// Errors raised from a known place.
[[noreturn]] __attribute__((noinline)) void RaiseConvertError() {
  // Not inlined, so the throw stays in this function's own code; the code address test measures
  // from its start.
  throw EConvertError("'abc' は浮動小数点数ではありません");
}

// The returned pointer keeps the exception alive after the handler has ended, so a test can
// describe it later.
std::exception_ptr RaisedConvertError() {
  try {
    RaiseConvertError();
  } catch (...) {
    return std::current_exception();
  }
}

// The stop is added without a look at the message's end, hence "x.." for "x."; the fallback text
// differs in this.
TEST(ErrorBoxText, AppendsAFullStopAlways) {
  const struct {
    const char* row;
    std::string message, text;
  } rows[] = {
      {"plain message", "abc", "abc."},
      {"already ends with a stop", "x.", "x.."},
      {"empty message", "", "."},
  };
  for (const auto& r : rows) EXPECT_EQ(ErrorBoxText(r.message), r.text) << r.row;
}

TEST(FallbackText, FollowsTheTemplate) {
  std::string long_name, cut_name;
  // Each of these characters takes three bytes: 30 make 90, over the limit, and 21 make exactly
  // 63.
  for (int i = 0; i < 30; ++i) long_name += "ｱ";
  for (int i = 0; i < 21; ++i) cut_name += "ｱ";
  // The address shows as eight upper-case hex digits, zero-padded: 0x1A2B3C gives 001A2B3C. Here a
  // message that ends with a stop, or is empty, gets none added.
  const struct {
    const char* row;
    std::string kind, module;
    std::uint32_t address;
    std::string message, text;
  } rows[] = {
      {"stop added after the message", "EOutOfResources", "quelvan", 0x1A2B3Cu,
       "ｳｨﾝﾄﾞｳの作成でｴﾗｰが発生しました",
       "EOutOfResourcesがﾓｼﾞｭｰﾙ quelvan の\n001A2B3C で発生しました。\n"
       "ｳｨﾝﾄﾞｳの作成でｴﾗｰが発生しました.\n"},
      {"no second stop", "Exception", "q", 0xABCDEF01u, "done.",
       "Exceptionがﾓｼﾞｭｰﾙ q の\nABCDEF01 で発生しました。\ndone.\n"},
      {"empty message, no stop", "std::bad_alloc", "quelvan", 0u, "",
       "std::bad_allocがﾓｼﾞｭｰﾙ quelvan の\n00000000 で発生しました。\n\n"},
      {"placeholders in the message stay", "E", "m", 1u, "%s %p",
       "Eがﾓｼﾞｭｰﾙ m の\n00000001 で発生しました。\n%s %p.\n"},
      {"module name cut to 63 bytes at a character", "E", long_name, 2u, "x",
       "Eがﾓｼﾞｭｰﾙ " + cut_name + " の\n00000002 で発生しました。\nx.\n"},
  };
  for (const auto& r : rows)
    EXPECT_EQ(ComposeFallbackText(r.kind, r.module, r.address, r.message), r.text) << r.row;
}

TEST(FallbackText, KeepsToItsRoomAtCharacterBoundaries) {
  // Fillers of one, two, three and four bytes, so that the cut is tried with every UTF-8 length.
  for (const std::string filler : {"x", "é", "あ", "𝄞"}) {
    std::string message;
    while (message.size() < 400) message += filler;
    const std::string full_head = "EConvertErrorがﾓｼﾞｭｰﾙ quelvan の\n00000010 で発生しました。\n";
    const std::string text = ComposeFallbackText("EConvertError", "quelvan", 0x10, message);
    EXPECT_LE(text.size(), kFallbackTextRoom) << filler;
    // The text may fall short of the room only by less than one filler character; a larger gap
    // would mean that another one had still fitted.
    EXPECT_GT(text.size(), kFallbackTextRoom - filler.size()) << filler;
    EXPECT_TRUE(IsValidUtf8(text)) << filler;
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // heading survived whole.
    EXPECT_EQ(text.rfind(full_head, 0), 0u) << filler;
  }
}

TEST(DescribeError, TellsTheKinds) {
  const auto abort = DescribeError(std::make_exception_ptr(EAbort("quiet")));
  EXPECT_TRUE(abort.in_family && abort.silent);

  const auto foreign = DescribeError(std::make_exception_ptr(std::runtime_error("no")));
  EXPECT_FALSE(foreign.in_family);
  EXPECT_EQ(foreign.kind, "std::runtime_error");
  // The error's own text "no" must not be passed on, only its kind.
  EXPECT_TRUE(foreign.message.empty());
  EXPECT_EQ(DescribeError(std::make_exception_ptr(42)).kind, "int");
}

struct TBomb {};
template <class T> struct TWrapped {};

// A foreign error's name without the runtime's demangler: plain classes
// and value types read, anything else as the runtime names it.
TEST(DescribeError, NamesForeignKinds) {
  const struct {
    std::exception_ptr error;
    std::string kind;
    const char* reason;
  } rows[] = {
      {std::make_exception_ptr(std::bad_alloc()), "std::bad_alloc", "the library's own"},
      {std::make_exception_ptr(std::out_of_range("x")), "std::out_of_range", "a derived one"},
      {std::make_exception_ptr(TBomb()), "quelvan::app::test::(anonymous namespace)::TBomb",
       "nested names"},
      {std::make_exception_ptr("text"), "char const*", "a pointer to text"},
      {std::make_exception_ptr(7u), "unsigned int", "a plain value"},
      {std::make_exception_ptr(TWrapped<int>()), typeid(TWrapped<int>).name(), "a template: as named"},
  };
  for (const auto& r : rows) EXPECT_EQ(DescribeError(r.error).kind, r.kind) << r.reason;

  const auto convert = DescribeError(RaisedConvertError());
  EXPECT_TRUE(convert.in_family && !convert.silent);
  EXPECT_EQ(convert.kind, "EConvertError");
  EXPECT_EQ(convert.message, "'abc' は浮動小数点数ではありません");
}

// The code address counts from the program's load address: it falls inside
// the function that raised the error.
TEST(DescribeError, CodeAddressIsRelativeToTheLoadAddress) {
  const std::uintptr_t base = ProgramLoadAddress();
  ASSERT_NE(base, 0u);
  // The function's address serves as a known point in the program: less the load address, it gives
  // the expected relative value.
  const auto raise_site = reinterpret_cast<std::uintptr_t>(&RaiseConvertError);
  EXPECT_EQ(platform::RelativeCodeAddress(reinterpret_cast<const void*>(raise_site)),
            static_cast<std::uint32_t>(raise_site - base));
  const std::uint32_t address = DescribeError(RaisedConvertError()).code_address;
  const auto function_start = static_cast<std::uint32_t>(raise_site - base);
  // The address must lie past the function's first byte, as the raise happens inside it; 256 bytes
  // is the allowance for its length.
  EXPECT_TRUE(address > function_start && address < function_start + 256)
      << std::hex << address << " vs " << function_start;
}

}  // namespace
}  // namespace quelvan::app::test
