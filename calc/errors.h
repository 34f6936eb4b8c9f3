// The error family of the system. Every error carries its message text
// (UTF-8) and the code address at which it was raised.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace quelvan {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message);
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const noexcept { return message_; }
  // Address of the code that constructed the error, i.e. the raise site.
  const void* RaiseAddress() const noexcept { return raise_address_; }
  // The kind's name as the error report shows it ("EConvertError").
  virtual const char* KindName() const noexcept { return "Exception"; }

 private:
  std::string message_;
  const void* raise_address_;
};

// Whether errors record their raise address on this platform (not in
// WebAssembly, which has no code addresses to read back).
extern const bool kRaiseAddressRecorded;

#define QUELVAN_ERROR_KIND(Kind, Base)                               \
  class Kind : public Base {                                         \
   public:                                                           \
    using Base::Base;                                                \
    const char* KindName() const noexcept override { return #Kind; } \
  };

// An entry text that is not a number.
QUELVAN_ERROR_KIND(EConvertError, Exception)
// Floating-point faults.
QUELVAN_ERROR_KIND(EMathError, Exception)
QUELVAN_ERROR_KIND(EInvalidOp, EMathError)
QUELVAN_ERROR_KIND(EZeroDivide, EMathError)
QUELVAN_ERROR_KIND(EOverflow, EMathError)
QUELVAN_ERROR_KIND(EUnderflow, EMathError)
// The silent kind: the error report shows nothing for it.
QUELVAN_ERROR_KIND(EAbort, Exception)

#undef QUELVAN_ERROR_KIND

// The fixed messages of the floating-point faults.
inline constexpr const char kInvalidOpMessage[] = "不正な浮動小数点数演算命令";
inline constexpr const char kZeroDivideMessage[] = "0 による浮動小数点数除算";
inline constexpr const char kOverflowMessage[] = "浮動小数点数のｵｰﾊﾞｰﾌﾛｰ";
inline constexpr const char kUnderflowMessage[] = "浮動小数点数のｱﾝﾀﾞｰﾌﾛｰ";

// The errors the calculation can end with, as values: where no window
// needs the error raised (batch mode), the calculation hands back which one
// it met instead of raising it. Raise turns one into the error itself, so
// that both paths keep one rule.
enum class ErrorKind : std::uint8_t { kConvertError, kInvalidOp, kZeroDivide, kOverflow };

// The kind's name, as the error's KindName() gives it ("EConvertError").
constexpr const char* KindName(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::kConvertError: return "EConvertError";
    case ErrorKind::kInvalidOp: return "EInvalidOp";
    case ErrorKind::kZeroDivide: return "EZeroDivide";
    case ErrorKind::kOverflow: return "EOverflow";
  }
  return "Exception";
}

// Throws the error of `kind` with `message`.
[[noreturn]] void Raise(ErrorKind kind, std::string message);

// The text an error is shown with, in the error box and by quelvan-calc: its
// message with a full stop appended, always.
std::string ErrorBoxText(std::string_view message);

}  // namespace quelvan
