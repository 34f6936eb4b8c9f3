// Every operation of the integer arithmetic against the x87 unit: the same
// result bits and the same flags, under each precision and rounding.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "calc/control_word.h"
#include "calc/portable.h"
#include "calc/x87.h"
#include "../support/exact.h"
#include "../support/x87_reference.h"

namespace quelvan {
namespace {

using test::Ext;
using test::Hex;

// The full run: built with QUELVAN_PROOF_FULL=ON, or QUELVAN_PROOF_FULL=1 in
// the environment.
bool Full() {
  const char* full = std::getenv("QUELVAN_PROOF_FULL");
  return QUELVAN_PROOF_FULL || (full != nullptr && std::string(full) == "1");
}
const int kRandomPerOperation = Full() ? 1'000'000 : 40'000;

using namespace x87_reference;

// Compares one case; returns false (and reports) on a difference.
bool Same(Op op, Extended a, Extended b, std::uint16_t cw) {
  const Outcome unit = OnUnit(op, a, b, cw), integers = InIntegers(op, a, b, cw);
  if (unit == integers) return true;
  char flags[64];
  std::snprintf(flags, sizeof flags, "flags %02X, integers %02X", unit.flags, integers.flags);
  ADD_FAILURE() << Name(op) << " cw " << std::hex << cw << " a " << Hex(a) << " b " << Hex(b)
                << ": unit " << Hex(unit.value) << ", integers " << Hex(integers.value) << ", "
                << flags;
  return false;
}

// The boundaries: zeros, denormals and pseudo-denormals, the normal range's
// edges, the six-byte range's edges, halfway patterns, infinities, NaNs of
// both kinds and signs, and the encodings the unit rejects.
std::vector<Extended> Boundaries() {
  std::vector<Extended> v = {
      Ext(0x0000, 0),                       // +0
      Ext(0x0000, 1),                       // smallest denormal
      Ext(0x0000, 0x7FFF'FFFF'FFFF'FFFF),   // largest denormal
      Ext(0x0000, 0x8000'0000'0000'0000),   // pseudo-denormal
      Ext(0x0000, 0xFFFF'FFFF'FFFF'FFFF),   // pseudo-denormal, all ones
      Ext(0x0001, 0x8000'0000'0000'0000),   // smallest normal
      Ext(0x0001, 0x8000'0000'0000'0001),
      Ext(0x0040, 0x8000'0000'0000'0000),   // squares into the denormals
      Ext(0x3FBF, 0x8000'0000'0000'0000),   // 2^-64, half an ulp of 1
      Ext(0x3FC0, 0xC000'0000'0000'0000),   // 3 * 2^-64
      Ext(0x3FFE, 0x8000'0000'0000'0000),   // 0.5
      Ext(0x3FFE, 0xC000'0000'0000'0000),   // 0.75
      Ext(0x3FFE, 0xD333'3333'3333'3333),   // 0.825
      Ext(0x3FFF, 0x8000'0000'0000'0000),   // 1
      Ext(0x3FFF, 0x8000'0000'0000'0001),   // 1 + ulp
      Ext(0x3FFF, 0xFFFF'FFFF'FFFF'FFFF),   // 2 - ulp
      Ext(0x3FFF, 0xC000'0000'0000'0000),   // 1.5
      Ext(0x4000, 0xA000'0000'0000'0000),   // 2.5, a tie for frndint
      Ext(0x400D, 0xEA60'0000'0000'0000),   // 30000
      Ext(0x403D, 0xFFFF'FFFF'FFFF'FFFF),   // just below 2^63
      Ext(0x403E, 0x8000'0000'0000'0000),   // 2^63
      Ext(0x3F7F, 0x8000'0000'0000'0000),   // 2^-128, smallest six-byte
      Ext(0x407D, 0xFFFF'FFFF'FF00'0000),   // largest six-byte
      Ext(0x3FFF, 0x8000'0000'0080'0000),   // 1 + 2^-40, a six-byte half
      Ext(0x7FFE, 0x8000'0000'0000'0000),
      Ext(0x7FFE, 0xFFFF'FFFF'FFFF'FFFF),   // largest finite
      Ext(0x5FFF, 0x8000'0000'0000'0000),   // squares to the overflow edge
      Ext(0x1FFF, 0x8000'0000'0000'0000),   // squares to the underflow edge
      Ext(0x7FFF, 0x8000'0000'0000'0000),   // infinity
      Ext(0x7FFF, 0xC000'0000'0000'0000),   // quiet NaN
      Ext(0x7FFF, 0xC000'0000'0000'0001),
      Ext(0x7FFF, 0x8000'0000'0000'0001),   // signalling NaN
      Ext(0x7FFF, 0xA000'0000'0000'0000),
      Ext(0x7FFF, 0x0000'0000'0000'0000),   // pseudo-infinity
      Ext(0x7FFF, 0x4000'0000'0000'0000),   // pseudo-NaN
      Ext(0x3FFF, 0x0000'0000'0000'0000),   // unnormal zero
      Ext(0x3FFF, 0x4000'0000'0000'0000),   // unnormal
      Ext(0x0001, 0x4000'0000'0000'0000),   // unnormal, smallest field
  };
  const std::size_t n = v.size();
  for (std::size_t i = 0; i < n; ++i) v.push_back(v[i].Negated());
  return v;
}

TEST(AgainstX87, EveryPairOfBoundariesUnderEverySetting) {
  const std::vector<Extended> values = Boundaries();
  int failures = 0;
  for (std::uint16_t cw : ControlWords())
    for (Op op : kOps)
      for (Extended a : values)
        for (Extended b : values)
          if (!Same(op, a, b, cw) && ++failures > 20) return;
}

// Random operands: every sign, exponents over the whole range and bunched
// at its edges and around 1, significands random, with runs of ones and
// zeros, sometimes without the integer bit.
Extended RandomOperand(std::mt19937_64& random) {
  std::uint64_t m = random();
  switch (random() % 6) {
    case 0: m = ~std::uint64_t{0} << (random() % 64); break;
    case 1: m = extended::kIntegerBit | (std::uint64_t{1} << (random() % 63)); break;
    case 2: m = extended::kIntegerBit | (random() >> (random() % 64)); break;
    default: break;
  }
  if (random() % 16 != 0) m |= extended::kIntegerBit;
  int field;
  switch (random() % 5) {
    case 0: field = static_cast<int>(random() % 0x8000); break;
    case 1: field = static_cast<int>(random() % 80); break;
    case 2: field = 0x7FFF - static_cast<int>(random() % 80); break;
    default: field = 0x3FFF + static_cast<int>(random() % 200) - 100; break;
  }
  return Ext(static_cast<std::uint16_t>(field | ((random() & 1) ? 0x8000 : 0)), m);
}

TEST(AgainstX87, RandomOperands) {
  const std::vector<std::uint16_t> words = ControlWords();
  std::mt19937_64 random(20261220);
  for (Op op : kOps) {
    SCOPED_TRACE(Name(op));
    int failures = 0;
    for (int i = 0; i < kRandomPerOperation; ++i) {
      const Extended a = RandomOperand(random), b = RandomOperand(random);
      // Half of the cases under the program's own settings.
      const std::uint16_t cw = (i & 1) ? words[random() % words.size()] : fp::kHardwareControlWord;
      if (!Same(op, a, b, cw) && ++failures > 20) break;
    }
  }
}

// Operands one unit apart around the halfway points of the narrower
// precisions and of the six-byte width, under the program's settings.
TEST(AgainstX87, HalfwayNeighbours) {
  std::mt19937_64 random(7);
  for (int bits : {24, 40, 53, 64}) {
    for (int i = 0; i < 2000; ++i) {
      const std::uint64_t high = random() | extended::kIntegerBit;
      const std::uint64_t half = bits == 64 ? 0 : std::uint64_t{1} << (63 - bits);
      const std::uint64_t base = bits == 64 ? high : (high & ~((half << 1) - 1)) | half;
      for (std::int64_t d : {-1, 0, 1}) {
        const Extended a = Ext(0x3FFF, base + static_cast<std::uint64_t>(d));
        const Extended b = Ext(static_cast<std::uint16_t>(0x3FFF - 64 + (i % 3)), random() | extended::kIntegerBit);
        for (Op op : kOps)
          for (std::uint16_t cw : {std::uint16_t{0x137F}, std::uint16_t{0x127F}, std::uint16_t{0x107F}})
            if (!Same(op, a, b, cw)) return;
      }
    }
  }
}

}  // namespace
}  // namespace quelvan
