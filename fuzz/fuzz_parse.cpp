// ParseNumber on any bytes with any decimal mark passed in, from any caller
// environment and any process-wide mark (see fuzz_support.h for the
// header). Invariants:
// - only EConvertError escapes, with the invalid-number message of the text;
// - a text outside the number syntax never reads as a number;
// - the environment and DecimalMark are as before;
// - the value is finite and the same as from the start-up environment, the
//   same as the stepwise route gives, and the same as the form without a
//   format gives with that mark in force;
// - reading and storing at once (ParseNumberToReal6) is ToReal6 of it, and a
//   stored value survives FromReal6 and ToReal6 unchanged.
#include <cstdint>
#include <optional>
#include <string>
#include <typeinfo>

#include "calc/errors.h"
#include "calc/real6.h"
#include "fuzz_support.h"
#include "numtext/parse.h"

namespace {

using namespace quelvan;
using quelvan::fuzz::Fail;

struct Outcome {
  bool valid = false;
  Extended bits{};
  std::string message;
};

// With `format`, or without one: with the process-wide mark.
Outcome Parse(std::string_view text, std::optional<NumberFormat> format) {
  Outcome o;
  try {
    o.bits = format ? ParseNumber(text, *format) : ParseNumber(text);
    o.valid = true;
  } catch (const EConvertError& e) {
    if (typeid(e) != typeid(EConvertError)) Fail("a kind derived from EConvertError", text);
    o.message = e.Message();
  } catch (...) {
    Fail("an error kind other than EConvertError", text);
  }
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ResetFloatingPoint();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Header header = fuzz::ReadHeader(data, size);
  const std::string_view text = fuzz::Body(data, size);

  const NumberFormat format{header.mark};
  fuzz::SetCallerEnvironment(header, false);
  const fuzz::Environment before = fuzz::CurrentEnvironment();
  const Outcome o = Parse(text, format);
  fuzz::ExpectEnvironment(before, "ParseNumber changed the environment");

  if (!o.valid && o.message != fuzz::ExpectedInvalidMessage(text)) Fail("wrong message", o.message);
  if (o.valid && !fuzz::FollowsNumberSyntax(text, header.mark)) Fail("read a text outside the syntax", text);
  if (o.valid && o.bits.exponent_field() == extended::kExponentMask) Fail("not finite", text);

  // The caller's settings and flags play no part in the value.
  ResetFloatingPoint();
  const Outcome fresh = Parse(text, format);
  if (fresh.valid != o.valid || (o.valid && !(fresh.bits == o.bits)))
    Fail("value depends on the caller's environment", text);

  // The form without a format is the same with the mark in force.
  detail::SetDecimalMark(header.mark);
  const Outcome current = Parse(text, std::nullopt);
  if (current.valid != o.valid || (o.valid && !(current.bits == o.bits)))
    Fail("the current mark's form differs", text);

  Extended stepwise{};
  bool stepwise_valid = true;
  try {
    stepwise = detail::ParseNumberStepwise(text, format);
  } catch (const EConvertError&) {
    stepwise_valid = false;
  }
  if (stepwise_valid != o.valid || (o.valid && !(stepwise == o.bits)))
    Fail("exact route differs from the stepwise route", text);

  // Storing: ToReal6 accepts the value or raises EOverflow, and so does the
  // combined step; what it stores comes back unchanged.
  if (o.valid) {
    const Extended v = o.bits;
    bool stored = true, combined = true;
    Real6 r, c;
    try {
      r = ToReal6(v);
    } catch (const EOverflow&) {
      stored = false;
    }
    try {
      c = detail::ParseNumberToReal6(text, format);
    } catch (const EOverflow&) {
      combined = false;
    }
    if (stored != combined || (stored && !(r == c))) Fail("ParseNumberToReal6 differs", text);
    if (stored && !(ToReal6(FromReal6(r)) == r)) Fail("six-byte round trip", text);
  } else {
    try {
      detail::ParseNumberToReal6(text, format);
      Fail("ParseNumberToReal6 read an invalid text", text);
    } catch (const EConvertError& e) {
      if (e.Message() != o.message) Fail("ParseNumberToReal6 message differs", text);
    }
  }
  return 0;
}
