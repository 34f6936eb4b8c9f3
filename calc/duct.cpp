#include "calc/duct.h"

#include <cstdint>

#include "calc/fpenv.h"
#include "calc/x87.h"
#include "numtext/parse.h"

namespace quelvan {
namespace {

// 30000 is exact in every format; 0.825 is the extended value nearest to it,
// used at full precision.
constexpr long double kResonanceFactor = 30000.0L;
constexpr long double kEndCorrectionFactor = x87::Constant(0x3FFE, 0xD333'3333'3333'3333);
static_assert(kEndCorrectionFactor > 0.8249999999L && kEndCorrectionFactor < 0.8250000001L);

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
  const long double vl = FromReal6(v), sl = FromReal6(s), fl = FromReal6(f);
  const long double a = fp::Mul(sl, kResonanceFactor);
  const long double b = fp::Mul(fl, fl);
  const Real6 x = ToReal6(fp::Div(a, fp::Mul(vl, b)));
  const Real6 y = ToReal6(fp::Mul(fp::Sqrt(sl), kEndCorrectionFactor));
  return ToReal6(fp::Sub(FromReal6(x), FromReal6(y)));
}

}  // namespace quelvan
