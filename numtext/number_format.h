// How the core's texts spell numbers, handed to every routine that reads or
// writes them: ParseNumber, FormatNumber and the result text take it as a
// parameter, and their forms without one take the process-wide current
// format (CurrentNumberFormat, numtext/decimal_mark.h).
#pragma once

namespace quelvan {

struct NumberFormat {
  // The decimal mark, one byte of the text. The core's texts are UTF-8
  // besides it; how the program's texts spell a mark outside ASCII is
  // numtext/mark_text.h's concern.
  char decimal_mark = '.';
};

}  // namespace quelvan
