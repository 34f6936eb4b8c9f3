#include "calc/errors.h"

#include <utility>

namespace quelvan {

// Not inlined, so that the return address is the raise site.
__attribute__((noinline)) Exception::Exception(std::string message)
    : message_(std::move(message)),
      raise_address_(__builtin_extract_return_addr(__builtin_return_address(0))) {}

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  text += '.';
  return text;
}

}  // namespace quelvan
