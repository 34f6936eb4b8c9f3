// One run of the start-up benchmark: starts a program with the first-paint
// probe preloaded, waits for its first paint, lets it settle, ends it, and
// prints "<milliseconds from process start to first paint> <peak RSS in KiB>".
//
// Usage: startup_launch PROBE.so SETTLE_MS PROGRAM [ARGS...]
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

constexpr int kFirstPaintTimeoutMs = 20000;

long long NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s PROBE.so SETTLE_MS PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  int fds[2];
  if (pipe(fds) != 0) return 2;
  const long long start = NowNs();
  const pid_t child = fork();
  if (child < 0) return 2;
  if (child == 0) {
    close(fds[0]);
    setenv("QUELVAN_PROBE_FD", std::to_string(fds[1]).c_str(), 1);
    setenv("LD_PRELOAD", argv[1], 1);
    execv(argv[3], argv + 3);
    _exit(127);
  }
  close(fds[1]);
  pollfd pfd{fds[0], POLLIN, 0};
  long long painted = 0;
  if (poll(&pfd, 1, kFirstPaintTimeoutMs) == 1) {
    char line[32] = {};
    if (read(fds[0], line, sizeof line - 1) > 0) painted = std::atoll(line);
  }
  usleep(static_cast<useconds_t>(std::atoi(argv[2])) * 1000u);
  kill(child, SIGTERM);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  if (painted == 0) {
    std::fprintf(stderr, "startup_launch: %s never painted\n", argv[3]);
    return 1;
  }
  std::printf("%.3f %ld\n", static_cast<double>(painted - start) / 1e6, usage.ru_maxrss);
  return 0;
}
