/*
 * Puts the thread's arithmetic back in its start-up state, and does so before a fault is thrown as
 * an error.
 */
#include "calc/fpenv.h"

#include <cassert>

#include "calc/errors.h"
#include "calc/unit_reset.h"

namespace quelvan {

void ResetFloatingPoint() {
  ++fp::detail::g_reset_count;
  ResetUnit();
  fp::SetControlWord(fp::kHardwareControlWord);
  fp::ClearFlags();
}

namespace fp {

void RaiseFault(std::uint16_t faults) {
  assert(faults != 0 && (faults & ~kUnmaskedFaults) == 0);
  // Clears the status flags, but `faults` is a copy and still selects the error below.
  ResetFloatingPoint();
  const ErrorKind kind = FaultKind(faults);
  Raise(kind, FaultMessage(kind));
}

}  // namespace fp
}  // namespace quelvan
