// Between the program's texts and the core's. The program's texts are UTF-8;
// the core reads and writes UTF-8 with the decimal mark as its one byte
// (DecimalMark). Where the mark is spelled as that byte (every ASCII mark),
// both directions leave a text unchanged; a mark outside ASCII, such as "·"
// (the byte 0xB7 of code page 1252), is one byte to the core and two in the
// program's texts.
#pragma once

#include <string>
#include <string_view>

namespace quelvan {

// The program's text to the core's: each spelling of the mark becomes the
// mark's byte.
std::string ToCoreText(std::string_view utf8, char mark, std::string_view spelling);
// The core's text to the program's: each mark byte that is not part of a
// well-formed UTF-8 sequence becomes the mark's spelling. Since the core's
// text is UTF-8 besides the mark bytes, this undoes ToCoreText.
std::string FromCoreText(std::string_view core, char mark, std::string_view spelling);

// The same with the current DecimalMark and its spelling.
std::string ToCoreText(std::string_view utf8);
std::string FromCoreText(std::string_view core);

// True when the current mark is spelled as its byte: then both are identities.
bool MarkIsItsOwnSpelling() noexcept;

}  // namespace quelvan
