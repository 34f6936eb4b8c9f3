#include "cli/batch.h"

#include <array>
#include <cerrno>
#include <cstring>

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
  std::array<std::string_view, 3> field;
  std::size_t count = 0;
  for (std::size_t start = 0;;) {
    const std::size_t tab = line.find('\t', start);
    const std::string_view f = line.substr(start, tab == std::string_view::npos ? tab : tab - start);
    if (count < field.size()) field[count] = f;
    ++count;
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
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
  try {
    AppendDuctLengthText(out, field[0], field[1], field[2]);
  } catch (const Exception& e) {
    out += e.KindName();
    out += '\t';
    out += e.Message();
  }
  out += '\n';
  return true;
}

}  // namespace

int ReportStreamFailure(Stream stream, int error) {
  const bool output = stream == Stream::kOutput;
  std::fputs(output ? "quelvan-calc: cannot write standard output" : "quelvan-calc: cannot read standard input",
             stderr);
  if (error != 0) {
    std::fputs(": ", stderr);
    std::fputs(std::strerror(error), stderr);
  }
  std::fputs("\n", stderr);
  std::fflush(stderr);
  return output ? kExitWriteFailed : kExitReadFailed;
}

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

int RunBatch(std::FILE* in, std::FILE* out) {
  int status = 0;
  std::string pending;  // a line cut by the end of a chunk
  std::string output;
  output.reserve(2 * kChunk);
  std::array<char, kChunk> chunk;
  // The first lost write or read decides the status and is reported once.
  int lost = 0;
  auto fail = [&](Stream stream) {
    if (lost == 0) lost = ReportStreamFailure(stream, errno);
  };
  auto flush = [&] {
    if (!output.empty() && std::fwrite(output.data(), 1, output.size(), out) != output.size())
      fail(Stream::kOutput);
    output.clear();
  };
  for (;;) {
    const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), in);
    if (got == 0) break;
    std::string_view data(chunk.data(), got);
    for (std::size_t lf; (lf = data.find('\n')) != std::string_view::npos;) {
      bool ok;
      if (pending.empty()) {
        ok = ProcessLine(data.substr(0, lf), output);
      } else {
        pending.append(data.substr(0, lf));
        ok = ProcessLine(pending, output);
        pending.clear();
      }
      if (!ok) status = 2;
      data.remove_prefix(lf + 1);
    }
    pending.append(data);
    if (output.size() >= kChunk) flush();
    if (lost != 0) return lost;
  }
  // A line cut by a failed read is not computed.
  if (std::ferror(in)) fail(Stream::kInput);
  else if (!pending.empty() && !ProcessLine(pending, output)) status = 2;
  flush();
  errno = 0;
  if (std::fflush(out) != 0 || std::ferror(out)) fail(Stream::kOutput);
  return lost != 0 ? lost : status;
}

}  // namespace quelvan::cli
