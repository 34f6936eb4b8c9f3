// The portable backend: the arithmetic in integer code
// (calc/integer_extended.h), with the control word and the flags as
// per-thread program state.
#pragma once

#include <cstdint>

#include "calc/control_word.h"
#include "calc/extended.h"
#include "calc/integer_extended.h"

namespace quelvan::fp::arith {

inline constexpr const char* kName = "portable";
inline constexpr bool kIntegerCode = true;

struct State {
  std::uint16_t control = kHardwareControlWord;
  std::uint16_t flags = 0;
};
// Constant-initialised: no thread-local initialisation call guards it.
inline thread_local State t_state;

inline std::uint16_t ControlWord() { return t_state.control; }
// Bit 6 reads as one, as on the unit.
inline void SetControlWord(std::uint16_t cw) {
  t_state.control = static_cast<std::uint16_t>(cw | kReservedOne);
}
inline std::uint16_t StatusFlags() { return t_state.flags; }
inline void ClearFlags() { t_state.flags = 0; }
inline void SetFlags(std::uint16_t flags) { t_state.flags = flags & kFlagBits; }

inline Extended Add(Extended a, Extended b) {
  return integer_extended::Add(a, b, t_state.control, t_state.flags);
}
inline Extended Sub(Extended a, Extended b) {
  return integer_extended::Sub(a, b, t_state.control, t_state.flags);
}
inline Extended Mul(Extended a, Extended b) {
  return integer_extended::Mul(a, b, t_state.control, t_state.flags);
}
inline Extended Div(Extended a, Extended b) {
  return integer_extended::Div(a, b, t_state.control, t_state.flags);
}
inline Extended Sqrt(Extended a) {
  return integer_extended::Sqrt(a, t_state.control, t_state.flags);
}
inline Extended RoundToInteger(Extended a) {
  return integer_extended::RoundToInteger(a, t_state.control, t_state.flags);
}
inline Order Compare(Extended a, Extended b) {
  return integer_extended::Compare(a, b, t_state.flags);
}

}  // namespace quelvan::fp::arith
