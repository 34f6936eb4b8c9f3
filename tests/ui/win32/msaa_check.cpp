// The Windows window as a screen reader reads it, through Microsoft Active
// Accessibility: starts the program given as the one argument, finds its
// main window, and reads each control's accessible object as a screen
// reader would (AccessibleObjectFromWindow on the control's client). Checks
// the window's name, each text box's name, role, state, value and
// description, the buttons' names, the texts after typing the worked example, the error box
// for "abc" with its message, and the exit through "Exit" with exit code 0.
// Prints one "ok"/"FAIL" line per check; exit status 1 if any failed.
//
// Keys are sent as the messages a keyboard produces for a focused box
// (WM_CHAR), clicks as BM_CLICK: no input device is needed.
#include <windows.h>
#include <oleacc.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

int failures = 0;

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

void Check(const std::string& what, bool good, const std::string& got = {}) {
  if (good) {
    std::printf("ok   %s\n", what.c_str());
  } else {
    ++failures;
    std::printf("FAIL %s%s%s\n", what.c_str(), got.empty() ? "" : ": got ", got.c_str());
  }
  std::fflush(stdout);
}

// Polls `found` every 50 ms for up to `milliseconds`.
template <typename Find>
auto WaitFor(Find found, DWORD milliseconds = 5000) {
  const ULONGLONG deadline = GetTickCount64() + milliseconds;
  for (;;) {
    auto result = found();
    if (result || GetTickCount64() > deadline) return result;
    Sleep(50);
  }
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// What a screen reader reads of a window's client object.
struct Read {
  bool found = false;
  std::wstring name, value, description;
  long role = 0, state = 0;
};

std::wstring Take(BSTR text) {
  std::wstring out = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
  SysFreeString(text);
  return out;
}

Read ReadAccessible(HWND window, LONG object = OBJID_CLIENT) {
  Read read;
  IAccessible* accessible = nullptr;
  if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(object), IID_IAccessible,
                                        reinterpret_cast<void**>(&accessible))) ||
      !accessible)
    return read;
  read.found = true;
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR text = nullptr;
  if (accessible->get_accName(self, &text) == S_OK) read.name = Take(text);
  text = nullptr;
  if (accessible->get_accValue(self, &text) == S_OK) read.value = Take(text);
  text = nullptr;
  if (accessible->get_accDescription(self, &text) == S_OK) read.description = Take(text);
  VARIANT out;
  VariantInit(&out);
  if (accessible->get_accRole(self, &out) == S_OK && out.vt == VT_I4) read.role = out.lVal;
  VariantInit(&out);
  if (accessible->get_accState(self, &out) == S_OK && out.vt == VT_I4) read.state = out.lVal;
  accessible->Release();
  return read;
}

struct Search {
  DWORD process;
  std::vector<HWND> found;
};

// The visible top-level windows of a process.
std::vector<HWND> TopLevelWindows(DWORD process) {
  Search search{process, {}};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == s->process && IsWindowVisible(window)) s->found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The direct children of `parent` of a window class, in creation order.
std::vector<HWND> Children(HWND parent, const wchar_t* window_class) {
  std::vector<HWND> found;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (lstrcmpiW(ClassOf(child).c_str(), window_class) == 0) found.push_back(child);
  return found;
}

void Type(HWND box, const std::wstring& text) {
  for (wchar_t c : text) SendMessageW(box, WM_CHAR, c, 1);
}

struct Field {
  const wchar_t* caption;  // the box's name
  const wchar_t* unit;     // its description
  bool read_only;
};
const std::array<Field, 4> kFields = {{{L"エンクロージャ容積", L"リットル", false},
                                       {L"ダクト開口面積", L"Cm2", false},
                                       {L"チューニングFo", L"Hz", false},
                                       {L"ダクト長", L"Cm", true}}};
const std::array<const wchar_t*, 3> kButtons = {L"計算", L"Exit", L"CE"};
const std::wstring kResult = L"25.4163690552232";
const std::wstring kMessage = L"'abc' は浮動小数点数ではありません.";

