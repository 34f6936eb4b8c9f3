// The duct calculation's short route: its seven operations in integer code,
// specialised to what they meet under the program's own settings (64-bit
// precision, round to nearest). The general route (calc/duct.cpp) runs each
// operation through the checked arithmetic; this one gives the same bits
// where it applies, and says so, and otherwise leaves the work to it.
//
// Why it can be short: every operand is a stored six-byte quantity or one of
// the two constants, so every operand is normal, with a magnitude from 2^-128
// to below 2^127, and every intermediate stays far inside the extended range
// (V * F * F from 2^-384 to 2^381, the quotient from 2^-494 to 2^526). No
// operation can overflow, underflow or meet a denormal, zero, infinity or
// NaN; a positive area leaves the square root valid. Inexact is the one flag
// the operations can raise, and the calculation's own masked flags never
// reach its caller (fp::StatusFlagsGuard), so the route keeps no flags.
#pragma once

#include <bit>
#include <cstdint>

#include "calc/extended.h"
#include "calc/real6.h"
#include "calc/wide.h"

namespace quelvan::detail::duct_fast {

using wide::Uint128;

// A positive normal extended value: m * 2^(e - 63), bit 63 of m set.
struct Normal {
  std::uint64_t m;
  int e;
};

// Contract: the Normal nearest (ties to even, 64 bits) to n * 2^(e - 127),
// n >= 2^126. Precondition: the caller's exponents keep the result normal,
// so no range check is needed.
inline Normal Round(Uint128 n, int e) {
  auto q = static_cast<std::uint64_t>(n >> 64);
  auto rest = static_cast<std::uint64_t>(n);
  // n below 2^127: one place up, in the two halves; the place as a value
  // (products and quotients fall on either side about equally often).
  const auto up = static_cast<int>(1 - (q >> 63));
  q = (q << up) | ((rest >> 63) & static_cast<std::uint64_t>(up));
  rest <<= up;
  e -= up;
  q = wide::RoundNearestEven(q, rest, e);
  return {q, e};
}

inline Normal Mul(Normal a, Normal b) {
  // a.m * b.m * 2^(a.e + b.e - 126), the product from 2^126 to below 2^128.
  return Round(wide::Multiply(a.m, b.m), a.e + b.e + 1);
}

inline Normal Div(Normal a, Normal b) {
  // q = floor(a.m * 2^64 / b.m) from 2^63 to below 2^65; the remainder
  // gives the round bit (remainder / b.m >= 1/2) and the sticky bit.
  std::uint64_t remainder;
  const Uint128 q = wide::DivideShifted(a.m, b.m, remainder);
  // Both by value (the half is met as often as not): at or above the half
  // the remainder is not zero, below it not the complement, so the sticky
  // bit is one test for both.
  const std::uint64_t complement = b.m - remainder;
  const bool half = remainder >= complement;
  const bool sticky = (remainder != 0) & (remainder != complement);
  const Uint128 r = (q << 63) | (Uint128{half} << 62) | Uint128{sticky};
  // q * 2^(a.e - b.e - 64) = r * 2^((a.e - b.e) - 127).
  return Round(r, a.e - b.e);
}

inline Normal Sqrt(Normal a) {
  // N = a.m * 2^shift with the value N * 2^(a.e - 63 - shift), the exponent
  // even: N from 2^126 to below 2^128, its root from 2^63 to below 2^64.
  const int shift = (a.e & 1) ? 64 : 63;
  Uint128 remainder;
  const std::uint64_t root = wide::SquareRoot(wide::ShiftLeft(a.m, shift), remainder);
  // sqrt(N) - root is in [0, 1), never exactly 1/2: above it exactly when
  // the remainder exceeds the root.
  const Uint128 r = (Uint128{root} << 64) | (remainder > root ? Uint128{1} << 63 : 0) |
                    (remainder != 0 ? 1 : 0);
  return Round(r, 63 + (a.e - 63 - shift) / 2);
}

// A stored quantity's magnitude, loaded (the exponent byte is not zero).
inline Normal Load(std::uint64_t w) {
  const std::uint64_t fraction = (w & real6::kFractionMask) >> real6::kExponentSize;
  return {extended::kIntegerBit | (fraction << real6::kDroppedBits),
          static_cast<int>(w & real6::kExponentMask) - real6::kExponentBias};
}

// real6::kOverflowWord from 2^127.
inline std::uint64_t Store(bool negative, Normal x) {
  return real6::RoundToWordUnchecked(negative, x.e, x.m);
}

constexpr Normal FromExtended(Extended x) {
  return {x.significand, x.exponent_field() - extended::kExponentBias};
}

// 30000 is exact in every format; 0.825 is the extended value nearest to it,
// used at full precision.
inline constexpr Extended kResonanceFactor = FromUnsigned(30000);
inline constexpr Extended kEndCorrectionFactor = MakeExtended(0x3FFE, 0xD333'3333'3333'3333);
// Field 3FFE: the value is significand / 2^64, nearest to 33/40 = 0.825.
inline constexpr Uint128 kScaled825 = Uint128{33} << 64;
static_assert(kEndCorrectionFactor.significand == kScaled825 / 40 && kScaled825 % 40 < 20);
// 30000 has 15 bits: S * 30000, S with 40, is exact in 64.
static_assert(std::bit_width(30000u) + real6::kSignificandSize <= extended::kSignificandSize);

// Widest exponent gap between the stored X and Y that the difference takes
// exactly in 128 bits: 40-bit significands, the larger one's at the top.
inline constexpr int kMaxDifferenceGap = 128 - real6::kSignificandSize;
static_assert(kMaxDifferenceGap == 88);

// What LengthWord returns where the route does not apply: no layout word.
// (A plain word, not an optional: returned in one register, with no flag
// byte to read back through memory.)
inline constexpr std::uint64_t kNotTaken = ~std::uint64_t{0};
static_assert((kNotTaken & ~(real6::kExponentMask | real6::kFractionMask | real6::kSignMask)) != 0);
static_assert(kNotTaken != real6::kOverflowWord);

// Contract: the length word Z for the stored, nonzero V, S and F words, as
// the general route computes it under 64-bit precision and rounding to
// nearest; kNotTaken where the route does not apply: a negative area (the
// square root's fault) or stored X and Y more than kMaxDifferenceGap
// binary places apart; real6::kOverflowWord where storing X or Z overflows.
// Reads and writes no floating-point state, raises nothing.
inline std::uint64_t LengthWord(std::uint64_t v, std::uint64_t s, std::uint64_t f) {
  if (s & real6::kSignMask) return kNotTaken;
  const Normal sl = Load(s), fl = Load(f), vl = Load(v);
  const Normal a = Mul(sl, FromExtended(kResonanceFactor));  // exact
  const Normal b = Mul(fl, fl);
  const std::uint64_t x = Store((v & real6::kSignMask) != 0, Div(a, Mul(vl, b)));
  if (x == real6::kOverflowWord) return x;
  const std::uint64_t y = Store(false, Mul(Sqrt(sl), FromExtended(kEndCorrectionFactor)));

  // Z = X - Y, Y > 0. A zero X gives -Y exactly.
  if ((x & real6::kExponentMask) == 0) return y | real6::kSignMask;
  const Normal xl = Load(x), yl = Load(y);
  const bool x_negative = (x & real6::kSignMask) != 0;
  const bool x_larger = xl.e > yl.e || (xl.e == yl.e && xl.m >= yl.m);
  const Normal& big = x_larger ? xl : yl;
  const Normal& small = x_larger ? yl : xl;
  const int gap = big.e - small.e;
  if (gap > kMaxDifferenceGap) return kNotTaken;
  // The 40-bit significands at bits 127-88 and lower by the gap: exact.
  const Uint128 high = Uint128{big.m} << 64;
  const Uint128 low = wide::ShiftRight(Uint128{small.m} << 64, gap);
  // X + (-Y): magnitudes add when X is negative; otherwise they cancel, and
  // the result takes the sign of the larger (X >= Y: positive).
  const Uint128 n = x_negative ? high + low : high - low;
  const bool negative = x_negative || !x_larger;
  if (n == 0) return 0;  // X = Y: +0 when rounding to nearest
  // n * 2^(big.e - 127); with a carry n has 129 bits: keep the low bit sticky.
  if (x_negative && n < high) {  // carried out of 128 bits
    const Uint128 halved = (n >> 1) | (n & 1) | (Uint128{1} << 127);
    return Store(negative, Round(halved, big.e + 1));
  }
  const int lz = wide::CountLeadingZeros(n);
  return Store(negative, Round(wide::ShiftLeft(n, lz), big.e - lz));
}

}  // namespace quelvan::detail::duct_fast
