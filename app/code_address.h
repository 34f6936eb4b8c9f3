// The platform's view of the program file: its name, and code addresses
// counted from the load address of the module that holds them.
// One implementation file per platform (code_address_posix.cpp,
// code_address_win32.cpp, code_address_web.cpp).
#pragma once

#include <cstdint>
#include <string>

namespace quelvan::app::platform {

// The address `code` relative to the load address of its module, cut to 32
// bits; the absolute address when no module holds it; 0 for null.
std::uint32_t RelativeCodeAddress(const void* code) noexcept;

// The program file's name without its directory, UTF-8.
std::string ProgramFileName();

}  // namespace quelvan::app::platform
