// make_shortcut FILE.lnk TARGET: the smallest program that makes a
// shortcut, as every installer does: the shell's link object, its target
// set by IShellLinkW::SetPath, saved by IPersistFile::Save; both in UTF-16.
// What file_info reads back from it shows what the system itself keeps of
// a target name.
#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

int main() {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!args || count != 3 || FAILED(CoInitialize(nullptr))) return 2;
  IShellLinkW* link = nullptr;
  IPersistFile* file = nullptr;
  const bool made =
      SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&link))) &&
      SUCCEEDED(link->SetPath(args[2])) &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
      SUCCEEDED(file->Save(args[1], TRUE));
  if (file) file->Release();
  if (link) link->Release();
  CoUninitialize();
  return made ? 0 : 1;
}
