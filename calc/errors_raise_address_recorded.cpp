// The error's raise site: the return address of its constructor.
#include <utility>

#include "calc/errors.h"

namespace quelvan {

const bool kRaiseAddressRecorded = true;

// Not inlined, so that the return address is the raise site.
__attribute__((noinline)) Exception::Exception(std::string message)
    : message_(std::move(message)),
      raise_address_(__builtin_extract_return_addr(__builtin_return_address(0))) {}

}  // namespace quelvan
