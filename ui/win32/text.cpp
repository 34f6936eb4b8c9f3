/*
 * Converts between the window system's UTF-16 and the program's text, and reads and sets window
 * texts in that form. Both directions pass through UTF-8, with MarkSpelling translating the
 * decimal mark on the program's side.
 */
#include "ui/win32/text.h"

#include <climits>

#include "numtext/mark_text.h"

namespace quelvan::ui {

namespace {

std::wstring WidenUtf8(std::string_view utf8) {
  // The API takes an int length and rejects 0, so empty and oversized texts both give an empty
  // result.
  if (utf8.empty() || utf8.size() > INT_MAX) return {};
  const int in = static_cast<int>(utf8.size());
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), in, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), in, out.data(), n);
  return out;
}

std::string NarrowToUtf8(std::wstring_view utf16) {
  if (utf16.empty() || utf16.size() > INT_MAX) return {};
  const int in = static_cast<int>(utf16.size());
  const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), in, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), in, out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace

std::wstring Widen(std::string_view text) {
  std::string storage;
  // The mark is respelled before decoding: a lone byte above 0x7F would be invalid UTF-8 and
  // become U+FFFD.
  return WidenUtf8(MarkSpelling::Current().FromCore(text, storage));
}

std::string Narrow(std::wstring_view utf16) {
  const std::string text = NarrowToUtf8(utf16);
  std::string storage;
  return std::string(MarkSpelling::Current().ToCore(text, storage));
}

std::wstring WindowTextW(HWND window) {
  const int length = GetWindowTextLengthW(window);
  if (length <= 0) return {};
  // One place more for the null: "12.5" has length 4, needs 5, and is cut back to the 4 characters
  // copied.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  return text;
}

std::string WindowText(HWND window) { return Narrow(WindowTextW(window)); }

void SetWindowText(HWND window, std::string_view utf8) {
  SetWindowTextW(window, Widen(utf8).c_str());
}

}  // namespace quelvan::ui
