// Windows: the module that holds an address, and the program file's name.
#include <windows.h>

#include <cstdint>
#include <string>

#include "app/code_address.h"

namespace quelvan::app::platform {

std::uint32_t RelativeCodeAddress(const void* code) noexcept {
  if (code == nullptr) return 0;
  auto address = reinterpret_cast<std::uintptr_t>(code);
  HMODULE module = nullptr;
  // With the from-address flag the second argument is an address inside the module, not a name.
  // The reference count stays unchanged, so there is no handle to free. An HMODULE is the module's
  // load address, hence the subtraction.
  if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                             GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         static_cast<LPCWSTR>(code), &module) &&
      module != nullptr)
    address -= reinterpret_cast<std::uintptr_t>(module);
  return static_cast<std::uint32_t>(address);
}

std::string ProgramFileName() {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  // A result of MAX_PATH means the path was cut, and its last part may not be the file name.
  if (n == 0 || n >= MAX_PATH) return "quelvan.exe";
  const wchar_t* name = path;
  for (const wchar_t* p = path; *p != L'\0'; ++p)
    if (*p == L'\\' || *p == L'/') name = p + 1;
  // The length -1 makes the count include the terminating null: "a.exe" gives 6, an empty name 1,
  // a failure 0.
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, name, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 1) return "quelvan.exe";
  std::string utf8(static_cast<std::size_t>(bytes - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, name, -1, utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

}  // namespace quelvan::app::platform
