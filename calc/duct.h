// The duct length of a bass-reflex enclosure:
//   length [cm] = 30000 * S / (V * Fo^2) - 0.825 * sqrt(S)
// V volume in litres, S duct opening area in cm^2, Fo tuning frequency in Hz.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "calc/real6.h"

namespace quelvan {

namespace detail {
// The calculation with the length as its six-byte layout word (real6::ToWord),
// or kNoLength for the outcome Error: a plain integer, returned in a register.
inline constexpr std::uint64_t kNoLength = ~std::uint64_t{0};  // no layout word
std::uint64_t CalculateDuctLengthWord(std::string_view volume, std::string_view area,
                                      std::string_view frequency);
// The calculation after the zero test, from the stored V, S and F (layout
// words, none zero): the short route of calc/duct_fast.h where the
// environment and the operands allow it, else each operation checked.
std::uint64_t DuctLengthFromWords(std::uint64_t v, std::uint64_t s, std::uint64_t f);
}  // namespace detail

// The duct length from the three entry texts, every named quantity (V, S, F,
// the resonance term X, the end correction Y, the length Z) stored as a
// Real6. Returns nothing, the outcome Error, when a text is empty or V, S or
// F is zero after storing. Lets through EConvertError (a text that is not a
// number), EOverflow (a value beyond the six-byte range) and EInvalidOp (a
// negative area). Inline, so that the caller builds the six bytes itself
// from the word.
inline std::optional<Real6> CalculateDuctLength(std::string_view volume, std::string_view area,
                                                std::string_view frequency) {
  const std::uint64_t word = detail::CalculateDuctLengthWord(volume, area, frequency);
  if (word == detail::kNoLength) return std::nullopt;
  return Real6::FromWord(word);
}

}  // namespace quelvan
