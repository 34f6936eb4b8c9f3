#include "numtext/parse.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#include "calc/errors.h"
#include "calc/fpenv.h"
#include "calc/real6.h"
#include "numtext/nearest.h"
#include "numtext/powers.h"

namespace quelvan {
namespace {

// The value of a digit byte, or more than 9 for any other byte.
constexpr unsigned DigitValue(char c) { return static_cast<unsigned char>(c) - unsigned{'0'}; }

// Scale exponents at or below this give zero whatever the digits (their
// quotient would pass below the smallest subnormal anyway).
constexpr std::int64_t kZeroScale = -5120;

// While M <= this, M * 10 + 9 < 2^64: the two roundings of a digit step are
// exact, so integer arithmetic gives the same bits as the extended steps.
constexpr std::uint64_t kExactDigitLimit = (UINT64_MAX - 9) / 10;
static_assert(kExactDigitLimit * 10 + 9 <= UINT64_MAX);

constexpr Extended kDigitValues[10] = {
    FromUnsigned(0), FromUnsigned(1), FromUnsigned(2), FromUnsigned(3), FromUnsigned(4),
    FromUnsigned(5), FromUnsigned(6), FromUnsigned(7), FromUnsigned(8), FromUnsigned(9)};

bool IsInfinite(Extended x) { return x.exponent_field() == extended::kExponentMask; }

struct Scanned {
  std::string_view whole;     // digits before the mark
  std::string_view fraction;  // digits after the mark
  bool negative = false;
  std::int64_t scale = 0;     // n: E minus the number of fraction digits
  std::uint64_t digits = 0;   // M, the digits read as one integer ...
  bool digits_fit = true;     // ... when it is below 2^64
};

// The first byte from p on that is not a digit, or end: eight bytes at a
// time. A byte b is a digit exactly when b - '0' and b + (127 - '9') both
// leave bit 7 clear, which per byte of a word needs no carry between bytes
// when every byte is below 128 (checked first).
const char* SkipDigits(const char* p, const char* end) {
  constexpr std::uint64_t kOnes = 0x0101'0101'0101'0101;
  constexpr std::uint64_t kHighs = 0x8080'8080'8080'8080;
  while (end - p >= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    if (((w | (w - kOnes * '0') | (w + kOnes * (127 - '9'))) & kHighs) != 0) break;
    p += 8;
  }
  while (p != end && DigitValue(*p) <= 9) ++p;
  return p;
}

// Takes the digits from p on and returns the pointer after them; adds them
// to M := M * 10 + d, clearing `fit` when M leaves the 64-bit range; the
// digits after that are only skipped (M no longer counts: the stepwise route
// reads them again). M is a local while the loop runs: the text's bytes may
// alias any stored field, so a field would go back through memory on every
// digit.
const char* TakeDigits(const char* p, const char* end, std::uint64_t& m, bool& fit) {
  if (!fit) return SkipDigits(p, end);
  // The checked step writes through a pointer into `next`, never into
  // `digits`: a local whose address is taken lives in memory, and every
  // digit would then wait for its store.
  std::uint64_t digits = m;
  for (; p != end; ++p) {
    const unsigned d = DigitValue(*p);
    if (d > 9) break;
    if (digits > kExactDigitLimit) [[unlikely]] {
      std::uint64_t next;
      if (__builtin_mul_overflow(digits, 10u, &next) || __builtin_add_overflow(next, d, &next)) {
        fit = false;
        p = SkipDigits(p + 1, end);
        break;
      }
      digits = next;
      continue;
    }
    digits = digits * 10 + d;
  }
  m = digits;
  return p;
}

// The syntax steps; false when the text is not a number. Works on locals
// and fills `s` once at the end, for the same reason as TakeDigits; inlined
// into each reader, so that `s` stays in registers too.
[[gnu::always_inline]] inline bool Scan(std::string_view text, char mark, Scanned& s) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p != end && *p == ' ') ++p;
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  std::uint64_t digits = 0;
  bool fit = true;
  const char* const whole = p;
  p = TakeDigits(p, end, digits, fit);
  const auto whole_size = static_cast<std::size_t>(p - whole);
  const char* fraction = p;
  std::size_t fraction_size = 0;
  bool has_mark = false;
  if (p != end && *p == mark) {
    has_mark = true;
    fraction = ++p;
    p = TakeDigits(p, end, digits, fit);
    fraction_size = static_cast<std::size_t>(p - fraction);
  }
  if (whole_size == 0 && !has_mark) return false;
  std::int64_t exponent = 0;  // E, |E| <= 4999
  if (p != end && (*p == 'E' || *p == 'e')) {
    ++p;
    bool exponent_negative = false;
    if (p != end && (*p == '+' || *p == '-')) exponent_negative = *p++ == '-';
    for (; p != end && DigitValue(*p) <= 9; ++p) {
      exponent = exponent * 10 + DigitValue(*p);
      if (exponent > kMaxExponentMagnitude) return false;
    }
    if (exponent_negative) exponent = -exponent;
  }
  while (p != end && *p == ' ') ++p;
  s.whole = std::string_view(whole, whole_size);
  s.fraction = std::string_view(fraction, fraction_size);
  s.negative = negative;
  // The value is M * 10^n.
  s.scale = exponent - static_cast<std::int64_t>(fraction_size);
  s.digits = digits;
  s.digits_fit = fit;
  return p == end;
}

