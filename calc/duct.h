// The duct length of a bass-reflex enclosure:
//   length [cm] = 30000 * S / (V * Fo^2) - 0.825 * sqrt(S)
// V volume in litres, S duct opening area in cm^2, Fo tuning frequency in Hz.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calc/errors.h"
#include "calc/real6.h"

namespace quelvan {

// The calculation's outcome as a value, one word, returned in a register:
// the length Z, the outcome Error, or the error the calculation raises
// where it is called for a window, without raising it.
//   a length:  its six-byte layout word (real6::ToWord), below 2^48;
//   Error:     kNoLength;
//   an error:  kRaisedTag | kind << 8 | the text that is not a number
//              (0 volume, 1 area, 2 frequency; 0 for the other kinds).
class DuctOutcome {
 public:
  static constexpr std::uint64_t kMaxLengthWord = real6::kExponentMask | real6::kFractionMask |
                                                  real6::kSignMask;
  static constexpr std::uint64_t kNoLength = ~std::uint64_t{0};
  static constexpr std::uint64_t kRaisedTag = std::uint64_t{1} << 62;
  static_assert(kMaxLengthWord == 0xFFFF'FFFF'FFFF && kRaisedTag > kMaxLengthWord);

  constexpr explicit DuctOutcome(std::uint64_t word) : word_(word) {}
  static constexpr DuctOutcome Raised(ErrorKind kind, unsigned text = 0) {
    return DuctOutcome(kRaisedTag | std::uint64_t{static_cast<std::uint8_t>(kind)} << 8 | text);
  }

  constexpr bool IsLength() const { return word_ <= kMaxLengthWord; }
  constexpr bool IsError() const { return word_ == kNoLength; }  // the outcome Error
  constexpr bool IsRaised() const { return !IsLength() && !IsError(); }
  constexpr std::uint64_t Word() const { return word_; }
  // For a length.
  constexpr Real6 Length() const { return Real6::FromWord(word_); }
  // For an error: its kind, and for EConvertError the text (0, 1, 2).
  constexpr ErrorKind Kind() const { return static_cast<ErrorKind>((word_ >> 8) & 0xFF); }
  constexpr unsigned Text() const { return static_cast<unsigned>(word_ & 0xFF); }

  friend constexpr bool operator==(DuctOutcome, DuctOutcome) = default;

 private:
  std::uint64_t word_;
};

// The outcome of the calculation for the three entry texts, read with the
// decimal mark `decimal_mark` (one byte, as numtext's NumberFormat holds it;
// no header here includes numtext/); raises nothing and leaves the
// floating-point environment as CalculateDuctLength does (after a
// processor-reported fault, the start state).
DuctOutcome CalculateDuctOutcome(std::string_view volume, std::string_view area,
                                 std::string_view frequency, char decimal_mark);
// The same with the current decimal mark (numtext/decimal_mark.h).
DuctOutcome CalculateDuctOutcome(std::string_view volume, std::string_view area,
                                 std::string_view frequency);

// The message of a raised outcome's error, appended to `out`: the
// invalid-number message of its text, or the fault's fixed message.
void AppendErrorMessage(std::string& out, DuctOutcome outcome, std::string_view volume,
                        std::string_view area, std::string_view frequency);

namespace detail {
// The calculation after the zero test, from the stored V, S and F (layout
// words, none zero): the short route of calc/duct_fast.h where the
// environment and the operands allow it, else each operation checked.
DuctOutcome DuctLengthFromWords(std::uint64_t v, std::uint64_t s, std::uint64_t f);
// Throws the error of a raised outcome, as the calculation raises it.
[[noreturn]] void RaiseOutcome(DuctOutcome outcome, std::string_view volume, std::string_view area,
                               std::string_view frequency);
// The length of an outcome, nothing for Error, or its error raised.
inline std::optional<Real6> LengthOrRaise(DuctOutcome outcome, std::string_view volume,
                                          std::string_view area, std::string_view frequency) {
  if (outcome.IsLength()) [[likely]]
    return outcome.Length();
  if (outcome.IsError()) return std::nullopt;
  RaiseOutcome(outcome, volume, area, frequency);
}
}  // namespace detail

// The duct length from the three entry texts, every named quantity (V, S, F,
// the resonance term X, the end correction Y, the length Z) stored as a
// Real6. Returns nothing, the outcome Error, when a text is empty or V, S or
// F is zero after storing. Lets through EConvertError (a text that is not a
// number), EOverflow (a value beyond the six-byte range) and EInvalidOp (a
// negative area): the raised outcomes of CalculateDuctOutcome. Inline, so
// that the caller builds the six bytes itself from the word.
inline std::optional<Real6> CalculateDuctLength(std::string_view volume, std::string_view area,
                                                std::string_view frequency, char decimal_mark) {
  return detail::LengthOrRaise(CalculateDuctOutcome(volume, area, frequency, decimal_mark), volume,
                               area, frequency);
}
// The same with the current decimal mark.
inline std::optional<Real6> CalculateDuctLength(std::string_view volume, std::string_view area,
                                                std::string_view frequency) {
  return detail::LengthOrRaise(CalculateDuctOutcome(volume, area, frequency), volume, area,
                               frequency);
}

}  // namespace quelvan
