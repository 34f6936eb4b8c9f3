// Batch mode of quelvan-calc: one result line for each input line.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "numtext/mark_text.h"

namespace quelvan::cli {

// Appends the result for one input line (its LF removed) to `out`, with LF:
// the result text, "Error", "<kind>\t<message>" for a raised error, or a
// line starting with "!" for a line without exactly three TAB-separated
// fields. Returns false for the latter. The line and the result are UTF-8,
// with the decimal mark spelled as `mark` gives it.
bool ProcessLine(std::string_view line, std::string& out, const MarkSpelling& mark);

// Exit statuses of quelvan-calc for a lost write or read, apart from a
// result (0, 1) and a bad value, usage or malformed line (2).
inline constexpr int kExitWriteFailed = 3;  // standard output not written
inline constexpr int kExitReadFailed = 4;   // standard input not read

enum class Stream { kInput, kOutput };

// Writes the one line that tells a failed read of standard input or write
// of standard output, with the reason of `error` (an errno value; 0: none
// known), on standard error; returns its exit status.
int ReportStreamFailure(Stream stream, int error);

// Batch mode on a stream of chunks, cut anywhere: each complete line's
// result goes to `out` as it arrives, a line cut by the end of a chunk waits
// for the rest. Holds no more than the longest line.
class LineStream {
 public:
  // The lines read and the results written with `mark`, by default the
  // process-wide mark as it is when the stream is made.
  explicit LineStream(MarkSpelling mark = MarkSpelling::Current()) : mark_(mark) {}
  // The results of the lines that `data` completes, appended to `out`.
  void Feed(std::string_view data, std::string& out);
  // The end of the input: a last line without LF counts.
  void Finish(std::string& out);
  // 0, or 2 once a line was malformed.
  int Status() const { return status_; }

 private:
  MarkSpelling mark_;
  std::string pending_;  // a line cut by the end of a chunk
  int status_ = 0;
};

// Streams `in` to `out` line by line, with the process-wide mark; LF or
// CRLF endings, a last line without LF counts. Returns the exit status: 0,
// 2 when a line was malformed, or, reported by ReportStreamFailure,
// kExitWriteFailed when writing failed (the run stops there) or
// kExitReadFailed when reading did (the lines read in full are still
// written). A lost write or read decides the status over malformed lines.
int RunBatch(std::FILE* in, std::FILE* out);

}  // namespace quelvan::cli
