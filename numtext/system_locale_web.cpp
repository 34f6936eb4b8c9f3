// The web: the decimal separator of the host's language, as Intl.NumberFormat
// writes 1.5 in it. In a browser the language is navigator.language; under
// node (quelvan-calc, the tests) it is the environment's locale name
// (LC_ALL, else LC_NUMERIC, else LANG, "de_DE.UTF-8" read as "de-DE").
#include <emscripten.h>

#include "numtext/system_locale.h"

namespace {

// The separator's byte when it is one byte (ASCII), else 0.
EM_JS(int, QuelvanDecimalSeparator, (), {
  var language;
  if (typeof navigator == "object" && navigator.language) {
    language = navigator.language;
  } else if (typeof process == "object" && process.env) {
    var env = process.env;
    var name = env.LC_ALL || env.LC_NUMERIC || env.LANG || "";
    language = name.split(/[.@]/)[0].replace("_", "-");
  }
  try {
    var parts = new Intl.NumberFormat(language || undefined).formatToParts(1.5);
    for (var i = 0; i < parts.length; i++) {
      if (parts[i].type != "decimal") continue;
      var text = parts[i].value;
      return text.length == 1 && text.charCodeAt(0) < 0x80 ? text.charCodeAt(0) : 0;
    }
  } catch (e) {
  }
  return 0;
});

}  // namespace

namespace quelvan::platform {

std::optional<char> SystemDecimalSeparator() noexcept {
  const int separator = QuelvanDecimalSeparator();
  if (separator <= 0) return std::nullopt;
  return static_cast<char>(separator);
}

// The separator is ASCII whenever it is one byte here.
std::size_t SpellDecimalSeparator(char mark, char (&utf8)[kMaxSpelling]) noexcept {
  utf8[0] = mark;
  return 1;
}

}  // namespace quelvan::platform
