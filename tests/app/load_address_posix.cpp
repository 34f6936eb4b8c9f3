#include <unistd.h>

#include <climits>
#include <fstream>
#include <string>

#include "tests/app/load_address.h"

namespace quelvan::app::test {

// The first mapping of the program file in the system's map of this process.
std::uintptr_t ProgramLoadAddress() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return 0;
  const std::string exe(path, static_cast<std::size_t>(n));
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    if (line.size() < exe.size() || line.compare(line.size() - exe.size(), exe.size(), exe) != 0)
      continue;
    return static_cast<std::uintptr_t>(std::stoull(line.substr(0, line.find('-')), nullptr, 16));
  }
  return 0;
}

}  // namespace quelvan::app::test
