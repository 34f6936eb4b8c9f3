// The x87 backend: the arithmetic on the x87 unit (calc/x87_unit.h). Each
// operation is one instruction on the value loaded from its bits; the
// environment is the unit's own control and status words.
#pragma once

#include <cstdint>

#include "calc/extended.h"
#include "calc/x87_unit.h"

namespace quelvan::fp::arith {

inline constexpr const char* kName = "x87";
inline constexpr bool kIntegerCode = false;

inline std::uint16_t ControlWord() { return x87::ControlWord(); }
inline void SetControlWord(std::uint16_t cw) { x87::SetControlWord(cw); }
inline std::uint16_t StatusFlags() { return x87::StatusWord() & kFlagBits; }
inline void ClearFlags() { x87::ClearExceptions(); }
void SetFlags(std::uint16_t flags);

inline Extended Add(Extended a, Extended b) {
  return FromLongDouble(x87::Add(ToLongDouble(a), ToLongDouble(b)));
}
inline Extended Sub(Extended a, Extended b) {
  return FromLongDouble(x87::Sub(ToLongDouble(a), ToLongDouble(b)));
}
inline Extended Mul(Extended a, Extended b) {
  return FromLongDouble(x87::Mul(ToLongDouble(a), ToLongDouble(b)));
}
inline Extended Div(Extended a, Extended b) {
  return FromLongDouble(x87::Div(ToLongDouble(a), ToLongDouble(b)));
}
inline Extended Sqrt(Extended a) { return FromLongDouble(x87::Sqrt(ToLongDouble(a))); }
inline Extended RoundToInteger(Extended a) {
  return FromLongDouble(x87::RoundToInteger(ToLongDouble(a)));
}
inline Order Compare(Extended a, Extended b) {
  return x87::Compare(ToLongDouble(a), ToLongDouble(b));
}

}  // namespace quelvan::fp::arith
