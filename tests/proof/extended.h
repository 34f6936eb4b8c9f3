// The x87 extended value as the checks see it: its ten bytes, read and
// written here with no help from the code under test.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "calc/extended.h"
#include "tests/support/exact.h"

namespace quelvan::proof {

// The exact value is (-1)^sign * significand * 2^(exponent - 16383 - 63)
// for a nonzero exponent field.
struct ExtendedBits {
  std::uint64_t significand;
  std::uint16_t sign_exponent;
  friend bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
};

inline constexpr int kBias = 16383;

inline ExtendedBits BitsOf(long double x) {
  unsigned char raw[sizeof x];
  std::memcpy(raw, &x, sizeof x);
  ExtendedBits b;
  std::memcpy(&b.significand, raw, 8);
  std::memcpy(&b.sign_exponent, raw + 8, 2);
  return b;
}

inline long double ValueOf(ExtendedBits b) {
  unsigned char raw[sizeof(long double)] = {};
  std::memcpy(raw, &b.significand, 8);
  std::memcpy(raw + 8, &b.sign_exponent, 2);
  long double x;
  std::memcpy(&x, raw, sizeof x);
  return x;
}

inline Extended ToExtended(ExtendedBits b) { return {b.significand, b.sign_exponent}; }
inline ExtendedBits BitsOf(Extended x) { return {x.significand, x.sign_exponent}; }
inline std::string Hex(Extended x) { return test::Hex(x); }
inline std::string Hex(ExtendedBits b) { return Hex(ToExtended(b)); }

}  // namespace quelvan::proof
