#include "numtext/result_text.h"

#include <cassert>

#include "calc/duct.h"
#include "calc/real6.h"
#include "numtext/format.h"

namespace quelvan {

bool AppendResultText(std::string& out, DuctOutcome outcome) {
  assert(!outcome.IsRaised());
  if (!outcome.IsLength()) {
    out += kErrorText;
    return false;
  }
  char text[kMaxFormattedLength];
  out.append(text, FormatNumber(FromReal6(outcome.Length()), text));
  return true;
}

bool AppendDuctLengthText(std::string& out, std::string_view volume, std::string_view area,
                          std::string_view frequency) {
  const DuctOutcome outcome = CalculateDuctOutcome(volume, area, frequency);
  if (outcome.IsRaised()) [[unlikely]]
    detail::RaiseOutcome(outcome, volume, area, frequency);
  return AppendResultText(out, outcome);
}

}  // namespace quelvan
