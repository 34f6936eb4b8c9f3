// Writing extended values as the result box shows them: at most 15
// significant digits, plain notation for magnitudes from 0.0001 to below
// 10^15 after rounding, scientific otherwise ("1.5E20", "1E-5"); zero and
// denormals as "0", infinities as "INF", NaNs as "NAN". The decimal mark is
// the format's, by default DecimalMark().
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "calc/extended.h"
#include "numtext/decimal_mark.h"
#include "numtext/number_format.h"

namespace quelvan {

// Longest text: "-1.23456789012346E-4931".
inline constexpr std::size_t kMaxFormattedLength = 23;

namespace detail {
// FormatNumber with the scaling and rounding steps always in extended
// arithmetic, never the exact integer route that FormatNumber takes where it
// gives the same digits. For the checks that compare the two.
std::size_t FormatNumberStepwise(Extended value, char* out, NumberFormat format) noexcept;
}  // namespace detail

// Writes the text into `out` (room for kMaxFormattedLength bytes, no
// terminator) and returns its length. Never fails; leaves the floating-point
// settings and flags as it found them.
std::size_t FormatNumber(Extended value, char* out, NumberFormat format) noexcept;
// The same with the current format.
inline std::size_t FormatNumber(Extended value, char* out) noexcept {
  return FormatNumber(value, out, CurrentNumberFormat());
}

inline std::string FormatNumber(Extended value, NumberFormat format) {
  char buffer[kMaxFormattedLength];
  return std::string(buffer, FormatNumber(value, buffer, format));
}

inline std::string FormatNumber(Extended value) {
  char buffer[kMaxFormattedLength];
  return std::string(buffer, FormatNumber(value, buffer));
}

// The decimal digits of `value`, no sign and no leading zero, written into
// `out` (room for kMaxDecimalDigits bytes, no terminator); returns their
// count. The exponent of FormatNumber's scientific form is written so.
inline constexpr std::size_t kMaxDecimalDigits = 20;  // 2^64 - 1 has 20
std::size_t WriteDecimalDigits(std::uint64_t value, char* out) noexcept;

}  // namespace quelvan
