#include "cli/batch.h"

#include <array>
#include <cstring>

#include "calc/duct.h"
#include "calc/errors.h"
#include "calc/fpenv.h"
#include "numtext/format.h"
#include "numtext/mark_text.h"
#include "numtext/result_text.h"

namespace quelvan::cli {
namespace {

constexpr std::size_t kChunk = 1 << 16;

void AppendNumber(std::string& out, std::size_t value) {
  char digits[kMaxDecimalDigits];
  out.append(digits, WriteDecimalDigits(value, digits));
}

// One line in the core's text.
bool ProcessCoreLine(std::string_view line, std::string& out) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // The fields, in one pass over the bytes: lines are short, and a search
  // call for each TAB would cost more than the bytes themselves.
  std::array<std::string_view, 3> field;
  std::size_t count = 0;
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  const char* start = begin;
  for (const char* p = begin; p != end; ++p) {
    if (*p != '\t') continue;
    if (count < field.size()) field[count] = std::string_view(start, static_cast<std::size_t>(p - start));
    ++count;
    start = p + 1;
  }
  if (count < field.size()) field[count] = std::string_view(start, static_cast<std::size_t>(end - start));
  ++count;
  if (count != field.size()) {
    out += "!\texpected 3 TAB-separated fields, found ";
    AppendNumber(out, count);
    out += '\n';
    return false;
  }
  // Every line starts from the start-up environment, as a fresh click does.
  // The core hands it back after every calculation, so the reset (fninit,
  // the costliest step of a line) runs only when something left it otherwise.
  if (!fp::InStartState()) ResetFloatingPoint();
  // The outcome as a value: an error line costs no raise and no unwinding.
  const DuctOutcome outcome = CalculateDuctOutcome(field[0], field[1], field[2]);
  if (outcome.IsRaised()) {
    out += KindName(outcome.Kind());
    out += '\t';
    AppendErrorMessage(out, outcome, field[0], field[1], field[2]);
  } else {
    AppendResultText(out, outcome);
  }
  out += '\n';
  return true;
}

}  // namespace

bool ProcessLine(std::string_view line, std::string& out) {
  if (!MarkIsItsOwnSpelling()) {
    // A decimal mark outside ASCII: the line to the core's text, and what
    // it gives back to UTF-8.
    const std::string core = ToCoreText(line);
    std::string written;
    const bool ok = ProcessCoreLine(core, written);
    out += FromCoreText(written);
    return ok;
  }
  return ProcessCoreLine(line, out);
}

void LineStream::Feed(std::string_view data, std::string& out) {
  for (std::size_t lf; (lf = data.find('\n')) != std::string_view::npos;) {
    bool ok;
    if (pending_.empty()) {
      ok = ProcessLine(data.substr(0, lf), out);
    } else {
      pending_.append(data.substr(0, lf));
      ok = ProcessLine(pending_, out);
      pending_.clear();
    }
    if (!ok) status_ = 2;
    data.remove_prefix(lf + 1);
  }
  pending_.append(data);
}

void LineStream::Finish(std::string& out) {
  if (!pending_.empty() && !ProcessLine(pending_, out)) status_ = 2;
  pending_.clear();
}

int RunBatch(std::FILE* in, std::FILE* out) {
  int status = 0;
  LineStream lines;
  std::string output;
  output.reserve(2 * kChunk);
  std::array<char, kChunk> chunk;
  auto flush = [&] {
    if (!output.empty() && std::fwrite(output.data(), 1, output.size(), out) != output.size())
      status = 2;
    output.clear();
  };
  for (;;) {
    const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), in);
    if (got == 0) break;
    lines.Feed(std::string_view(chunk.data(), got), output);
    if (output.size() >= kChunk) flush();
  }
  if (std::ferror(in)) status = 2;
  lines.Finish(output);
  if (lines.Status() != 0) status = 2;
  flush();
  if (std::fflush(out) != 0) status = 2;
  return status;
}

}  // namespace quelvan::cli
