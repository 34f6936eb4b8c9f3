// 128-bit unsigned integer helpers for the integer arithmetic.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace quelvan::wide {

__extension__ typedef unsigned __int128 Uint128;

// Contract: the full product a * b, from four 32-by-32-bit products: for
// WebAssembly, which multiplies 64 bits to 64 only, and whose compiler makes
// a 128-bit product a call to a general 128-by-128-bit multiply.
constexpr Uint128 MultiplyByHalves(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kLow = 0xFFFF'FFFF;
  const std::uint64_t a1 = a >> 32, a0 = a & kLow, b1 = b >> 32, b0 = b & kLow;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  // The middle column, below 3 * 2^32: its carry into the top word.
  const std::uint64_t middle = (p00 >> 32) + (p01 & kLow) + (p10 & kLow);
  const std::uint64_t high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
  const std::uint64_t low = (middle << 32) | (p00 & kLow);
  return (Uint128{high} << 64) | low;
}

// Contract: the full product a * b: by halves on WebAssembly, elsewhere the
// compiler's own (one instruction on x86-64 and aarch64).
constexpr Uint128 Multiply(std::uint64_t a, std::uint64_t b) {
#if defined(__wasm__)
  return MultiplyByHalves(a, b);
#else
  return Uint128{a} * b;
#endif
}

// Contract: top * 2^64 + rest rounded to its top 64 bits, to nearest with
// ties to even, for top with bit 63 set; `sticky` says that a nonzero part
// lies below rest (dropped by the caller), which settles a tie upward. The
// rounded top; where the rounding carries out of the 64 bits (top all ones,
// rounded up) it is 2^63 and `exponent` goes up by one.
constexpr std::uint64_t RoundNearestEven(std::uint64_t top, std::uint64_t rest, int& exponent,
                                         bool sticky = false) {
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  // The decision as a value, not a branch: the half is met about as often
  // as not, so a branch on it is mispredicted half the time.
  const bool up = (rest > kHalf) | ((rest == kHalf) & (sticky | ((top & 1) != 0)));
  top += up;
  if (top == 0) [[unlikely]] {  // carried out: 2^64
    top = kHalf;
    ++exponent;
  }
  return top;
}

// Contract: n * 2^s mod 2^128 and floor(n / 2^s), for 0 <= s < 128, on
// the two 64-bit halves: shifts by s mod 64 (the bits that cross between the
// halves moved in two steps, so that no shift reaches 64), the halves then
// chosen by s >= 64. For WebAssembly, whose compiler makes a 128-bit shift by
// a variable a call.
constexpr Uint128 ShiftLeftByHalves(Uint128 n, int s) {
  const auto high = static_cast<std::uint64_t>(n >> 64), low = static_cast<std::uint64_t>(n);
  const int t = s & 63;
  const std::uint64_t moved = low << t;
  const std::uint64_t joined = (high << t) | ((low >> 1) >> (63 - t));
  return s >= 64 ? Uint128{moved} << 64 : (Uint128{joined} << 64) | moved;
}

constexpr Uint128 ShiftRightByHalves(Uint128 n, int s) {
  const auto high = static_cast<std::uint64_t>(n >> 64), low = static_cast<std::uint64_t>(n);
  const int t = s & 63;
  const std::uint64_t moved = high >> t;
  const std::uint64_t joined = (low >> t) | ((high << 1) << (63 - t));
  return s >= 64 ? Uint128{moved} : (Uint128{moved} << 64) | joined;
}

// Contract: n << s and n >> s, 0 <= s < 128: by halves on WebAssembly,
// elsewhere the compiler's own (inline on x86-64 and aarch64).
constexpr Uint128 ShiftLeft(Uint128 n, int s) {
#if defined(__wasm__)
  return ShiftLeftByHalves(n, s);
#else
  return n << s;
#endif
}

constexpr Uint128 ShiftRight(Uint128 n, int s) {
#if defined(__wasm__)
  return ShiftRightByHalves(n, s);
#else
  return n >> s;
#endif
}

inline int CountLeadingZeros(Uint128 m) {
  const auto high = static_cast<std::uint64_t>(m >> 64);
  return high ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(m));
}

inline int BitLength(Uint128 m) { return 128 - CountLeadingZeros(m); }

