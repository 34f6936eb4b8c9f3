// Reading numbers from entry texts.
//
// Syntax (bytes; the decimal mark is the format's, by default DecimalMark()):
//   text     = spaces [sign] digits-and-mark [exponent] spaces
//   digits-and-mark = {digit} [mark {digit}]   at least one digit or the mark
//   exponent = ("E" | "e") [sign] {digit}      no digits means 0; |E| <= 4999
// Spaces are byte 32 only; every other byte makes the text invalid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/extended.h"
#include "calc/real6.h"
#include "numtext/decimal_mark.h"
#include "numtext/number_format.h"

namespace quelvan {

// The extended value of `text`: its digits accumulated as M := ext(ext(M*10)
// + d), then scaled by the power-of-ten tables. Throws EConvertError with the
// invalid-number message for a text that is not a number, or whose value
// overflows the extended range. Leaves the floating-point settings and flags
// as it found them, and never raises a floating-point error.
Extended ParseNumber(std::string_view text, NumberFormat format);
// The same with the current format.
inline Extended ParseNumber(std::string_view text) { return ParseNumber(text, CurrentNumberFormat()); }

// The invalid-number message for `text`, or the message-too-long message when
// the former would take 4097 bytes or more.
std::string InvalidNumberMessage(std::string_view text);
// The same, appended to `out`.
void AppendInvalidNumberMessage(std::string& out, std::string_view text);

namespace detail {
// ToReal6(ParseNumber(text)) in one step: ParseNumberToWord as a Real6, for
// the fuzzers, which hold it against the two steps. The calculation itself
// reads through ParseNumberToWordUnchecked.
Real6 ParseNumberToReal6(std::string_view text, NumberFormat format);
// The same as the six-byte layout word (real6::ToWord).
std::uint64_t ParseNumberToWord(std::string_view text, NumberFormat format);
// What ParseNumberToWordUnchecked returns for a text that ParseNumber
// answers with EConvertError: bit 49, which no layout word has, nor
// real6::kOverflowWord.
inline constexpr std::uint64_t kNotANumberWord = std::uint64_t{1} << 49;
static_assert(kNotANumberWord != real6::kOverflowWord && kNotANumberWord > real6::kSignMask);
// ParseNumberToWord without raising: the layout word, kNotANumberWord in
// place of EConvertError, real6::kOverflowWord in place of EOverflow.
std::uint64_t ParseNumberToWordUnchecked(std::string_view text, NumberFormat format);

// ParseNumber with every digit and scale step in extended arithmetic, never
// the exact integer route that ParseNumber takes where it gives the same
// bits. For the checks that compare the two.
Extended ParseNumberStepwise(std::string_view text, NumberFormat format);
}  // namespace detail

inline constexpr const char kInvalidNumberPrefix[] = "'";
inline constexpr const char kInvalidNumberSuffix[] = "' は浮動小数点数ではありません";
inline constexpr const char kMessageTooLong[] = "結果が 4096 文字以上あります";
inline constexpr std::size_t kMaxMessageBytes = 4096;
inline constexpr int kMaxExponentMagnitude = 4999;

}  // namespace quelvan
