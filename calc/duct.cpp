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

constexpr bool IsZero(Real6 r) { return r.bytes[0] == 0; }

}  // namespace

std::optional<Real6> CalculateDuctLength(std::string_view volume, std::string_view area,
                                         std::string_view frequency) {
  if (volume.empty() || area.empty() || frequency.empty()) return std::nullopt;

  // Each parse is stored at once; an error stops before the next text.
  const Real6 v = detail::ParseNumberToReal6(volume);
  const Real6 s = detail::ParseNumberToReal6(area);
  const Real6 f = detail::ParseNumberToReal6(frequency);
  // load() is zero exactly for the exponent byte 0.
  if (IsZero(v) || IsZero(s) || IsZero(f)) return std::nullopt;

  fp::StatusFlagsGuard flags;
  const Extended vl = FromReal6(v), sl = FromReal6(s), fl = FromReal6(f);
  const Extended a = fp::Mul(sl, kResonanceFactor);
  const Extended b = fp::Mul(fl, fl);
  const Real6 x = ToReal6(fp::Div(a, fp::Mul(vl, b)));
  const Real6 y = ToReal6(fp::Mul(fp::Sqrt(sl), kEndCorrectionFactor));
  return ToReal6(fp::Sub(FromReal6(x), FromReal6(y)));
}

}  // namespace quelvan
