/*
 * Runs extended-precision arithmetic under the start-up floating-point settings and checks the
 * errors raised, the bits returned and the flags left behind. The control word and the flags
 * belong to the processor and outlive a test, so the fixture resets them on both sides of each
 * one. Calls in fp::quiet leave their flag pending without raising, which is how the tests prepare
 * a dirty state. The error classes are tested apart, without the fixture, since they need none of
 * that state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

#include "calc/errors.h"
#include "calc/fpenv.h"
#include "tests/support/exact.h"

namespace quelvan {
namespace {

using test::Ext;
using test::Near;
using test::Hex;

class FloatingPoint : public ::testing::Test {
 protected:
  void SetUp() override { ResetFloatingPoint(); }
  void TearDown() override { ResetFloatingPoint(); }

  static void ExpectStartState() {
    EXPECT_EQ(fp::ControlWord(), 0x137F) << "start-up precision and rounding, all masked";
    EXPECT_EQ(fp::StatusFlags(), 0) << "no flag pending";
  }
};

TEST_F(FloatingPoint, ResetLoadsTheStartUpSettings) {
  EXPECT_TRUE(fp::InStartState());
  // With the flags still clear, only the control word can make the next check fail.
  fp::SetControlWord(0x0C7F);  // truncate, 24-bit precision
  EXPECT_FALSE(fp::InStartState());
  (void)fp::quiet::Div(Near("1.0"), Near("0.0"));  // leaves a flag behind
  ResetFloatingPoint();
  ExpectStartState();
  EXPECT_TRUE(fp::InStartState());
  (void)fp::quiet::Div(Near("1.0"), Near("3.0"));  // a masked flag counts too
  // The division changed no setting, so here a flag alone must end the start state.
  EXPECT_FALSE(fp::InStartState());
}

// The operation is stored as a callable so that it runs inside the try block after the reset, not
// while the table is being built.
struct FaultCase {
  std::function<Extended()> operation;
  const std::type_info* kind;  // nullptr: no error
  const char* message;
  const char* reason;
};

TEST_F(FloatingPoint, FaultsOfTheStartUpEnvironment) {
  const Extended big = test::k1E4000, tiny = test::k1EMinus4000;
  const FaultCase cases[] = {
      {[] { return fp::Sqrt(-Near("1.0")); }, &typeid(EInvalidOp), "不正な浮動小数点数演算命令", "sqrt(-1)"},
      {[] { return fp::Div(Near("1.0"), Near("0.0")); }, &typeid(EZeroDivide), "0 による浮動小数点数除算", "1 / 0"},
      {[] { return fp::Div(Near("0.0"), Near("0.0")); }, &typeid(EInvalidOp), "不正な浮動小数点数演算命令", "0 / 0"},
      {[] { return fp::Sub(test::kInfinity, test::kInfinity); }, &typeid(EInvalidOp),
       "不正な浮動小数点数演算命令", "inf - inf"},
      {[=] { return fp::Mul(big, big); }, &typeid(EOverflow), "浮動小数点数のｵｰﾊﾞｰﾌﾛｰ", "1E4000 squared"},
      {[=] { return fp::Mul(tiny, tiny); }, nullptr, nullptr, "1E-4000 squared: silent underflow"},
      {[] { return fp::Div(Near("1.0"), Near("3.0")); }, nullptr, nullptr, "1 / 3: silent inexact"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.reason);
    // A silent case may leave its flag behind, and the next case must not be blamed for it.
    ResetFloatingPoint();
    try {
      (void)c.operation();
      EXPECT_EQ(c.kind, nullptr) << "no error raised";
    } catch (const EMathError& e) {
      // Stops the test here, because the next line dereferences the pointer.
      ASSERT_NE(c.kind, nullptr) << e.what();
      // The catch is by base reference, so typeid gives the class actually thrown; a relative of
      // the expected one fails.
      EXPECT_EQ(typeid(e), *c.kind);
      EXPECT_STREQ(e.what(), c.message);
      ExpectStartState();  // reset before the error travels
    }
  }
}

struct ResultCase {
  Extended result;
  Extended expected;
  const char* reason;
};

TEST_F(FloatingPoint, ResultsRoundToNearestEvenAt64Bits) {
  // The exponent field 0x3FBF is 64 below the 0x3FFF of 1.0, and the last place of 1.0 is worth
  // 2^-63, so this is exactly half of it. Three of these halves lie midway between significands
  // ending in 1 and 2, and the even 2 wins.
  const Extended one = Near("1.0"), ulp_half = Ext(0x3FBF, 0x8000'0000'0000'0000);  // 2^-64
  const ResultCase cases[] = {
      {fp::Add(one, ulp_half), one, "1 + 2^-64 ties to even: 1"},
      {fp::Add(one, fp::Mul(ulp_half, Near("3.0"))),
       Ext(0x3FFF, 0x8000'0000'0000'0002), "1 + 3*2^-64 ties to even: 1 + 2^-62"},
      {fp::Div(Near("1.0"), Near("3.0")), Ext(0x3FFD, 0xAAAA'AAAA'AAAA'AAAB), "1 / 3"},
      {fp::Sub(Near("6.0"), Near("2.0")), Near("4.0"), "operand order of Sub"},
      {fp::Div(Near("6.0"), Near("2.0")), Near("3.0"), "operand order of Div"},
      {fp::Mul(test::k1EMinus4000, test::k1EMinus4000), Near("0.0"), "1E-4000 squared underflows to zero"},
      {fp::Sqrt(Near("2.0")), Ext(0x3FFF, 0xB504'F333'F9DE'6484), "sqrt(2)"},
  };
  for (const ResultCase& c : cases) EXPECT_EQ(Hex(c.result), Hex(c.expected)) << c.reason;
}

TEST_F(FloatingPoint, TheFlagGuardHandsBackTheCallersFlags) {
  {
    fp::StatusFlagsGuard guard;
    (void)fp::Div(Near("1.0"), Near("3.0"));  // inexact
  }
  // The guard's destructor has run at the closing brace, so the inexact flag must be gone.
  EXPECT_EQ(fp::StatusFlags(), 0);
  (void)fp::quiet::Div(Near("1.0"), Near("0.0"));  // the caller's own zero-divide flag
  {
    fp::StatusFlagsGuard guard;
    EXPECT_NO_THROW((void)fp::Div(Near("1.0"), Near("3.0"))) << "the caller's flag is not this division's";
  }
  // Equality, not a bit test: the caller's flag is back and the inner division's inexact flag was
  // not merged into it.
  EXPECT_EQ(fp::StatusFlags(), fp::kZeroDivide);
}

TEST(ErrorFamily, KindsNamesAndMessages) {
  const EConvertError convert("'x' は浮動小数点数ではありません");
  const EOverflow overflow(kOverflowMessage);
  const EAbort abort_error("");
  EXPECT_STREQ(convert.KindName(), "EConvertError");
  EXPECT_STREQ(overflow.KindName(), "EOverflow");
  EXPECT_STREQ(abort_error.KindName(), "EAbort");
  // Going through the base pointer makes this a run-time question; a cast straight from EOverflow
  // to one of its bases would be settled at compile time.
  EXPECT_NE(dynamic_cast<const EMathError*>(static_cast<const Exception*>(&overflow)), nullptr);
  EXPECT_EQ(dynamic_cast<const EMathError*>(static_cast<const Exception*>(&convert)), nullptr);
  EXPECT_NE(dynamic_cast<const std::exception*>(&abort_error), nullptr);
  EXPECT_STREQ(convert.what(), "'x' は浮動小数点数ではありません");
  // The object was built but not thrown, so where addresses are recorded, construction must
  // already have done it.
  EXPECT_EQ(convert.RaiseAddress() != nullptr, kRaiseAddressRecorded);
}

}  // namespace
}  // namespace quelvan
