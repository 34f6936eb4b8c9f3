// The floating-point environment of the calculation and its checked
// arithmetic on extended values.
//
// The arithmetic always runs with every fault masked: the control word's
// mask bits are all set (fp::kHardwareControlWord), and faults are found
// from the status flags after each checked operation. The fault policy,
// which faults raise errors, is a constant: the start-up settings 0x1332. A
// checked operation computes, then looks at the flags: a raised flag that the
// policy leaves unmasked (invalid operation, zero divide, overflow) resets
// the environment and throws the error kind of the fault. Flags the policy
// masks (inexact, underflow, denormal) stay silent.
//
// The environment is per thread. Which arithmetic computes is chosen when
// the program is built (QUELVAN_ARITHMETIC): the x87 unit, or the integer
// arithmetic of calc/integer_extended.h with the control word and flags
// held as thread state. calc/arith/ holds the two backends; both give the
// same results and flags, bit for bit.
#pragma once

#include <cstdint>

#include "calc/control_word.h"
#include "calc/errors.h"
#include "calc/extended.h"
// calc/arith/x87_backend.h or calc/arith/portable_backend.h
#include QUELVAN_ARITHMETIC_HEADER

namespace quelvan {

// Empties the register stack (where there is an x87 unit), clears every
// fault flag and loads the start-up precision and rounding, every fault
// masked (kHardwareControlWord).
void ResetFloatingPoint();

namespace fp {

// The name of the arithmetic the program was built with: "x87", "portable".
inline constexpr const char* kArithmeticName = arith::kName;
// Whether it computes in integer code (calc/integer_extended.h), not on a unit.
inline constexpr bool kIntegerArithmetic = arith::kIntegerCode;

namespace detail {
// Counts the calls of ResetFloatingPoint, so that a guard can tell that a
// fault inside its computation reset the environment.
inline thread_local std::uint32_t g_reset_count = 0;
}  // namespace detail

// The environment's control word (precision, rounding, the hardware masks)
// and its raised flags (kFlagBits).
inline std::uint16_t ControlWord() { return arith::ControlWord(); }
inline void SetControlWord(std::uint16_t cw) { arith::SetControlWord(cw); }
inline std::uint16_t StatusFlags() { return arith::StatusFlags(); }
inline void ClearFlags() { arith::ClearFlags(); }
// Replaces the raised flags by `flags` (kFlagBits only).
inline void SetFlags(std::uint16_t flags) { arith::SetFlags(flags); }

// The fault policy: the control word the program's arithmetic is defined by;
// its low six bits are the fault masks (1 = silent).
inline constexpr std::uint16_t kFaultPolicy = kStartupControlWord;
// The faults that raise errors.
inline constexpr std::uint16_t kUnmaskedFaults = kAllExceptions & ~kFaultPolicy;
static_assert(kUnmaskedFaults == (kInvalid | kZeroDivide | kOverflow));

// The error of the highest-priority fault in `faults`: invalid operation,
// zero divide, overflow. Precondition: faults is a nonzero subset of
// kUnmaskedFaults.
constexpr ErrorKind FaultKind(std::uint16_t faults) {
  if (faults & kInvalid) return ErrorKind::kInvalidOp;
  if (faults & kZeroDivide) return ErrorKind::kZeroDivide;
  return ErrorKind::kOverflow;
}
// The fixed message of a floating-point fault's error.
constexpr const char* FaultMessage(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::kInvalidOp: return kInvalidOpMessage;
    case ErrorKind::kZeroDivide: return kZeroDivideMessage;
    default: return kOverflowMessage;
  }
}

// Resets the environment, then throws the error of the highest-priority fault
// in `faults`: invalid operation, zero divide, overflow. Precondition: faults
// is a nonzero subset of kUnmaskedFaults.
[[noreturn]] void RaiseFault(std::uint16_t faults);

// Whether the environment is the start-up one that ResetFloatingPoint
// loads: its settings, no flag raised.
inline bool InStartState() { return ControlWord() == kHardwareControlWord && StatusFlags() == 0; }

// Throws if the flags show a fault the policy leaves unmasked.
inline void CheckFaults() {
  if (const auto faults = static_cast<std::uint16_t>(StatusFlags() & kUnmaskedFaults)) [[unlikely]]
    RaiseFault(faults);
}

// The operations with the unit's masked responses: results and flags as the
// x87 unit gives them under the control word in force, never an error.
namespace quiet {
using arith::Add;
using arith::Compare;
using arith::Div;
using arith::Mul;
using arith::RoundToInteger;
using arith::Sqrt;
using arith::Sub;
}  // namespace quiet

// The checked operations: as the quiet ones, then a fault the policy leaves
// unmasked throws its error.
inline Extended Add(Extended a, Extended b) {
  const Extended r = quiet::Add(a, b);
  CheckFaults();
  return r;
}
inline Extended Sub(Extended a, Extended b) {
  const Extended r = quiet::Sub(a, b);
  CheckFaults();
  return r;
}
inline Extended Mul(Extended a, Extended b) {
  const Extended r = quiet::Mul(a, b);
  CheckFaults();
  return r;
}
inline Extended Div(Extended a, Extended b) {
  const Extended r = quiet::Div(a, b);
  CheckFaults();
  return r;
}
inline Extended Sqrt(Extended a) {
  const Extended r = quiet::Sqrt(a);
  CheckFaults();
  return r;
}

// Keeps the caller's status flags across a computation whose own masked
// flags (inexact, underflow) are of no interest to it, and out of the fault
// checks inside it. Cheap when the flags were clear on entry, the usual case:
// one clear on the way out. When a fault inside reset the environment, the
// start-up state it left stands: the guard restores nothing.
class StatusFlagsGuard {
 public:
  // Starts with clear flags, so the checks inside see only their own faults.
  StatusFlagsGuard() : saved_(StatusFlags()), resets_(detail::g_reset_count) {
    if (saved_ != 0) ClearFlags();
  }
  StatusFlagsGuard(const StatusFlagsGuard&) = delete;
  StatusFlagsGuard& operator=(const StatusFlagsGuard&) = delete;
  ~StatusFlagsGuard() {
    if (resets_ != detail::g_reset_count) return;
    if (saved_ == 0)
      ClearFlags();
    else
      SetFlags(saved_);
  }

