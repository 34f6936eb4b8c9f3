// Every operation of the integer arithmetic against the x87 unit: the same
// result bits and the same flags, under each precision and rounding.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "calc/control_word.h"
#include "calc/duct.h"
#include "calc/duct_fast.h"
#include "calc/errors.h"
#include "calc/fpenv.h"
#include "calc/integer_extended.h"
#include "calc/real6.h"
#include "calc/x87_unit.h"
#include "tests/support/exact.h"
#include "tests/support/proof_full.h"
#include "tests/support/x87_reference.h"

namespace quelvan {
namespace {

using test::Dyadic;
using test::Ext;
using test::Hex;

const int kRandomPerOperation = test::ProofFull() ? 1'000'000 : 40'000;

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

// The duct calculation from stored V, S and F: its short route and the
// general one against the same steps on the unit, operation by operation.

// A length word, or the error that stored nothing.
struct Length {
  std::uint64_t word = 0;
  const char* error = nullptr;  // "EOverflow", "EInvalidOp"
  friend bool operator==(const Length& a, const Length& b) {
    return a.word == b.word && (a.error == nullptr) == (b.error == nullptr) &&
           (a.error == nullptr || std::string(a.error) == b.error);
  }
};

std::string Show(const Length& l) {
  return l.error ? l.error : Hex(Real6::FromWord(l.word));
}

// The calculation's steps on the unit under `cw`: an operation raising
// invalid (the start-up policy's only possible fault here) stores nothing.
Length OnTheUnit(std::uint64_t v, std::uint64_t s, std::uint64_t f, std::uint16_t cw) {
  bool invalid = false;
  const auto op = [&](Op o, Extended a, Extended b = {}) {
    const Outcome r = OnUnit(o, a, b, cw);
    if (r.flags & (fp::kInvalid | fp::kZeroDivide | fp::kOverflow)) invalid = true;
    return r.value;
  };
  const auto load = real6::ToExtended;
  try {
    const Extended a = op(Op::kMul, load(s), FromUnsigned(30000));
    const Extended b = op(Op::kMul, load(f), load(f));
    const std::uint64_t x = real6::ToWord(op(Op::kDiv, a, op(Op::kMul, load(v), b)));
    const Extended root = op(Op::kSqrt, load(s));
    if (invalid) return {0, "EInvalidOp"};
    const std::uint64_t y = real6::ToWord(op(Op::kMul, root, Ext(0x3FFE, 0xD333'3333'3333'3333)));
    return {real6::ToWord(op(Op::kSub, load(x), load(y))), nullptr};
  } catch (const EOverflow&) {
    return {0, "EOverflow"};
  }
}

// The calculation as the core runs it, in the environment as it stands.
Length InTheCore(std::uint64_t v, std::uint64_t s, std::uint64_t f) {
  const DuctOutcome outcome = detail::DuctLengthFromWords(v, s, f);
  if (outcome.IsLength()) return {outcome.Word(), nullptr};
  return {0, KindName(outcome.Kind())};
}

// The short route alone; nothing when it does not apply.
std::optional<Length> ShortRoute(std::uint64_t v, std::uint64_t s, std::uint64_t f) {
  const std::uint64_t z = detail::duct_fast::LengthWord(v, s, f);
  if (z == detail::duct_fast::kNotTaken) return std::nullopt;
  if (z == real6::kOverflowWord) return Length{0, "EOverflow"};
  return Length{z, nullptr};
}

// n * 2^exp2 stored (n with at most 40 bits: exact).
std::uint64_t Stored(std::uint64_t n, int exp2, bool negative = false) {
  return real6::ToWord(Dyadic(n, exp2, negative));
}

class DuctRoutes : public ::testing::Test {
 protected:
  void SetUp() override { ResetFloatingPoint(); }
  void TearDown() override { ResetFloatingPoint(); }
};

struct RouteCase {
  std::uint64_t v, s, f;
  bool short_route;  // whether the short route applies
  const char* reason;
};

// X = 30000 * S / (V * F^2), Y = 0.825 * sqrt(S), both stored; Z = X - Y.
const RouteCase kRouteCases[] = {
    {Stored(30, 0), Stored(50, 0), Stored(40, 0), true, "the worked example"},
    {Stored(30, 0, true), Stored(50, 0), Stored(40, 0), true, "negative V: X < 0, |X| + Y"},
    {Stored(30, 0), Stored(50, 0), Stored(40, 0, true), true, "negative F: squared away"},
    {Stored(30, 0), Stored(50, 0, true), Stored(40, 0), false, "negative S: the root's fault"},
    {Stored(1, -100), Stored(1, 0), Stored(1, -10), true, "X about 2^134: storing X overflows"},
    {Stored(1, 14), Stored(1, 126), Stored(1, 0), true, "X about 1.83 * 2^126: just stored"},
    {Stored(1, 126), Stored(1, -128), Stored(1, 126), true, "X below 2^-128: stored 0, Z = -Y"},
    {Stored(1, -73), Stored(1, 0), Stored(1, 0), true, "X 2^88 times Y: widest exact gap"},
    {Stored(1, -74), Stored(1, 0), Stored(1, 0), false, "X 2^89 times Y: gap too wide"},
    {Stored(1, 124), Stored(1, 126), Stored(1, 21), true, "Y 2^88 times X: widest exact gap"},
    {Stored(1, 125), Stored(1, 126), Stored(1, 21), false, "Y 2^89 times X: gap too wide"},
    {0x0E0B'A2E8'BA90, Stored(1, 0), Stored(1, 0), true, "X = Y: Z is +0"},
    {0x0E0B'A2E8'B990, Stored(1, 0), Stored(1, 0), true, "X - Y one unit: 39 places of cancellation"},
    {Stored(1, 16, true), Stored(4, 0), Stored(1, 0), true, "|X| + Y carries out of 128 bits"},
    {Stored(0xFF'FFFF'FFFF, -166), Stored(0xFF'FFFF'FFFF, 87), Stored(0xFF'FFFF'FFFF, 87), true,
     "largest S and F, the quotient near the top"},
    {Stored(1, -128), Stored(1, -128), Stored(1, -128), true, "smallest V, S and F"},
};

TEST_F(DuctRoutes, BoundariesOfTheShortRoute) {
  for (const RouteCase& c : kRouteCases) {
    SCOPED_TRACE(c.reason);
    const Length unit = OnTheUnit(c.v, c.s, c.f, fp::kHardwareControlWord);
    const std::optional<Length> route = ShortRoute(c.v, c.s, c.f);
    EXPECT_EQ(route.has_value(), c.short_route);
    if (route) {
      EXPECT_EQ(Show(*route), Show(unit));
    }
    EXPECT_EQ(Show(InTheCore(c.v, c.s, c.f)), Show(unit));
  }
}

// Other precisions and roundings take the general route, with their own bits.
TEST_F(DuctRoutes, OtherSettingsTakeTheGeneralRoute) {
  for (std::uint16_t cw : ControlWords()) {
    if ((cw & fp::kArithmeticFields) == (fp::kPrecision64 | fp::kRoundNearest)) continue;
    SCOPED_TRACE(cw);
    for (const RouteCase& c : kRouteCases) {
      SCOPED_TRACE(c.reason);
      fp::SetControlWord(cw);
      const Length core = InTheCore(c.v, c.s, c.f);
      ResetFloatingPoint();
      EXPECT_EQ(Show(core), Show(OnTheUnit(c.v, c.s, c.f, cw)));
    }
  }
}

// The caller's flags, pending or clear, are what the short route leaves.
TEST_F(DuctRoutes, CallersFlagsStay) {
  const RouteCase& c = kRouteCases[0];
  for (std::uint16_t pending : {std::uint16_t{0}, std::uint16_t{fp::kInexact | fp::kDenormal}}) {
    fp::SetFlags(pending);
    detail::DuctLengthFromWords(c.v, c.s, c.f);
    EXPECT_EQ(fp::StatusFlags(), pending);
  }
}

// The short route's operations on their own, against the unit: positive
// normal operands from 2^-600 to 2^600, as the route meets them.
Extended ToExtended(detail::duct_fast::Normal x) {
  return Ext(static_cast<std::uint16_t>(x.e + extended::kExponentBias), x.m);
}

TEST_F(DuctRoutes, ShortRouteOperations) {
  namespace df = detail::duct_fast;
  std::mt19937_64 random(1332);
  const auto operand = [&] {
    Extended x = RandomOperand(random);
    x.significand |= extended::kIntegerBit;
    x.sign_exponent = static_cast<std::uint16_t>(0x3FFF - 600 + static_cast<int>(random() % 1201));
    return x;
  };
  // Exact ties at 64 bits, one to each side: 3 * F^2 with 65 bits, F^2 odd.
  // (Quotients and roots of 64-bit significands are never ties.)
  std::vector<std::pair<Extended, Extended>> pairs = {
      {Dyadic(3, 0), Dyadic(2479700525ull * 2479700525ull, 0)},
      {Dyadic(3, 0), Dyadic(2479700527ull * 2479700527ull, 0)},
  };
  for (int i = 0; i < kRandomPerOperation; ++i) pairs.emplace_back(operand(), operand());
  int failures = 0;
  for (const auto& [a, b] : pairs) {
    const df::Normal na = df::FromExtended(a), nb = df::FromExtended(b);
    const std::pair<Op, Extended> results[] = {
        {Op::kMul, ToExtended(df::Mul(na, nb))},
        {Op::kDiv, ToExtended(df::Div(na, nb))},
        {Op::kSqrt, ToExtended(df::Sqrt(na))},
    };
    for (const auto& [op, r] : results) {
      const Outcome unit = OnUnit(op, a, b, fp::kHardwareControlWord);
      if (unit.value != r && ++failures <= 20)
        ADD_FAILURE() << Name(op) << " a " << Hex(a) << " b " << Hex(b) << ": unit "
                      << Hex(unit.value) << ", short route " << Hex(r);
    }
  }
}

// A stored quantity: every exponent, bunched around 1 half of the time, the
// fraction random or with runs of ones and zeros.
std::uint64_t RandomStored(std::mt19937_64& random, bool negative) {
  std::uint64_t fraction = random() >> 25;  // 39 bits
  if (random() % 4 == 0) fraction = ((std::uint64_t{1} << 39) - 1) >> (random() % 40);
  if (random() % 8 == 0) fraction = (std::uint64_t{1} << 39) - 1 - fraction;
  const std::uint64_t e = (random() & 1) ? 1 + random() % 255 : 129 - 12 + random() % 24;
  return e | (fraction << real6::kExponentSize) | (negative ? real6::kSignMask : 0);
}

TEST_F(DuctRoutes, RandomStoredInputs) {
  std::mt19937_64 random(4045);
  int failures = 0;
  for (int i = 0; i < kRandomPerOperation && failures < 20; ++i) {
    const std::uint64_t v = RandomStored(random, random() % 4 == 0);
    const std::uint64_t s = RandomStored(random, random() % 16 == 0);
    const std::uint64_t f = RandomStored(random, random() % 4 == 0);
    const Length unit = OnTheUnit(v, s, f, fp::kHardwareControlWord);
    const std::optional<Length> route = ShortRoute(v, s, f);
    const Length core = InTheCore(v, s, f);
    if ((route && !(*route == unit)) || !(core == unit)) {
      ++failures;
      ADD_FAILURE() << std::hex << "V " << v << " S " << s << " F " << f << ": unit " << Show(unit)
                    << ", short route " << (route ? Show(*route) : "-") << ", core " << Show(core);
    }
  }
}

}  // namespace
}  // namespace quelvan
