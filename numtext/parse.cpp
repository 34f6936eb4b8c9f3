#include "numtext/parse.h"

#include <bit>
#include <cstdint>
#include <optional>

#include "calc/errors.h"
#include "calc/fpenv.h"
#include "calc/x87.h"
#include "numtext/decimal_mark.h"
#include "numtext/powers.h"

namespace quelvan {
namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Scale exponents at or below this give zero whatever the digits (their
// quotient would pass below the smallest subnormal anyway).
constexpr std::int64_t kZeroScale = -5120;

// While M <= this, M * 10 + 9 < 2^64: the two roundings of a digit step are
// exact, so integer arithmetic gives the same bits as the extended steps.
constexpr std::uint64_t kExactDigitLimit = (UINT64_MAX - 9) / 10;
static_assert(kExactDigitLimit * 10 + 9 <= UINT64_MAX);

constexpr long double kDigitValues[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

// The exact extended value of an unsigned 64-bit integer.
long double FromUnsigned(std::uint64_t m) {
  if (m == 0) return 0.0L;
  const int shift = std::countl_zero(m);
  return x87::FromBits(static_cast<std::uint16_t>(x87::kExponentBias + 63 - shift), m << shift);
}

bool IsInfinite(long double x) { return x87::ToBits(x).exponent_field() == x87::kExponentMask; }

long double Negate(long double x) {
  x87::Bits b = x87::ToBits(x);
  b.sign_exponent ^= x87::kSignMask;
  return x87::FromBits(b);
}

struct Scanned {
  std::string_view whole;     // digits before the mark
  std::string_view fraction;  // digits after the mark
  bool negative = false;
  int exponent = 0;           // E, |E| <= 4999
};

// The syntax steps; nothing when the text is not a number.
std::optional<Scanned> Scan(std::string_view text, char mark) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  Scanned s;
  while (i < n && text[i] == ' ') ++i;
  if (i < n && (text[i] == '+' || text[i] == '-')) s.negative = text[i++] == '-';
  std::size_t start = i;
  while (i < n && IsDigit(text[i])) ++i;
  s.whole = text.substr(start, i - start);
  bool has_mark = false;
  if (i < n && text[i] == mark) {
    has_mark = true;
    start = ++i;
    while (i < n && IsDigit(text[i])) ++i;
    s.fraction = text.substr(start, i - start);
  }
  if (s.whole.empty() && !has_mark) return std::nullopt;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool exponent_negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) exponent_negative = text[i++] == '-';
    int magnitude = 0;
    for (; i < n && IsDigit(text[i]); ++i) {
      magnitude = magnitude * 10 + (text[i] - '0');
      if (magnitude > kMaxExponentMagnitude) return std::nullopt;
    }
    s.exponent = exponent_negative ? -magnitude : magnitude;
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) return std::nullopt;
  return s;
}

// M := ext(ext(M * 10) + d) over every digit; exact integers while they fit.
long double DigitsValue(std::string_view whole, std::string_view fraction) {
  std::uint64_t exact = 0;
  long double m = 0.0L;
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
      m = x87::Add(x87::Mul(m, powers::kP1[1]), kDigitValues[d]);
    }
  }
  return extended ? m : FromUnsigned(exact);
}

// V := M scaled by 10^n.
long double Scale(long double m, std::int64_t n) {
  if (n == 0) return m;
  if (n <= kZeroScale) return 0.0L;
  return powers::ScaleByPowerOfTen(m, static_cast<std::uint64_t>(n > 0 ? n : -n), n > 0);
}

// The value of a scanned text; nothing when an extended step overflowed.
std::optional<long double> Evaluate(const Scanned& s) {
  fp::OwnSettingsScope settings;
  const long double m = DigitsValue(s.whole, s.fraction);
  if (IsInfinite(m)) return std::nullopt;
  const std::int64_t n = s.exponent - static_cast<std::int64_t>(s.fraction.size());
  long double v = Scale(m, n);
  if (IsInfinite(v)) return std::nullopt;
  return s.negative ? Negate(v) : v;
}

}  // namespace

std::string InvalidNumberMessage(std::string_view text) {
  constexpr std::size_t fixed = sizeof kInvalidNumberPrefix - 1 + sizeof kInvalidNumberSuffix - 1;
  if (text.size() + fixed > kMaxMessageBytes) return kMessageTooLong;
  std::string message;
  message.reserve(text.size() + fixed);
  message += kInvalidNumberPrefix;
  message += text;  // as data, byte for byte
  message += kInvalidNumberSuffix;
  return message;
}

long double ParseNumber(std::string_view text) {
  if (const std::optional<Scanned> scanned = Scan(text, DecimalMark())) {
    if (const std::optional<long double> value = Evaluate(*scanned)) return *value;
  }
  throw EConvertError(InvalidNumberMessage(text));
}

}  // namespace quelvan
