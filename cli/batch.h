// Batch mode of quelvan-calc: one result line for each input line.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace quelvan::cli {

// Appends the result for one input line (its LF removed) to `out`, with LF:
// the result text, "Error", "<kind>\t<message>" for a raised error, or a
// line starting with "!" for a line without exactly three TAB-separated
// fields. Returns false for the latter.
bool ProcessLine(std::string_view line, std::string& out);

// Streams `in` to `out` line by line; LF or CRLF endings, a last line
// without LF counts. Returns the exit status: 0, or 2 when a line was
// malformed or reading or writing failed.
int RunBatch(std::FILE* in, std::FILE* out);

}  // namespace quelvan::cli
