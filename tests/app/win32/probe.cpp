// probe: reads the running program's windows from outside, as a screen
// reader or a test driver would (WM_GETTEXT, window rectangles, the
// focus of the program's thread), for the end-to-end script.
//   probe wait-ready MILLISECONDS   until the main window shows with the focus in Edit1
//   probe texts                     the main window: caption, sizes, focus, default button,
//                                   each control's text and screen rectangle
//   probe box                       the message box up: caption, text, the message font's
//                                   face and the text's characters it lacks, icon, buttons
//   probe shot OUT.png              the main window's client area as a PNG, and a few pixels
//   probe shot-box OUT.png          the message box up, as a PNG
//   probe restore | taskbar-close | end-session
//                                   what the task bar and the session manager send to
//                                   the application window
// Output: UTF-8 lines "key<TAB>value". Exit status 1 when the window is not there.
#include <windows.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ui/form/form.h"
#include "ui/form/layout.h"
#include "ui/win32/font.h"
#include "ui/win32/text.h"

namespace {

namespace form = quelvan::form;
constexpr int kFirstControlId = 100;  // as TForm1 numbers its controls

void Out(const std::string& key, const std::string& value) {
  const std::string line = key + "\t" + value + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()),
            &written, nullptr);
}

std::wstring TextW(HWND window) {
  // WM_GETTEXT crosses processes; GetWindowText would not for controls.
  const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const auto got = SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(got));
  return text;
}
std::string Text(HWND window) { return quelvan::ui::Narrow(TextW(window)); }

// The face that message boxes draw in (the system's message font), and how
// many characters of `text` it has no glyph for: a user sees those as empty
// squares.
std::string MessageFace(const std::wstring& text, int& missing) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  const HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, font);
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, face);
  std::vector<WORD> glyphs(text.size());
  GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                   GGI_MARK_NONEXISTING_GLYPHS);
  missing = 0;
  for (std::size_t i = 0; i < text.size(); ++i)  // line breaks have no glyph
    missing += glyphs[i] == 0xFFFF && text[i] >= L' ' ? 1 : 0;
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(font);
  return quelvan::ui::Narrow(metrics.lfMessageFont.lfFaceName) + " as " + quelvan::ui::Narrow(face);
}

std::string Name(HWND control) {
  const int index = GetDlgCtrlID(control) - kFirstControlId;
  if (control == nullptr) return "(none)";
  if (index < 0 || index >= static_cast<int>(form::kControlCount)) {
    wchar_t name[64] = {};
    GetClassNameW(control, name, 64);
    return "(other: " + quelvan::ui::Narrow(name) + ")";
  }
  return form::Controls()[static_cast<std::size_t>(index)].name;
}

std::string Rect(const RECT& r) {
  return std::to_string(r.left) + " " + std::to_string(r.top) + " " +
         std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top);
}

HWND MainWindow() { return FindWindowW(L"TForm1", nullptr); }

HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

