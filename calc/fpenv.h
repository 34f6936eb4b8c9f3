// The floating-point environment of the calculation and its checked
// arithmetic.
//
// The x87 unit always runs with every fault masked (x87::kHardwareControlWord).
// The fault policy, which faults raise errors, is the program's own state,
// loaded with the start-up settings 0x1332. A checked operation executes one
// instruction, then reads the status word: a raised flag that the policy
// leaves unmasked resets the environment and throws the error kind of the
// fault. Flags the policy masks (inexact, underflow, denormal) stay silent.
#pragma once

#include <cstdint>

#include "calc/x87.h"

namespace quelvan {

// Empties the register stack, clears every fault flag and loads the start-up
// settings, fault policy included.
void ResetFloatingPoint();

namespace fp {

namespace detail {
// The fault policy; only ResetFloatingPoint writes it. Read inline by the
// checks, so that no call separates an operation from its check: a call
// would make the compiler spill the unit's registers around it.
extern std::uint16_t g_fault_policy;
// Counts the calls of ResetFloatingPoint, so that a guard can tell that a
// fault inside its computation reset the environment.
extern std::uint32_t g_reset_count;
}  // namespace detail

// The control word the program's arithmetic is defined by; its low six bits
// are the fault masks (1 = silent).
inline std::uint16_t FaultPolicy() { return detail::g_fault_policy; }

// Unmasked faults among the status flags under the current policy.
inline std::uint16_t UnmaskedFaults(std::uint16_t status_word) {
  return static_cast<std::uint16_t>(status_word & ~detail::g_fault_policy & x87::kAllExceptions);
}

// Resets the environment, then throws the error of the highest-priority fault
// in `faults` (invalid operation, denormal, zero divide, overflow, underflow,
// inexact).
[[noreturn]] void RaiseFault(std::uint16_t faults);

// Whether the environment is the start-up one that ResetFloatingPoint
// loads: its settings, its fault policy, no flag raised. (The register stack
// is empty between calls by the calling convention.)
inline bool InStartState() {
  return x87::ControlWord() == x87::kHardwareControlWord &&
         (x87::StatusWord() & (x87::kAllExceptions | x87::kStackFault)) == 0 &&
         detail::g_fault_policy == x87::kStartupControlWord;
}

// Throws if the status word shows a fault the policy leaves unmasked.
inline void CheckFaults() {
  if (std::uint16_t faults = UnmaskedFaults(x87::StatusWord())) [[unlikely]]
    RaiseFault(faults);
}

inline long double Add(long double a, long double b) {
  long double r = x87::Add(a, b);
  CheckFaults();
  return r;
}
inline long double Sub(long double a, long double b) {
  long double r = x87::Sub(a, b);
  CheckFaults();
  return r;
}
inline long double Mul(long double a, long double b) {
  long double r = x87::Mul(a, b);
  CheckFaults();
  return r;
}
inline long double Div(long double a, long double b) {
  long double r = x87::Div(a, b);
  CheckFaults();
  return r;
}
inline long double Sqrt(long double a) {
  long double r = x87::Sqrt(a);
  CheckFaults();
  return r;
}

// Keeps the caller's status flags across a computation whose own masked
// flags (inexact, underflow) are of no interest to it, and out of the fault
// checks inside it. Cheap when the flags were clear on entry, the usual case:
// one fnclex on the way out. When a fault inside reset the environment, the
// start-up state it left stands: the guard restores nothing.
class StatusFlagsGuard {
 public:
  // Starts with clear flags, so the checks inside see only their own faults.
  StatusFlagsGuard()
      : saved_(x87::StatusWord() & kFlagBits), resets_(detail::g_reset_count) {
    if (saved_ != 0) x87::ClearExceptions();
  }
  StatusFlagsGuard(const StatusFlagsGuard&) = delete;
  StatusFlagsGuard& operator=(const StatusFlagsGuard&) = delete;
  ~StatusFlagsGuard() {
    if (resets_ != detail::g_reset_count) return;
    if (saved_ == 0)
      x87::ClearExceptions();
    else
      RestoreFlags(saved_);
  }

  static constexpr std::uint16_t kFlagBits = x87::kAllExceptions | x87::kStackFault;

 private:
  static void RestoreFlags(std::uint16_t flags);
  std::uint16_t saved_;
  std::uint32_t resets_;
};

// Runs a computation under settings of its own, every fault masked, and hands
// the caller's settings back unchanged, with no flag of its own left pending:
// what reading and writing numbers need. The fast path, taken whenever the
// caller runs the program's settings, costs a control-word and a status-word
// read on entry and one fnclex on exit.
class OwnSettingsScope {
 public:
  OwnSettingsScope() : saved_control_(x87::ControlWord()) {
    if ((saved_control_ & kOwnFields) != kOwnSettings) {
      x87::SetControlWord(
          static_cast<std::uint16_t>((saved_control_ & ~kOwnFields) | kOwnSettings));
      control_changed_ = true;
    }
  }
  OwnSettingsScope(const OwnSettingsScope&) = delete;
  OwnSettingsScope& operator=(const OwnSettingsScope&) = delete;
  // The flags go back after the control word: fnclex and fldenv do not trap.
  ~OwnSettingsScope() {
    if (control_changed_) x87::SetControlWord(saved_control_);
  }

 private:
  static constexpr std::uint16_t kOwnFields = x87::kArithmeticFields | x87::kAllExceptions;
  static constexpr std::uint16_t kOwnSettings = x87::kHardwareControlWord & kOwnFields;
  std::uint16_t saved_control_;
  bool control_changed_ = false;
  StatusFlagsGuard flags_;  // destroyed after the body: restores the flags
};

}  // namespace fp
}  // namespace quelvan
