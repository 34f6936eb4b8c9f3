// Every exponent of the six-byte format, crossed with a structured set of
// fractions: FromReal6 against the integer model of the layout, and the
// round trip ToReal6(FromReal6(r)) == r.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "calc/real6.h"
#include "tests/proof/extended.h"
#include "tests/support/proof_full.h"

namespace quelvan::proof {
namespace {

const bool kFull = test::ProofFull();
constexpr int kFractionBits = 39;
constexpr std::uint64_t kFractionOnes = (std::uint64_t{1} << kFractionBits) - 1;
// Random fractions per exponent and sign, on top of the structured ones.
const int kRandomFractions = kFull ? 1 << 20 : 64;

// Walking ones and zeros, runs from either end, alternating bits, and in the
// full run every fraction with two bits set or two bits clear.
std::vector<std::uint64_t> StructuredFractions() {
  std::vector<std::uint64_t> f = {0, kFractionOnes, 0x55'5555'5555 & kFractionOnes,
                                  0x2A'AAAA'AAAA & kFractionOnes};
  for (int i = 0; i < kFractionBits; ++i) {
    const std::uint64_t bit = std::uint64_t{1} << i;
    f.push_back(bit);                          // walking one
    f.push_back(kFractionOnes ^ bit);          // walking zero
    f.push_back(bit - 1);                      // low run of ones
    f.push_back(kFractionOnes ^ (bit - 1));    // high run of ones
    if (kFull) {
      for (int j = i + 1; j < kFractionBits; ++j) {
        const std::uint64_t pair = bit | std::uint64_t{1} << j;
        f.push_back(pair);
        f.push_back(kFractionOnes ^ pair);
      }
    }
  }
  return f;
}

std::uint64_t Word(unsigned e, std::uint64_t fraction, bool negative) {
  return e | fraction << 8 | (negative ? std::uint64_t{1} << 47 : 0);
}

// The model: for e = 1 ... 255, (-1)^s * (2^39 + f) * 2^(e - 129 - 39) is,
// normalised to the extended format's explicit leading bit, significand
// (2^39 + f) * 2^24 and exponent e - 129.
ExtendedBits Model(unsigned e, std::uint64_t fraction, bool negative) {
  const std::uint64_t significand = ((std::uint64_t{1} << kFractionBits) | fraction) << 24;
  const int exponent = static_cast<int>(e) - 129 + kBias;
  return {significand, static_cast<std::uint16_t>(exponent | (negative ? 0x8000 : 0))};
}

TEST(Real6Exhaustive, EveryExponentAgainstTheModelAndRoundTrip) {
  const std::vector<std::uint64_t> structured = StructuredFractions();
  std::mt19937_64 random(0x5265616C36);
  std::uint64_t checked = 0;
  for (unsigned e = 1; e <= 255; ++e) {
    for (bool negative : {false, true}) {
      auto check = [&](std::uint64_t fraction) {
        const Real6 r = Real6::FromWord(Word(e, fraction, negative));
        const Extended x = FromReal6(r);
        ASSERT_EQ(BitsOf(x), Model(e, fraction, negative))
            << "e=" << e << " f=" << fraction << " s=" << negative << ": " << Hex(x);
        ASSERT_EQ(ToReal6(x), r) << "e=" << e << " f=" << fraction << " s=" << negative;
        ++checked;
      };
      for (std::uint64_t f : structured) check(f);
      for (int i = 0; i < kRandomFractions; ++i) check(random() & kFractionOnes);
      if (HasFatalFailure()) return;
    }
  }
  RecordProperty("checked", std::to_string(checked));
}

// Exponent byte 0 is zero whatever the other 40 bits hold: positive zero,
// stored back as six zero bytes.
TEST(Real6Exhaustive, ExponentZeroIsPositiveZero) {
  const std::vector<std::uint64_t> structured = StructuredFractions();
  std::mt19937_64 random(0x5A65726F);
  auto check = [](std::uint64_t fraction, bool negative) {
    const Real6 r = Real6::FromWord(Word(0, fraction, negative));
    const Extended x = FromReal6(r);
    ASSERT_EQ(BitsOf(x), (ExtendedBits{0, 0})) << "f=" << fraction << " s=" << negative;
    ASSERT_EQ(ToReal6(x), Real6{}) << "f=" << fraction << " s=" << negative;
  };
  for (bool negative : {false, true}) {
    for (std::uint64_t f : structured) check(f, negative);
    for (int i = 0; i < kRandomFractions * 16; ++i) check(random() & kFractionOnes, negative);
  }
}

}  // namespace
}  // namespace quelvan::proof
