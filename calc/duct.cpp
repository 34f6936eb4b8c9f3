#include "calc/duct.h"

#include <bit>
#include <cstdint>

#include "calc/fpenv.h"
#include "calc/x87.h"
#include "numtext/parse.h"

namespace quelvan {
namespace {

struct ExtendedImage {
  std::uint64_t significand;
  std::uint16_t sign_exponent, pad16;
  std::uint32_t pad32;
};

// 30000 is exact in every format; 0.825 is the extended value nearest to it,
// used at full precision.
constexpr long double kResonanceFactor = 30000.0L;
constexpr long double kEndCorrectionFactor =
    std::bit_cast<long double>(ExtendedImage{0xD333'3333'3333'3333, 0x3FFE, 0, 0});
static_assert(kEndCorrectionFactor > 0.8249999999L && kEndCorrectionFactor < 0.8250000001L);

}  // namespace

std::optional<Real6> CalculateDuctLength(std::string_view volume, std::string_view area,
                                         std::string_view frequency) {
  if (volume.empty() || area.empty() || frequency.empty()) return std::nullopt;

  // Each parse is stored at once; an error stops before the next text.
  const Real6 v = ToReal6(ParseNumber(volume));
  const Real6 s = ToReal6(ParseNumber(area));
  const Real6 f = ToReal6(ParseNumber(frequency));
  if (FromReal6(v) == 0.0L || FromReal6(s) == 0.0L || FromReal6(f) == 0.0L) return std::nullopt;

  fp::StatusFlagsGuard flags;
  const long double a = fp::Mul(FromReal6(s), kResonanceFactor);
  const long double b = fp::Mul(FromReal6(f), FromReal6(f));
  const Real6 x = ToReal6(fp::Div(a, fp::Mul(FromReal6(v), b)));
  const Real6 y = ToReal6(fp::Mul(fp::Sqrt(FromReal6(s)), kEndCorrectionFactor));
  return ToReal6(fp::Sub(FromReal6(x), FromReal6(y)));
}

}  // namespace quelvan