// Contract: (high * 2^64 + low) / d and the remainder, for high < d: the
// quotient fits in 64 bits. Two steps of 64-by-32-bit long division on the
// normalised divisor (Knuth's algorithm D with 32-bit digits), each digit
// estimated from the divisor's top half and corrected at most twice: 64-bit
// divides only, for targets without a 128-by-64-bit divide (WebAssembly,
// where the compiler's 128-bit division is a call for the quotient and
// another for the remainder).
inline std::uint64_t DivideWordByHalves(std::uint64_t high, std::uint64_t low, std::uint64_t d,
                                        std::uint64_t& remainder) {
  constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
  constexpr std::uint64_t kHalf = kBase - 1;
  const int s = std::countl_zero(d);
  d <<= s;
  const std::uint64_t d1 = d >> 32, d0 = d & kHalf;
  // The dividend shifted alike: n32 (the top two digits) and n1, n0.
  const std::uint64_t n32 = s == 0 ? high : (high << s) | (low >> (64 - s));
  const std::uint64_t n10 = low << s;
  const std::uint64_t n1 = n10 >> 32, n0 = n10 & kHalf;
  // One quotient digit q of (top * 2^32 + next) / d, top < d.
  auto digit = [&](std::uint64_t top, std::uint64_t next, std::uint64_t& rest) {
    std::uint64_t q = top / d1;
    std::uint64_t r = top - q * d1;
    while (q >= kBase || q * d0 > ((r << 32) | next)) {
      --q;
      r += d1;
      if (r >= kBase) break;
    }
    rest = ((top << 32) | next) - q * d;  // mod 2^64: the true rest is below d
    return q;
  };
  std::uint64_t n21, rest;
  const std::uint64_t q1 = digit(n32, n1, n21);
  const std::uint64_t q0 = digit(n21, n0, rest);
  remainder = rest >> s;
  return (q1 << 32) | q0;
}

// Contract: as DivideWordByHalves. One divide instruction on x86-64 and
// where the compiler has a 128-by-64-bit divide; by halves elsewhere.
inline std::uint64_t DivideWord(std::uint64_t high, std::uint64_t low, std::uint64_t d,
                                std::uint64_t& remainder) {
#if defined(__x86_64__)
  std::uint64_t q;
  asm("divq %[d]" : "=a"(q), "=d"(remainder) : "a"(low), "d"(high), [d] "rm"(d) : "cc");
  return q;
#elif defined(__wasm__)
  return DivideWordByHalves(high, low, d, remainder);
#else
  const Uint128 n = (Uint128{high} << 64) | low;
  remainder = static_cast<std::uint64_t>(n % d);
  return static_cast<std::uint64_t>(n / d);
#endif
}

// A divisor with bit 63 set and its reciprocal v = floor((2^128 - 1) / d) -
// 2^64, for DivideWordByReciprocal: made once (at compile time for a table)
// for a divisor that many divisions share.
struct Reciprocal {
  std::uint64_t d;
  std::uint64_t v;
};

constexpr Reciprocal MakeReciprocal(std::uint64_t d) {
  return {d, static_cast<std::uint64_t>(~Uint128{0} / d)};  // the 2^64 falls off
}

// Contract: as DivideWord for the divisor r.d (bit 63 set), high < r.d, by
// multiplications with the reciprocal instead of a divide: Moller and
// Granlund's division of two words by one ("Improved division by invariant
// integers", 2011). The estimate q1 = floor(v * high / 2^64) + high + 1 is
// the quotient or one above it; the remainder u0 - q1 * d, taken mod 2^64,
// says which (above the low word of the estimate's product: one above, and
// the remainder gains d back), and a last step, almost never taken, settles
// a remainder still at or above d. Exact: the same quotient and remainder as
// the divide.
constexpr std::uint64_t DivideWordByReciprocal(std::uint64_t high, std::uint64_t low, Reciprocal r,
                                               std::uint64_t& remainder) {
  const Uint128 product = Multiply(r.v, high) + ((Uint128{high} << 64) | low);
  auto q = static_cast<std::uint64_t>(product >> 64) + 1;
  const auto q0 = static_cast<std::uint64_t>(product);
  std::uint64_t rest = low - q * r.d;
  // By value: the estimate is one above about as often as not.
  const std::uint64_t above = 0 - static_cast<std::uint64_t>(rest > q0);
  q += above;  // minus one where above
  rest += r.d & above;
  if (rest >= r.d) [[unlikely]] {
    ++q;
    rest -= r.d;
  }
  remainder = rest;
  return q;
}

// Contract: floor(a * 2^64 / b) and its remainder, for a and b with bit 63
// set: the quotient lies between 2^63 and 2^65.
inline Uint128 DivideShifted(std::uint64_t a, std::uint64_t b, std::uint64_t& remainder) {
  const bool high = a >= b;
  const std::uint64_t rest = high ? a - b : a;
  const std::uint64_t low = DivideWord(rest, 0, b, remainder);
  return (Uint128{high} << 64) | low;
}

// Contract: as DivideShifted, for the divisor r.d, by DivideWordByReciprocal.
constexpr Uint128 DivideShiftedByReciprocal(std::uint64_t a, Reciprocal r, std::uint64_t& remainder) {
  const bool high = a >= r.d;
  const std::uint64_t rest = high ? a - r.d : a;
  const std::uint64_t low = DivideWordByReciprocal(rest, 0, r, remainder);
  return (Uint128{high} << 64) | low;
}

