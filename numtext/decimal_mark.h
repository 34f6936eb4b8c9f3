// The process-wide decimal separator that reading and writing numbers share.
#pragma once

#include <string_view>

namespace quelvan {

// The current decimal mark, one byte; "." until the system says otherwise.
char DecimalMark() noexcept;

// The mark as the program's UTF-8 texts spell it: the character that its
// byte stands for in the system's ANSI code page on Windows ("·" for the
// byte 0xB7 of code page 1252); the byte itself for an ASCII mark and on
// other systems.
std::string_view DecimalMarkSpelling() noexcept;

// Loads the decimal mark from the operating system's locale. Falls back to
// "." when the query fails or the separator is not exactly one byte (on
// Windows: one byte of the ANSI code page that stands for it). Never fails.
void RefreshDecimalMark() noexcept;

namespace detail {
// Sets the mark directly, for tests and fuzzers that run every mark; it is
// spelled as its byte, or as `spelling` (UTF-8, at most 4 bytes).
void SetDecimalMark(char mark) noexcept;
void SetDecimalMark(char mark, std::string_view spelling) noexcept;
}  // namespace detail

}  // namespace quelvan
