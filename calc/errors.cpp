/*
 * Turns an error kind into the matching thrown exception, and finishes message text for display.
 */
#include "calc/errors.h"

#include <utility>

namespace quelvan {

void Raise(ErrorKind kind, std::string message) {
  switch (kind) {
    case ErrorKind::kConvertError: throw EConvertError(std::move(message));
    case ErrorKind::kInvalidOp: throw EInvalidOp(std::move(message));
    case ErrorKind::kZeroDivide: throw EZeroDivide(std::move(message));
    // Shares the throw below with values outside the enumeration, so no path returns from this
    // noreturn function.
    case ErrorKind::kOverflow: break;
  }
  throw EOverflow(std::move(message));
}

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  text += '.';
  return text;
}

}  // namespace quelvan
