// The 80-bit extended value: sign, 15-bit biased exponent, 64-bit
// significand with an explicit integer bit. The value type of every
// arithmetic step and of the core's interface, whichever arithmetic computes
// it; it holds the value's bits and nothing else.
//
//   exponent field 1 ... 32766, integer bit set: normal,
//     (-1)^s * significand * 2^(field - 16383 - 63)
//   field 0: zero (significand 0), denormal (integer bit clear) or
//     pseudo-denormal (integer bit set), both with the value of field 1
//   field 32767: infinity (significand 8000...0), NaN (integer bit set,
//     fraction nonzero; quiet when bit 62 is set)
//   integer bit clear with any other field: unnormal, pseudo-infinity,
//     pseudo-NaN: encodings the x87 unit rejects as invalid operands.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

namespace quelvan {

namespace extended {
inline constexpr int kSignificandSize = 64;  // explicit integer bit included
inline constexpr int kExponentSize = 15;
inline constexpr int kExponentBias = (1 << (kExponentSize - 1)) - 1;
inline constexpr std::uint16_t kExponentMask = (1u << kExponentSize) - 1;
inline constexpr std::uint16_t kSignMask = 1u << kExponentSize;
inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << (kSignificandSize - 1);
inline constexpr std::uint64_t kQuietBit = kIntegerBit >> 1;
inline constexpr int kValueBytes = (kSignificandSize + kExponentSize + 1) / 8;
// Largest biased exponent of a finite value.
inline constexpr int kMaxFiniteField = kExponentMask - 1;

static_assert(kExponentBias == 16383);
static_assert(kExponentMask == 0x7FFF);
static_assert(kValueBytes == 10);
}  // namespace extended

struct Extended {
  std::uint64_t significand = 0;
  std::uint16_t sign_exponent = 0;

  constexpr int exponent_field() const { return sign_exponent & extended::kExponentMask; }
  constexpr bool negative() const { return (sign_exponent & extended::kSignMask) != 0; }
  constexpr Extended Negated() const {
    return {significand, static_cast<std::uint16_t>(sign_exponent ^ extended::kSignMask)};
  }
  constexpr Extended Magnitude() const {
    return {significand, static_cast<std::uint16_t>(sign_exponent & extended::kExponentMask)};
  }
  // Bit-for-bit equality: +0 and -0 differ, a NaN equals its own bits.
  friend constexpr bool operator==(const Extended&, const Extended&) = default;
};

// The order of two extended values, as fcomi gives it: -0 equals +0, and a
// NaN or an encoding the unit rejects leaves the pair unordered.
enum class Order { kLess, kEqual, kGreater, kUnordered };

// The value with this sign/exponent word and significand.
constexpr Extended MakeExtended(std::uint16_t sign_exponent, std::uint64_t significand) {
  return {significand, sign_exponent};
}

// The exact value of an unsigned integer.
constexpr Extended FromUnsigned(std::uint64_t n) {
  if (n == 0) return {};
  const int shift = std::countl_zero(n);
  return {n << shift, static_cast<std::uint16_t>(extended::kExponentBias + 63 - shift)};
}

// The exact value of a double (every double is an extended value). For
// constants and tests; runs at compile time.
constexpr Extended FromDouble(double d) {
  // The builtin behind std::bit_cast, which not every standard library has.
  const auto bits = __builtin_bit_cast(std::uint64_t, d);
  const auto sign = static_cast<std::uint16_t>((bits >> 63) ? extended::kSignMask : 0);
  const int field = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (field == 0x7FF) {
    return {extended::kIntegerBit | (fraction << 11),
            static_cast<std::uint16_t>(sign | extended::kExponentMask)};
  }
  if (field == 0) {
    if (fraction == 0) return {0, sign};
    const int shift = std::countl_zero(fraction);
    return {fraction << shift,
            static_cast<std::uint16_t>(sign | (extended::kExponentBias - 1023 - 51 + 63 - shift))};
  }
  return {extended::kIntegerBit | (fraction << 11),
          static_cast<std::uint16_t>(sign | (field - 1023 + extended::kExponentBias))};
}

// The ten-byte memory image: significand in bytes 0-7, least significant
// first, then the sign/exponent word, low byte first. Written and read by
// value, so the layout is the same on every host byte order.
using ExtendedImage = std::array<std::uint8_t, extended::kValueBytes>;

constexpr ExtendedImage ToImage(Extended x) {
  ExtendedImage image{};
  for (int i = 0; i < 8; ++i) image[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(x.significand >> (8 * i));
  image[8] = static_cast<std::uint8_t>(x.sign_exponent);
  image[9] = static_cast<std::uint8_t>(x.sign_exponent >> 8);
  return image;
}

constexpr Extended FromImage(const ExtendedImage& image) {
  Extended x;
  for (int i = 7; i >= 0; --i) x.significand = (x.significand << 8) | image[static_cast<std::size_t>(i)];
  x.sign_exponent = static_cast<std::uint16_t>(image[8] | image[9] << 8);
  return x;
}

// long double, where it is this format (x86): its value bytes are the
// memory image, the bytes beyond ten padding.
template <class T = long double>
concept ExtendedLongDouble = std::numeric_limits<T>::digits == extended::kSignificandSize &&
                             std::numeric_limits<T>::max_exponent == extended::kExponentBias + 1 &&
                             std::endian::native == std::endian::little;

template <ExtendedLongDouble T = long double>
inline T ToLongDouble(Extended x) {
  unsigned char raw[sizeof(T)] = {};
  std::memcpy(raw, &x.significand, 8);
  std::memcpy(raw + 8, &x.sign_exponent, 2);
  T y;
  std::memcpy(&y, raw, sizeof y);
  return y;
}

template <ExtendedLongDouble T = long double>
inline Extended FromLongDouble(T y) {
  unsigned char raw[sizeof(T)];
  std::memcpy(raw, &y, sizeof raw);
  Extended x;
  std::memcpy(&x.significand, raw, 8);
  std::memcpy(&x.sign_exponent, raw + 8, 2);
  return x;
}

}  // namespace quelvan
