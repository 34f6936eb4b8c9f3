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
#include <cstdint>
#include <type_traits>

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

struct Real6 {
  std::array<std::uint8_t, real6::kSizeBytes> bytes{};

  // The layout's 48-bit word W and back.
  constexpr std::uint64_t Word() const {
    std::uint64_t w = 0;
    for (int i = real6::kSizeBytes - 1; i >= 0; --i) w = (w << 8) | bytes[static_cast<std::size_t>(i)];
    return w;
  }
  static constexpr Real6 FromWord(std::uint64_t w) {
    Real6 r;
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
static_assert(alignof(Real6) == 1);

// Narrows an extended value to six bytes: the significand rounded to 40 bits,
// halves away from zero; magnitudes below 2^-128 after rounding become zero.
// Throws EOverflow for an infinity, a NaN or a rounded magnitude >= 2^127.
Real6 ToReal6(long double x);

// The extended value r denotes, exactly.
long double FromReal6(Real6 r) noexcept;

}  // namespace quelvan
