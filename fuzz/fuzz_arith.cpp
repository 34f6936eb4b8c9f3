// The integer arithmetic against the x87 unit on any operands: the input is
// one byte choosing the operation, one choosing the precision and rounding,
// then the two operands' ten-byte images (short inputs padded with zeros).
// Invariant: the same result bits and the same flags.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "tests/support/x87_reference.h"
#include "fuzz_support.h"

namespace {

using namespace quelvan;
using namespace quelvan::x87_reference;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ResetFloatingPoint();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint8_t raw[2 + 2 * extended::kValueBytes] = {};
  std::memcpy(raw, data, size < sizeof raw ? size : sizeof raw);
  static const std::vector<std::uint16_t> words = ControlWords();
  const Op op = kOps[raw[0] % (sizeof kOps / sizeof kOps[0])];
  const std::uint16_t cw = words[raw[1] % words.size()];
  ExtendedImage a_image, b_image;
  std::memcpy(a_image.data(), raw + 2, a_image.size());
  std::memcpy(b_image.data(), raw + 2 + a_image.size(), b_image.size());
  const Extended a = FromImage(a_image), b = FromImage(b_image);
  const Outcome unit = OnUnit(op, a, b, cw), integers = InIntegers(op, a, b, cw);
  if (!(unit == integers)) {
    char detail[160];
    std::snprintf(detail, sizeof detail,
                  "%s cw %04X a %04X:%016llX b %04X:%016llX: unit %04X:%016llX/%02X, integers "
                  "%04X:%016llX/%02X",
                  Name(op), cw, a.sign_exponent, static_cast<unsigned long long>(a.significand),
                  b.sign_exponent, static_cast<unsigned long long>(b.significand),
                  unit.value.sign_exponent, static_cast<unsigned long long>(unit.value.significand),
                  unit.flags, integers.value.sign_exponent,
                  static_cast<unsigned long long>(integers.value.significand), integers.flags);
    fuzz::Fail("integer arithmetic differs from the x87 unit", detail);
  }
  return 0;
}
