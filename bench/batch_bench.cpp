// quelvan_batch_bench QUELVAN_CALC [COUNT...]: batch-mode throughput and peak
// memory of quelvan-calc. For each COUNT (default 100000, 1000000, 4000000)
// it writes that many generated lines to a temporary file, runs QUELVAN_CALC
// on it with the output going to /dev/null, and prints lines per second and
// the child's peak resident memory. Flat memory shows as the same peak for
// every count.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "batch_lines.h"

namespace {

// Wall time runs from before the fork until the child is reaped; user time leaves out system time.
// The status is -1 when a signal ended the child.
struct Run {
  double seconds;
  double user_seconds;
  long peak_kib;
  int status;
};

// Gathers lines into chunks of at least 65536 bytes to keep the system calls few; the last line
// flushes the rest. A count of 0 writes nothing, and a short write counts as failure.
bool WriteInput(int fd, unsigned long long count) {
  quelvan::bench::BatchLines lines(false);
  std::string chunk;
  for (unsigned long long i = 0; i < count; ++i) {
    lines.Next(chunk);
    if (chunk.size() >= (1u << 16) || i + 1 == count) {
      if (write(fd, chunk.data(), chunk.size()) != static_cast<ssize_t>(chunk.size())) return false;
      chunk.clear();
    }
  }
  return true;
}

// False means that the fork or the wait failed. A child that cannot open its files or start the
// program shows up as status 127 instead.
bool RunCalc(const char* calc, const char* input, Run& run) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    const int in = open(input, O_RDONLY);
    const int out = open("/dev/null", O_WRONLY);
    // _exit leaves the stdio buffers copied by the fork unflushed; the table's header may still be
    // in them and would be printed twice.
    if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0) _exit(127);
    execl(calc, calc, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  // wait4 reports this child alone, so the peak of a larger earlier run cannot hide that of a
  // later one.
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.user_seconds = static_cast<double>(usage.ru_utime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec) / 1e6;
  run.peak_kib = usage.ru_maxrss;  // KiB on Linux
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("Usage: quelvan_batch_bench QUELVAN_CALC [COUNT...]\n", stderr);
    return 2;
  }
  std::vector<unsigned long long> counts;
  for (int i = 2; i < argc; ++i) counts.push_back(std::strtoull(argv[i], nullptr, 10));
  if (counts.empty()) counts = {100'000, 1'000'000, 4'000'000};

  const char* tmpdir = std::getenv("TMPDIR");
  std::string path = std::string(tmpdir && *tmpdir ? tmpdir : "/tmp") + "/quelvan-batch-XXXXXX";
  // mkstemp replaces the six X's in place, so the path then names the real file for the child and
  // for unlink.
  const int fd = mkstemp(path.data());
  if (fd < 0) {
    std::perror("mkstemp");
    return 1;
  }
  int result = 0;
  std::printf("%12s %10s %14s %14s %12s\n", "lines", "seconds", "lines/s", "lines/s (cpu)",
              "peak KiB");
  for (unsigned long long count : counts) {
    Run run{};
    // Each count reuses the file. Truncating does not move the offset, so without the seek the
    // next input would begin after a gap of zero bytes.
    if (ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) != 0 || !WriteInput(fd, count) ||
        !RunCalc(argv[1], path.c_str(), run)) {
      std::perror("quelvan_batch_bench");
      result = 1;
      break;
    }
    // A failed run still gets its row and the remaining counts go on; only the exit status
    // remembers it.
    if (run.status != 0) {
      std::fprintf(stderr, "quelvan-calc exited with status %d\n", run.status);
      result = 1;
    }
    // For example, 1000000 lines in 0.5 s of wall time and 0.4 s of user time give 2000000 and
    // 2500000.
    std::printf("%12llu %10.3f %14.0f %14.0f %12ld\n", count, run.seconds,
                static_cast<double>(count) / run.seconds,
                static_cast<double>(count) / run.user_seconds, run.peak_kib);
    std::fflush(stdout);
  }
  close(fd);
  unlink(path.c_str());
  return result;
}
