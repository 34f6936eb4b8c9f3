// start_count: starts a program COUNT times in a row with CreateProcess, as
// a test driver does, each run waited for, and counts the starts that fail.
// It measures how reliably Wine starts a process (docs/windows-build.md).
//   start_count COUNT PROGRAM [ARGS...]
// Prints one line per failed start ("start N: error E") or run that ended
// with a status other than 0 ("run N: exit status S"), then
// "starts COUNT failed F nonzero R". Exit status 1 when a start failed.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fputs("usage: start_count COUNT PROGRAM [ARGS...]\n", stderr);
    return 2;
  }
  const long count = std::wcstol(argv[1], nullptr, 10);
  std::wstring command = L"\"" + std::wstring(argv[2]) + L"\"";
  for (int i = 3; i < argc; ++i) command += L" " + std::wstring(argv[i]);
  long failed = 0;
  long nonzero = 0;
  for (long n = 1; n <= count; ++n) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION run{};
    std::wstring line = command;  // CreateProcessW may write into it
    if (!CreateProcessW(argv[2], line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &run)) {
      std::printf("start %ld: error %lu\n", n, GetLastError());
      std::fflush(stdout);
      ++failed;
      continue;
    }
    WaitForSingleObject(run.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(run.hProcess, &status);
    if (status != 0) {
      std::printf("run %ld: exit status %lu\n", n, status);
      std::fflush(stdout);
      ++nonzero;
    }
    CloseHandle(run.hThread);
    CloseHandle(run.hProcess);
  }
  std::printf("starts %ld failed %ld nonzero %ld\n", count, failed, nonzero);
  return failed ? 1 : 0;
}
