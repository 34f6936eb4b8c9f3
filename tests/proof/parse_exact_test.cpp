// ParseNumber against exact rational arithmetic where it is correctly
// rounded: digits below 2^64 read as one integer D, scale n = E - F from
// -27 to 27, so that the scaling is one rounding of two exact operands. The
// value must be the extended value nearest to D * 10^n, ties to even. The
// nearest value is worked out here with a big integer.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/support/bigint.h"
#include "tests/proof/extended.h"
#include "numtext/parse.h"
#include "tests/support/proof_full.h"

namespace quelvan::proof {
namespace {

const bool kFull = test::ProofFull();
constexpr int kMaxScale = 27;
const int kRandomCases = kFull ? 2'000'000 : 20'000;
const int kTiesPerScale = kFull ? 2'000 : 40;

// One spelling of the number d * 10^n: F fraction digits and exponent
// E = n + F, with the optional parts the syntax allows.
struct Spelling {
  std::uint64_t d;
  int n;
  bool negative;
  int fraction_digits;  // F
  int leading_zeros;
  bool explicit_plus, lower_e, exponent_zeros, blanks;
  char mark;
};

std::string Spell(const Spelling& s) {
  std::string digits = std::string(static_cast<std::size_t>(s.leading_zeros), '0') + std::to_string(s.d);
  if (digits.size() < static_cast<std::size_t>(s.fraction_digits))
    digits.insert(0, static_cast<std::size_t>(s.fraction_digits) - digits.size(), '0');
  const std::size_t whole = digits.size() - static_cast<std::size_t>(s.fraction_digits);
  std::string text = s.blanks ? "  " : "";
  if (s.negative) text += '-';
  else if (s.explicit_plus) text += '+';
  text += digits.substr(0, whole);
  if (s.fraction_digits > 0) text += s.mark + digits.substr(whole);
  const int e = s.n + s.fraction_digits;
  if (e != 0 || s.exponent_zeros) {
    text += s.lower_e ? 'e' : 'E';
    if (e < 0) text += '-';
    else if (s.explicit_plus) text += '+';
    if (s.exponent_zeros) text += "00";
    text += std::to_string(e < 0 ? -e : e);
  }
  if (s.blanks) text += ' ';
  return text;
}

class ParseExact : public ::testing::Test {
 protected:
  // Parses the spelling under its mark and compares with the nearest value.
  void Check(const Spelling& s) {
    const std::string text = Spell(s);
    const ExtendedBits want = BitsOf(test::Nearest(s.d, s.n, s.negative));
    Extended got;
    try {
      got = ParseNumber(text, {s.mark});
    } catch (const std::exception& e) {
      FAIL() << "'" << text << "' raised " << e.what();
    }
    ASSERT_EQ(BitsOf(got), want) << "'" << text << "': got " << Hex(got) << ", nearest " << Hex(want);
  }

  // The spelling of d * 10^n with random optional parts.
  Spelling Random(std::uint64_t d, int n) {
    std::uniform_int_distribution<int> fraction(0, 22);
    return {d,
            n,
            coin(random),
            fraction(random),
            coin(random) && coin(random) ? 1 + static_cast<int>(random() % 3) : 0,
            coin(random),
            coin(random),
            coin(random) && coin(random),
            coin(random) && coin(random),
            coin(random) && coin(random) ? ',' : '.'};
  }

  std::mt19937_64 random{0x50617273654E};
  std::bernoulli_distribution coin{0.5};
};

// Digits of every length up to 20 (all below 2^64), every scale.
TEST_F(ParseExact, RandomDigitsAndScales) {
  std::uniform_int_distribution<int> scale(-kMaxScale, kMaxScale);
  for (int i = 0; i < kRandomCases; ++i) {
    std::uint64_t d = random();
    const int keep = 1 + static_cast<int>(random() % 20);  // decimal digits kept
    std::uint64_t limit = 1;
    for (int k = 0; k < keep && limit <= UINT64_MAX / 10; ++k) limit *= 10;
    if (keep < 20) d %= limit;
    ASSERT_NO_FATAL_FAILURE(Check(Random(d, scale(random))));
  }
}

// Exact ties: for n > 0, an odd d whose product d * 5^n has 65 bits lies
// halfway between two extended values; d + 2 and d - 2 lie just beside.
TEST_F(ParseExact, TiesGoToEven) {
  for (int n = 1; n <= kMaxScale; ++n) {
    BigInt five(1);
    for (int i = 0; i < n; ++i) five.MulSmall(5);
    // d from ceil(2^64 / 5^n) to below 2^65 / 5^n, odd, below 2^64.
    BigInt q, r;
    BigInt::Divide(BigInt(1).ShiftLeft(64), five, q, r);
    const std::uint64_t low = q.BitsFrom(0) + 1;
    BigInt::Divide(BigInt(1).ShiftLeft(65), five, q, r);
    const std::uint64_t high = q.BitLength() > 64 ? UINT64_MAX : q.BitsFrom(0);
    ASSERT_LT(low, high) << n;
    for (int i = 0; i < kTiesPerScale; ++i) {
      std::uint64_t d = low + random() % (high - low);
      d |= 1;
      if (d >= high) d -= 2;
      for (std::uint64_t near : {d, d + 2, d - 2}) ASSERT_NO_FATAL_FAILURE(Check(Random(near, n)));
    }
  }
}

// Quotients closest to a tie: d and d + 1 straddle (2q + 1) / 2 * 10^m,
// halfway between two extended values q and q + 1 at the scale of a 64-bit
// significand.
TEST_F(ParseExact, QuotientsBesideTies) {
  for (int m = 1; m <= kMaxScale; ++m) {
    for (int i = 0; i < kTiesPerScale; ++i) {
      const std::uint64_t q = random() | std::uint64_t{1} << 63;
      BigInt mid(q);
      mid = mid.ShiftLeft(1);
      mid.SetBit(0);  // 2q + 1
      mid = mid * BigInt::PowerOfTen(m);
      const int shift = mid.BitLength() - 64;  // keep d at 64 bits
      const std::uint64_t d = mid.BitsFrom(shift);
      for (std::uint64_t near : {d, d + 1}) {
        if (near == 0) continue;
        ASSERT_NO_FATAL_FAILURE(Check(Random(near, -m)));
      }
    }
  }
}

// The edges of that range: the largest digits value and the end scales.
TEST_F(ParseExact, Edges) {
  for (std::uint64_t d : {UINT64_MAX, UINT64_MAX - 1, std::uint64_t{1} << 63,
                          std::uint64_t{9'999'999'999'999'999'999u}, std::uint64_t{1},
                          std::uint64_t{0}})
    for (int n : {-kMaxScale, -1, 0, 1, kMaxScale})
      for (bool negative : {false, true})
        ASSERT_NO_FATAL_FAILURE(Check({d, n, negative, 0, 0, false, false, false, false, '.'}));
}

}  // namespace
}  // namespace quelvan::proof
