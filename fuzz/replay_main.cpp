// Replays fuzz inputs without libFuzzer: every file named on the command
// line, and every file in a directory named there, through the target.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

int Replay(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The iterators read the stream's buffer directly and set none of the stream's state bits, so
  // what shows here is a failed open, counted as one failure.
  if (!in.eof() && in.fail()) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return 1;
  }
  // The result is not looked at: a broken invariant ends the process in Fail, so returning means
  // the input passed.
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  LLVMFuzzerInitialize(&argc, &argv);
  int failures = 0, count = 0;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path arg(argv[i]);
    if (std::filesystem::is_directory(arg)) {
      // Subdirectories are skipped, not entered.
      for (const auto& entry : std::filesystem::directory_iterator(arg))
        if (entry.is_regular_file()) failures += Replay(entry.path()), ++count;
    } else {
      failures += Replay(arg), ++count;
    }
  }
  std::printf("%d inputs replayed\n", count);
  // With no input at all, such as an empty directory, the exit code is 1.
  return failures == 0 && count > 0 ? 0 : 1;
}
