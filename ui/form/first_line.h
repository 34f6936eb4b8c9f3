// What a single-line text box takes of a text pasted or dropped into it:
// its first line.
#pragma once

#include <algorithm>
#include <cstddef>

namespace quelvan::form {

// The number of characters before the first line break (CR or LF, so CRLF
// too) among `size` characters at `text`; `size` if there is none. `Char`
// is the toolkit's UTF-16 unit, constructible from char16_t.
template <class Char>
std::size_t FirstLineLength(const Char* text, std::size_t size) {
  const Char* end = std::find_if(
      text, text + size, [](Char c) { return c == Char(u'\r') || c == Char(u'\n'); });
  return static_cast<std::size_t>(end - text);
}

}  // namespace quelvan::form
