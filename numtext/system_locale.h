// The operating system's locale, one implementation file per platform
// (system_locale_posix.cpp, system_locale_win32.cpp).
#pragma once

#include <optional>

namespace quelvan::platform {

// The decimal separator of the system default locale when it is exactly one
// byte; nothing when the locale cannot be queried or its separator is empty
// or longer.
std::optional<char> SystemDecimalSeparator() noexcept;

}  // namespace quelvan::platform
