#include "calc/real6.h"

#include <bit>

#include "calc/errors.h"
#include "calc/x87.h"

namespace quelvan {
namespace {

// The 24 significand bits of an extended value below the 40 a Real6 keeps.
constexpr int kDroppedBits = x87::kSignificandSize - real6::kSignificandSize;
static_assert(kDroppedBits == 24);
constexpr std::uint64_t kRoundBit = std::uint64_t{1} << (kDroppedBits - 1);
// Real6 exponent field = extended exponent field - kExponentShift.
constexpr int kExponentShift = x87::kExponentBias - real6::kExponentBias;

}  // namespace

// Contract: round-half-away on the 41st significant bit of the normalised
// significand, from the value bits alone; the result is exact integer
// arithmetic, so no floating-point flag is touched.
Real6 ToReal6(long double x) {
  const x87::Bits b = x87::ToBits(x);
  const int field = b.exponent_field();
  if (field == x87::kExponentMask) throw EOverflow(kOverflowMessage);  // Inf, NaN
  std::uint64_t m = b.significand;
  if (m == 0) return Real6{};  // zero of either sign (and zero unnormals)

  // Normalise: |x| = m * 2^(k - 63) with bit 63 of m set. Denormals and
  // pseudo-denormals have the exponent of field 1; unnormals are taken by
  // their value.
  const int shift = std::countl_zero(m);
  m <<= shift;
  int k = (field == 0 ? 1 : field) - x87::kExponentBias - shift;

  // Keep 40 bits; the 41st decides, halves go away from zero.
  std::uint64_t kept = (m >> kDroppedBits) + ((m & kRoundBit) ? 1 : 0);
  if (kept >> real6::kSignificandSize) {  // carry out of the 40 bits
    kept >>= 1;
    ++k;
  }
  const int e = k + real6::kExponentBias;
  if (e <= 0) return Real6{};
  if (e > real6::kMaxExponentField) throw EOverflow(kOverflowMessage);

  const std::uint64_t fraction = kept & ((std::uint64_t{1} << real6::kFractionSize) - 1);
  std::uint64_t w = static_cast<std::uint64_t>(e) | (fraction << real6::kExponentSize);
  if (b.negative()) w |= real6::kSignMask;
  return Real6::FromWord(w);
}

long double FromReal6(Real6 r) noexcept {
  const std::uint64_t w = r.Word();
  const unsigned e = static_cast<unsigned>(w & real6::kExponentMask);
  if (e == 0) return 0.0L;
  const std::uint64_t fraction = (w & real6::kFractionMask) >> real6::kExponentSize;
  const std::uint64_t significand = x87::kIntegerBit | (fraction << kDroppedBits);
  std::uint16_t sign_exponent = static_cast<std::uint16_t>(e + kExponentShift);
  if (w & real6::kSignMask) sign_exponent |= x87::kSignMask;
  return x87::FromBits(sign_exponent, significand);
}

}  // namespace quelvan
