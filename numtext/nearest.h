// Exact integer routes to extended values.
//
// A single x87 operation on exact operands, rounded to nearest with ties to
// even, gives the extended value nearest to the exact result. Where the
// operands are integers and powers of two and ten small enough for 128-bit
// integer arithmetic, these routines give that same value without touching
// the floating-point unit: no instruction executes, so no flag is raised and
// the environment needs no saving.
#pragma once

#include <array>
#include <bit>
#include <cassert>
#include <cstdint>

#include "calc/extended.h"
#include "calc/wide.h"

namespace quelvan::nearest {

using wide::Uint128;

// The powers of ten up to here are exact extended values (5^27 < 2^63), so
// 10^n = 5^n * 2^n splits into a 64-bit odd part and a binary exponent.
inline constexpr int kMaxExactPower = 27;

inline constexpr std::array<std::uint64_t, kMaxExactPower + 1> kPowersOfFive = [] {
  std::array<std::uint64_t, kMaxExactPower + 1> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 5;
  return p;
}();
static_assert(kPowersOfFive[kMaxExactPower] == 7'450'580'596'923'828'125u);
static_assert(kPowersOfFive[kMaxExactPower] < (std::uint64_t{1} << 63));

// Each 5^k moved to bit 63, and its reciprocal: the divisors of a fraction's
// scaling.
inline constexpr std::array<wide::Reciprocal, kMaxExactPower + 1> kFiveDivisors = [] {
  std::array<wide::Reciprocal, kMaxExactPower + 1> t{};
  for (std::size_t k = 0; k < t.size(); ++k)
    t[k] = wide::MakeReciprocal(kPowersOfFive[k] << std::countl_zero(kPowersOfFive[k]));
  return t;
}();

// An extended value in parts: significand with bit 63 set, and the unbiased
// binary exponent, so that the magnitude is significand * 2^(exponent - 63).
struct Scaled {
  std::uint64_t significand;
  int exponent;
};

// Contract: for p > 0, the extended value nearest to (p + s) * 2^exp2, ties
// to even, where s is 0 when `sticky` is false and lies strictly between 0
// and 1 otherwise (a remainder the caller dropped); a sticky p must have more
// than 64 bits. No range check: the caller keeps the exponent normal.
// Works on the two 64-bit halves of p: with lz leading zeros in the high
// half, the top 64 bits are kept and the 64 - lz below them dropped, which
// moved up by lz lie at the top of one word, so that 2^63 there is the half.
inline Scaled RoundToExtended(Uint128 p, int exp2, bool sticky = false) {
  assert(p > 0);
  const auto high = static_cast<std::uint64_t>(p >> 64);
  const auto low = static_cast<std::uint64_t>(p);
  if (high == 0) {
    assert(!sticky);
    const int lz = std::countl_zero(low);
    return {low << lz, 63 - lz + exp2};
  }
  const int lz = std::countl_zero(high);
  // (low >> 1) >> (63 - lz): low's top lz bits, with no shift by 64 at lz = 0.
  const auto top = (high << lz) | ((low >> 1) >> (63 - lz));
  int exponent = 127 - lz + exp2;
  const std::uint64_t significand = wide::RoundNearestEven(top, low << lz, exponent, sticky);
  return {significand, exponent};
}

// Contract: for m > 0 and |n| <= kMaxExactPower, the extended value nearest
// to m * 10^n, ties to even: what ext(m * P1[n]) or ext(m / P1[-n]) gives,
// one correctly rounded operation on two exact operands.
inline Scaled ScaledByPowerOfTen(std::uint64_t m, int n) {
  assert(m > 0 && n >= -kMaxExactPower && n <= kMaxExactPower);
  if (n >= 0) return RoundToExtended(wide::Multiply(m, kPowersOfFive[static_cast<std::size_t>(n)]), n);
  // m / (5^k * 2^k) by one divide: m and 5^k both moved to bit 63, so the
  // quotient of m * 2^64 by the divisor lies from 2^63 to 2^65. The
  // remainder is 2^z times a remainder by the odd 5^k, never half the
  // divisor: with 65 bits it only sticks, with 64 it alone rounds.
  const int k = -n;
  const int shift = std::countl_zero(m);
  const std::uint64_t five = kPowersOfFive[static_cast<std::size_t>(k)];
  const int z = std::countl_zero(five);
  const wide::Reciprocal& divider = kFiveDivisors[static_cast<std::size_t>(k)];
  const std::uint64_t divisor = divider.d;  // five << z
  std::uint64_t remainder;
  const Uint128 quotient = wide::DivideShiftedByReciprocal(m << shift, divider, remainder);
  const int exp2 = z - 64 - shift - k;
  if (quotient >> 64) return RoundToExtended(quotient, exp2, remainder != 0);
  auto significand = static_cast<std::uint64_t>(quotient);
  int exponent = 63 + exp2;
  if (remainder > divisor - remainder && ++significand == 0) {  // above the half; carried out
    significand = extended::kIntegerBit;
    ++exponent;
  }
  return {significand, exponent};
}

// The extended value of the parts, with the given sign; the exponent must be
// in the normal range.
constexpr Extended ToExtended(Scaled x, bool negative) {
  assert(x.exponent + extended::kExponentBias >= 1 &&
         x.exponent + extended::kExponentBias < extended::kExponentMask);
  auto sign_exponent = static_cast<std::uint16_t>(x.exponent + extended::kExponentBias);
  if (negative) sign_exponent |= extended::kSignMask;
  return Extended{x.significand, sign_exponent};
}

}  // namespace quelvan::nearest
