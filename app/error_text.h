// The texts of the two message boxes: the error box's "message." and the
// fallback box's report of an error that ended the start-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "calc/errors.h"

namespace quelvan::app {

// The fallback box's caption and text template, in the template's order:
// kind, program file name, code address, message, full stop.
inline constexpr const char kFallbackCaption[] = "ｱﾌﾟﾘｹｰｼｮﾝ ｴﾗｰ";
inline constexpr const char kFallbackTemplate[] = "%sがﾓｼﾞｭｰﾙ %s の\n%p で発生しました。\n%s%s\n";
// The exit code of a program whose start-up an error ended.
inline constexpr int kStartupFailureExitCode = 1;

// Room for the composed fallback text and for the program name in it, bytes.
inline constexpr std::size_t kFallbackTextRoom = 255;
inline constexpr std::size_t kModuleNameRoom = 63;
// Room for the error box's caption, read back from the title, bytes.
inline constexpr std::size_t kCaptionRoom = 255;
// The code address is shown as this many upper-case hexadecimal digits.
inline constexpr int kCodeAddressDigits = 8;
static_assert(kCodeAddressDigits * 4 == 32, "the code address is a 32-bit figure");

// What the report needs to know of an error in flight.
struct ErrorFacts {
  bool in_family = false;   // of the Exception family
  bool silent = false;      // EAbort: shown not at all
  std::string kind;         // "EConvertError"; a foreign error's type name
  std::string message;      // empty for an error outside the family
  std::uint32_t code_address = 0;  // raise site, relative to its module
};

// Reads the facts of `error`, which must not be null. Never throws.
ErrorFacts DescribeError(std::exception_ptr error) noexcept;

// `text` cut to at most `room` bytes, never inside a UTF-8 sequence.
std::string_view TruncateUtf8(std::string_view text, std::size_t room) noexcept;

// The fallback box's text from the template: the module name cut to its 63
// bytes, the address as eight hexadecimal digits, a full stop after a
// non-empty message that does not end with one, and the whole cut to the
// box's 255 bytes at a character boundary.
std::string ComposeFallbackText(std::string_view kind, std::string_view module_name,
                                std::uint32_t code_address, std::string_view message);

// The fallback text for `error` in this program.
std::string FallbackTextFor(std::exception_ptr error);

// What the error report shows for an error a handler let through: nothing
// for EAbort, the error box with its text for the rest of the family, the
// fallback box, without the message, for an error outside the family.
struct ReportedBox {
  enum class Kind { kNone, kErrorBox, kFallbackBox };
  Kind kind = Kind::kNone;
  std::string text;
};
ReportedBox BoxForReport(std::exception_ptr error);

}  // namespace quelvan::app
