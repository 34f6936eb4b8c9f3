#include "numtext/format.h"

#include <cstdint>
#include <cstring>

#include "calc/fpenv.h"
#include "calc/x87.h"
#include "numtext/decimal_mark.h"
#include "numtext/powers.h"

namespace quelvan {
namespace {

constexpr int kWorkingDigits = 18;
constexpr int kShownDigits = 15;
constexpr std::uint64_t kWorkingMin = 100'000'000'000'000'000;  // 10^17
constexpr std::uint64_t kShownLimit = 1'000'000'000'000'000;    // 10^15
static_assert(kWorkingMin / 10 == kShownLimit * 10);

// floor(e * 19728 / 2^16): 19728 / 2^16 lies just below log10(2).
constexpr int kLog10Of2Numerator = 19728;
constexpr int kLog10Of2Shift = 16;
static_assert(kLog10Of2Numerator * 1.0 / (1 << kLog10Of2Shift) < 0.30103);

constexpr int kPlainMinExponent = -3;  // 0.0001 = 0.1E-3
constexpr int kPlainMaxExponent = 15;  // below 10^15

// |x| * 10^n.
long double ScaleByPowerOfTen(long double x, int n) {
  if (n == 0) return x;
  return powers::ScaleByPowerOfTen(x, static_cast<std::uint64_t>(n > 0 ? n : -n), n > 0);
}

// The integer value of a non-negative integral extended value below 2^63.
std::uint64_t ToUnsigned(long double integral) {
  const x87::Bits b = x87::ToBits(integral);
  if (b.significand == 0) return 0;
  const int e = b.exponent_field() - x87::kExponentBias;
  return b.significand >> (63 - e);
}

std::size_t Copy(char* out, const char* word) {
  const std::size_t n = std::strlen(word);
  std::memcpy(out, word, n);
  return n;
}

// Decimal form: 15-digit number `digits` (its last digits may be zeros) and
// exponent K with |x| = 0.d1d2... * 10^K.
struct Decimal {
  std::uint64_t digits;
  int k;
};

Decimal ToDecimal(long double magnitude, int binary_exponent) {
  int k = ((binary_exponent * kLog10Of2Numerator) >> kLog10Of2Shift) + 1;
  long double m;
  {
    fp::OwnSettingsScope settings;
    m = x87::RoundToInteger(ScaleByPowerOfTen(magnitude, kWorkingDigits - k));
    // The estimate is right or one too low for every magnitude from 10^-200
    // up. Below that the digits may need a second step either way; the
    // bounds only keep the loops finite for inputs the steps do not cover.
    for (int i = 0; i < 2 && m >= powers::kP1[kWorkingDigits]; ++i) {
      m = x87::RoundToInteger(x87::Div(m, powers::kP1[1]));
      ++k;
    }
    for (int i = 0; i < 2 && m < powers::kP1[kWorkingDigits - 1]; ++i) {
      m = x87::RoundToInteger(x87::Mul(m, powers::kP1[1]));
      --k;
    }
  }
  const std::uint64_t working = ToUnsigned(m);  // D1 ... D18
  std::uint64_t shown = working / 1000;         // D1 ... D15
  if ((working / 100) % 10 >= 5) {              // D16 decides, ties away
    if (++shown == kShownLimit) {
      shown = kShownLimit / 10;
      ++k;
    }
  }
  return {shown, k};
}

}  // namespace

std::size_t FormatNumber(long double value, char* out) noexcept {
  const x87::Bits bits = x87::ToBits(value);
  const int field = bits.exponent_field();
  if (field == 0) return Copy(out, "0");  // zeros and denormals
  if (field == x87::kExponentMask)
    return Copy(out, (bits.significand >> 48) == 0x8000 ? "INF" : "NAN");
  // An unnormal (integer bit clear) is an invalid operand to the unit.
  if ((bits.significand & x87::kIntegerBit) == 0) return Copy(out, "NAN");

  const long double magnitude = x87::FromBits(
      static_cast<std::uint16_t>(bits.sign_exponent & x87::kExponentMask), bits.significand);
  const Decimal d = ToDecimal(magnitude, field - x87::kExponentBias);

  char digit[kShownDigits];
  int count = kShownDigits;
  std::uint64_t q = d.digits;
  for (int i = kShownDigits - 1; i >= 0; --i, q /= 10) digit[i] = static_cast<char>('0' + q % 10);
  while (count > 1 && digit[count - 1] == '0') --count;

  const char mark = DecimalMark();
  char* p = out;
  if (bits.negative()) *p++ = '-';
  if (d.k > kPlainMaxExponent || d.k < kPlainMinExponent) {
    *p++ = digit[0];
    if (count > 1) {
      *p++ = mark;
      std::memcpy(p, digit + 1, static_cast<std::size_t>(count - 1));
      p += count - 1;
    }
    *p++ = 'E';
    int e = d.k - 1;
    if (e < 0) {
      *p++ = '-';
      e = -e;
    }
    char reversed[6];
    int n = 0;
    do {
      reversed[n++] = static_cast<char>('0' + e % 10);
      e /= 10;
    } while (e != 0);
    while (n > 0) *p++ = reversed[--n];
  } else if (d.k >= 1) {
    for (int i = 0; i < d.k; ++i) *p++ = i < count ? digit[i] : '0';
    if (count > d.k) {
      *p++ = mark;
      std::memcpy(p, digit + d.k, static_cast<std::size_t>(count - d.k));
      p += count - d.k;
    }
  } else {
    *p++ = '0';
    *p++ = mark;
    for (int i = 0; i < -d.k; ++i) *p++ = '0';
    std::memcpy(p, digit, static_cast<std::size_t>(count));
    p += count;
  }
  return static_cast<std::size_t>(p - out);
}

std::string FormatNumber(long double value) {
  char buffer[kMaxFormattedLength];
  return std::string(buffer, FormatNumber(value, buffer));
}

}  // namespace quelvan
