// The six-byte real: a 40-bit significand (39 bits stored, leading 1
// implicit), an 8-bit exponent with bias 129, no infinities, NaNs, denormals
// or negative zero. Every named quantity of the calculation is stored in it.
//
// Byte layout, read as one little-endian 48-bit word W:
//   e = W mod 2^8            biased exponent, 0 marks zero
//   f = (W div 2^8) mod 2^39 fraction
//   s = W div 2^47           sign
// value = (-1)^s * (1 + f / 2^39) * 2^(e - 129) for e = 1 ... 255.
#pragma once

#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "calc/extended.h"

namespace quelvan {

namespace real6 {
inline constexpr int kSignificandSize = 40;  // implicit leading bit included
inline constexpr int kFractionSize = kSignificandSize - 1;
inline constexpr int kExponentSize = 8;
inline constexpr int kExponentBias = 129;
inline constexpr int kMaxExponentField = (1 << kExponentSize) - 1;
inline constexpr int kSizeBytes = (kExponentSize + kFractionSize + 1) / 8;
inline constexpr std::uint64_t kExponentMask = 0x0000'0000'0000'00FF;
inline constexpr std::uint64_t kFractionMask = 0x0000'7FFF'FFFF'FF00;
inline constexpr std::uint64_t kSignMask = 0x0000'8000'0000'0000;

static_assert(kSizeBytes == 6);
static_assert(kExponentMask == (std::uint64_t{1} << kExponentSize) - 1);
static_assert(kFractionMask == ((std::uint64_t{1} << kFractionSize) - 1) << kExponentSize);
static_assert(kSignMask == std::uint64_t{1} << (kExponentSize + kFractionSize));
static_assert((kExponentMask | kFractionMask | kSignMask) == 0x0000'FFFF'FFFF'FFFF);
// Smallest magnitude 2^-128, largest (2 - 2^-39) * 2^126.
static_assert(1 - kExponentBias == -128);
static_assert(kMaxExponentField - kExponentBias == 126);
}  // namespace real6

// Six bytes, packed (an array of them has no gaps). Aligned to two bytes so
// that a copy, in a std::optional too, is one 4-byte and one 2-byte access
// that a following load of the same bytes can take from the store buffer.
struct alignas(2) Real6 {
  std::array<std::uint8_t, real6::kSizeBytes> bytes{};

