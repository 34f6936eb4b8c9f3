#include <utility>

#include "calc/errors.h"

namespace quelvan {

const bool kRaiseAddressRecorded = false;

// WebAssembly has no code addresses to read back at run time (emscripten
// would need its offset converter, which makes every raise four times
// slower): the error records no raise address.
Exception::Exception(std::string message) : message_(std::move(message)), raise_address_(nullptr) {}

}  // namespace quelvan
