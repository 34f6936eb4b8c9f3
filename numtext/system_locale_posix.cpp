// POSIX: the numeric locale that the environment names, opened on its own
// with newlocale(); the process-global locale is never touched.
#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>

#include "numtext/system_locale.h"

namespace quelvan::platform {
namespace {

// LC_ALL, else LC_NUMERIC, else LANG; the first that is set and not empty.
const char* NumericLocaleName() {
  for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(var);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

}  // namespace

std::optional<char> SystemDecimalSeparator() noexcept {
  locale_t loc = newlocale(LC_NUMERIC_MASK, NumericLocaleName(), static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return std::nullopt;
  std::optional<char> mark;
  const char* radix = nl_langinfo_l(RADIXCHAR, loc);
  if (radix != nullptr && std::strlen(radix) == 1) mark = radix[0];
  freelocale(loc);
  return mark;
}

// The numeric locale's separator, when it is one byte, is the text's own
// byte: in a UTF-8 locale it is ASCII.
std::size_t SpellDecimalSeparator(char mark, char (&utf8)[kMaxSpelling]) noexcept {
  utf8[0] = mark;
  return 1;
}

}  // namespace quelvan::platform
