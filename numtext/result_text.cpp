/*
 * Turns three entry texts into the duct calculation's result text on the end of the caller's
 * string, with raised outcomes diverted before anything is appended.
 */
#include "numtext/result_text.h"

#include <cassert>

#include "calc/duct.h"
#include "calc/real6.h"
#include "numtext/decimal_mark.h"
#include "numtext/format.h"

namespace quelvan {

bool AppendResultText(std::string& out, DuctOutcome outcome, NumberFormat format) {
  assert(!outcome.IsRaised());
  if (!outcome.IsLength()) {
    out += kErrorText;
    return false;
  }
  // Left uninitialised: append takes just the part FormatNumber reports as written.
  char text[kMaxFormattedLength];
  out.append(text, FormatNumber(FromReal6(outcome.Length()), text, format));
  return true;
}

bool AppendResultText(std::string& out, DuctOutcome outcome) {
  return AppendResultText(out, outcome, CurrentNumberFormat());
}

bool AppendDuctLengthText(std::string& out, std::string_view volume, std::string_view area,
                          std::string_view frequency, NumberFormat format) {
  const DuctOutcome outcome = CalculateDuctOutcome(volume, area, frequency, format.decimal_mark);
  // Must precede AppendResultText, whose precondition excludes raised outcomes.
  if (outcome.IsRaised()) [[unlikely]]
    detail::RaiseOutcome(outcome, volume, area, frequency);
  return AppendResultText(out, outcome, format);
}

bool AppendDuctLengthText(std::string& out, std::string_view volume, std::string_view area,
                          std::string_view frequency) {
  // The current format is fetched once, so entries and result share one decimal mark even if the
  // setting changes meanwhile.
  return AppendDuctLengthText(out, volume, area, frequency, CurrentNumberFormat());
}

}  // namespace quelvan
