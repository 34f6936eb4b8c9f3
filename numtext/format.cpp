#include "numtext/format.h"

#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "calc/fpenv.h"
#include "numtext/nearest.h"
#include "numtext/powers.h"

namespace quelvan {
namespace {

constexpr int kWorkingDigits = 18;
constexpr int kShownDigits = 15;
constexpr std::uint64_t kWorkingMin = 100'000'000'000'000'000;  // 10^17
constexpr std::uint64_t kWorkingLimit = kWorkingMin * 10;        // 10^18
constexpr std::uint64_t kShownLimit = 1'000'000'000'000'000;    // 10^15
static_assert(kWorkingMin / 10 == kShownLimit * 10);

// floor(e * 19728 / 2^16): 19728 / 2^16 lies just below log10(2).
constexpr int kLog10Of2Numerator = 19728;
constexpr int kLog10Of2Shift = 16;
static_assert(kLog10Of2Numerator * 1.0 / (1 << kLog10Of2Shift) < 0.30103);

constexpr int kPlainMinExponent = -3;  // 0.0001 = 0.1E-3
constexpr int kPlainMaxExponent = 15;  // below 10^15

// |x| * 10^n.
Extended ScaleByPowerOfTen(Extended x, int n) {
  if (n == 0) return x;
  return powers::ScaleByPowerOfTen(x, static_cast<std::uint64_t>(n > 0 ? n : -n), n > 0);
}

// The integer value of a non-negative integral extended value below 2^63.
std::uint64_t ToUnsigned(Extended integral) {
  if (integral.significand == 0) return 0;
  const int e = integral.exponent_field() - extended::kExponentBias;
  return integral.significand >> (63 - e);
}

// Division by a multiplication and a shift, for the digit lanes below.
constexpr std::uint64_t kHundredth = 10486, kHundredthShift = 20;  // x / 100, x < 10^4
constexpr std::uint64_t kTenth = 103, kTenthShift = 10;            // y / 10, y < 100

// Whether x * factor / 2^shift, rounded down, is x / divisor for every x
// below limit, and the products stay below 2^lane_bits.
constexpr bool DividesExactly(std::uint64_t factor, std::uint64_t shift, std::uint64_t divisor,
                              std::uint64_t limit, int lane_bits) {
  for (std::uint64_t x = 0; x < limit; ++x)
    if (x * factor >> shift != x / divisor || x * factor >> lane_bits != 0) return false;
  return true;
}
static_assert(DividesExactly(kHundredth, kHundredthShift, 100, 10'000, 32));
static_assert(DividesExactly(kTenth, kTenthShift, 10, 100, 16));

// Contract: the eight ASCII digits of n < 10^8, leading zeros included, as
// a word whose least significant byte is the first digit: the text's bytes
// in memory order on a little-endian host. The digits are split in lanes of
// one word: n = 10^4 a + b into two 32-bit lanes, each x = 100 c + d into
// two 16-bit lanes, each y = 10 e + f into two bytes. Each quotient is a
// multiplication and a shift that is exact over its lane's range, and no
// lane's product reaches the next lane, so all lanes divide at once.
constexpr std::uint64_t EightDigitBytes(std::uint32_t n) {
  const std::uint64_t ab = n / 10'000 | std::uint64_t{n % 10'000} << 32;
  const std::uint64_t c = (ab * kHundredth >> kHundredthShift) & 0x0000'007F'0000'007F;
  const std::uint64_t cd = c | (ab - c * 100) << 16;
  const std::uint64_t e = (cd * kTenth >> kTenthShift) & 0x000F'000F'000F'000F;
  const std::uint64_t ef = e | (cd - e * 10) << 8;
  return ef | 0x3030'3030'3030'3030;  // '0' in every byte
}
static_assert(EightDigitBytes(12'345'678) == 0x3837'3635'3433'3231);  // "12345678"
static_assert(EightDigitBytes(99'999'999) == 0x3939'3939'3939'3939);
static_assert(EightDigitBytes(100) == 0x3030'3130'3030'3030);          // "00000100"

// Stores the word's bytes from the least significant on: the same text on
// every host byte order, one store on a little-endian host.
void StoreBytes(std::uint64_t word, char* out) {
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  std::memcpy(out, &word, sizeof word);
}

// The kShownDigits digits of n < 10^15, leading zeros included: the low
// eight at out + 7, and before them the high seven, whose eight-digit form
// starts with a zero that the shift drops (its eighth byte, now zero, is
// overwritten by the low eight).
void WriteShownDigits(std::uint64_t n, char* out) {
  constexpr std::uint64_t kLowPart = 100'000'000;
  static_assert(kShownLimit / kLowPart == 10'000'000);  // 7 digits above the low 8
  StoreBytes(EightDigitBytes(static_cast<std::uint32_t>(n / kLowPart)) >> 8, out);
  StoreBytes(EightDigitBytes(static_cast<std::uint32_t>(n % kLowPart)), out + 7);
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

bool AtLeast(Extended a, Extended b) {
  const Order o = fp::quiet::Compare(a, b);
  return o == Order::kGreater || o == Order::kEqual;
}
bool Below(Extended a, Extended b) { return fp::quiet::Compare(a, b) == Order::kLess; }

// The 18 working digits of the magnitude in extended arithmetic: scaled by
// 10^(18 - k) for the estimate k and rounded to an integer, then moved by a
// tenth or by ten (k corrected with them) until they number exactly 18.
std::uint64_t WorkingDigitsStepwise(Extended magnitude, int& k) {
  fp::OwnSettingsScope settings;
  Extended m = fp::quiet::RoundToInteger(ScaleByPowerOfTen(magnitude, kWorkingDigits - k));
  // The estimate is right or one too low for every magnitude from 10^-200
  // up. Below that the digits may need a second step either way; the
  // bounds only keep the loops finite for inputs the steps do not cover.
  for (int i = 0; i < 2 && AtLeast(m, powers::kP1[kWorkingDigits]); ++i) {
    m = fp::quiet::RoundToInteger(fp::quiet::Div(m, powers::kP1[1]));
    ++k;
  }
  for (int i = 0; i < 2 && Below(m, powers::kP1[kWorkingDigits - 1]); ++i) {
    m = fp::quiet::RoundToInteger(fp::quiet::Mul(m, powers::kP1[1]));
    --k;
  }
  return ToUnsigned(m);
}

// Contract: the integer nearest to x, ties to even, as the unit's rounding
// to an integer gives it; false when x is below 1/2 or 2^63 or above, which
// the caller does not need.
bool NearestInteger(nearest::Scaled x, std::uint64_t& integer) {
  if (x.exponent > 63 || x.exponent < 0) return false;
  const int fraction_bits = 63 - x.exponent;
  if (fraction_bits == 0) {
    integer = x.significand;
    return true;
  }
  integer = x.significand >> fraction_bits;
  const std::uint64_t rest = x.significand & ((std::uint64_t{1} << fraction_bits) - 1);
  const std::uint64_t half = std::uint64_t{1} << (fraction_bits - 1);
  // By value: the half is met about as often as not.
  integer += (rest > half) | ((rest == half) & ((integer & 1) != 0));
  return true;
}

// Contract: for an integer m from 10^18 to 2^64 - 1, the integer nearest to
// ext(m / 10), ties to even: the correction step, both roundings of it.
// With m = 10q + r, ext(m / 10) is q plus r/10 rounded to the f fraction bits
// that the 64-bit significand leaves beside q (q has 57 to 61 bits).
std::uint64_t RoundedTenth(std::uint64_t m) {
  assert(m >= kWorkingLimit);
  const std::uint64_t q = m / 10;
  const std::uint64_t r = m % 10;
  const int f = std::countl_zero(q);  // 64 - bit length of q
  const std::uint64_t t = r << f;
  std::uint64_t fraction = t / 10;
  const std::uint64_t tenth = t % 10;
  // Both roundings by value, not by branches.
  fraction += (tenth > 5) | ((tenth == 5) & ((fraction & 1) != 0));
  const std::uint64_t one = std::uint64_t{1} << f;
  const std::uint64_t half = one >> 1;
  return q + ((fraction > half) | ((fraction == half) & ((q & 1) != 0)));
}

// The working digits as WorkingDigitsStepwise gives them, by exact integers,
// for a normal magnitude significand * 2^(e - 63) whose scale 18 - k is at
// most 10^27: the scaling is then one rounding of two exact operands. False
// where that does not hold, or where the digits would need more than the one
// correction step; the caller then takes the stepwise route, whose bits the
// result must be.
bool WorkingDigitsExact(std::uint64_t significand, int e, int& k, std::uint64_t& working) {
  const int n = kWorkingDigits - k;
  if (n < 0 || n > nearest::kMaxExactPower) return false;
  const nearest::Scaled scaled = nearest::RoundToExtended(
      wide::Multiply(significand, nearest::kPowersOfFive[static_cast<std::size_t>(n)]),
      e - 63 + n);
  std::uint64_t m;
  if (!NearestInteger(scaled, m)) return false;
  int corrected = k;
  if (m >= kWorkingLimit) {
    m = RoundedTenth(m);
    ++corrected;
  }
  if (m < kWorkingMin || m >= kWorkingLimit) return false;
  working = m;
  k = corrected;
  return true;
}

Decimal ToDecimal(Extended bits, bool exact_route) {
  const std::uint64_t significand = bits.significand;
  const int binary_exponent = bits.exponent_field() - extended::kExponentBias;
  int k = ((binary_exponent * kLog10Of2Numerator) >> kLog10Of2Shift) + 1;
  std::uint64_t working;  // D1 ... D18
  if (!exact_route || !WorkingDigitsExact(significand, binary_exponent, k, working))
    working = WorkingDigitsStepwise(
        Extended{significand, static_cast<std::uint16_t>(bits.exponent_field())}, k);
  // By the 16th digit alone, ties away; the digit taken by value.
  std::uint64_t shown = working / 1000 + ((working / 100) % 10 >= 5);  // D1 ... D15
  if (shown == kShownLimit) [[unlikely]] {
    shown = kShownLimit / 10;
    ++k;
  }
  return {shown, k};
}

// The shown digits of a decimal form without their trailing zeros (one
// digit at least).
struct ShownDigits {
  char digit[kShownDigits];
  int count;
};

ShownDigits TrimmedDigits(std::uint64_t digits) {
  ShownDigits shown;
  WriteShownDigits(digits, shown.digit);
  shown.count = kShownDigits;
  while (shown.count > 1 && shown.digit[shown.count - 1] == '0') --shown.count;
  return shown;
}

char* Append(char* p, const char* from, int count) {
  std::memcpy(p, from, static_cast<std::size_t>(count));
  return p + count;
}

// d1[.d2...]E[-]e, with e = K - 1.
char* WriteScientific(const ShownDigits& d, int k, char mark, char* p) {
  *p++ = d.digit[0];
  if (d.count > 1) {
    *p++ = mark;
    p = Append(p, d.digit + 1, d.count - 1);
  }
  *p++ = 'E';
  int e = k - 1;
  if (e < 0) {
    *p++ = '-';
    e = -e;
  }
  return p + WriteDecimalDigits(static_cast<std::uint64_t>(e), p);
}

// K >= 1: the K integer digits (zeros past the shown ones), then the rest
// after the mark.
char* WritePlain(const ShownDigits& d, int k, char mark, char* p) {
  for (int i = 0; i < k; ++i) *p++ = i < d.count ? d.digit[i] : '0';
  if (d.count > k) {
    *p++ = mark;
    p = Append(p, d.digit + k, d.count - k);
  }
  return p;
}

// K <= 0: "0", the mark, -K zeros, then the digits.
char* WriteSmall(const ShownDigits& d, int k, char mark, char* p) {
  *p++ = '0';
  *p++ = mark;
  for (int i = 0; i < -k; ++i) *p++ = '0';
  return Append(p, d.digit, d.count);
}

std::size_t Format(Extended bits, char* out, char mark, bool exact_route) {
  const int field = bits.exponent_field();
  if (field == 0) return Copy(out, "0");  // zeros and denormals
  // Infinity and NaN are told apart by the top 16 bits of the significand
  // alone, 0x8000 being "INF": that is the rule, so a NaN whose set bits
  // beside the integer bit all lie below those 16 is written "INF" on
  // purpose.
  if (field == extended::kExponentMask)
    return Copy(out, (bits.significand >> 48) == 0x8000 ? "INF" : "NAN");
  // An unnormal (integer bit clear) is an invalid operand to the unit.
  if ((bits.significand & extended::kIntegerBit) == 0) return Copy(out, "NAN");

  const Decimal d = ToDecimal(bits, exact_route);
  const ShownDigits shown = TrimmedDigits(d.digits);
  char* p = out;
  if (bits.negative()) *p++ = '-';
  if (d.k > kPlainMaxExponent || d.k < kPlainMinExponent)
    p = WriteScientific(shown, d.k, mark, p);
  else if (d.k >= 1)
    p = WritePlain(shown, d.k, mark, p);
  else
    p = WriteSmall(shown, d.k, mark, p);
  return static_cast<std::size_t>(p - out);
}

}  // namespace

std::size_t WriteDecimalDigits(std::uint64_t value, char* out) noexcept {
  char reversed[kMaxDecimalDigits];
  std::size_t n = 0;
  do {
    reversed[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (std::size_t i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
  return n;
}

// The exact route where it applies: the same digits without the arithmetic.
std::size_t FormatNumber(Extended value, char* out, NumberFormat format) noexcept {
  return Format(value, out, format.decimal_mark, true);
}

std::size_t detail::FormatNumberStepwise(Extended value, char* out, NumberFormat format) noexcept {
  return Format(value, out, format.decimal_mark, false);
}

}  // namespace quelvan
