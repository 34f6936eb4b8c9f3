// FormatNumber on any 10-byte extended pattern, and on the six-byte value
// of its first six bytes, with any decimal mark passed in that is not a
// digit, "-" or "E", from any caller environment and any process-wide mark
// (header: fuzz_support.h). Invariants:
// - the environment and DecimalMark are as before;
// - the text follows the result grammar, at most 23 bytes, at most 21 for a
//   six-byte value, and is the same from the start-up environment, by the
//   stepwise route and by the form without a format with the mark in force;
// - the text of a six-byte value reads back (ParseNumber) and stores
//   (ToReal6) as the same six bytes.
#include <cstdint>
#include <cstring>
#include <string>

#include "calc/errors.h"
#include "calc/real6.h"
#include "fuzz_support.h"
#include "numtext/format.h"
#include "numtext/parse.h"

namespace {

using namespace quelvan;
using quelvan::fuzz::Fail;

std::string Hex(const std::uint8_t* p, std::size_t n) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += {digits[p[i] >> 4], digits[p[i] & 15]};
  return s;
}

void Check(Extended x, const fuzz::Header& header, bool six_byte, const std::string& what) {
  const NumberFormat format{header.mark};
  fuzz::SetCallerEnvironment(header, false);
  const fuzz::Environment before = fuzz::CurrentEnvironment();
  char buffer[kMaxFormattedLength + 8];
  std::memset(buffer, '#', sizeof buffer);
  const std::size_t n = FormatNumber(x, buffer, format);
  fuzz::ExpectEnvironment(before, "FormatNumber changed the environment");
  for (std::size_t i = n; i < sizeof buffer; ++i)
    if (buffer[i] != '#') Fail("wrote past its text", what);
  const std::string text(buffer, n);

  if (n > kMaxFormattedLength || (six_byte && n > 21)) Fail("text too long", text + " " + what);
  if (const char* why = fuzz::BreaksResultGrammar(text, header.mark))
    Fail(why, text + " " + what);

  ResetFloatingPoint();
  if (FormatNumber(x, format) != text) Fail("text depends on the caller's environment", what);
  char stepwise[kMaxFormattedLength];
  if (std::string(stepwise, detail::FormatNumberStepwise(x, stepwise, format)) != text)
    Fail("exact route differs from the stepwise route", text + " " + what);
  detail::SetDecimalMark(header.mark);
  if (FormatNumber(x) != text) Fail("the current mark's form differs", text + " " + what);

  if (six_byte) {
    const Real6 r = ToReal6(x);
    try {
      if (!(ToReal6(ParseNumber(text, format)) == r)) Fail("result text reads back differently", text + " " + what);
    } catch (const Exception& e) {
      Fail("result text does not read back", text + " " + what);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ResetFloatingPoint();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Header header = fuzz::ReadHeader(data, size);
  if (fuzz::IsDigit(header.mark) || header.mark == '-' || header.mark == 'E') header.mark = '.';
  std::uint8_t pattern[extended::kValueBytes] = {};
  const std::string_view body = fuzz::Body(data, size);
  if (!body.empty())
    std::memcpy(pattern, body.data(), body.size() < sizeof pattern ? body.size() : sizeof pattern);
  const std::string what = Hex(pattern, sizeof pattern);

  // Any pattern: unnormals, pseudo-denormals and the rest included.
  ExtendedImage image;
  std::memcpy(image.data(), pattern, sizeof pattern);
  Check(FromImage(image), header, false, what);

  // The six-byte value of the first six bytes.
  Real6 r;
  std::memcpy(r.bytes.data(), pattern, r.bytes.size());
  Check(FromReal6(r), header, true, "r6 " + Hex(pattern, r.bytes.size()));
  return 0;
}
