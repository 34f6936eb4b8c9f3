// The 80-bit extended format and the x87 unit that computes in it.
//
// This is the one place that pins the platform: every other file of the core
// takes `long double` to be the x87 double-extended value and may use the
// primitives below. The arithmetic primitives are single x87 instructions in
// volatile asm, so the optimiser can neither fold them (constant operands
// still execute at run time, raising their flags) nor move them across the
// status-word reads that follow them: volatile asm statements keep their
// relative order.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

#if !(defined(__x86_64__) || defined(__i386__))
#error "the numeric core needs the x87 floating-point unit (x86 or x86-64)"
#endif
#if !(defined(__GNUC__) || defined(__clang__))
#error "the numeric core uses GNU inline assembly for the x87 unit"
#endif

namespace quelvan::x87 {

// ---- The extended format -------------------------------------------------
inline constexpr int kSignificandSize = 64;  // explicit leading bit included
inline constexpr int kExponentSize = 15;
inline constexpr int kExponentBias = (1 << (kExponentSize - 1)) - 1;
inline constexpr std::uint16_t kExponentMask = (1u << kExponentSize) - 1;
inline constexpr std::uint16_t kSignMask = 1u << kExponentSize;
inline constexpr std::uint64_t kIntegerBit = 0x8000'0000'0000'0000;
inline constexpr int kValueBytes = (kSignificandSize + kExponentSize + 1) / 8;

static_assert(kExponentBias == 16383);
static_assert(kExponentMask == 0x7FFF);
static_assert(kValueBytes == 10);

static_assert(std::numeric_limits<long double>::is_iec559);
static_assert(std::numeric_limits<long double>::radix == 2);
static_assert(std::numeric_limits<long double>::digits == kSignificandSize,
              "long double must be the x87 extended format");
static_assert(std::numeric_limits<long double>::max_exponent == kExponentBias + 1);
static_assert(std::numeric_limits<long double>::min_exponent == 2 - kExponentBias);
static_assert(std::numeric_limits<long double>::has_denorm == std::denorm_present);
static_assert(sizeof(long double) >= kValueBytes);

// The value bits of an extended value: significand (bit 63 the explicit
// integer bit) and the word holding sign (bit 15) and biased exponent.
struct Bits {
  std::uint64_t significand;
  std::uint16_t sign_exponent;

  constexpr int exponent_field() const { return sign_exponent & kExponentMask; }
  constexpr bool negative() const { return (sign_exponent & kSignMask) != 0; }
  friend constexpr bool operator==(const Bits&, const Bits&) = default;
};

// Memory layout (little endian): significand in bytes 0-7, sign and exponent
// in bytes 8-9; the bytes beyond 10 are padding and carry no value.
inline Bits ToBits(long double x) {
  unsigned char raw[sizeof(long double)];
  std::memcpy(raw, &x, sizeof raw);
  Bits b;
  std::memcpy(&b.significand, raw, 8);
  std::memcpy(&b.sign_exponent, raw + 8, 2);
  return b;
}

inline long double FromBits(Bits b) {
  unsigned char raw[sizeof(long double)] = {};
  std::memcpy(raw, &b.significand, 8);
  std::memcpy(raw + 8, &b.sign_exponent, 2);
  long double x;
  std::memcpy(&x, raw, sizeof x);
  return x;
}

inline long double FromBits(std::uint16_t sign_exponent, std::uint64_t significand) {
  return FromBits(Bits{significand, sign_exponent});
}

// The same at compile time, for constants: the ten value bytes and the
// padding, as one memory image.
constexpr long double Constant(std::uint16_t sign_exponent, std::uint64_t significand) {
  struct Image {
    std::uint64_t significand;
    std::uint16_t sign_exponent, pad16;
    std::uint32_t pad32;
  };
  static_assert(sizeof(Image) == sizeof(long double));
  return std::bit_cast<long double>(Image{significand, sign_exponent, 0, 0});
}

// ---- Control and status words --------------------------------------------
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

// Control-word fields.
inline constexpr std::uint16_t kPrecisionMask = 0x0300;
inline constexpr std::uint16_t kPrecision64 = 0x0300;
inline constexpr std::uint16_t kRoundingMask = 0x0C00;
inline constexpr std::uint16_t kRoundNearest = 0x0000;
inline constexpr std::uint16_t kInfinityControl = 0x1000;
// Bit 6 is reserved and always reads as one.
inline constexpr std::uint16_t kReservedOne = 0x0040;
// The fields that decide what an arithmetic result is.
inline constexpr std::uint16_t kArithmeticFields = kPrecisionMask | kRoundingMask;

// The program's start-up settings: 64-bit precision, round to nearest,
// invalid operation, division by zero and overflow unmasked.
inline constexpr std::uint16_t kStartupControlWord = 0x1332;
static_assert((kStartupControlWord & kArithmeticFields) == (kPrecision64 | kRoundNearest));
static_assert((kStartupControlWord & kAllExceptions) ==
              (kDenormal | kUnderflow | kInexact));

// What the unit actually runs with: the start-up precision and rounding with
// every fault masked. Faults are detected from the status word after each
// checked operation, never by a hardware trap, so code that does not expect
// a trap (the C library, the window toolkit) can share the thread safely.
inline constexpr std::uint16_t kHardwareControlWord =
    kStartupControlWord | kAllExceptions | kReservedOne;
static_assert(kHardwareControlWord == 0x137F);

inline std::uint16_t ControlWord() {
  std::uint16_t cw;
  asm volatile("fnstcw %0" : "=m"(cw));
  return cw;
}

inline void SetControlWord(std::uint16_t cw) { asm volatile("fldcw %0" : : "m"(cw)); }

inline std::uint16_t StatusWord() {
  std::uint16_t sw;
  asm volatile("fnstsw %0" : "=a"(sw));
  return sw;
}

inline void ClearExceptions() { asm volatile("fnclex"); }

// ---- Arithmetic primitives ------------------------------------------------
// Each is one x87 instruction rounded by the control word in force; the
// result is what the unit delivers (masked faults give the IEEE default).
inline long double Add(long double a, long double b) {
  long double r;
  asm volatile("faddp" : "=t"(r) : "0"(a), "u"(b) : "st(1)");
  return r;
}

// a - b. (GNU as spells the register form with the operands swapped; the
// tests pin the direction.)
inline long double Sub(long double a, long double b) {
  long double r;
  asm volatile("fsubp" : "=t"(r) : "0"(a), "u"(b) : "st(1)");
  return r;
}

inline long double Mul(long double a, long double b) {
  long double r;
  asm volatile("fmulp" : "=t"(r) : "0"(a), "u"(b) : "st(1)");
  return r;
}

// a / b, same remark as Sub.
inline long double Div(long double a, long double b) {
  long double r;
  asm volatile("fdivp" : "=t"(r) : "0"(a), "u"(b) : "st(1)");
  return r;
}

inline long double Sqrt(long double a) {
  long double r;
  asm volatile("fsqrt" : "=t"(r) : "0"(a));
  return r;
}

// Rounds to an integer by the rounding field (to nearest, ties to even).
inline long double RoundToInteger(long double a) {
  long double r;
  asm volatile("frndint" : "=t"(r) : "0"(a));
  return r;
}

}  // namespace quelvan::x87
