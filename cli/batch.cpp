#include "cli/batch.h"

#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "calc/duct.h"
#include "calc/errors.h"
#include "calc/fpenv.h"
#include "numtext/format.h"
#include "numtext/mark_text.h"
#include "numtext/number_format.h"
#include "numtext/result_text.h"

namespace quelvan::cli {
namespace {

constexpr std::size_t kChunk = 1 << 16;

void AppendNumber(std::string& out, std::size_t value) {
  char digits[kMaxDecimalDigits];
  out.append(digits, WriteDecimalDigits(value, digits));
}

using Fields = std::array<std::string_view, 3>;

// The first TAB or LF from p on, or end: eight bytes at a time. In a word
// w, the bytes equal to c are those where w ^ c*0x01..01 is zero; the
// classic test ((x - 0x01..01) & ~x & 0x80..80) flags every zero byte and
// may flag bytes above one (by the borrow), never below, so the lowest
// flag in memory order is always a true one.
const char* NextSeparator(const char* p, const char* end) {
  constexpr std::uint64_t kOnes = 0x0101'0101'0101'0101;
  constexpr std::uint64_t kHighs = 0x8080'8080'8080'8080;
  while (end - p >= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    const std::uint64_t tab = w ^ (kOnes * '\t');
    const std::uint64_t lf = w ^ (kOnes * '\n');
    const std::uint64_t hit = (((tab - kOnes) & ~tab) | ((lf - kOnes) & ~lf)) & kHighs;
    if (hit != 0) return p + std::countr_zero(hit) / 8;
    p += 8;
  }
  while (p != end && *p != '\t' && *p != '\n') ++p;
  return p;
}

// The fields of a line without its LF, as many as it has (`count`), the
// first three in `field`; a CR before the LF is not part of the last field.
std::size_t SplitFields(std::string_view line, Fields& field) {
  const char* p = line.data();
  const char* const end = p + line.size();
  std::size_t count = 0;
  for (;;) {
    const char* const separator = NextSeparator(p, end);
    if (count < field.size()) field[count] = std::string_view(p, static_cast<std::size_t>(separator - p));
    ++count;
    if (separator == end) break;
    p = separator + 1;
  }
  return count;
}

// The result line for a line's fields (the last one's CR still on it), in
// the core's text with the mark `format` holds.
bool ProcessFields(Fields field, std::size_t count, std::string& out, NumberFormat format) {
  if (count <= field.size()) {
    std::string_view& last = field[count - 1];
    if (!last.empty() && last.back() == '\r') last.remove_suffix(1);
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
  // The outcome as a value: an error line costs no raise and no unwinding.
  const DuctOutcome outcome = CalculateDuctOutcome(field[0], field[1], field[2], format.decimal_mark);
  if (outcome.IsRaised()) {
    out += KindName(outcome.Kind());
    out += '\t';
    AppendErrorMessage(out, outcome, field[0], field[1], field[2]);
  } else {
    AppendResultText(out, outcome, format);
  }
  out += '\n';
  return true;
}

// One line in the core's text.
bool ProcessCoreLine(std::string_view line, std::string& out, NumberFormat format) {
  Fields field;
  const std::size_t count = SplitFields(line, field);
  return ProcessFields(field, count, out, format);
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

bool ProcessLine(std::string_view line, std::string& out, const MarkSpelling& mark) {
  // The line in the core's text, and what it gives back in UTF-8.
  std::string core, written, utf8;
  const bool ok = ProcessCoreLine(mark.ToCore(line, core), written, mark.Format());
  out += mark.FromCore(written, utf8);
  return ok;
}

void LineStream::Feed(std::string_view data, std::string& out) {
  const char* p = data.data();
  const char* const end = p + data.size();
  auto run = [&](std::string_view line) {
    if (!ProcessLine(line, out, mark_)) status_ = 2;
  };
  if (!pending_.empty()) {  // the rest of the line the last chunk cut
    const auto* lf = static_cast<const char*>(std::memchr(p, '\n', data.size()));
    if (lf == nullptr) {
      pending_.append(data);
      return;
    }
    pending_.append(p, lf);
    run(pending_);
    pending_.clear();
    p = lf + 1;
  }
  // Lines in the core's text as they stand can be read where they lie;
  // others each go through the conversion of ProcessLine.
  if (!mark_.IsItsOwnSpelling()) {
    for (const char* lf; (lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) != nullptr;
         p = lf + 1)
      run(std::string_view(p, static_cast<std::size_t>(lf - p)));
    pending_.assign(p, end);
    return;
  }
  // The core's text as it stands: the line ends and the fields in one pass.
  while (p != end) {
    const char* const line = p;
    Fields field;
    std::size_t count = 0;
    const char* separator;
    for (;;) {
      separator = NextSeparator(p, end);
      if (separator == end) {  // cut by the end of the chunk
        pending_.assign(line, end);
        return;
      }
      if (count < field.size()) field[count] = std::string_view(p, static_cast<std::size_t>(separator - p));
      ++count;
      p = separator + 1;
      if (*separator == '\n') break;
    }
    if (!ProcessFields(field, count, out, mark_.Format())) status_ = 2;
  }
}

void LineStream::Finish(std::string& out) {
  if (!pending_.empty() && !ProcessLine(pending_, out, mark_)) status_ = 2;
  pending_.clear();
}

int RunBatch(std::FILE* in, std::FILE* out) {
  LineStream lines;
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
    lines.Feed(std::string_view(chunk.data(), got), output);
    if (output.size() >= kChunk) flush();
    if (lost != 0) return lost;
  }
  // A line cut by a failed read is not computed.
  if (std::ferror(in))
    fail(Stream::kInput);
  else
    lines.Finish(output);
  flush();
  errno = 0;
  if (std::fflush(out) != 0 || std::ferror(out)) fail(Stream::kOutput);
  return lost != 0 ? lost : lines.Status();
}

}  // namespace quelvan::cli
