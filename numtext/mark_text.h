// Between the program's texts and the core's. The program's texts are UTF-8;
// the core reads and writes UTF-8 with the decimal mark as its one byte
// (NumberFormat). Where the mark is spelled as that byte (every ASCII mark),
// both directions leave a text unchanged; a mark outside ASCII, such as "·"
// (the byte 0xB7 of code page 1252), is one byte to the core and two in the
// program's texts. Every edge where a text crosses (a window's boxes,
// quelvan-calc's output, batch mode's lines) converts through MarkSpelling.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "numtext/number_format.h"

namespace quelvan {

class MarkSpelling {
 public:
  // The longest UTF-8 spelling of one character.
  static constexpr std::size_t kMaxSize = 4;

  // A mark spelled as its byte.
  constexpr explicit MarkSpelling(char mark = '.') noexcept : mark_(mark), size_(1), spelling_{mark} {}
  // A mark spelled as `spelling` (UTF-8); an empty spelling or one longer
  // than kMaxSize spells it as its byte.
  MarkSpelling(char mark, std::string_view spelling) noexcept;
  // The process-wide mark and its spelling (numtext/decimal_mark.h).
  static MarkSpelling Current() noexcept;

  char Mark() const noexcept { return mark_; }
  NumberFormat Format() const noexcept { return {mark_}; }
  std::string_view Spelling() const noexcept { return {spelling_, size_}; }
  // True when the mark is spelled as its byte: then both directions leave
  // every text as it is.
  bool IsItsOwnSpelling() const noexcept { return size_ == 1 && spelling_[0] == mark_; }

  // The program's text as the core's: each spelling of the mark becomes the
  // mark's byte. Returns `utf8` itself where the mark is its own spelling,
  // else the text written into `storage`.
  std::string_view ToCore(std::string_view utf8, std::string& storage) const;
  // The core's text as the program's: each mark byte that is not part of a
  // well-formed UTF-8 sequence becomes the spelling. Since the core's text
  // is UTF-8 besides the mark bytes, this undoes ToCore. Returns `core`
  // itself, or the text written into `storage`, as ToCore.
  std::string_view FromCore(std::string_view core, std::string& storage) const;

 private:
  char mark_;
  unsigned char size_;
  char spelling_[kMaxSize];
};

}  // namespace quelvan
