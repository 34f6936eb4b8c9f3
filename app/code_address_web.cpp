// The web: the program is the module quelvan.wasm; its code has no
// addresses that can be read back at run time, so every code address is
// the offset 0 (errors record none there, see calc/errors_raise_address_none.cpp).
#include <cstdint>
#include <string>

#include "app/code_address.h"

namespace quelvan::app::platform {

std::uint32_t RelativeCodeAddress(const void*) noexcept { return 0; }

std::string ProgramFileName() { return "quelvan.wasm"; }

}  // namespace quelvan::app::platform
