// The module's batch entry point: quelvan-calc's batch mode on a text, for
// node and for the page. One output line per input line (LF or CRLF), the
// same bytes as quelvan-calc writes.
#include <emscripten.h>

#include <string>
#include <string_view>

#include "calc/fpenv.h"
#include "cli/batch.h"
#include "numtext/decimal_mark.h"

namespace {
std::string output;  // kept until the next call
}  // namespace

// `length` bytes at `input`; returns the output, NUL-terminated, valid until
// the next call. The decimal mark is read from the host's language first.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quelvan_batch(const char* input, int length) {
  quelvan::ResetFloatingPoint();
  quelvan::RefreshDecimalMark();
  output.clear();
  std::string_view data(input, static_cast<std::size_t>(length));
  for (std::size_t lf; (lf = data.find('\n')) != std::string_view::npos;) {
    quelvan::cli::ProcessLine(data.substr(0, lf), output);
    data.remove_prefix(lf + 1);
  }
  if (!data.empty()) quelvan::cli::ProcessLine(data, output);
  return output.c_str();
}
