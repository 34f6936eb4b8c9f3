#include "calc/duct.h"

#include <cstdint>

#include "calc/fpenv.h"
#include "calc/wide.h"
#include "calc/extended.h"
#include "numtext/parse.h"

namespace quelvan {
namespace {

// 30000 is exact in every format; 0.825 is the extended value nearest to it,
// used at full precision.
constexpr Extended kResonanceFactor = FromUnsigned(30000);
constexpr Extended kEndCorrectionFactor = MakeExtended(0x3FFE, 0xD333'3333'3333'3333);
// Field 3FFE: the value is significand / 2^64, nearest to 33/40 = 0.825.
constexpr wide::Uint128 kScaled825 = wide::Uint128{33} << 64;
static_assert(kEndCorrectionFactor.significand == kScaled825 / 40 && kScaled825 % 40 < 20);

constexpr bool IsZero(std::uint64_t word) { return (word & real6::kExponentMask) == 0; }

}  // namespace

std::uint64_t detail::CalculateDuctLengthWord(std::string_view volume, std::string_view area,
                                              std::string_view frequency) {
  if (volume.empty() || area.empty() || frequency.empty()) return kNoLength;

  // Each parse is stored at once; an error stops before the next text. The
  // stored quantities are six-byte layout words (real6::ToWord), exactly
  // the Real6 bytes, kept in registers.
  const std::uint64_t v = detail::ParseNumberToWord(volume);
  const std::uint64_t s = detail::ParseNumberToWord(area);
  const std::uint64_t f = detail::ParseNumberToWord(frequency);
  // A stored value widens to zero exactly when its exponent byte is 0.
  if (IsZero(v) || IsZero(s) || IsZero(f)) return kNoLength;

  fp::StatusFlagsGuard flags;
  const Extended vl = real6::FromWord(v), sl = real6::FromWord(s), fl = real6::FromWord(f);
  const Extended a = fp::Mul(sl, kResonanceFactor);
  const Extended b = fp::Mul(fl, fl);
  const std::uint64_t x = real6::ToWord(fp::Div(a, fp::Mul(vl, b)));
  const std::uint64_t y = real6::ToWord(fp::Mul(fp::Sqrt(sl), kEndCorrectionFactor));
  return real6::ToWord(fp::Sub(real6::FromWord(x), real6::FromWord(y)));
}

}  // namespace quelvan