int Texts() {
  const HWND main = MainWindow();
  if (!main) return 1;
  RECT outer{}, client{};
  GetWindowRect(main, &outer);
  GetClientRect(main, &client);
  POINT origin{0, 0};
  ClientToScreen(main, &origin);
  Out("caption", Text(main));
  Out("visible", IsWindowVisible(main) ? "1" : "0");
  Out("enabled", IsWindowEnabled(main) ? "1" : "0");
  Out("outer", Rect(outer));
  Out("client", std::to_string(client.right) + "x" + std::to_string(client.bottom));
  Out("client-origin", std::to_string(origin.x) + " " + std::to_string(origin.y));
  Out("screen", std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "x" +
                    std::to_string(GetSystemMetrics(SM_CYSCREEN)));
  Out("caption-button", std::to_string(GetSystemMetrics(SM_CXSIZE)) + "x" +
                            std::to_string(GetSystemMetrics(SM_CYSIZE)) + " frame " +
                            std::to_string(GetSystemMetrics(SM_CXFIXEDFRAME)));
  Out("focus", Name(FocusOf(main)));
  const HWND application = FindWindowW(L"TApplication", nullptr);
  Out("application", application ? Text(application) : "(none)");
  Out("application-iconic", application && IsIconic(application) ? "1" : "0");
  std::string default_button;
  // Every control, by its identifier (the panel's labels are its children).
  const HWND panel = GetDlgItem(main, kFirstControlId + static_cast<int>(Index(form::ControlId::Panel1)));
  for (const form::Control& control : form::Controls()) {
    const int id = kFirstControlId + static_cast<int>(Index(control.id));
    const HWND window = GetDlgItem(control.parent ? panel : main, id);
    if (!window) continue;
    RECT r{};
    GetWindowRect(window, &r);
    Out(control.name, Text(window));
    Out(std::string(control.name) + ".rect", Rect(r));
    if (control.kind == form::Kind::kButton &&
        (GetWindowLongPtrW(window, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
      default_button += (default_button.empty() ? "" : "+") + std::string(control.name);
  }
  Out("default", default_button);
  // What the layout comes to with the window's face here.
  HFONT font = quelvan::ui::CreateWindowFont(form::kDesignFontHeight, false);
  const int zero = quelvan::ui::TextExtent(font, L"0").cy;
  DeleteObject(font);
  Out("face", quelvan::ui::Narrow(quelvan::ui::WindowFace()) + ", \"0\" " + std::to_string(zero) +
                  " high, client expected " +
                  std::to_string(form::MulDiv(form::kDesignClientSize.width, zero, 12)) + "x" +
                  std::to_string(form::MulDiv(form::kDesignClientSize.height, zero, 12)));
  return 0;
}

int WaitReady(int milliseconds) {
  for (int waited = 0; waited <= milliseconds; waited += 50) {
    const HWND main = MainWindow();
    if (main && IsWindowVisible(main) && Name(FocusOf(main)) == "Edit1") {
      Out("ready", std::to_string(waited));
      return 0;
    }
    Sleep(50);
  }
  Out("ready", "no");
  return 1;
}

HWND MessageBoxWindow() {
  HWND found = nullptr;
  EnumWindows(
      [](HWND window, LPARAM result) -> BOOL {
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (std::wstring(name) == L"#32770" && IsWindowVisible(window)) {
          *reinterpret_cast<HWND*>(result) = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

int Box() {
  const HWND box = MessageBoxWindow();
  if (!box) {
    Out("box", "none");
    return 1;
  }
  Out("caption", Text(box));
  const std::wstring text = TextW(GetDlgItem(box, 0xFFFF));  // the message box's text control
  Out("text", quelvan::ui::Narrow(text));
  int missing = 0;
  Out("face", MessageFace(text, missing));
  Out("missing-glyphs", std::to_string(missing));
  int buttons = 0;
  bool icon = false;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[16] = {};
    GetClassNameW(child, name, 16);
    if (std::wstring(name) == L"Button" && IsWindowVisible(child)) {
      ++buttons;
      Out("button", Text(child));
    }
    if (std::wstring(name) == L"Static" &&
        (GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
      icon = SendMessageW(child, STM_GETICON, 0, 0) != 0;
  }
  Out("buttons", std::to_string(buttons));
  Out("icon", icon ? "1" : "0");
  const HWND owner = GetWindow(box, GW_OWNER);
  wchar_t owner_class[32] = {};
  if (owner) GetClassNameW(owner, owner_class, 32);
  Out("owner", owner ? quelvan::ui::Narrow(owner_class) : "(none)");
  const HWND main = MainWindow();
  Out("main-enabled", main && IsWindowEnabled(main) ? "1" : "0");
  return 0;
}

// PNG, compressed by a small deflate of its own: one block with the fixed
// codes, each byte either a literal or part of a copy from 3 bytes back
// (the pixel before), which is what the flat faces of a window need.
std::uint32_t Crc(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0xFFFFFFFFu) {
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc;
}
void Be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}
void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  Be32(out, static_cast<std::uint32_t>(data.size()));
  std::vector<std::uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  Be32(out, Crc(body.data(), body.size()) ^ 0xFFFFFFFFu);
}

class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  // `count` bits of `value`, least significant first (extra bits, headers).
  void Bits(std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) Bit((value >> i) & 1u);
  }
  // A Huffman code, most significant bit first.
  void Code(std::uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1u);
  }
  void Flush() {
    if (used_ > 0) out_.push_back(current_);
    current_ = 0;
    used_ = 0;
  }

 private:
  void Bit(std::uint32_t bit) {
    current_ = static_cast<std::uint8_t>(current_ | (bit << used_));
    if (++used_ == 8) Flush();
  }
  std::vector<std::uint8_t>& out_;
  std::uint8_t current_ = 0;
  int used_ = 0;
};

// The fixed literal/length code of a symbol 0..287.
void FixedCode(BitWriter& bits, int symbol) {
  const auto s = static_cast<std::uint32_t>(symbol);
  if (symbol < 144) bits.Code(0x30 + s, 8);
  else if (symbol < 256) bits.Code(0x190 + s - 144, 9);
  else if (symbol < 280) bits.Code(s - 256, 7);
  else bits.Code(0xC0 + s - 280, 8);
}

std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& raw) {
  static constexpr int kBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                    31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  static constexpr int kExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                     2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  constexpr std::size_t kDistance = 3, kMaxLength = 258;
  std::vector<std::uint8_t> out = {0x78, 0x01};
  BitWriter bits(out);
  bits.Bits(1, 1);  // the last block
  bits.Bits(1, 2);  // fixed codes
  for (std::size_t i = 0; i < raw.size();) {
    std::size_t length = 0;
    if (i >= kDistance)
      while (length < kMaxLength && i + length < raw.size() &&
             raw[i + length] == raw[i + length - kDistance])
        ++length;
    if (length < 3) {
      FixedCode(bits, raw[i++]);
      continue;
    }
    int code = 28;
    while (kBase[code] > static_cast<int>(length)) --code;
    FixedCode(bits, 257 + code);
    bits.Bits(static_cast<std::uint32_t>(static_cast<int>(length) - kBase[code]), kExtra[code]);
    bits.Code(2, 5);  // distance code 2: a distance of 3
    i += length;
  }
  FixedCode(bits, 256);  // end of block
  bits.Flush();
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : raw) a = (a + byte) % 65521, b = (b + a) % 65521;
  Be32(out, b << 16 | a);
  return out;
}

bool WritePng(const wchar_t* path, int width, int height, const std::vector<std::uint8_t>& rgb) {
  std::vector<std::uint8_t> raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    const auto row = rgb.begin() + static_cast<std::ptrdiff_t>(y) * width * 3;
    raw.insert(raw.end(), row, row + width * 3);
  }
  const std::vector<std::uint8_t> z = Deflate(raw);
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  Be32(header, static_cast<std::uint32_t>(width));
  Be32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", {});
  const HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, png.data(), static_cast<DWORD>(png.size()), &written, nullptr) &&
                  written == png.size();
  CloseHandle(file);
  return ok;
}