 private:
  std::uint16_t saved_;
  std::uint32_t resets_;
};

// Runs a computation under settings of its own, every fault masked, and hands
// the caller's settings back unchanged, with no flag of its own left pending:
// what reading and writing numbers need. The fast path, taken whenever the
// caller runs the program's settings, costs a control-word and a status read
// on entry and one clear on exit.
class OwnSettingsScope {
 public:
  OwnSettingsScope() : saved_control_(ControlWord()) {
    if ((saved_control_ & kOwnFields) != kOwnSettings) {
      SetControlWord(static_cast<std::uint16_t>((saved_control_ & ~kOwnFields) | kOwnSettings));
      control_changed_ = true;
    }
  }
  OwnSettingsScope(const OwnSettingsScope&) = delete;
  OwnSettingsScope& operator=(const OwnSettingsScope&) = delete;
  // The flags go back after the control word: clearing or loading flags
  // never traps.
  ~OwnSettingsScope() {
    if (control_changed_) SetControlWord(saved_control_);
  }

 private:
  static constexpr std::uint16_t kOwnFields = kArithmeticFields | kAllExceptions;
  static constexpr std::uint16_t kOwnSettings = kHardwareControlWord & kOwnFields;
  std::uint16_t saved_control_;
  bool control_changed_ = false;
  StatusFlagsGuard flags_;  // destroyed after the body: restores the flags
};

}  // namespace fp
}  // namespace quelvan
