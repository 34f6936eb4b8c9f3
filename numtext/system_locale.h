// The operating system's locale, one implementation file per platform
// (system_locale_posix.cpp, system_locale_win32.cpp, system_locale_web.cpp).
#pragma once

#include <cstddef>
#include <optional>

namespace quelvan::platform {

// The decimal separator of the system default locale when it is exactly one
// byte; nothing when the locale cannot be queried or its separator is empty
// or longer. On Windows the byte is the separator's in the ANSI code page,
// and a separator that the code page cannot represent gives nothing.
std::optional<char> SystemDecimalSeparator() noexcept;

// The longest UTF-8 spelling of one character.
inline constexpr std::size_t kMaxSpelling = 4;

// Writes the UTF-8 spelling of the separator byte `mark` into `utf8` and
// returns its size: on Windows the character the byte stands for in the
// ANSI code page, elsewhere (and for ASCII) the byte itself.
std::size_t SpellDecimalSeparator(char mark, char (&utf8)[kMaxSpelling]) noexcept;

}  // namespace quelvan::platform
