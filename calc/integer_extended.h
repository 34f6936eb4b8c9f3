// The extended arithmetic in integer code: the x87 unit's results and
// status flags, bit for bit, with every fault masked (the unit's default
// responses), computed on unsigned 64- and 128-bit integers. No
// floating-point instruction executes and no hardware flag is touched.
//
// Each operation takes the control word (precision and rounding fields; the
// mask bits are not read: every fault is masked) and ORs the flags it raises
// into `flags` (fp::kInvalid ... fp::kInexact of calc/control_word.h).
//
// Operand classes, as the unit sees them:
//   zero; finite (normal, denormal, pseudo-denormal; the last two raise the
//   denormal-operand flag); infinity; quiet NaN; signalling NaN (invalid,
//   quieted); unsupported: unnormals, pseudo-infinities and pseudo-NaNs
//   (invalid, result the indefinite QNaN FFFF:C000000000000000).
#pragma once

#include <cstdint>

#include "calc/extended.h"

namespace quelvan::integer_extended {

// The indefinite QNaN, the masked response to an invalid operation.
inline constexpr Extended kIndefinite{0xC000'0000'0000'0000, 0xFFFF};

// a + b, rounded to the precision and by the rounding of `control`.
// Invalid: an unsupported or signalling operand, inf - inf. Denormal: a
// denormal operand. Overflow, underflow (tiny after rounding and inexact),
// inexact: as the rounded result has them.
Extended Add(Extended a, Extended b, std::uint16_t control, std::uint16_t& flags);

// a - b, the same as Add with b's sign turned (a NaN operand keeps its own).
Extended Sub(Extended a, Extended b, std::uint16_t control, std::uint16_t& flags);

// a * b. Invalid also for zero times infinity.
Extended Mul(Extended a, Extended b, std::uint16_t control, std::uint16_t& flags);

// a / b. Invalid also for 0 / 0 and inf / inf; zero divide for a finite
// nonzero a over zero (the result the signed infinity).
Extended Div(Extended a, Extended b, std::uint16_t control, std::uint16_t& flags);

// The square root. Invalid also for a negative nonzero operand (-0 gives -0).
Extended Sqrt(Extended a, std::uint16_t control, std::uint16_t& flags);

// frndint: the integer nearest by the rounding field (the precision field
// does not apply); inexact when that changed the value.
Extended RoundToInteger(Extended a, std::uint16_t control, std::uint16_t& flags);

// fcomi: the order of a and b (-0 equals +0). Invalid and unordered for any
// NaN or unsupported operand; denormal for a denormal operand.
Order Compare(Extended a, Extended b, std::uint16_t& flags);

}  // namespace quelvan::integer_extended
