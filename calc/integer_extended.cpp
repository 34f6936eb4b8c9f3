#include "calc/integer_extended.h"

#include <bit>

#include "calc/control_word.h"
#include "calc/wide.h"

namespace quelvan::integer_extended {
namespace {

using wide::Uint128;
using namespace extended;

constexpr int kMinNormalExponent = 1 - kExponentBias;  // unbiased, field 1

enum class Kind { kZero, kFinite, kInfinity, kQuietNaN, kSignallingNaN, kUnsupported };

// An operand taken apart: value = (-1)^negative * significand *
// 2^(exponent - 63). Denormals and pseudo-denormals carry the exponent of
// field 1 and an unnormalised (or normalised) significand.
struct Parts {
  Kind kind;
  bool negative;
  int exponent;
  std::uint64_t significand;
  bool denormal;  // field 0, nonzero: raises the denormal-operand flag
};

Parts Unpack(Extended x) {
  const int field = x.exponent_field();
  const std::uint64_t m = x.significand;
  Parts p{Kind::kFinite, x.negative(), field - kExponentBias, m, false};
  if (field == 0) {
    if (m == 0) {
      p.kind = Kind::kZero;
    } else {
      p.exponent = kMinNormalExponent;
      p.denormal = true;
    }
  } else if ((m & kIntegerBit) == 0) {
    p.kind = Kind::kUnsupported;  // unnormal, pseudo-infinity, pseudo-NaN
  } else if (field == kExponentMask) {
    if (m == kIntegerBit)
      p.kind = Kind::kInfinity;
    else
      p.kind = (m & kQuietBit) ? Kind::kQuietNaN : Kind::kSignallingNaN;
  }
  return p;
}

constexpr bool IsNaN(Kind k) { return k == Kind::kQuietNaN || k == Kind::kSignallingNaN; }

constexpr Extended Quieted(Extended x) { return {x.significand | kQuietBit, x.sign_exponent}; }

constexpr Extended Signed(Extended x, bool negative) {
  return {x.significand,
          static_cast<std::uint16_t>((x.sign_exponent & kExponentMask) | (negative ? kSignMask : 0))};
}

constexpr Extended Zero(bool negative) { return {0, negative ? kSignMask : std::uint16_t{0}}; }
constexpr Extended Infinity(bool negative) {
  return {kIntegerBit, static_cast<std::uint16_t>(kExponentMask | (negative ? kSignMask : 0))};
}

// The operands' invalid cases common to every operation, and the NaN that
// the unit delivers: an unsupported operand gives the indefinite QNaN; a
// signalling NaN is invalid; of two NaNs the larger significand wins (a
// quiet one over a signalling one), of one NaN that NaN, quieted. Returns
// false when no operand is a NaN or unsupported.
bool NaNResult(Extended a, const Parts& pa, Extended b, const Parts& pb, Extended& result,
               std::uint16_t& flags) {
  if (pa.kind == Kind::kUnsupported || pb.kind == Kind::kUnsupported) {
    flags |= fp::kInvalid;
    result = kIndefinite;
    return true;
  }
  const bool a_nan = IsNaN(pa.kind), b_nan = IsNaN(pb.kind);
  if (!a_nan && !b_nan) return false;
  if (pa.kind == Kind::kSignallingNaN || pb.kind == Kind::kSignallingNaN) flags |= fp::kInvalid;
  if (a_nan && b_nan) {
    if (pa.kind != pb.kind) {
      result = Quieted(pa.kind == Kind::kQuietNaN ? a : b);
    } else {
      const std::uint64_t ma = a.significand | kQuietBit, mb = b.significand | kQuietBit;
      if (ma != mb)
        result = Quieted(ma > mb ? a : b);
      else
        result = Quieted(a.negative() ? b : a);  // equal significands: the positive one
    }
  } else {
    result = Quieted(a_nan ? a : b);
  }
  return true;
}

bool NaNResult(Extended a, const Parts& pa, Extended& result, std::uint16_t& flags) {
  if (pa.kind == Kind::kUnsupported) {
    flags |= fp::kInvalid;
    result = kIndefinite;
    return true;
  }
  if (!IsNaN(pa.kind)) return false;
  if (pa.kind == Kind::kSignallingNaN) flags |= fp::kInvalid;
  result = Quieted(a);
  return true;
}

int PrecisionBits(std::uint16_t control) {
  switch (control & fp::kPrecisionMask) {
    case fp::kPrecision24: return 24;
    case fp::kPrecision53: return 53;
    default: return 64;  // 64 bits, and the reserved setting
  }
}

// Whether dropping the bits below `q`, given its round bit and sticky bit,
// rounds the magnitude up under the rounding field.
bool RoundsUp(std::uint16_t control, bool negative, bool odd, bool round, bool sticky) {
  switch (control & fp::kRoundingMask) {
    case fp::kRoundNearest: return round && (sticky || odd);
    case fp::kRoundDown: return negative && (round || sticky);
    case fp::kRoundUp: return !negative && (round || sticky);
    default: return false;  // toward zero
  }
}

// m shifted right by `drop` bits (any count), with the round bit (the last
// bit dropped) and the sticky bit (any bit below it).
struct Shifted {
  Uint128 q;
  bool round, sticky;
};
Shifted ShiftRight(Uint128 m, int drop) {
  if (drop == 0) return {m, false, false};
  if (drop > 128) return {0, false, m != 0};
  if (drop == 128) return {0, (m >> 127) != 0, (m << 1) != 0};
  const Uint128 below = m & ((Uint128{1} << (drop - 1)) - 1);
  return {m >> drop, ((m >> (drop - 1)) & 1) != 0, below != 0};
}

// Contract: the extended value nearest, by the control word's rounding and
// precision, to (-1)^negative * m * 2^(exponent - 127), m with bit 127 set,
// any sticky remainder already ORed into m's lowest bit (the caller keeps at
// least two bits below the 64th for it). Gradual underflow at the fixed
// denormal point; masked responses to overflow. Invariant: the result is the
// bits the unit writes; the flags are the unit's overflow, underflow (tiny
// after rounding to the precision with unbounded exponent, and inexact) and
// inexact.
Extended RoundAndPack(bool negative, int exponent, Uint128 m, std::uint16_t control,
                      std::uint16_t& flags) {
  int field = exponent + kExponentBias;
  // The program's own settings and a normal result: 64 bits to nearest.
  if ((control & fp::kArithmeticFields) == (fp::kPrecision64 | fp::kRoundNearest) && field >= 1 &&
      field < kMaxFiniteField) {
    const auto rest = static_cast<std::uint64_t>(m);
    if (rest != 0) flags |= fp::kInexact;
    const std::uint64_t q = wide::RoundNearestEven(static_cast<std::uint64_t>(m >> 64), rest, field);
    return {q, static_cast<std::uint16_t>(field | (negative ? kSignMask : 0))};
  }
  const int p = PrecisionBits(control);
  const int normal_drop = 128 - p;
  if (field >= 1) {
    const Shifted s = ShiftRight(m, normal_drop);
    Uint128 q = s.q;
    if (RoundsUp(control, negative, (q & 1) != 0, s.round, s.sticky)) ++q;
    if (q >> p) {  // carried out: one bit more
      q >>= 1;
      ++field;
    }
    if (field > kMaxFiniteField) {
      flags |= fp::kOverflow | fp::kInexact;
      const bool to_infinity = RoundsUp(control, negative, false, true, true) ||
                               (control & fp::kRoundingMask) == fp::kRoundNearest;
      if (to_infinity) return Infinity(negative);
      const std::uint64_t largest = ~std::uint64_t{0} << (64 - p);
      return {largest, static_cast<std::uint16_t>(kMaxFiniteField | (negative ? kSignMask : 0))};
    }
    if (s.round || s.sticky) flags |= fp::kInexact;
    return {static_cast<std::uint64_t>(q) << (64 - p),
            static_cast<std::uint16_t>(field | (negative ? kSignMask : 0))};
  }

  // Tiny before the exponent is bounded? Round to the precision as if the
  // range went on, and look where the result lands.
  bool tiny = true;
  {
    const Shifted s = ShiftRight(m, normal_drop);
    const Uint128 q = s.q + (RoundsUp(control, negative, (s.q & 1) != 0, s.round, s.sticky) ? 1 : 0);
    if ((q >> p) && field == 0) tiny = false;
  }
  // The denormal point: bit 0 of the significand weighs 2^(1 - bias - 63).
  // The precision field cuts the denormalised significand where it cuts a
  // normal one: at its bit 64 - p.
  const int denormal_drop = 65 - field;
  const int drop = denormal_drop + (64 - p);
  const Shifted s = ShiftRight(m, drop);
  Uint128 q = s.q;
  if (RoundsUp(control, negative, (q & 1) != 0, s.round, s.sticky)) ++q;
  const bool inexact = s.round || s.sticky;
  if (inexact) {
    flags |= fp::kInexact;
    if (tiny) flags |= fp::kUnderflow;
  }
  const auto significand = static_cast<std::uint64_t>(q << (drop - denormal_drop));
  const std::uint16_t result_field = (significand & kIntegerBit) ? 1 : 0;
  return {significand, static_cast<std::uint16_t>(result_field | (negative ? kSignMask : 0))};
}

// Normalises a nonzero 128-bit magnitude m * 2^(exponent - 127) so that bit
// 127 is set, then rounds it.
Extended NormaliseAndRound(bool negative, int exponent, Uint128 m, std::uint16_t control,
                           std::uint16_t& flags) {
  const int lz = wide::CountLeadingZeros(m);
  return RoundAndPack(negative, exponent - lz, m << lz, control, flags);
}

// The significand with bit 63 set and the exponent moved to match.
void Normalise(Parts& p) {
  const int lz = std::countl_zero(p.significand);
  p.significand <<= lz;
  p.exponent -= lz;
}

Extended AddParts(Extended a, Parts pa, Extended b, Parts pb, bool negate_b, std::uint16_t control,
                  std::uint16_t& flags) {
  Extended nan;
  if (NaNResult(a, pa, b, pb, nan, flags)) return nan;
  if (negate_b) pb.negative = !pb.negative;
  if (pa.denormal || pb.denormal) flags |= fp::kDenormal;
  const bool round_down = (control & fp::kRoundingMask) == fp::kRoundDown;
  if (pa.kind == Kind::kInfinity || pb.kind == Kind::kInfinity) {
    if (pa.kind == Kind::kInfinity && pb.kind == Kind::kInfinity && pa.negative != pb.negative) {
      flags |= fp::kInvalid;
      return kIndefinite;
    }
    return Infinity(pa.kind == Kind::kInfinity ? pa.negative : pb.negative);
  }
  if (pa.kind == Kind::kZero && pb.kind == Kind::kZero)
    return Zero(pa.negative == pb.negative ? pa.negative : round_down);
  if (pa.kind == Kind::kZero) pa = {Kind::kFinite, pb.negative, pb.exponent, 0, false};
  if (pb.kind == Kind::kZero) pb = {Kind::kFinite, pa.negative, pa.exponent, 0, false};

  // Both finite: 128-bit magnitudes with the significand at bits 126-63.
  Uint128 ma = Uint128{pa.significand} << 63, mb = Uint128{pb.significand} << 63;
  if (pa.exponent < pb.exponent || (pa.exponent == pb.exponent && ma < mb)) {
    std::swap(pa, pb);
    std::swap(ma, mb);
  }
  const int d = pa.exponent - pb.exponent;
  if (d >= 127) {
    mb = mb != 0 ? 1 : 0;
  } else if (d > 0) {
    const bool sticky = (mb & ((Uint128{1} << d) - 1)) != 0;
    mb = (mb >> d) | (sticky ? 1 : 0);
  }
  Uint128 r;
  if (pa.negative == pb.negative) {
    r = ma + mb;
  } else {
    r = ma - mb;
    if (r == 0) return Zero(round_down);
  }
  return NormaliseAndRound(pa.negative, pa.exponent + 1, r, control, flags);
}

}  // namespace

Extended Add(Extended a, Extended b, std::uint16_t control, std::uint16_t& flags) {
  return AddParts(a, Unpack(a), b, Unpack(b), false, control, flags);
}

Extended Sub(Extended a, Extended b, std::uint16_t control, std::uint16_t& flags) {
  return AddParts(a, Unpack(a), b, Unpack(b), true, control, flags);
}

Extended Mul(Extended a, Extended b, std::uint16_t control, std::uint16_t& flags) {
  const Parts pa = Unpack(a), pb = Unpack(b);
  Extended nan;
  if (NaNResult(a, pa, b, pb, nan, flags)) return nan;
  const bool negative = pa.negative != pb.negative;
  if ((pa.kind == Kind::kZero && pb.kind == Kind::kInfinity) ||
      (pa.kind == Kind::kInfinity && pb.kind == Kind::kZero)) {
    flags |= fp::kInvalid;
    return kIndefinite;
  }
  if (pa.denormal || pb.denormal) flags |= fp::kDenormal;
  if (pa.kind == Kind::kInfinity || pb.kind == Kind::kInfinity) return Infinity(negative);
  if (pa.kind == Kind::kZero || pb.kind == Kind::kZero) return Zero(negative);
  const Uint128 product = Uint128{pa.significand} * pb.significand;
  // product * 2^(ea + eb - 126) = product * 2^((ea + eb + 1) - 127).
  return NormaliseAndRound(negative, pa.exponent + pb.exponent + 1, product, control, flags);
}

Extended Div(Extended a, Extended b, std::uint16_t control, std::uint16_t& flags) {
  Parts pa = Unpack(a), pb = Unpack(b);
  Extended nan;
  if (NaNResult(a, pa, b, pb, nan, flags)) return nan;
  const bool negative = pa.negative != pb.negative;
  if ((pa.kind == Kind::kZero && pb.kind == Kind::kZero) ||
      (pa.kind == Kind::kInfinity && pb.kind == Kind::kInfinity)) {
    flags |= fp::kInvalid;
    return kIndefinite;
  }
  // A zero divisor is found before a denormal dividend is noted.
  if (pb.kind == Kind::kZero && pa.kind != Kind::kInfinity) {
    flags |= fp::kZeroDivide;
    return Infinity(negative);
  }
  if (pa.denormal || pb.denormal) flags |= fp::kDenormal;
  if (pa.kind == Kind::kInfinity) return Infinity(negative);
  if (pb.kind == Kind::kInfinity) return Zero(negative);
  if (pa.kind == Kind::kZero) return Zero(negative);
  Normalise(pa);
  Normalise(pb);
  // q = floor(sa * 2^64 / sb), 2^63 < q < 2^65. With 64 bits q leaves the
  // round bit to the remainder: it is set when remainder / sb >= 1/2, and
  // what is left after it only sticks.
  std::uint64_t remainder;
  const Uint128 q = wide::DivideShifted(pa.significand, pb.significand, remainder);
  const std::uint64_t complement = pb.significand - remainder;  // > 0
  const bool half = remainder >= complement;
  const bool sticky = half ? remainder != complement : remainder != 0;
  const Uint128 r = (q << 63) | (half ? Uint128{1} << 62 : 0) | (sticky ? 1 : 0);
  // q * 2^(ea - eb - 64) = r * 2^((ea - eb) - 127).
  return NormaliseAndRound(negative, pa.exponent - pb.exponent, r, control, flags);
}

Extended Sqrt(Extended a, std::uint16_t control, std::uint16_t& flags) {
  Parts pa = Unpack(a);
  Extended nan;
  if (NaNResult(a, pa, nan, flags)) return nan;
  if (pa.kind == Kind::kZero) return a;
  if (pa.negative) {
    flags |= fp::kInvalid;
    return kIndefinite;
  }
  if (pa.denormal) flags |= fp::kDenormal;
  if (pa.kind == Kind::kInfinity) return a;
  Normalise(pa);
  // N = s * 2^shift with (exponent - 63 - shift) even: value = N *
  // 2^(exponent - 63 - shift), and N has 127 or 128 bits.
  const int shift = (pa.exponent & 1) ? 64 : 63;
  const Uint128 n = Uint128{pa.significand} << shift;
  Uint128 remainder;
  const std::uint64_t root = wide::SquareRoot(n, remainder);  // 2^63 <= root < 2^64
  // sqrt(N) - root lies in [0, 1) and is never exactly 1/2 (an integer N is
  // never root^2 + root + 1/4): above the half exactly when the remainder
  // exceeds root; inexact whenever the remainder is nonzero.
  const Uint128 r = (Uint128{root} << 64) | (remainder > root ? Uint128{1} << 63 : 0) |
                    (remainder != 0 ? 1 : 0);
  const int half_exponent = (pa.exponent - 63 - shift) / 2;
  return RoundAndPack(false, 63 + half_exponent, r, control, flags);
}

Extended RoundToInteger(Extended a, std::uint16_t control, std::uint16_t& flags) {
  Parts pa = Unpack(a);
  Extended nan;
  if (NaNResult(a, pa, nan, flags)) return nan;
  if (pa.denormal) flags |= fp::kDenormal;
  if (pa.kind != Kind::kFinite) return a;  // zero, infinity
  Normalise(pa);
  if (pa.exponent >= 63) return Signed({pa.significand, static_cast<std::uint16_t>(pa.exponent + kExponentBias)}, pa.negative);
  // The integer part and the dropped fraction.
  const int fraction_bits = 63 - pa.exponent;
  const Shifted s = ShiftRight(Uint128{pa.significand}, fraction_bits);
  auto q = static_cast<std::uint64_t>(s.q);
  if (s.round || s.sticky) flags |= fp::kInexact;
  if (RoundsUp(control, pa.negative, (q & 1) != 0, s.round, s.sticky)) ++q;
  if (q == 0) return Zero(pa.negative);
  return Signed(FromUnsigned(q), pa.negative);
}

Order Compare(Extended a, Extended b, std::uint16_t& flags) {
  Parts pa = Unpack(a), pb = Unpack(b);
  if (pa.kind == Kind::kUnsupported || pb.kind == Kind::kUnsupported || IsNaN(pa.kind) ||
      IsNaN(pb.kind)) {
    flags |= fp::kInvalid;
    return Order::kUnordered;
  }
  if (pa.denormal || pb.denormal) flags |= fp::kDenormal;
  // A key that orders magnitudes: infinity above every finite value.
  auto magnitude_less = [](const Parts& x, const Parts& y) {
    if (x.kind == Kind::kZero) return y.kind != Kind::kZero;
    if (y.kind == Kind::kZero) return false;
    if (y.kind == Kind::kInfinity) return x.kind != Kind::kInfinity;
    if (x.kind == Kind::kInfinity) return false;
    return x.exponent != y.exponent ? x.exponent < y.exponent : x.significand < y.significand;
  };
  if (pa.kind == Kind::kFinite) Normalise(pa);
  if (pb.kind == Kind::kFinite) Normalise(pb);
  if (pa.kind == Kind::kZero) pa.negative = false;
  if (pb.kind == Kind::kZero) pb.negative = false;
  if (pa.negative != pb.negative) return pa.negative ? Order::kLess : Order::kGreater;
  const bool a_less = magnitude_less(pa, pb), b_less = magnitude_less(pb, pa);
  if (!a_less && !b_less) return Order::kEqual;
  return (a_less != pa.negative) ? Order::kLess : Order::kGreater;
}

}  // namespace quelvan::integer_extended
