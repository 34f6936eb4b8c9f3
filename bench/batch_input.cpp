// quelvan_batch_input COUNT [--malformed]: writes COUNT generated batch
// lines to standard output (see batch_lines.h).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "batch_lines.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "--malformed") != 0)) {
    std::fputs("Usage: quelvan_batch_input COUNT [--malformed]\n", stderr);
    return 2;
  }
  // Parsing stops at the first character that is not a digit; a text without a number gives 0,
  // which writes nothing and succeeds.
  const unsigned long long count = std::strtoull(argv[1], nullptr, 10);
  // A third argument can only be --malformed here, so the count of arguments decides.
  quelvan::bench::BatchLines lines(argc == 3);
  std::string chunk;
  for (unsigned long long i = 0; i < count; ++i) {
    lines.Next(chunk);
    if (chunk.size() >= (1u << 16) || i + 1 == count) {
      if (std::fwrite(chunk.data(), 1, chunk.size(), stdout) != chunk.size()) return 1;
      chunk.clear();
    }
  }
  // Buffered output may fail only when flushed, as on a full disk, so the exit status waits for
  // it.
  return std::fflush(stdout) == 0 ? 0 : 1;
}
