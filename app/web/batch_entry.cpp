// The module's batch entry points: quelvan-calc's batch mode for node and
// for the page, the same bytes as quelvan-calc writes. One output line per
// input line (LF or CRLF).
//
// Streaming, in memory that stays flat whatever the input's size: the host
// copies up to quelvan_batch_buffer_size() bytes of input into
// quelvan_batch_buffer() and calls quelvan_batch_feed(length), which returns
// how many bytes of output wait at quelvan_batch_output(), valid until the
// next call; quelvan_batch_feed(0) ends the input (a last line without LF
// counts) and the next feed starts a new one. quelvan_batch_status() is 0,
// or 2 once a line of the input was malformed, as quelvan-calc's exit status.
//
// quelvan_batch(input, length): the whole text in one call, its output
// NUL-terminated, for callers that hold the text anyway.
#include <emscripten.h>

#include <array>
#include <string>
#include <string_view>

#include "calc/fpenv.h"
#include "cli/batch.h"
#include "numtext/decimal_mark.h"

namespace {

constexpr std::size_t kBufferSize = 1 << 16;
std::array<char, kBufferSize> buffer;
std::string output;  // kept until the next call
quelvan::cli::LineStream stream;
bool streaming = false;  // a stream has begun and not ended
int last_status = 0;

// Each input starts from the start-up environment, with the decimal mark
// read from the host's language.
void BeginInput() {
  quelvan::ResetFloatingPoint();
  quelvan::RefreshDecimalMark();
  stream = quelvan::cli::LineStream();
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE char* quelvan_batch_buffer() { return buffer.data(); }
extern "C" EMSCRIPTEN_KEEPALIVE int quelvan_batch_buffer_size() { return kBufferSize; }
extern "C" EMSCRIPTEN_KEEPALIVE const char* quelvan_batch_output() { return output.data(); }
extern "C" EMSCRIPTEN_KEEPALIVE int quelvan_batch_status() { return last_status; }

extern "C" EMSCRIPTEN_KEEPALIVE int quelvan_batch_feed(int length) {
  if (!streaming) {
    BeginInput();
    streaming = true;
  }
  output.clear();
  if (length > 0) {
    stream.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(length)), output);
  } else {
    stream.Finish(output);
    streaming = false;
  }
  last_status = stream.Status();
  return static_cast<int>(output.size());
}

// `length` bytes at `input`; returns the output, NUL-terminated, valid until
// the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quelvan_batch(const char* input, int length) {
  BeginInput();
  streaming = false;
  output.clear();
  stream.Feed(std::string_view(input, static_cast<std::size_t>(length)), output);
  stream.Finish(output);
  last_status = stream.Status();
  return output.c_str();
}
