// Test-side exact constructions, independent of the code under test: values
// built straight from integers and powers of two, bit patterns spelled out.
#pragma once

#include <bit>
#include <cstdint>
#include <string>

#include "calc/real6.h"
#include "calc/x87.h"

namespace quelvan::test {

// The extended value with the given sign/exponent word and significand.
inline long double Ext(std::uint16_t sign_exponent, std::uint64_t significand) {
  return x87::FromBits(sign_exponent, significand);
}

// n * 2^exp2 as an extended value; n must fit the 64-bit significand.
inline long double Dyadic(std::uint64_t n, int exp2, bool negative = false) {
  if (n == 0) return negative ? Ext(0x8000, 0) : Ext(0, 0);
  const int shift = std::countl_zero(n);
  const int exponent = 63 - shift + exp2 + x87::kExponentBias;
  return Ext(static_cast<std::uint16_t>(exponent | (negative ? 0x8000 : 0)), n << shift);
}

// The six bytes, in storage order, from a hex string "81 00 00 00 00 00".
inline Real6 R6(const char* hex) {
  Real6 r;
  for (std::size_t i = 0; i < r.bytes.size(); ++i) {
    auto nibble = [](char c) {
      return static_cast<std::uint8_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    };
    r.bytes[i] = static_cast<std::uint8_t>(nibble(hex[3 * i]) << 4 | nibble(hex[3 * i + 1]));
  }
  return r;
}

inline std::string Hex(Real6 r) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s;
  for (std::uint8_t b : r.bytes) {
    if (!s.empty()) s += ' ';
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s;
}

inline std::string Hex(long double x) {
  static const char digits[] = "0123456789ABCDEF";
  const x87::Bits b = x87::ToBits(x);
  std::string s;
  for (int i = 12; i >= 0; i -= 4) s += digits[(b.sign_exponent >> i) & 15];
  s += ':';
  for (int i = 60; i >= 0; i -= 4) s += digits[(b.significand >> i) & 15];
  return s;
}

}  // namespace quelvan::test
