// The result text of the duct calculation, as the window's result box and
// quelvan-calc both show it: the length written by FormatNumber, or "Error"
// for the calculation's in-band outcome. The texts are read and the length
// written in the given format; the forms without one take the current
// format (CurrentNumberFormat).
#pragma once

#include <string>
#include <string_view>

#include "calc/duct.h"
#include "numtext/number_format.h"

namespace quelvan {

inline constexpr char kErrorText[] = "Error";

// Appends the result text for the three entry texts (UTF-8) to `out` and
// returns whether it is a length (false: "Error"). The errors of the
// calculation (EConvertError, EOverflow, EInvalidOp) pass through, with
// `out` unchanged.
bool AppendDuctLengthText(std::string& out, std::string_view volume, std::string_view area,
                          std::string_view frequency, NumberFormat format);
bool AppendDuctLengthText(std::string& out, std::string_view volume, std::string_view area,
                          std::string_view frequency);

// The result text of an outcome that is a length or Error, appended to
// `out`; returns whether it is a length. Precondition: !outcome.IsRaised().
bool AppendResultText(std::string& out, DuctOutcome outcome, NumberFormat format);
bool AppendResultText(std::string& out, DuctOutcome outcome);

// The result text alone.
inline std::string DuctLengthText(std::string_view volume, std::string_view area,
                                  std::string_view frequency, NumberFormat format) {
  std::string text;
  AppendDuctLengthText(text, volume, area, frequency, format);
  return text;
}

inline std::string DuctLengthText(std::string_view volume, std::string_view area,
                                  std::string_view frequency) {
  std::string text;
  AppendDuctLengthText(text, volume, area, frequency);
  return text;
}

}  // namespace quelvan
