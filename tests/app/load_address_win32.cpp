#include <windows.h>

#include "tests/app/load_address.h"

namespace quelvan::app::test {

// The program's module handle is its load address.
std::uintptr_t ProgramLoadAddress() {
  return reinterpret_cast<std::uintptr_t>(GetModuleHandleW(nullptr));
}

}  // namespace quelvan::app::test
