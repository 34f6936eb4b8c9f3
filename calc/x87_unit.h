// The x87 floating-point unit: its control and status words and its
// arithmetic instructions on `long double`, which is the unit's extended
// format here. Used by the x87 arithmetic and, on x86, by the checks that
// hold the integer arithmetic against the unit. The arithmetic primitives are
// single x87 instructions in volatile asm, so the optimiser can neither fold
// them (constant operands still execute at run time, raising their flags)
// nor move them across the status-word reads that follow them: volatile asm
// statements keep their relative order.
#pragma once

#include <cstdint>

#include "calc/control_word.h"
#include "calc/extended.h"

#if !(defined(__x86_64__) || defined(__i386__))
#error "the x87 unit exists on x86 and x86-64 only"
#endif
#if !(defined(__GNUC__) || defined(__clang__))
#error "the x87 primitives use GNU inline assembly"
#endif

namespace quelvan::x87 {

static_assert(ExtendedLongDouble<long double>, "long double must be the x87 extended format");

// The format's constants and the control-word fields, under x87:: too.
using namespace quelvan::extended;
using namespace quelvan::fp;

inline std::uint16_t ControlWord() {
  std::uint16_t cw;
  asm volatile("fnstcw %0" : "=m"(cw));
  return cw;
}

inline void SetControlWord(std::uint16_t cw) { asm volatile("fldcw %0" : : "m"(cw)); }

inline std::uint16_t StatusWord() {
  std::uint16_t sw;
  asm volatile("fnstsw %0" : "=a"(sw));
  return sw;
}

inline void ClearExceptions() { asm volatile("fnclex"); }

// ---- Arithmetic primitives ------------------------------------------------
// Each is one x87 instruction rounded by the control word in force; the
// result is what the unit delivers (masked faults give the IEEE default).
inline long double Add(long double a, long double b) {
  long double r;
  asm volatile("faddp" : "=t"(r) : "0"(a), "u"(b) : "st(1)");
  return r;
}

// a - b. (GNU as spells the register form with the operands swapped; the
// tests pin the direction.)
inline long double Sub(long double a, long double b) {
  long double r;
  asm volatile("fsubp" : "=t"(r) : "0"(a), "u"(b) : "st(1)");
  return r;
}

inline long double Mul(long double a, long double b) {
  long double r;
  asm volatile("fmulp" : "=t"(r) : "0"(a), "u"(b) : "st(1)");
  return r;
}

// a / b, same remark as Sub.
inline long double Div(long double a, long double b) {
  long double r;
  asm volatile("fdivp" : "=t"(r) : "0"(a), "u"(b) : "st(1)");
  return r;
}

inline long double Sqrt(long double a) {
  long double r;
  asm volatile("fsqrt" : "=t"(r) : "0"(a));
  return r;
}

// Rounds to an integer by the rounding field in force (the precision field
// does not apply).
inline long double RoundToInteger(long double a) {
  long double r;
  asm volatile("frndint" : "=t"(r) : "0"(a));
  return r;
}

// fcomi: the order of a and b; an unordered pair raises invalid.
inline Order Compare(long double a, long double b) {
  unsigned char below, equal, unordered;
  asm volatile("fcomi %%st(1), %%st\n\tsetb %0\n\tsete %1\n\tsetp %2"
               : "=q"(below), "=q"(equal), "=q"(unordered)
               : "t"(a), "u"(b)
               : "cc");
  if (unordered) return Order::kUnordered;
  if (equal) return Order::kEqual;
  return below ? Order::kLess : Order::kGreater;
}

}  // namespace quelvan::x87
