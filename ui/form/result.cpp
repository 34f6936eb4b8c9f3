/*
 * Chains calculation, conversion from Real6 and number formatting into one text; a calculation
 * without a value yields kErrorText instead.
 */
#include "ui/form/result.h"

#include "calc/duct.h"
#include "calc/real6.h"
#include "numtext/format.h"

namespace quelvan::form {

std::string DuctLengthText(std::string_view volume, std::string_view area,
                           std::string_view frequency) {
  const auto length = CalculateDuctLength(volume, area, frequency);
  return length ? FormatNumber(FromReal6(*length)) : std::string(kErrorText);
}

}  // namespace quelvan::form
