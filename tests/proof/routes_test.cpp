// The exact integer routes of ParseNumber and FormatNumber against their
// stepwise routes in extended arithmetic (detail::ParseNumberStepwise,
// detail::FormatNumberStepwise), bit for bit and byte for byte, with the
// inputs crowding the edges of the routes: digits around 2^64, scales around
// 10^±27, magnitudes around the powers of ten where the estimate of the
// decimal exponent is one too low, and the six-byte values that reach the
// result box.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "calc/real6.h"
#include "tests/proof/extended.h"
#include "numtext/format.h"
#include "numtext/parse.h"
#include "tests/support/proof_full.h"

namespace quelvan::proof {
namespace {

const bool kFull = test::ProofFull();
const int kCases = kFull ? 20'000'000 : 200'000;

std::string RandomDigits(std::mt19937_64& random, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += static_cast<char>('0' + random() % 10);
  return s;
}

TEST(Routes, ParseNumberMatchesStepwise) {
  std::mt19937_64 random(0x526F757465);
  for (int i = 0; i < kCases; ++i) {
    // 1 to 24 digits (around 2^64 at 20), a mark somewhere, an exponent
    // that puts the scale anywhere from -60 to 60.
    const int count = 1 + static_cast<int>(random() % 24);
    std::string digits = random() % 4 == 0 ? "18446744073709551" + RandomDigits(random, 3)
                                           : RandomDigits(random, count);
    const std::size_t mark_at = random() % (digits.size() + 1);
    std::string text = digits.substr(0, mark_at);
    if (mark_at < digits.size() || random() % 2) text += '.' + digits.substr(mark_at);
    const int fraction = static_cast<int>(digits.size() - mark_at);
    const int scale = static_cast<int>(random() % 121) - 60;
    const int e = scale + fraction;
    if (e != 0) text += 'E' + std::to_string(e);
    if (random() % 2) text.insert(0, "-");
    Extended fast, stepwise;
    try {
      fast = ParseNumber(text, {});
    } catch (const std::exception& ex) {
      FAIL() << "'" << text << "': " << ex.what();
    }
    stepwise = detail::ParseNumberStepwise(text, {});
    ASSERT_EQ(BitsOf(fast), BitsOf(stepwise))
        << "'" << text << "': " << Hex(fast) << " vs " << Hex(stepwise);
  }
}

void ExpectSameText(Extended x) {
  char fast[kMaxFormattedLength], stepwise[kMaxFormattedLength];
  const std::size_t n = FormatNumber(x, fast, {});
  const std::size_t m = detail::FormatNumberStepwise(x, stepwise, {});
  ASSERT_EQ(std::string(fast, n), std::string(stepwise, m)) << Hex(x);
}

TEST(Routes, FormatNumberMatchesStepwise) {
  std::mt19937_64 random(0x466F726D6174);
  for (int i = 0; i < kCases; ++i) {
    // Binary exponents from 2^-40 to 2^70 cover the exact route (scales
    // 10^0 to 10^27) and both sides of it.
    const int e = static_cast<int>(random() % 111) - 40;
    std::uint64_t significand = random() | std::uint64_t{1} << 63;
    switch (random() % 4) {
      case 0: significand &= ~std::uint64_t{0} << (random() % 64); break;  // short
      case 1: significand |= (std::uint64_t{1} << (random() % 64)) - 1; break;  // runs of ones
      default: break;
    }
    const auto sign = static_cast<std::uint16_t>(random() % 2 ? 0x8000 : 0);
    ASSERT_NO_FATAL_FAILURE(
        ExpectSameText(ToExtended({significand, static_cast<std::uint16_t>((e + kBias) | sign)})));
  }
}

// The extended neighbours of each power of ten from 10^-12 to 10^20, where
// the decimal exponent and the carries change.
TEST(Routes, FormatNumberMatchesStepwiseAroundPowersOfTen) {
  for (int p = -12; p <= 20; ++p) {
    const Extended x = ParseNumber("1E" + std::to_string(p));
    ExtendedBits b = BitsOf(x);
    for (int step = -300; step <= 300; ++step) {
      ExtendedBits c = b;
      c.significand += static_cast<std::uint64_t>(static_cast<std::int64_t>(step) << 8);
      if ((c.significand >> 63) == 0) continue;
      ASSERT_NO_FATAL_FAILURE(ExpectSameText(ToExtended(c)));
    }
    // 15-digit rounding edges: 10^p * (1 - k / 2 * 10^-15) and beside.
    for (int k = 1; k <= 20; ++k) {
      const Extended y = ParseNumber("9.99999999999999" + std::to_string(k) + "E" + std::to_string(p - 1));
      ASSERT_NO_FATAL_FAILURE(ExpectSameText(y));
    }
  }
}

TEST(Routes, FormatNumberMatchesStepwiseForSixByteValues) {
  std::mt19937_64 random(0x5265616C);
  const int per_exponent = kFull ? 200'000 : 1'000;
  for (unsigned e = 1; e <= 255; ++e)
    for (int i = 0; i < per_exponent; ++i) {
      const Real6 r = Real6::FromWord((random() << 8 | e) & 0xFFFF'FFFF'FFFF);
      ASSERT_NO_FATAL_FAILURE(ExpectSameText(FromReal6(r)));
    }
}

}  // namespace
}  // namespace quelvan::proof
