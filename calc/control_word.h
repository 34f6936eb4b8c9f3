// The fields of the floating-point control and status words, in the x87
// unit's encoding. Both arithmetics keep their settings and flags in it.
#pragma once

#include <cstdint>

namespace quelvan::fp {

// Exception bits, shared by the control word (1 = masked) and the status
// word (1 = raised).
inline constexpr std::uint16_t kInvalid = 0x0001;
inline constexpr std::uint16_t kDenormal = 0x0002;
inline constexpr std::uint16_t kZeroDivide = 0x0004;
inline constexpr std::uint16_t kOverflow = 0x0008;
inline constexpr std::uint16_t kUnderflow = 0x0010;
inline constexpr std::uint16_t kInexact = 0x0020;
inline constexpr std::uint16_t kAllExceptions = 0x003F;
// Status word only: the invalid operation was a register-stack fault.
inline constexpr std::uint16_t kStackFault = 0x0040;
// The status bits a computation can leave behind.
inline constexpr std::uint16_t kFlagBits = kAllExceptions | kStackFault;

// Control-word fields.
inline constexpr std::uint16_t kPrecisionMask = 0x0300;
inline constexpr std::uint16_t kPrecision24 = 0x0000;
inline constexpr std::uint16_t kPrecision53 = 0x0200;
inline constexpr std::uint16_t kPrecision64 = 0x0300;
inline constexpr std::uint16_t kRoundingMask = 0x0C00;
inline constexpr std::uint16_t kRoundNearest = 0x0000;
inline constexpr std::uint16_t kRoundDown = 0x0400;
inline constexpr std::uint16_t kRoundUp = 0x0800;
inline constexpr std::uint16_t kRoundTowardZero = 0x0C00;
inline constexpr std::uint16_t kInfinityControl = 0x1000;
// Bit 6 is reserved and always reads as one.
inline constexpr std::uint16_t kReservedOne = 0x0040;
// The fields that decide what an arithmetic result is.
inline constexpr std::uint16_t kArithmeticFields = kPrecisionMask | kRoundingMask;

// The program's start-up settings: 64-bit precision, round to nearest,
// invalid operation, division by zero and overflow unmasked.
inline constexpr std::uint16_t kStartupControlWord = 0x1332;
static_assert((kStartupControlWord & kArithmeticFields) == (kPrecision64 | kRoundNearest));
static_assert((kStartupControlWord & kAllExceptions) == (kDenormal | kUnderflow | kInexact));

// What the arithmetic actually runs with: the start-up precision and rounding
// with every fault masked. Faults are detected from the flags after each
// checked operation, never by a trap, so code that does not expect a trap
// (the C library, the window toolkit) can share the thread safely.
inline constexpr std::uint16_t kHardwareControlWord =
    kStartupControlWord | kAllExceptions | kReservedOne;
static_assert(kHardwareControlWord == 0x137F);

}  // namespace quelvan::fp