// M := ext(ext(M * 10) + d) over every digit; exact integers while they fit.
Extended DigitsValue(std::string_view whole, std::string_view fraction) {
  std::uint64_t exact = 0;
  Extended m{};
  bool extended = false;
  for (std::string_view part : {whole, fraction}) {
    for (char c : part) {
      const unsigned d = static_cast<unsigned>(c - '0');
      if (!extended) {
        if (exact <= kExactDigitLimit) {
          exact = exact * 10 + d;
          continue;
        }
        m = FromUnsigned(exact);
        extended = true;
      }
      m = fp::quiet::Add(fp::quiet::Mul(m, powers::kP1[1]), kDigitValues[d]);
    }
  }
  return extended ? m : FromUnsigned(exact);
}

// V := M scaled by 10^n.
Extended Scale(Extended m, std::int64_t n) {
  if (n == 0) return m;
  if (n <= kZeroScale) return Extended{};
  return powers::ScaleByPowerOfTen(m, static_cast<std::uint64_t>(n > 0 ? n : -n), n > 0);
}

// The value of a scanned text by the value steps in extended arithmetic;
// nothing when a step overflowed.
std::optional<Extended> EvaluateStepwise(const Scanned& s) {
  fp::OwnSettingsScope settings;
  const Extended m = DigitsValue(s.whole, s.fraction);
  if (IsInfinite(m)) return std::nullopt;
  const Extended v = Scale(m, s.scale);
  if (IsInfinite(v)) return std::nullopt;
  return s.negative ? v.Negated() : v;
}

// How the value of a scanned text is computed; every route gives the bits
// of the value steps in extended arithmetic.
enum class Route {
  kZero,      // zero digits: zero at any scale
  kExact,     // the integer route, without the unit
  kStepwise,  // the value steps themselves
};

// While the digits fit in 64 bits, every digit step is exact; a scale of at
// most 10^27 either way is then one rounding of two exact operands, which
// the integer route gives directly.
Route ChooseRoute(const Scanned& s) {
  if (!s.digits_fit) return Route::kStepwise;
  if (s.digits == 0) return Route::kZero;
  if (s.scale >= -nearest::kMaxExactPower && s.scale <= nearest::kMaxExactPower)
    return Route::kExact;
  return Route::kStepwise;
}

// The exact route's value: |n| <= 27 here.
nearest::Scaled ExactValue(const Scanned& s) {
  return nearest::ScaledByPowerOfTen(s.digits, static_cast<int>(s.scale));
}

// Scans `text` and hands the result to `evaluate`, which gives the value or
// nothing when it overflowed. A text that is not a number, or whose value
// overflows, is an EConvertError with the invalid-number message.
template <class Evaluate>
auto Read(std::string_view text, NumberFormat format, Evaluate evaluate) {
  Scanned scanned;
  if (Scan(text, format.decimal_mark, scanned)) {
    if (const auto value = evaluate(scanned)) return *value;
  }
  throw EConvertError(InvalidNumberMessage(text));
}

}  // namespace

constexpr std::size_t kFixedMessageBytes =
    sizeof kInvalidNumberPrefix - 1 + sizeof kInvalidNumberSuffix - 1;

// No reserve here: `out` may be a batch's whole output, and a reserve to
// an exact size (as libc++ does it) would copy all of it for every message.
void AppendInvalidNumberMessage(std::string& out, std::string_view text) {
  if (text.size() + kFixedMessageBytes > kMaxMessageBytes) {
    out += kMessageTooLong;
    return;
  }
  out += kInvalidNumberPrefix;
  out += text;  // as data, byte for byte
  out += kInvalidNumberSuffix;
}

std::string InvalidNumberMessage(std::string_view text) {
  std::string message;
  message.reserve(text.size() + kFixedMessageBytes);
  AppendInvalidNumberMessage(message, text);
  return message;
}

Extended ParseNumber(std::string_view text, NumberFormat format) {
  return Read(text, format, [](const Scanned& s) -> std::optional<Extended> {
    switch (ChooseRoute(s)) {
      case Route::kZero:
        return s.negative ? Extended{}.Negated() : Extended{};
      case Route::kExact:
        return nearest::ToExtended(ExactValue(s), s.negative);
      case Route::kStepwise:
        break;
    }
    return EvaluateStepwise(s);
  });
}

std::uint64_t detail::ParseNumberToWordUnchecked(std::string_view text, NumberFormat format) {
  Scanned s;
  if (!Scan(text, format.decimal_mark, s)) return kNotANumberWord;
  switch (ChooseRoute(s)) {
    case Route::kZero:
      return 0;  // the six-byte zero, whatever the sign
    case Route::kExact: {
      if (s.scale == 0) {
        // An integer: M itself is the extended value, exactly; no scaling.
        const int shift = std::countl_zero(s.digits);
        return real6::RoundToWordUnchecked(s.negative, 63 - shift, s.digits << shift);
      }
      const nearest::Scaled x = ExactValue(s);
      return real6::RoundToWordUnchecked(s.negative, x.exponent, x.significand);
    }
    case Route::kStepwise:
      break;
  }
  const std::optional<Extended> value = EvaluateStepwise(s);
  if (!value) return kNotANumberWord;
  return real6::ToWordUnchecked(*value);
}

std::uint64_t detail::ParseNumberToWord(std::string_view text, NumberFormat format) {
  const std::uint64_t word = ParseNumberToWordUnchecked(text, format);
  if (word == kNotANumberWord) throw EConvertError(InvalidNumberMessage(text));
  if (word == real6::kOverflowWord) real6::ThrowOverflow();
  return word;
}

Real6 detail::ParseNumberToReal6(std::string_view text, NumberFormat format) {
  return Real6::FromWord(ParseNumberToWord(text, format));
}

Extended detail::ParseNumberStepwise(std::string_view text, NumberFormat format) {
  return Read(text, format, &EvaluateStepwise);
}

}  // namespace quelvan
