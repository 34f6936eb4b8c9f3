// One operation on the x87 unit and in the integer arithmetic, for the
// checks and the fuzz target that hold the two against each other: the
// result bits and the flags, under a given control word (faults masked).
#pragma once

#include <cstdint>
#include <vector>

#include "calc/control_word.h"
#include "calc/extended.h"
#include "calc/integer_extended.h"
#include "calc/x87_unit.h"

namespace quelvan::x87_reference {

inline constexpr Extended Ext(std::uint16_t sign_exponent, std::uint64_t significand) {
  return Extended{significand, sign_exponent};
}

enum class Op { kAdd, kSub, kMul, kDiv, kSqrt, kRoundToInteger, kCompare };
constexpr Op kOps[] = {Op::kAdd, Op::kSub, Op::kMul, Op::kDiv, Op::kSqrt, Op::kRoundToInteger, Op::kCompare};
inline const char* Name(Op op) {
  static const char* const names[] = {"add", "sub", "mul", "div", "sqrt", "frndint", "fcomi"};
  return names[static_cast<int>(op)];
}

// Every precision (24, 53, 64 bits and the reserved setting) with every
// rounding, all faults masked.
inline std::vector<std::uint16_t> ControlWords() {
  std::vector<std::uint16_t> words;
  for (int precision : {0x000, 0x100, 0x200, 0x300})
    for (std::uint16_t rounding : {fp::kRoundNearest, fp::kRoundDown, fp::kRoundUp, fp::kRoundTowardZero})
      words.push_back(static_cast<std::uint16_t>(0x107F | precision | rounding));
  return words;
}

struct Outcome {
  Extended value;  // the result, or for fcomi the order in the significand
  std::uint16_t flags;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

inline Outcome OnUnit(Op op, Extended a, Extended b, std::uint16_t cw) {
  const long double x = ToLongDouble(a), y = ToLongDouble(b);
  x87::SetControlWord(cw);
  x87::ClearExceptions();
  long double r = 0;
  Order order = Order::kLess;
  switch (op) {
    case Op::kAdd: r = x87::Add(x, y); break;
    case Op::kSub: r = x87::Sub(x, y); break;
    case Op::kMul: r = x87::Mul(x, y); break;
    case Op::kDiv: r = x87::Div(x, y); break;
    case Op::kSqrt: r = x87::Sqrt(x); break;
    case Op::kRoundToInteger: r = x87::RoundToInteger(x); break;
    case Op::kCompare: order = x87::Compare(x, y); break;
  }
  const auto flags = static_cast<std::uint16_t>(x87::StatusWord() & fp::kAllExceptions);
  x87::ClearExceptions();
  x87::SetControlWord(fp::kHardwareControlWord);
  if (op == Op::kCompare) return {Ext(0, static_cast<std::uint64_t>(order)), flags};
  return {FromLongDouble(r), flags};
}

inline Outcome InIntegers(Op op, Extended a, Extended b, std::uint16_t cw) {
  std::uint16_t flags = 0;
  Extended r;
  switch (op) {
    case Op::kAdd: r = integer_extended::Add(a, b, cw, flags); break;
    case Op::kSub: r = integer_extended::Sub(a, b, cw, flags); break;
    case Op::kMul: r = integer_extended::Mul(a, b, cw, flags); break;
    case Op::kDiv: r = integer_extended::Div(a, b, cw, flags); break;
    case Op::kSqrt: r = integer_extended::Sqrt(a, cw, flags); break;
    case Op::kRoundToInteger: r = integer_extended::RoundToInteger(a, cw, flags); break;
    case Op::kCompare:
      r = Ext(0, static_cast<std::uint64_t>(integer_extended::Compare(a, b, flags)));
      break;
  }
  return {r, flags};
}

}  // namespace quelvan::x87_reference
