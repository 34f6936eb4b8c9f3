#include "calc/duct.h"

#include <cstdint>

#include "calc/duct_fast.h"
#include "calc/extended.h"
#include "calc/fpenv.h"
#include "numtext/decimal_mark.h"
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

constexpr DuctOutcome kOverflowed = DuctOutcome::Raised(ErrorKind::kOverflow);

// A stored quantity's word as an outcome: the length, or EOverflow.
constexpr DuctOutcome Stored(std::uint64_t word) {
  return word == real6::kOverflowWord ? kOverflowed : DuctOutcome(word);
}

// The faults the policy leaves unmasked among the raised flags.
std::uint16_t PendingFaults() { return fp::StatusFlags() & fp::kUnmaskedFaults; }

// A fault's outcome: as fp::RaiseFault, the environment is reset first.
DuctOutcome Fault(std::uint16_t faults) {
  ResetFloatingPoint();
  return DuctOutcome::Raised(fp::FaultKind(faults));
}

}  // namespace

DuctOutcome detail::DuctLengthFromWords(std::uint64_t v, std::uint64_t s, std::uint64_t f) {
  if (ShortRouteApplies())
    if (const std::uint64_t z = duct_fast::LengthWord(v, s, f); z != duct_fast::kNotTaken)
      return Stored(z);

  // The general route: each operation checked, the flags read after it as
  // the checked arithmetic (fp::CheckFaults) reads them. The stored
  // quantities stay six-byte layout words (real6::ToWord), exactly the Real6
  // bytes.
  fp::StatusFlagsGuard flags;
  namespace q = fp::quiet;
  const Extended vl = real6::ToExtended(v), sl = real6::ToExtended(s), fl = real6::ToExtended(f);
  const Extended a = q::Mul(sl, duct_fast::kResonanceFactor);
  if (const auto faults = PendingFaults()) return Fault(faults);
  const Extended b = q::Mul(fl, fl);
  if (const auto faults = PendingFaults()) return Fault(faults);
  const Extended vb = q::Mul(vl, b);
  if (const auto faults = PendingFaults()) return Fault(faults);
  const Extended quotient = q::Div(a, vb);
  if (const auto faults = PendingFaults()) return Fault(faults);
  const std::uint64_t x = real6::ToWordUnchecked(quotient);
  if (x == real6::kOverflowWord) return kOverflowed;
  const Extended root = q::Sqrt(sl);
  if (const auto faults = PendingFaults()) return Fault(faults);
  const Extended correction = q::Mul(root, duct_fast::kEndCorrectionFactor);
  if (const auto faults = PendingFaults()) return Fault(faults);
  const std::uint64_t y = real6::ToWordUnchecked(correction);
  if (y == real6::kOverflowWord) return kOverflowed;
  const Extended z = q::Sub(real6::ToExtended(x), real6::ToExtended(y));
  if (const auto faults = PendingFaults()) return Fault(faults);
  return Stored(real6::ToWordUnchecked(z));
}

DuctOutcome CalculateDuctOutcome(std::string_view volume, std::string_view area,
                                 std::string_view frequency, char decimal_mark) {
  const NumberFormat format{decimal_mark};
  if (volume.empty() || area.empty() || frequency.empty()) return DuctOutcome(DuctOutcome::kNoLength);

  // Each parse is stored at once; an error stops before the next text.
  const std::string_view texts[] = {volume, area, frequency};
  std::uint64_t words[3];
  for (unsigned i = 0; i < 3; ++i) {
    const std::uint64_t w = detail::ParseNumberToWordUnchecked(texts[i], format);
    if (w > DuctOutcome::kMaxLengthWord) [[unlikely]]
      return w == detail::kNotANumberWord ? DuctOutcome::Raised(ErrorKind::kConvertError, i)
                                          : kOverflowed;
    words[i] = w;
  }
  // A stored value widens to zero exactly when its exponent byte is 0.
  if (IsZero(words[0]) || IsZero(words[1]) || IsZero(words[2]))
    return DuctOutcome(DuctOutcome::kNoLength);
  return detail::DuctLengthFromWords(words[0], words[1], words[2]);
}

DuctOutcome CalculateDuctOutcome(std::string_view volume, std::string_view area,
                                 std::string_view frequency) {
  return CalculateDuctOutcome(volume, area, frequency, DecimalMark());
}

void AppendErrorMessage(std::string& out, DuctOutcome outcome, std::string_view volume,
                        std::string_view area, std::string_view frequency) {
  if (outcome.Kind() == ErrorKind::kConvertError) {
    const std::string_view texts[] = {volume, area, frequency};
    AppendInvalidNumberMessage(out, texts[outcome.Text()]);
    return;
  }
  out += fp::FaultMessage(outcome.Kind());
}

void detail::RaiseOutcome(DuctOutcome outcome, std::string_view volume, std::string_view area,
                          std::string_view frequency) {
  std::string message;
  AppendErrorMessage(message, outcome, volume, area, frequency);
  Raise(outcome.Kind(), std::move(message));
}

}  // namespace quelvan
