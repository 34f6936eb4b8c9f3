// POSIX: modules and their load addresses from the dynamic linker, the
// program file from /proc.
#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <string>

#include "app/code_address.h"

namespace quelvan::app::platform {

std::uint32_t RelativeCodeAddress(const void* code) noexcept {
  if (code == nullptr) return 0;
  auto address = reinterpret_cast<std::uintptr_t>(code);
  Dl_info info{};
  // dladdr returns 0 when no loaded module holds the address, which then stays absolute. With a
  // module loaded at 0x7f0000000000, code at 0x7f0000001234 gives 0x1234, whatever the load
  // address of the run.
  if (dladdr(code, &info) != 0 && info.dli_fbase != nullptr)
    address -= reinterpret_cast<std::uintptr_t>(info.dli_fbase);
  return static_cast<std::uint32_t>(address);
}

std::string ProgramFileName() {
  std::array<char, 4096> path{};
  // readlink writes no terminating null, so the string below takes its length from n.
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (n <= 0) return "quelvan";
  const std::string full(path.data(), static_cast<std::size_t>(n));
  const std::size_t slash = full.find_last_of('/');
  // "/opt/bin/quelvan" gives "quelvan".
  return slash == std::string::npos ? full : full.substr(slash + 1);
}

}  // namespace quelvan::app::platform
