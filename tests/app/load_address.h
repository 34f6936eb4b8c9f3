// The load address of the test program, as the system reports it: the
// reference that code addresses count from. One file per platform
// (load_address_posix.cpp, load_address_win32.cpp).
#pragma once

#include <cstdint>

namespace quelvan::app::test {

// 0 when the system does not tell.
std::uintptr_t ProgramLoadAddress();

}  // namespace quelvan::app::test
