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

// Exit statuses of quelvan-calc for a lost write or read, apart from a
// result (0, 1) and a bad value, usage or malformed line (2).
inline constexpr int kExitWriteFailed = 3;  // standard output not written
inline constexpr int kExitReadFailed = 4;   // standard input not read

enum class Stream { kInput, kOutput };

// Writes the one line that tells a failed read of standard input or write
// of standard output, with the reason of `error` (an errno value; 0: none
// known), on standard error; returns its exit status.
int ReportStreamFailure(Stream stream, int error);

// Streams `in` to `out` line by line; LF or CRLF endings, a last line
// without LF counts. Returns the exit status: 0, 2 when a line was
// malformed, or, reported by ReportStreamFailure, kExitWriteFailed when
// writing failed (the run stops there) or kExitReadFailed when reading did
// (the lines read in full are still written). A lost write or read decides
// the status over malformed lines.
int RunBatch(std::FILE* in, std::FILE* out);

}  // namespace quelvan::cli
