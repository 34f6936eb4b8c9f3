// Windows: the decimal separator of the system default locale, and its
// character in the ANSI code page.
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

std::size_t SpellDecimalSeparator(char mark, char (&utf8)[kMaxSpelling]) noexcept {
  utf8[0] = mark;
  if (static_cast<unsigned char>(mark) < 0x80) return 1;
  wchar_t wide[2] = {};
  const int units = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &mark, 1, wide, 2);
  if (units <= 0) return 1;
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, units, utf8, kMaxSpelling, nullptr, nullptr);
  if (size <= 0) {
    utf8[0] = mark;
    return 1;
  }
  return static_cast<std::size_t>(size);
}

}  // namespace quelvan::platform