  // The layout's 48-bit word W and back, by value: the same on every host
  // byte order. On a little-endian host at run time, a 4-byte and a 2-byte
  // access each way, matching each other: a Word after a FromWord takes its
  // bytes from the stores, with no store-to-load forwarding stall.
  constexpr std::uint64_t Word() const {
    std::uint64_t w = 0;
    if (std::endian::native == std::endian::little && !std::is_constant_evaluated()) {
      // Not one 6-byte memcpy: GCC makes that an 8-byte load and a mask,
      // which cannot take its bytes from the two smaller stores.
      std::uint32_t low;
      std::uint16_t high;
      std::memcpy(&low, bytes.data(), sizeof low);
      std::memcpy(&high, bytes.data() + sizeof low, sizeof high);
      return low | std::uint64_t{high} << 32;
    }
    for (int i = real6::kSizeBytes - 1; i >= 0; --i) w = (w << 8) | bytes[static_cast<std::size_t>(i)];
    return w;
  }
  static constexpr Real6 FromWord(std::uint64_t w) {
    Real6 r;
    if (std::endian::native == std::endian::little && !std::is_constant_evaluated()) {
      const auto low = static_cast<std::uint32_t>(w);
      const auto high = static_cast<std::uint16_t>(w >> 32);
      std::memcpy(r.bytes.data(), &low, sizeof low);
      std::memcpy(r.bytes.data() + sizeof low, &high, sizeof high);
      return r;
    }
    for (auto& b : r.bytes) {
      b = static_cast<std::uint8_t>(w & 0xFF);
      w >>= 8;
    }
    return r;
  }
  friend constexpr bool operator==(const Real6&, const Real6&) = default;
};

static_assert(sizeof(Real6) == 6);
static_assert(std::is_trivially_copyable_v<Real6>);
static_assert(alignof(Real6) == 2);

namespace real6 {

// The 24 significand bits of an extended value below the 40 a Real6 keeps.
inline constexpr int kDroppedBits = extended::kSignificandSize - kSignificandSize;
static_assert(kDroppedBits == 24);
inline constexpr std::uint64_t kRoundBit = std::uint64_t{1} << (kDroppedBits - 1);
// Real6 exponent field = extended exponent field - kExponentShift.
inline constexpr int kExponentShift = extended::kExponentBias - kExponentBias;

[[noreturn]] void ThrowOverflow();

// What the unchecked conversions below return for a value beyond the
// six-byte range, in place of a layout word: bit 48, which no layout word
// has (they take bits 0 to 47).
inline constexpr std::uint64_t kOverflowWord = std::uint64_t{1} << 48;
static_assert((kOverflowWord & (kExponentMask | kFractionMask | kSignMask)) == 0);

// Contract: the layout word W of the Real6 nearest to (-1)^negative * m *
// 2^(k - 63), m with bit 63 set: round-half-away on the 41st significant
// bit, zero below 2^-128 after rounding, kOverflowWord from 2^127. Exact
// integer arithmetic. The calculation keeps its stored quantities as such
// words, in registers, and makes the six bytes of the result only.
inline std::uint64_t RoundToWordUnchecked(bool negative, int k, std::uint64_t m) {
  assert(m & extended::kIntegerBit);
  // Keep 40 bits; the 41st decides, halves go away from zero.
  std::uint64_t kept = (m >> kDroppedBits) + ((m & kRoundBit) ? 1 : 0);
  if (kept >> kSignificandSize) {  // carry out of the 40 bits
    kept >>= 1;
    ++k;
  }
  const int e = k + kExponentBias;
  if (e <= 0) return 0;
  if (e > kMaxExponentField) return kOverflowWord;

  const std::uint64_t fraction = kept & ((std::uint64_t{1} << kFractionSize) - 1);
  std::uint64_t w = static_cast<std::uint64_t>(e) | (fraction << kExponentSize);
  if (negative) w |= kSignMask;
  return w;
}

// RoundToWordUnchecked, with EOverflow in place of kOverflowWord.
inline std::uint64_t RoundToWord(bool negative, int k, std::uint64_t m) {
  const std::uint64_t w = RoundToWordUnchecked(negative, k, m);
  if (w == kOverflowWord) ThrowOverflow();
  return w;
}

// ToReal6 on layout words: kOverflowWord for an infinity, a NaN or a
// rounded magnitude from 2^127.
inline std::uint64_t ToWordUnchecked(Extended x) {
  const int field = x.exponent_field();
  if (field == extended::kExponentMask) return kOverflowWord;  // Inf, NaN
  std::uint64_t m = x.significand;
  if (m == 0) return 0;  // zero of either sign (and zero unnormals)

  // Normalise: |x| = m * 2^(k - 63) with bit 63 of m set. Denormals and
  // pseudo-denormals have the exponent of field 1; unnormals are taken by
  // their value.
  const int shift = std::countl_zero(m);
  m <<= shift;
  const int k = (field == 0 ? 1 : field) - extended::kExponentBias - shift;
  return RoundToWordUnchecked(x.negative(), k, m);
}

// ToReal6 and FromReal6 on layout words: ToWordUnchecked, with EOverflow in
// place of kOverflowWord.
inline std::uint64_t ToWord(Extended x) {
  const std::uint64_t w = ToWordUnchecked(x);
  if (w == kOverflowWord) ThrowOverflow();
  return w;
}

// The extended value the layout word w denotes, exactly.
constexpr Extended ToExtended(std::uint64_t w) noexcept {
  const unsigned e = static_cast<unsigned>(w & kExponentMask);
  if (e == 0) return Extended{};
  const std::uint64_t fraction = (w & kFractionMask) >> kExponentSize;
  const std::uint64_t significand = extended::kIntegerBit | (fraction << kDroppedBits);
  auto sign_exponent = static_cast<std::uint16_t>(e + kExponentShift);
  if (w & kSignMask) sign_exponent |= extended::kSignMask;
  return Extended{significand, sign_exponent};
}

}  // namespace real6

// Narrows an extended value to six bytes: the significand rounded to 40 bits,
// halves away from zero; magnitudes below 2^-128 after rounding become zero.
// Throws EOverflow for an infinity, a NaN or a rounded magnitude >= 2^127.
// Contract: from the value bits alone, by real6::RoundToWord.
inline Real6 ToReal6(Extended x) { return Real6::FromWord(real6::ToWord(x)); }

// The extended value r denotes, exactly.
constexpr Extended FromReal6(Real6 r) noexcept { return real6::ToExtended(r.Word()); }

}  // namespace quelvan
