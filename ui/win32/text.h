// Texts between the window system and the program: the window system keeps
// UTF-16, the program's texts are the core's: UTF-8 with the decimal mark as
// its one byte (numtext/mark_text.h). With an ASCII mark that is plain UTF-8;
// a mark outside ASCII ("·", one byte of the ANSI code page) is its byte on
// the program's side and its character on the window system's.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace quelvan::ui {

// The program's text to UTF-16; invalid sequences become U+FFFD.
std::wstring Widen(std::string_view text);
// UTF-16 to the program's text; an unpaired surrogate becomes U+FFFD.
std::string Narrow(std::wstring_view utf16);

// A window's text, UTF-16 and UTF-8.
std::wstring WindowTextW(HWND window);
std::string WindowText(HWND window);
void SetWindowText(HWND window, std::string_view utf8);

}  // namespace quelvan::ui
