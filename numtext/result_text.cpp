/*
 * Calculates a length from three entry texts and appends it, formatted, or the error word to the
 * caller's string.
 */
#include "numtext/result_text.h"

#include "calc/duct.h"
#include "calc/real6.h"
#include "numtext/format.h"

namespace quelvan {

bool AppendDuctLengthText(std::string& out, std::string_view volume, std::string_view area,
                          std::string_view frequency) {
  // This comes before any append, so an exception thrown here leaves `out` as it was.
  const auto length = CalculateDuctLength(volume, area, frequency);
  if (!length) {
    out += kErrorText;
    return false;
  }
  char text[kMaxFormattedLength];
  out.append(text, FormatNumber(FromReal6(*length), text));
  return true;
}

}  // namespace quelvan
