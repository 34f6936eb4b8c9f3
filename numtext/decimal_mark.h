// The process-wide decimal separator that reading and writing numbers share.
#pragma once

namespace quelvan {

// The current decimal mark, one byte; "." until the system says otherwise.
char DecimalMark() noexcept;

// Loads the decimal mark from the operating system's locale. Falls back to
// "." when the query fails or the separator is not exactly one byte. Never
// fails.
void RefreshDecimalMark() noexcept;

namespace detail {
// Sets the mark directly, for tests and fuzzers that run every mark.
void SetDecimalMark(char mark) noexcept;
}  // namespace detail

}  // namespace quelvan