std::string Hex(COLORREF c) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

// A rectangle of the screen as RGB bytes, row by row.
std::vector<std::uint8_t> Capture(int left, int top, int width, int height) {
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, left, top, SRCCOPY);
  GdiFlush();
  std::vector<std::uint8_t> rgb;
  const auto* pixels = static_cast<const std::uint8_t*>(bits);
  for (int i = 0; i < width * height; ++i) {
    rgb.push_back(pixels[4 * i + 2]);
    rgb.push_back(pixels[4 * i + 1]);
    rgb.push_back(pixels[4 * i]);
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return rgb;
}

// The message box as the screen shows it.
int ShotBox(const wchar_t* path) {
  const HWND box = MessageBoxWindow();
  if (!box) return 1;
  RECT r{};
  GetWindowRect(box, &r);
  const int width = r.right - r.left, height = r.bottom - r.top;
  Out("size", std::to_string(width) + "x" + std::to_string(height));
  return WritePng(path, width, height, Capture(r.left, r.top, width, height)) ? 0 : 1;
}

// The client area as the screen shows it.
int Shot(const wchar_t* path) {
  const HWND main = MainWindow();
  if (!main) return 1;
  RECT client{};
  GetClientRect(main, &client);
  POINT origin{0, 0};
  ClientToScreen(main, &origin);
  const int width = client.right, height = client.bottom;
  const std::vector<std::uint8_t> rgb = Capture(origin.x, origin.y, width, height);
  // A few pixels, from the controls' places: inside Edit4, the panel's
  // bevel at each side and inside it.
  const auto at = [&](int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) * 3;
    return RGB(rgb[i], rgb[i + 1], rgb[i + 2]);
  };
  const auto client_rect = [&](form::ControlId id) {
    const HWND parent = form::Describe(id).parent
                            ? GetDlgItem(main, kFirstControlId + static_cast<int>(Index(*form::Describe(id).parent)))
                            : main;
    RECT r{};
    GetWindowRect(GetDlgItem(parent, kFirstControlId + static_cast<int>(Index(id))), &r);
    MapWindowPoints(HWND_DESKTOP, main, reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
  const RECT edit4 = client_rect(form::ControlId::Edit4), panel = client_rect(form::ControlId::Panel1);
  Out("size", std::to_string(width) + "x" + std::to_string(height));
  // Below the text line, inside the sunken edge.
  Out("edit4-inside", Hex(at(edit4.right - 4, edit4.bottom - 4)));
  Out("panel-top", Hex(at((panel.left + panel.right) / 2, panel.top)));
  Out("panel-left", Hex(at(panel.left, (panel.top + panel.bottom) / 2)));
  Out("panel-bottom", Hex(at((panel.left + panel.right) / 2, panel.bottom - 1)));
  Out("panel-right", Hex(at(panel.right - 1, (panel.top + panel.bottom) / 2)));
  Out("panel-inside", Hex(at(panel.left + 3, panel.bottom - 3)));
  Out("face", Hex(at(2, 2)));
  Out("shadow", Hex(GetSysColor(COLOR_BTNSHADOW)));
  Out("highlight", Hex(GetSysColor(COLOR_BTNHIGHLIGHT)));
  Out("button-face", Hex(GetSysColor(COLOR_BTNFACE)));
  return WritePng(path, width, height, rgb) ? 0 : 1;
}

int ToApplication(const std::wstring& what) {
  const HWND application = FindWindowW(L"TApplication", nullptr);
  if (!application) return 1;
  if (what == L"restore") PostMessageW(application, WM_SYSCOMMAND, SC_RESTORE, 0);
  if (what == L"taskbar-close") PostMessageW(application, WM_SYSCOMMAND, SC_CLOSE, 0);
  if (what == L"end-session") {
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(application, WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);
    Out("query-end-session", std::to_string(answer));
    SendMessageTimeoutW(application, WM_ENDSESSION, TRUE, 0, SMTO_ABORTIFHUNG, 5000, &answer);
  }
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  const std::wstring command = argv[1];
  if (command == L"wait-ready") return WaitReady(argc > 2 ? _wtoi(argv[2]) : 10000);
  if (command == L"texts") return Texts();
  if (command == L"box") return Box();
  if (command == L"shot" && argc > 2) return Shot(argv[2]);
  if (command == L"shot-box" && argc > 2) return ShotBox(argv[2]);
  return ToApplication(command);
}
