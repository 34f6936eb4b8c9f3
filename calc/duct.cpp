#include "calc/duct.h"

#include <cstdint>

#include "calc/duct_fast.h"
#include "calc/fpenv.h"
#include "calc/extended.h"
#include "numtext/parse.h"

namespace quelvan {
namespace {

constexpr bool IsZero(std::uint64_t word) { return (word & real6::kExponentMask) == 0; }

// The one flag the short route can meet, inexact, is silent under the fault
// policy: the route keeps no flags.
static_assert((fp::kUnmaskedFaults & fp::kInexact) == 0);

// Whether the short route may run: integer arithmetic and the program's
// precision and rounding.
bool ShortRouteApplies() {
  return fp::kIntegerArithmetic &&
         (fp::ControlWord() & fp::kArithmeticFields) == (fp::kPrecision64 | fp::kRoundNearest);
}

}  // namespace

std::uint64_t detail::DuctLengthFromWords(std::uint64_t v, std::uint64_t s, std::uint64_t f) {
  if (ShortRouteApplies())
    if (const std::uint64_t z = duct_fast::LengthWord(v, s, f); z != duct_fast::kNotTaken) return z;

  // The general route: each operation checked. The stored quantities stay
  // six-byte layout words (real6::ToWord), exactly the Real6 bytes.
  fp::StatusFlagsGuard flags;
  const Extended vl = real6::ToExtended(v), sl = real6::ToExtended(s), fl = real6::ToExtended(f);
  const Extended a = fp::Mul(sl, duct_fast::kResonanceFactor);
  const Extended b = fp::Mul(fl, fl);
  const std::uint64_t x = real6::ToWord(fp::Div(a, fp::Mul(vl, b)));
  const std::uint64_t y = real6::ToWord(fp::Mul(fp::Sqrt(sl), duct_fast::kEndCorrectionFactor));
  return real6::ToWord(fp::Sub(real6::ToExtended(x), real6::ToExtended(y)));
}

std::uint64_t detail::CalculateDuctLengthWord(std::string_view volume, std::string_view area,
                                              std::string_view frequency) {
  if (volume.empty() || area.empty() || frequency.empty()) return kNoLength;

  // Each parse is stored at once; an error stops before the next text.
  const std::uint64_t v = detail::ParseNumberToWord(volume);
  const std::uint64_t s = detail::ParseNumberToWord(area);
  const std::uint64_t f = detail::ParseNumberToWord(frequency);
  // A stored value widens to zero exactly when its exponent byte is 0.
  if (IsZero(v) || IsZero(s) || IsZero(f)) return kNoLength;
  return DuctLengthFromWords(v, s, f);
}

}  // namespace quelvan
