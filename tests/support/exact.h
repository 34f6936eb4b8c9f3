// Test-side exact constructions, independent of the code under test: values
// built straight from integers and powers of two, bit patterns spelled out.
#pragma once

#include <bit>
#include <cstdint>
#include <string>

#include "calc/extended.h"
#include "calc/real6.h"
#include "tests/support/bigint.h"

namespace quelvan::test {

// The extended value with the given sign/exponent word and significand.
constexpr Extended Ext(std::uint16_t sign_exponent, std::uint64_t significand) {
  return Extended{significand, sign_exponent};
}

// n * 2^exp2 as an extended value; n must fit the 64-bit significand.
inline Extended Dyadic(std::uint64_t n, int exp2, bool negative = false) {
  if (n == 0) return negative ? Ext(0x8000, 0) : Ext(0, 0);
  const int shift = std::countl_zero(n);
  const int exponent = 63 - shift + exp2 + extended::kExponentBias;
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

inline std::string Hex(Extended b) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s;
  for (int i = 12; i >= 0; i -= 4) s += digits[(b.sign_exponent >> i) & 15];
  s += ':';
  for (int i = 60; i >= 0; i -= 4) s += digits[(b.significand >> i) & 15];
  return s;
}

// Rounds q * 2^exp2 (q > 0) to 64 significant bits, ties to even; `sticky`
// says that a nonzero remainder lies below q's last bit.
inline Extended RoundBig(const proof::BigInt& q, int exp2, bool sticky, bool negative) {
  const int length = q.BitLength();
  std::uint64_t significand;
  int exponent = length - 1 + exp2;
  if (length <= 64) {
    significand = q.BitsFrom(0) << (64 - length);
  } else {
    const int low = length - 64;
    significand = q.BitsFrom(low);
    const bool round = q.Bit(low - 1);
    const bool below = sticky || q.AnyBitBelow(low - 1);
    if (round && (below || (significand & 1))) {
      if (++significand == 0) {
        significand = std::uint64_t{1} << 63;
        ++exponent;
      }
    }
  }
  return {significand, static_cast<std::uint16_t>((exponent + extended::kExponentBias) | (negative ? 0x8000 : 0))};
}

// Named extended values.
inline constexpr Extended kLargest = Ext(0x7FFE, 0xFFFF'FFFF'FFFF'FFFF);
inline constexpr Extended kSmallestNormal = Ext(0x0001, 0x8000'0000'0000'0000);
inline constexpr Extended kSmallestDenormal = Ext(0x0000, 0x0000'0000'0000'0001);
inline constexpr Extended kInfinity = Ext(0x7FFF, 0x8000'0000'0000'0000);
inline constexpr Extended kQuietNaN = Ext(0x7FFF, 0xC000'0000'0000'0000);
inline constexpr Extended kSignallingNaN = Ext(0x7FFF, 0xA000'0000'0000'0000);
// Nearest to 10^4000 and 10^-4000.
inline constexpr Extended k1E4000 = Ext(0x73E6, 0xD1BA'8323'FE55'8C61);
inline constexpr Extended k1EMinus4000 = Ext(0x0C17, 0x9C3D'7386'4F38'05C0);

// Whether a > b, for positive normal values: their bits order them.
constexpr bool PositiveGreater(Extended a, Extended b) {
  return a.sign_exponent != b.sign_exponent ? a.sign_exponent > b.sign_exponent
                                            : a.significand > b.significand;
}

// The extended value nearest to (-1)^negative * d * 10^n, |n| <= 70.
inline Extended Nearest(std::uint64_t d, int n, bool negative = false) {
  using proof::BigInt;
  if (d == 0) return {0, static_cast<std::uint16_t>(negative ? 0x8000 : 0)};
  if (n >= 0) return RoundBig(BigInt(d) * BigInt::PowerOfTen(n), 0, false, negative);
  // d / 10^m: shift d up so that the quotient has 65 or 66 bits, then the
  // remainder only decides ties.
  const BigInt divisor = BigInt::PowerOfTen(-n);
  const int shift = 65 - BigInt(d).BitLength() + divisor.BitLength();
  BigInt q, r;
  BigInt::Divide(BigInt(d).ShiftLeft(shift), divisor, q, r);
  return RoundBig(q, -shift, !r.IsZero(), negative);
}

// The extended value nearest to a decimal spelt "[-]digits[.digits][e[-]digits]"
// with at most 19 significant digits.
inline Extended Near(const char* text) {
  bool negative = false;
  if (*text == '-') negative = true, ++text;
  std::uint64_t d = 0;
  int n = 0;
  bool fraction = false;
  for (; *text && *text != 'e'; ++text) {
    if (*text == '.') {
      fraction = true;
      continue;
    }
    d = d * 10 + static_cast<std::uint64_t>(*text - '0');
    if (fraction) --n;
  }
  if (*text == 'e') {
    ++text;
    const bool minus = *text == '-';
    if (minus) ++text;
    int e = 0;
    for (; *text; ++text) e = e * 10 + (*text - '0');
    n += minus ? -e : e;
  }
  return Nearest(d, n, negative);
}

}  // namespace quelvan::test

namespace quelvan {
// Negation in table rows: -Near("0.5").
constexpr Extended operator-(Extended x) { return x.Negated(); }
}  // namespace quelvan
