// The process-wide decimal separator that reading and writing numbers share.
#pragma once

#include <string_view>

#include "numtext/mark_text.h"
#include "numtext/number_format.h"

namespace quelvan {

namespace detail {
// The current mark and its spelling. Written only by RefreshDecimalMark and
// SetDecimalMark; everything runs on the user-interface thread, so no lock
// is needed. Read inline: every form without a format reads it per call.
extern MarkSpelling g_current_mark;
}  // namespace detail

// The current decimal mark, one byte; "." until the system says otherwise.
inline char DecimalMark() noexcept { return detail::g_current_mark.Mark(); }

// The current format: the one that ParseNumber, FormatNumber and the
// result text use where none is passed in.
inline NumberFormat CurrentNumberFormat() noexcept { return {DecimalMark()}; }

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
// Sets the mark directly, for the tests of what reads the process-wide mark
// (a window, a frame, the refresh); it is spelled as its byte, or as
// `spelling` (UTF-8, at most 4 bytes). A test that needs a mark for one
// call passes a NumberFormat or a MarkSpelling instead.
void SetDecimalMark(char mark) noexcept;
void SetDecimalMark(char mark, std::string_view spelling) noexcept;
}  // namespace detail

}  // namespace quelvan