int CheckWindow(HWND main, DWORD process) {
  const Read window = ReadAccessible(main);
  Check("window named 'Quelvan'", window.name == L"Quelvan", Utf8(window.name));

  const std::vector<HWND> boxes = Children(main, L"Edit");
  Check("four text boxes", boxes.size() == kFields.size(), std::to_string(boxes.size()));
  if (boxes.size() != kFields.size()) return 1;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const Field& field = kFields[i];
    const std::string caption = Utf8(field.caption);
    const Read box = ReadAccessible(boxes[i]);
    Check("box named " + caption, box.name == field.caption, Utf8(box.name));
    Check(caption + ": role text", box.role == ROLE_SYSTEM_TEXT, std::to_string(box.role));
    Check(caption + ": read-only " + (field.read_only ? "yes" : "no"),
          ((box.state & STATE_SYSTEM_READONLY) != 0) == field.read_only,
          std::to_string(box.state));
    Check(caption + ": empty at start", box.value.empty(), Utf8(box.value));
    Check(caption + ": described by its unit " + Utf8(field.unit), box.description == field.unit,
          Utf8(box.description));
  }

  const std::vector<HWND> buttons = Children(main, L"Button");
  Check("three buttons", buttons.size() == kButtons.size(), std::to_string(buttons.size()));
  if (buttons.size() != kButtons.size()) return 1;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const Read button = ReadAccessible(buttons[i]);
    Check("button named " + Utf8(kButtons[i]), button.name == kButtons[i], Utf8(button.name));
  }

  // The worked example, typed, then 計算.
  Type(boxes[0], L"30");
  Type(boxes[1], L"50");
  Type(boxes[2], L"40");
  const Read typed = ReadAccessible(boxes[0]);
  Check("the volume box reads 30 after typing", typed.value == L"30", Utf8(typed.value));
  SendMessageW(buttons[0], BM_CLICK, 0, 0);
  const Read result = ReadAccessible(boxes[3]);
  Check("the result box reads " + Utf8(kResult), result.value == kResult, Utf8(result.value));

  // "abc": the error box. Its modal loop runs inside the click, so the click
  // is posted.
  SetWindowTextW(boxes[0], L"abc");
  PostMessageW(buttons[0], BM_CLICK, 0, 0);
  const HWND box = WaitFor([&]() -> HWND {
    for (HWND w : TopLevelWindows(process))
      if (w != main && ClassOf(w) == L"#32770") return w;
    return nullptr;
  });
  Check("an error box appears", box != nullptr);
  if (box) {
    const Read alert = ReadAccessible(box);
    Check("error box named 'Quelvan'", alert.name == L"Quelvan", Utf8(alert.name));
    bool message_read = false;
    std::string texts;
    for (HWND text : Children(box, L"Static")) {
      const Read read = ReadAccessible(text);
      if (read.name == kMessage) message_read = true;
      if (!read.name.empty()) texts += "'" + Utf8(read.name) + "' ";
    }
    Check("the error box's text reads the message", message_read, texts);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    Check("OK closes the error box", WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); }));
    const Read kept = ReadAccessible(boxes[3]);
    Check("the result box keeps its result", kept.value == kResult, Utf8(kept.value));
  }

  PostMessageW(buttons[1], BM_CLICK, 0, 0);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputs("usage: msaa_check QUELVAN.EXE\n", stderr);
    return 2;
  }
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 2;
  std::wstring command = L"\"" + std::wstring(argv[1]) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION program{};
  if (!CreateProcessW(argv[1], command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &program)) {
    std::printf("FAIL cannot start the program (error %lu)\n", GetLastError());
    return 1;
  }
  // The main window: the program's visible window with the four boxes.
  const HWND main = WaitFor(
      [&]() -> HWND {
        for (HWND w : TopLevelWindows(program.dwProcessId))
          if (Children(w, L"Edit").size() == kFields.size()) return w;
        return nullptr;
      },
      20000);
  if (!main) {
    std::puts("FAIL no main window");
    TerminateProcess(program.hProcess, 1);
    return 1;
  }
  CheckWindow(main, program.dwProcessId);

  DWORD code = STILL_ACTIVE;
  if (WaitForSingleObject(program.hProcess, 10000) == WAIT_OBJECT_0)
    GetExitCodeProcess(program.hProcess, &code);
  else
    TerminateProcess(program.hProcess, 1);
  Check("Exit ends the program with exit code 0", code == 0, std::to_string(code));
  CloseHandle(program.hThread);
  CloseHandle(program.hProcess);
  CoUninitialize();
  return failures ? 1 : 0;
}
