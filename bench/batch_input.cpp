// quelvan_batch_input COUNT [--malformed | --ordinary]: writes COUNT
// generated batch lines to standard output (see batch_lines.h): the whole
// mix, the mix with malformed lines, or ordinary enclosures only.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "batch_lines.h"

int main(int argc, char** argv) {
  using Mix = quelvan::bench::BatchLines::Mix;
  Mix mix = Mix::kAll;
  if (argc == 3 && std::strcmp(argv[2], "--malformed") == 0) mix = Mix::kMalformed;
  if (argc == 3 && std::strcmp(argv[2], "--ordinary") == 0) mix = Mix::kOrdinary;
  if (argc < 2 || argc > 3 || (argc == 3 && mix == Mix::kAll)) {
    std::fputs("Usage: quelvan_batch_input COUNT [--malformed | --ordinary]\n", stderr);
    return 2;
  }
  const unsigned long long count = std::strtoull(argv[1], nullptr, 10);
  quelvan::bench::BatchLines lines(mix);
  std::string chunk;
  for (unsigned long long i = 0; i < count; ++i) {
    lines.Next(chunk);
    if (chunk.size() >= (1u << 16) || i + 1 == count) {
      if (std::fwrite(chunk.data(), 1, chunk.size(), stdout) != chunk.size()) return 1;
      chunk.clear();
    }
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
