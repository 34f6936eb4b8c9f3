#include <cstdint>

#include "calc/control_word.h"
#include "calc/unit_reset.h"

namespace quelvan {

// Not inlined: the compiler keeps nothing on the register stack across a call,
// so emptying it here cannot take a live value away.
__attribute__((noinline)) void ResetUnit() {
  const std::uint16_t cw = fp::kHardwareControlWord;
  asm volatile("fninit\n\tfldcw %0" : : "m"(cw));
}

}  // namespace quelvan
