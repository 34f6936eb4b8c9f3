// Reads back what Windows itself shows of a program file or a shortcut, with
// the same calls that Explorer's property pages make:
//
//   file_info version FILE.exe   the version resource and the images of the
//                                icon group MAINICON ("none" without one)
//   file_info shortcut FILE.lnk  the target, arguments, folder and icon
//
// One "key=value" line each, UTF-8, in the order of the resource; exit
// status 0, or 1 with a message on standard error when the file lacks what
// was asked for.
#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string bytes(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
  bytes.pop_back();  // the terminating zero
  return bytes;
}

void Line(const std::string& key, const std::string& value) {
  const std::string line = key + "=" + value + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "file_info: %s\n", message.c_str());
  return 1;
}

std::string Dotted(DWORD high, DWORD low) {
  return std::to_string(HIWORD(high)) + "." + std::to_string(LOWORD(high)) + "." +
         std::to_string(HIWORD(low)) + "." + std::to_string(LOWORD(low));
}

// The group icon resource: a header and one entry per image (the layout of
// GRPICONDIR and GRPICONDIRENTRY, packed to two bytes).
#pragma pack(push, 2)
struct IconGroupEntry {
  BYTE width, height, colours, reserved;
  WORD planes, bit_count;
  DWORD bytes;
  WORD id;
};
struct IconGroupHeader {
  WORD reserved, type, count;
};
#pragma pack(pop)
static_assert(sizeof(IconGroupHeader) == 6 && sizeof(IconGroupEntry) == 14);

// "MAINICON=WxH/BITS ..." for each image of the group, 0 meaning 256.
int PrintMainIcon(const wchar_t* file) {
  HMODULE module =
      LoadLibraryExW(file, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!module) return Fail("cannot load the resources");
  std::string images;
  if (HRSRC found = FindResourceW(module, L"MAINICON", MAKEINTRESOURCEW(14))) {  // RT_GROUP_ICON
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    IconGroupHeader header{};
    if (bytes && SizeofResource(module, found) >= sizeof header) std::memcpy(&header, bytes, sizeof header);
    if (SizeofResource(module, found) < sizeof header + header.count * sizeof(IconGroupEntry))
      header.count = 0;
    for (WORD i = 0; i < header.count; ++i) {
      IconGroupEntry entry;
      std::memcpy(&entry, bytes + sizeof header + i * sizeof entry, sizeof entry);
      if (!images.empty()) images += ' ';
      images += std::to_string(entry.width ? entry.width : 256) + "x" +
                std::to_string(entry.height ? entry.height : 256) + "/" +
                std::to_string(entry.bit_count);
    }
  }
  FreeLibrary(module);
  Line("MAINICON", images.empty() ? "none" : images);
  return 0;
}

int PrintVersion(const wchar_t* file) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file, &ignored);
  if (size == 0) return Fail("no version resource");
  std::vector<BYTE> block(size);
  if (!GetFileVersionInfoW(file, 0, size, block.data())) return Fail("cannot read the version resource");

  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), L"\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO))
    return Fail("no fixed file information");
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  Line("Fixed.FileVersion", Dotted(fixed->dwFileVersionMS, fixed->dwFileVersionLS));
  Line("Fixed.ProductVersion", Dotted(fixed->dwProductVersionMS, fixed->dwProductVersionLS));
  Line("Fixed.FileType", fixed->dwFileType == VFT_APP ? "application" : std::to_string(fixed->dwFileType));

  // The strings of the first translation, the one Explorer shows.
  if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length) || length < 4)
    return Fail("no translation");
  const auto* translation = static_cast<const WORD*>(value);
  wchar_t prefix[64];
  swprintf(prefix, 64, L"\\StringFileInfo\\%04x%04x\\", translation[0], translation[1]);
  for (const wchar_t* key : {L"CompanyName", L"FileDescription", L"FileVersion", L"InternalName",
                             L"OriginalFilename", L"ProductName", L"ProductVersion"}) {
    const std::wstring path = std::wstring(prefix) + key;
    if (VerQueryValueW(block.data(), path.c_str(), &value, &length) && length > 0)
      Line(Utf8(key), Utf8(static_cast<const wchar_t*>(value)));
  }
  return PrintMainIcon(file);
}

int PrintShortcut(const wchar_t* file) {
  if (FAILED(CoInitialize(nullptr))) return Fail("no COM");
  int status = 1;
  IShellLinkW* link = nullptr;
  IPersistFile* persist = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link)))) {
    status = Fail("no shell link object");
  } else if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist))) ||
             FAILED(persist->Load(file, STGM_READ))) {
    status = Fail("cannot read the shortcut");
  } else {
    wchar_t text[MAX_PATH * 2] = {};
    int icon_index = 0;
    link->GetPath(text, MAX_PATH * 2, nullptr, SLGP_RAWPATH);
    Line("Target", Utf8(text));
    text[0] = L'\0';
    link->GetArguments(text, MAX_PATH * 2);
    Line("Arguments", Utf8(text));
    text[0] = L'\0';
    link->GetWorkingDirectory(text, MAX_PATH * 2);
    Line("WorkingDirectory", Utf8(text));
    text[0] = L'\0';
    link->GetIconLocation(text, MAX_PATH * 2, &icon_index);
    Line("Icon", Utf8(text) + "," + std::to_string(icon_index));
    status = 0;
  }
  if (persist) persist->Release();
  if (link) link->Release();
  CoUninitialize();
  return status;
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!args || count != 3) return Fail("usage: file_info version|shortcut FILE");
  if (std::wcscmp(args[1], L"version") == 0) return PrintVersion(args[2]);
  if (std::wcscmp(args[1], L"shortcut") == 0) return PrintShortcut(args[2]);
  return Fail("usage: file_info version|shortcut FILE");
}
