// 128-bit unsigned integer helpers for the integer arithmetic.
#pragma once

#include <bit>
#include <cstdint>

namespace quelvan::wide {

__extension__ typedef unsigned __int128 Uint128;

inline int CountLeadingZeros(Uint128 m) {
  const auto high = static_cast<std::uint64_t>(m >> 64);
  return high ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(m));
}

inline int BitLength(Uint128 m) { return 128 - CountLeadingZeros(m); }

// Contract: (high * 2^64 + low) / d and the remainder, for high < d: the
// quotient fits in 64 bits. One divide instruction on x86-64; elsewhere the
// compiler's 128-bit division.
inline std::uint64_t DivideWord(std::uint64_t high, std::uint64_t low, std::uint64_t d,
                                std::uint64_t& remainder) {
#if defined(__x86_64__)
  std::uint64_t q;
  asm("divq %[d]" : "=a"(q), "=d"(remainder) : "a"(low), "d"(high), [d] "rm"(d) : "cc");
  return q;
#else
  const Uint128 n = (Uint128{high} << 64) | low;
  remainder = static_cast<std::uint64_t>(n % d);
  return static_cast<std::uint64_t>(n / d);
#endif
}

// Contract: floor(a * 2^64 / b) and its remainder, for a and b with bit 63
// set: the quotient lies between 2^63 and 2^65.
inline Uint128 DivideShifted(std::uint64_t a, std::uint64_t b, std::uint64_t& remainder) {
  const bool high = a >= b;
  const std::uint64_t rest = high ? a - b : a;
  const std::uint64_t low = DivideWord(rest, 0, b, remainder);
  return (Uint128{high} << 64) | low;
}

// Contract: floor(sqrt(n)) and n minus its square, for 2^126 <= n < 2^128:
// the root lies from 2^63 to 2^64 - 1. Digit by digit, two bits of n per
// root bit; exact integer arithmetic throughout.
inline std::uint64_t SquareRoot(Uint128 n, Uint128& remainder) {
  Uint128 rem = 0;
  std::uint64_t root = 0;
  for (int i = 0; i < 64; ++i) {
    rem = (rem << 2) | (n >> 126);
    n <<= 2;
    const Uint128 trial = (Uint128{root} << 2) | 1;
    root <<= 1;
    if (rem >= trial) {
      rem -= trial;
      root |= 1;
    }
  }
  remainder = rem;
  return root;
}

}  // namespace quelvan::wide
