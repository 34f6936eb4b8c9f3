#include "calc/fpenv.h"

#include "calc/errors.h"
#include "calc/unit_reset.h"

namespace quelvan {

void ResetFloatingPoint() {
  fp::detail::g_fault_policy = fp::kStartupControlWord;
  ++fp::detail::g_reset_count;
  ResetUnit();
  fp::SetControlWord(fp::kHardwareControlWord);
  fp::ClearFlags();
}

namespace fp {

void RaiseFault(std::uint16_t faults) {
  ResetFloatingPoint();
  if (faults & kInvalid) throw EInvalidOp(kInvalidOpMessage);
  if (faults & kDenormal) throw EUnderflow(kUnderflowMessage);
  if (faults & kZeroDivide) throw EZeroDivide(kZeroDivideMessage);
  if (faults & kOverflow) throw EOverflow(kOverflowMessage);
  if (faults & kUnderflow) throw EUnderflow(kUnderflowMessage);
  throw EInvalidOp(kInvalidOpMessage);  // inexact result
}

}  // namespace fp
}  // namespace quelvan
