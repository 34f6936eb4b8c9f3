// Powers of ten as extended values, shared by reading and writing numbers.
//
// Each entry is the extended value nearest to the exact power, ties to even
// (exact up to 10^27, the last power of ten whose odd part 5^27 fits in 64
// bits). They are computed at compile time from exact integer powers.
//   kP1[i] = 10^i         i = 0 ... 31
//   kP2[j] = 10^(32 j)    j = 1 ... 15   (kP2[0] unused, 1)
//   kP3[k] = 10^(512 k)   k = 1 ... 9    (kP3[0] unused, 1)
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "calc/extended.h"
#include "calc/fpenv.h"

namespace quelvan::powers {

inline constexpr int kP1Count = 32;
inline constexpr int kP2Count = 16;
inline constexpr int kP3Count = 10;
inline constexpr int kP2Step = kP1Count;            // 10^32
inline constexpr int kP3Step = kP2Step * kP2Count;  // 10^512
inline constexpr int kLargestPower = kP3Step * (kP3Count - 1);
static_assert(kP3Step == 512 && kLargestPower == 4608);

namespace detail {

// Exact 10^n in base-2^32 limbs, little-endian; 10^4608 < 2^15309.
inline constexpr int kLimbs = 15309 / 32 + 1;
struct BigInt {
  std::array<std::uint32_t, kLimbs> limb{};
  int size = 1;

  constexpr void MulSmall(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < size; ++i) {
      const std::uint64_t t = std::uint64_t{limb[static_cast<std::size_t>(i)]} * factor + carry;
      limb[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    if (carry) limb[static_cast<std::size_t>(size++)] = static_cast<std::uint32_t>(carry);
  }
  constexpr int BitLength() const {
    return (size - 1) * 32 + static_cast<int>(std::bit_width(limb[static_cast<std::size_t>(size - 1)]));
  }
  constexpr bool Bit(int i) const {
    return i >= 0 && ((limb[static_cast<std::size_t>(i / 32)] >> (i % 32)) & 1u);
  }
  constexpr bool AnyBitBelow(int i) const {
    for (int b = 0; b < i; ++b)
      if (Bit(b)) return true;
    return false;
  }
};

// Nearest extended value to the integer n > 0: the top 64 bits, rounded to
// nearest on the remaining bits, ties to even.
constexpr Extended Nearest(const BigInt& n) {
  const int length = n.BitLength();
  const int low = length - 64;  // bits below the kept 64
  std::uint64_t m = 0;
  for (int i = length - 1; i >= low && i >= 0; --i) m = (m << 1) | (n.Bit(i) ? 1u : 0u);
  if (low < 0) m <<= -low;
  int exponent = length - 1;
  if (low > 0 && n.Bit(low - 1) && (n.AnyBitBelow(low - 1) || (m & 1))) {
    if (++m == 0) {
      m = extended::kIntegerBit;
      ++exponent;
    }
  }
  return MakeExtended(static_cast<std::uint16_t>(exponent + extended::kExponentBias), m);
}

struct Tables {
  std::array<Extended, kP1Count> p1{};
  std::array<Extended, kP2Count> p2{};
  std::array<Extended, kP3Count> p3{};
};

constexpr Tables MakeTables() {
  Tables t;
  BigInt n;
  n.limb[0] = 1;
  int power = 0;
  auto advance_to = [&](int target) {
    while (power < target) {
      const int step = target - power < 9 ? target - power : 9;
      std::uint32_t factor = 1;
      for (int i = 0; i < step; ++i) factor *= 10;
      n.MulSmall(factor);
      power += step;
    }
  };
  for (int i = 0; i < kP1Count; ++i) {
    advance_to(i);
    t.p1[static_cast<std::size_t>(i)] = Nearest(n);
  }
  t.p2[0] = FromUnsigned(1);
  for (int j = 1; j < kP2Count; ++j) {
    advance_to(j * kP2Step);
    t.p2[static_cast<std::size_t>(j)] = Nearest(n);
  }
  t.p3[0] = FromUnsigned(1);
  for (int k = 1; k < kP3Count; ++k) {
    advance_to(k * kP3Step);
    t.p3[static_cast<std::size_t>(k)] = Nearest(n);
  }
  return t;
}

}  // namespace detail

inline constexpr detail::Tables kTables = detail::MakeTables();
inline constexpr const std::array<Extended, kP1Count>& kP1 = kTables.p1;
inline constexpr const std::array<Extended, kP2Count>& kP2 = kTables.p2;
inline constexpr const std::array<Extended, kP3Count>& kP3 = kTables.p3;

static_assert(kP1[0] == FromUnsigned(1) && kP1[1] == FromUnsigned(10) &&
              kP1[19] == FromUnsigned(10'000'000'000'000'000'000u));

// x * 10^a (up) or x / 10^a (down), a < 5120, as up to three operations, each
// rounded by the arithmetic, faults masked: by kP1[a mod 32], then
// kP2[(a div 32) mod 16] and kP3[a div 512] where those indices are not 0.
inline Extended ScaleByPowerOfTen(Extended x, std::uint64_t a, bool up) {
  const auto step = [up](Extended v, Extended p) {
    return up ? fp::quiet::Mul(v, p) : fp::quiet::Div(v, p);
  };
  // Each index is below its table's size, so it fits a size_t of any width.
  Extended v = step(x, kP1[static_cast<std::size_t>(a % kP1Count)]);
  if (const auto j = static_cast<std::size_t>((a / kP2Step) % kP2Count)) v = step(v, kP2[j]);
  if (const auto k = static_cast<std::size_t>(a / kP3Step)) v = step(v, kP3[k]);
  return v;
}

}  // namespace quelvan::powers
