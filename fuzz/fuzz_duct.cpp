// CalculateDuctLength on three texts cut from the input at its first two
// line feeds (missing texts are empty), with any decimal mark passed in,
// any flags pending in the caller's start-up environment and any
// process-wide mark (header: fuzz_support.h). Invariants:
// - only EConvertError, EOverflow and EInvalidOp escape; an empty text gives
//   Error and nothing else; Error otherwise means a stored zero;
// - EConvertError carries the message of the first text that is not a
//   number; after EInvalidOp the environment is the start-up one, after
//   anything else it is as before; DecimalMark never changes;
// - a second call gives the same outcome, bit for bit, and so does the form
//   without a mark with that mark in force;
// - the length survives FromReal6 and ToReal6, and its text follows the
//   result grammar within 21 bytes;
// - the same steps on the x87 unit, from the stored inputs, give the same
//   length or the same error kind, whichever arithmetic the core runs.
#include <cstdint>
#include <optional>
#include <string>
#include <typeinfo>

#include "calc/duct.h"
#include "calc/errors.h"
#include "calc/x87_unit.h"
#include "fuzz_support.h"
#include "numtext/format.h"
#include "numtext/parse.h"

namespace {

using namespace quelvan;
using quelvan::fuzz::Fail;

struct Outcome {
  std::optional<Real6> length;
  std::string kind;  // empty when nothing was raised
  std::string message;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

// With the decimal mark `mark`, or without one: with the process-wide mark.
Outcome Calculate(std::string_view v, std::string_view s, std::string_view f,
                  std::optional<char> mark) {
  Outcome o;
  try {
    o.length = mark ? CalculateDuctLength(v, s, f, *mark) : CalculateDuctLength(v, s, f);
  } catch (const Exception& e) {
    const std::type_info& t = typeid(e);
    if (t != typeid(EConvertError) && t != typeid(EOverflow) && t != typeid(EInvalidOp))
      Fail("an error kind the calculation does not raise", e.KindName());
    o.kind = e.KindName();
    o.message = e.Message();
  } catch (...) {
    Fail("something outside the error family");
  }
  return o;
}

// The calculation's steps on the x87 unit, each operation checked by its
// status word under the start-up policy (invalid, zero divide, overflow
// raise): the reference for the arithmetic the core was built with.
Outcome OnTheUnit(Real6 v, Real6 s, Real6 f) {
  Outcome o;
  const std::uint16_t saved = x87::ControlWord();
  x87::SetControlWord(fp::kHardwareControlWord);
  x87::ClearExceptions();
  bool fault = false;
  const auto checked = [&](long double r) {
    if (x87::StatusWord() & (fp::kInvalid | fp::kZeroDivide | fp::kOverflow)) fault = true;
    return r;
  };
  const auto load = [](Real6 r) { return ToLongDouble(FromReal6(r)); };
  const long double factor = ToLongDouble(MakeExtended(0x3FFE, 0xD333'3333'3333'3333));
  try {
    const long double a = checked(x87::Mul(load(s), 30000.0L));
    const long double b = checked(x87::Mul(load(f), load(f)));
    const long double q = checked(x87::Div(a, checked(x87::Mul(load(v), b))));
    if (fault) throw EInvalidOp("fault");
    const Real6 x = ToReal6(FromLongDouble(q));
    const long double y0 = checked(x87::Mul(checked(x87::Sqrt(load(s))), factor));
    if (fault) throw EInvalidOp(kInvalidOpMessage);
    const Real6 y = ToReal6(FromLongDouble(y0));
    const long double z = checked(x87::Sub(load(x), load(y)));
    if (fault) throw EInvalidOp("fault");
    o.length = ToReal6(FromLongDouble(z));
  } catch (const Exception& e) {
    o.kind = e.KindName();
    o.message = e.Message();
  }
  x87::ClearExceptions();
  x87::SetControlWord(saved);
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ResetFloatingPoint();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Header header = fuzz::ReadHeader(data, size);
  std::string_view rest = fuzz::Body(data, size);
  std::string_view texts[3];
  for (int i = 0; i < 3; ++i) {
    const std::size_t lf = i < 2 ? rest.find('\n') : std::string_view::npos;
    texts[i] = rest.substr(0, lf);
    rest = lf == std::string_view::npos ? std::string_view{} : rest.substr(lf + 1);
  }
  const std::string all = std::string(texts[0]) + "|" + std::string(texts[1]) + "|" + std::string(texts[2]);

  const NumberFormat format{header.mark};
  fuzz::SetCallerEnvironment(header, true);
  const fuzz::Environment before = fuzz::CurrentEnvironment();
  const Outcome o = Calculate(texts[0], texts[1], texts[2], header.mark);
  fuzz::ExpectEnvironment(o.kind == "EInvalidOp" ? fuzz::StartupEnvironment(header.caller_mark) : before,
                          o.kind == "EInvalidOp" ? "no reset after EInvalidOp"
                                                 : "CalculateDuctLength changed the environment");

  const bool any_empty = texts[0].empty() || texts[1].empty() || texts[2].empty();
  if (any_empty && (o.length || !o.kind.empty())) Fail("an empty text gave more than Error", all);

  // What each text reads and stores as, in order, up to the first error.
  if (!any_empty) {
    bool zero = false;
    for (const std::string_view t : texts) {
      try {
        if (detail::ParseNumberToReal6(t, format).bytes[0] == 0) zero = true;
      } catch (const EConvertError& e) {
        if (o.kind != "EConvertError" || o.message != e.Message())
          Fail("not the first text's invalid-number error", all);
        zero = false;
        break;
      } catch (const EOverflow&) {
        if (o.kind != "EOverflow") Fail("a stored overflow not raised", all);
        zero = false;
        break;
      }
    }
    if (zero != (!o.length && o.kind.empty())) Fail("Error without a stored zero, or the reverse", all);
  }

  // The same steps on the x87 unit.
  if (o.length || o.kind == "EInvalidOp" || (o.kind == "EOverflow" && !any_empty)) {
    std::optional<Outcome> unit;
    try {
      const Real6 v = detail::ParseNumberToReal6(texts[0], format),
                  s = detail::ParseNumberToReal6(texts[1], format),
                  f = detail::ParseNumberToReal6(texts[2], format);
      if (v.bytes[0] != 0 && s.bytes[0] != 0 && f.bytes[0] != 0) unit = OnTheUnit(v, s, f);
    } catch (const EOverflow&) {  // a stored input's overflow: nothing to compute
    }
    if (unit && !(unit->length == o.length && unit->kind == o.kind))
      Fail("the x87 unit gives another length or error", all);
  }

  fuzz::SetCallerEnvironment(header, true);
  if (!(Calculate(texts[0], texts[1], texts[2], header.mark) == o)) Fail("a second call differs", all);
  fuzz::SetCallerEnvironment(header, true);
  detail::SetDecimalMark(header.mark);
  if (!(Calculate(texts[0], texts[1], texts[2], std::nullopt) == o))
    Fail("the current mark's form differs", all);

  // The outcome as a value (batch mode's path) is the same rule: the same
  // length, or the same kind and message, and the same environment after.
  fuzz::SetCallerEnvironment(header, true);
  const DuctOutcome value = CalculateDuctOutcome(texts[0], texts[1], texts[2], header.mark);
  fuzz::ExpectEnvironment(o.kind == "EInvalidOp" ? fuzz::StartupEnvironment(header.caller_mark) : before,
                          "the outcome as a value left another environment");
  Outcome as_value;
  if (value.IsLength()) as_value.length = value.Length();
  if (value.IsRaised()) {
    as_value.kind = KindName(value.Kind());
    AppendErrorMessage(as_value.message, value, texts[0], texts[1], texts[2]);
  }
  if (!(as_value == o)) Fail("the outcome as a value differs from the raised error", all);

  if (o.length) {
    ResetFloatingPoint();
    if (!(ToReal6(FromReal6(*o.length)) == *o.length)) Fail("six-byte round trip", all);
    const std::string text = FormatNumber(FromReal6(*o.length), format);
    if (text.size() > 21) Fail("result text too long", text);
    const char mark = header.mark;
    if (!(fuzz::IsDigit(mark) || mark == '-' || mark == 'E'))
      if (const char* why = fuzz::BreaksResultGrammar(text, mark)) Fail(why, text);
  }
  return 0;
}
