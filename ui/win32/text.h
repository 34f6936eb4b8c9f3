// Texts between the window system and the program: the window system keeps
// UTF-16, the core reads and writes UTF-8.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace quelvan::ui {

// UTF-8 to UTF-16; invalid sequences become U+FFFD.
std::wstring Widen(std::string_view utf8);
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Narrow(std::wstring_view utf16);

// A window's text, UTF-16 and UTF-8.
std::wstring WindowTextW(HWND window);
std::string WindowText(HWND window);
void SetWindowText(HWND window, std::string_view utf8);

}  // namespace quelvan::ui
