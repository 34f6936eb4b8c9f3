// Windows: the decimal separator of the system default locale, as its byte
// in the ANSI code page, and that byte's character.
#include <windows.h>

#include "numtext/system_locale.h"

namespace quelvan::platform {

// The separator as the regional settings keep it (UTF-16), then its one byte
// in the ANSI code page: the byte must stand for exactly that character. A
// character the code page lacks has no byte (the "A" query would give the
// code page's default character "?", or a best fit such as "," for the
// full-width comma), and neither has a separator of several characters or
// of two bytes (a double-byte code page): nothing, so the mark stays ".".
std::optional<char> SystemDecimalSeparator() noexcept {
  // Room for two UTF-16 units and the terminator: a longer separator fails
  // the call.
  wchar_t wide[3] = {};
  const int written = GetLocaleInfoW(GetSystemDefaultLCID(), LOCALE_SDECIMAL, wide, 3);
  if (written < 2) return std::nullopt;  // failed, or empty
  const int units = written - 1;
  // ASCII is itself in every ANSI code page, UTF-8 included (where the
  // conversion below takes no default character).
  if (units == 1 && wide[0] < 0x80) return static_cast<char>(wide[0]);
  char bytes[2] = {};
  BOOL defaulted = FALSE;
  const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, units, bytes, 2,
                                       nullptr, &defaulted);
  if (size != 1 || defaulted) return std::nullopt;
  // And back: the byte reads as the separator itself.
  wchar_t back[2] = {};
  if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes, 1, back, 2) != units ||
      back[0] != wide[0])
    return std::nullopt;
  return bytes[0];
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
