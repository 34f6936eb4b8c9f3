// CalculateDuctLength on three texts cut from the input at its first two
// line feeds (missing texts are empty), under any decimal mark, with any
// flags pending in the caller's start-up environment (header:
// fuzz_support.h). Invariants:
// - only EConvertError, EOverflow and EInvalidOp escape; an empty text gives
//   Error and nothing else; Error otherwise means a stored zero;
// - EConvertError carries the message of the first text that is not a
//   number; after EInvalidOp the environment is the start-up one, after
//   anything else it is as before; DecimalMark never changes;
// - a second call gives the same outcome, bit for bit;
// - the length survives FromReal6 and ToReal6, and its text follows the
//   result grammar within 21 bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <typeinfo>

#include "calc/duct.h"
#include "calc/errors.h"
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

Outcome Calculate(std::string_view v, std::string_view s, std::string_view f) {
  Outcome o;
  try {
    o.length = CalculateDuctLength(v, s, f);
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

  fuzz::SetCallerEnvironment(header, true);
  const fuzz::Environment before = fuzz::CurrentEnvironment();
  const Outcome o = Calculate(texts[0], texts[1], texts[2]);
  fuzz::ExpectEnvironment(o.kind == "EInvalidOp" ? fuzz::StartupEnvironment(header.mark) : before,
                          o.kind == "EInvalidOp" ? "no reset after EInvalidOp"
                                                 : "CalculateDuctLength changed the environment");

  const bool any_empty = texts[0].empty() || texts[1].empty() || texts[2].empty();
  if (any_empty && (o.length || !o.kind.empty())) Fail("an empty text gave more than Error", all);

  // What each text reads and stores as, in order, up to the first error.
  if (!any_empty) {
    bool zero = false;
    for (const std::string_view t : texts) {
      try {
        if (detail::ParseNumberToReal6(t).bytes[0] == 0) zero = true;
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

  fuzz::SetCallerEnvironment(header, true);
  if (!(Calculate(texts[0], texts[1], texts[2]) == o)) Fail("a second call differs", all);

  if (o.length) {
    ResetFloatingPoint();
    detail::SetDecimalMark(header.mark);
    if (!(ToReal6(FromReal6(*o.length)) == *o.length)) Fail("six-byte round trip", all);
    const std::string text = FormatNumber(FromReal6(*o.length));
    if (text.size() > 21) Fail("result text too long", text);
    const char mark = header.mark;
    if (!(fuzz::IsDigit(mark) || mark == '-' || mark == 'E'))
      if (const char* why = fuzz::BreaksResultGrammar(text, mark)) Fail(why, text);
  }
  return 0;
}
