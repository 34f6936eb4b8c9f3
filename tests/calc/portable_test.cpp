// The integer arithmetic's own pieces, on every processor: the value type's
// memory image and constants, and the exact integer square root.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "tests/support/exact.h"
#include "calc/extended.h"
#include "calc/wide.h"

namespace quelvan {
namespace {

using test::Ext;
using test::Hex;
using wide::Uint128;

TEST(ExtendedImage, LittleEndianByValueOnEveryHost) {
  const Extended x = Ext(0xC00D, 0x0123'4567'89AB'CDEF);
  const ExtendedImage image = ToImage(x);
  const ExtendedImage want = {0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01, 0x0D, 0xC0};
  EXPECT_EQ(image, want);
  EXPECT_EQ(FromImage(image), x);
}

TEST(Extended, FromDoubleIsExact) {
  const struct {
    double d;
    Extended want;
    const char* reason;
  } cases[] = {
      {1.5, Ext(0x3FFF, 0xC000'0000'0000'0000), "normal"},
      {-0.0, Ext(0x8000, 0), "negative zero keeps its sign"},
      {0.1, Ext(0x3FFB, 0xCCCC'CCCC'CCCC'D000), "the double nearest to 0.1, not the extended one"},
      {4.9406564584124654e-324, Ext(0x3BCD, 0x8000'0000'0000'0000), "smallest denormal double: 2^-1074"},
      {2.2250738585072009e-308, Ext(0x3C00, 0xFFFF'FFFF'FFFF'F000), "largest denormal double, normalised"},
      {1e300 * 1e10, Ext(0x7FFF, 0x8000'0000'0000'0000), "infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(FromDouble(c.d)), Hex(c.want)) << c.reason;
  EXPECT_EQ(FromUnsigned(30000), Ext(0x400D, 0xEA60'0000'0000'0000));
}

// floor(sqrt(n)) by its defining property, r^2 <= n < (r + 1)^2, with the
// remainder n - r^2, on the edges of the range, perfect squares and their
// neighbours, and random n; and the same as the digit-by-digit root.
TEST(SquareRoot, FloorOfTheRootAndItsRemainder) {
  std::vector<Uint128> n = {Uint128{1} << 126, (Uint128{1} << 126) + 1, (Uint128{1} << 127) - 1,
                            Uint128{1} << 127, ~Uint128{0}, ~Uint128{0} - 1};
  std::mt19937_64 random(12);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t r = random() | extended::kIntegerBit;
    const Uint128 square = Uint128{r} * r;
    for (Uint128 d : {Uint128{0}, Uint128{1}, Uint128{2} * r, Uint128{2} * r + 1})
      if (square + d >= square && square + d >= (Uint128{1} << 126)) n.push_back(square + d);
    if (square >= (Uint128{1} << 126) + 1) n.push_back(square - 1);
    n.push_back((Uint128{random()} << 64 | random()) | (Uint128{1} << 126));
  }
  for (Uint128 v : n) {
    Uint128 remainder;
    const std::uint64_t r = wide::SquareRoot(v, remainder);
    const Uint128 square = Uint128{r} * r;
    ASSERT_LE(square, v);
    ASSERT_EQ(remainder, v - square);
    ASSERT_LE(remainder, Uint128{2} * r) << "(r + 1)^2 = r^2 + 2r + 1 must exceed n";
    Uint128 digits_remainder;
    ASSERT_EQ(wide::SquareRootByDigits(v, digits_remainder), r);
  }
}

}  // namespace
}  // namespace quelvan
