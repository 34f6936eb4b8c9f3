#include "calc/fpenv.h"

#include "calc/errors.h"

namespace quelvan {

std::uint16_t fp::detail::g_fault_policy = x87::kStartupControlWord;
std::uint32_t fp::detail::g_reset_count = 0;

namespace {

// The x87 environment image of fnstenv/fldenv in 32-bit protected-mode form.
struct X87Environment {
  std::uint16_t control, pad0;
  std::uint16_t status, pad1;
  std::uint16_t tags, pad2;
  std::uint32_t ip, cs_opcode, data_offset, data_segment;
};
static_assert(sizeof(X87Environment) == 28);

}  // namespace

// Not inlined: the compiler keeps nothing on the register stack across a call,
// so emptying it here cannot take a live value away.
__attribute__((noinline)) void ResetFloatingPoint() {
  fp::detail::g_fault_policy = x87::kStartupControlWord;
  ++fp::detail::g_reset_count;
  const std::uint16_t cw = x87::kHardwareControlWord;
  asm volatile("fninit\n\tfldcw %0" : : "m"(cw));
}

namespace fp {

void RaiseFault(std::uint16_t faults) {
  ResetFloatingPoint();
  if (faults & x87::kInvalid) throw EInvalidOp(kInvalidOpMessage);
  if (faults & x87::kDenormal) throw EUnderflow(kUnderflowMessage);
  if (faults & x87::kZeroDivide) throw EZeroDivide(kZeroDivideMessage);
  if (faults & x87::kOverflow) throw EOverflow(kOverflowMessage);
  if (faults & x87::kUnderflow) throw EUnderflow(kUnderflowMessage);
  throw EInvalidOp(kInvalidOpMessage);  // inexact result
}

void StatusFlagsGuard::RestoreFlags(std::uint16_t flags) {
  X87Environment env;
  asm volatile("fnstenv %0" : "=m"(env));
  env.status = static_cast<std::uint16_t>((env.status & ~kFlagBits) | flags);
  asm volatile("fldenv %0" : : "m"(env));
}

}  // namespace fp
}  // namespace quelvan
