// What Button1Click puts into Edit4.
#pragma once

#include <string>
#include <string_view>

namespace quelvan::form {

inline constexpr char kErrorText[] = "Error";

// The duct length from the three entry texts (UTF-8), written as the result
// box shows it, or "Error" for the calculation's in-band outcome. The errors
// of the calculation (EConvertError, EOverflow, EInvalidOp) pass through.
std::string DuctLengthText(std::string_view volume, std::string_view area,
                           std::string_view frequency);

}  // namespace quelvan::form