// Contract: floor(sqrt(n)) and n minus its square, for 2^126 <= n < 2^128:
// the root lies from 2^63 to 2^64 - 1. Digit by digit, two bits of n per
// root bit; exact integer arithmetic throughout. The reference for
// SquareRoot below.
inline std::uint64_t SquareRootByDigits(Uint128 n, Uint128& remainder) {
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

namespace detail {

constexpr std::uint64_t SquareRoot64(std::uint64_t v) {
  std::uint64_t r = 0;
  for (std::uint64_t bit = std::uint64_t{1} << 62; bit != 0; bit >>= 2) {
    if (v >= r + bit) {
      v -= r + bit;
      r = (r >> 1) + bit;
    } else {
      r >>= 1;
    }
  }
  return r;
}

// 1 / sqrt(x / 1024) at the middle of each x = 256 ... 1023, with 14
// fraction bits: floor(2^19 / sqrt(x + 1/2)) = floor(sqrt(2^39 / (2x + 1))).
inline constexpr int kTableBits = 10;
inline constexpr std::array<std::uint16_t, 768> kReciprocalRoots = [] {
  std::array<std::uint16_t, 768> t{};
  for (std::size_t x = 256; x < 1024; ++x)
    t[x - 256] = static_cast<std::uint16_t>(SquareRoot64((std::uint64_t{1} << 39) / (2 * x + 1)));
  return t;
}();
static_assert(kReciprocalRoots[0] == 32736);  // 2^19 / sqrt(256.5)

}  // namespace detail

// Contract: as SquareRootByDigits. Two Newton steps for 1 / sqrt on the top
// 64 bits of n from a table (10 bits, then 19, 37), the root estimate
// x / sqrt(x) within about 2^27 units, one Newton step on the exact
// remainder (its division by 2r a multiplication with the reciprocal root:
// within a unit or two), and the last units settled by the exact square,
// which makes the result exact whatever the estimate. Multiplications
// only; no divide, no floating point.
inline std::uint64_t SquareRoot(Uint128 n, Uint128& remainder) {
  const auto x = static_cast<std::uint64_t>(n >> 64);  // 2^62 <= x < 2^64
  // y ~ 2^61 / sqrt(x / 2^64), from 1.0 (x near 2^64) to 2.0 (x = 2^62).
  std::uint64_t y = std::uint64_t{detail::kReciprocalRoots[(x >> (64 - detail::kTableBits)) - 256]} << 47;
  for (int i = 0; i < 2; ++i) {
    // y := y * (3 - (x / 2^64) * y^2) / 2, every factor with 61 fraction bits.
    const auto y2 = static_cast<std::uint64_t>(Multiply(y, y) >> 61);
    const auto xy2 = static_cast<std::uint64_t>(Multiply(x, y2) >> 64);
    const std::uint64_t t = (std::uint64_t{3} << 61) - xy2;
    y = static_cast<std::uint64_t>(Multiply(y, t) >> 62);
  }
  // sqrt(n) ~ 2^64 * sqrt(x / 2^64) = x * y / 2^61.
  const Uint128 estimate = Multiply(x, y) >> 61;
  std::uint64_t r = estimate >> 64 ? ~std::uint64_t{0} : static_cast<std::uint64_t>(estimate);
  // Newton on the remainder: r += (n - r^2) / (2r), the division by 2r a
  // multiplication with y / 2^126 (1 / r is y / 2^125 to about 36 bits), the
  // step below 2^29 units and so within two of the divided one.
  const Uint128 square = Multiply(r, r);
  const bool below = n >= square;
  const Uint128 d = below ? n - square : square - n;
  const auto d_high = static_cast<std::uint64_t>(d >> 64);
  if (d_high < (std::uint64_t{1} << 32)) [[likely]] {  // always, for an estimate this close
    const Uint128 scaled = Multiply(d_high, y) + (Multiply(static_cast<std::uint64_t>(d), y) >> 64);
    const auto step = static_cast<std::uint64_t>(scaled >> 62);
    // Newton lands at or above the root, which may be 2^64 - 1.
    const std::uint64_t up = step > ~r ? ~std::uint64_t{0} : r + step;
    r = below ? up : r - step;
  }
  // The exact square kept beside r as it moves: (r - 1)^2 = r^2 - (2r - 1),
  // (r + 1)^2 = r^2 + 2r + 1 (below 2^128 for r < 2^64 - 1), one product in
  // all.
  Uint128 square_of_r = Multiply(r, r);
  while (square_of_r > n) {
    square_of_r -= (Uint128{r} << 1) - 1;
    --r;
  }
  for (;;) {
    const Uint128 next = square_of_r + (Uint128{r} << 1) + 1;
    if (r == ~std::uint64_t{0} || next > n) break;
    square_of_r = next;
    ++r;
  }
  remainder = n - square_of_r;
  return r;
}

}  // namespace quelvan::wide
