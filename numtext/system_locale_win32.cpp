// Windows: the decimal separator of the system default locale.
#include <windows.h>

#include "numtext/system_locale.h"

namespace quelvan::platform {

std::optional<char> SystemDecimalSeparator() noexcept {
  // Room for one byte and its terminator: a longer separator fails the call.
  char buffer[2] = {};
  const int written = GetLocaleInfoA(GetSystemDefaultLCID(), LOCALE_SDECIMAL, buffer, 2);
  if (written != 2 || buffer[0] == '\0') return std::nullopt;
  return buffer[0];
}

}  // namespace quelvan::platform
