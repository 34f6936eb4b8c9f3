// The application's error report on Windows: every error that a handler
// or a window procedure lets through ends here, on the user-interface
// thread, while it is in flight.
#pragma once

#include <windows.h>

#include <exception>
#include <string>

namespace quelvan::app {

// Message-box flags: the error box (stop icon, OK) and the fallback box
// (the same, modal to the whole task).
inline constexpr UINT kErrorBoxFlags = MB_ICONSTOP | MB_OK;
inline constexpr UINT kFallbackBoxFlags = MB_ICONSTOP | MB_OK | MB_TASKMODAL;
static_assert(kErrorBoxFlags == 0x10 && kFallbackBoxFlags == 0x2010);

// Cancels any mouse capture, then shows the error: the fallback box for an
// error outside the Exception family, nothing for EAbort, else the error box
// with the message and a full stop, captioned with the title. Returns when
// the box is closed; the program goes on. Never throws.
void ReportError(HWND sender, std::exception_ptr error) noexcept;

// The error box's caption: the application title read back from its
// window, at most its first 255 bytes.
std::string ErrorBoxCaption();

// Shows the error box with `text` (UTF-8), owned by the application
// window, with every other window of the program disabled while it is up;
// afterwards the window that was active is active again.
void ShowErrorBox(const std::string& text);

// Shows the fallback box with `text` (UTF-8), without owner.
void ShowFallbackBox(const std::string& text);

// The message box itself; tests put a recorder in its place.
using MessageBoxFunction = int (*)(HWND owner, const std::wstring& text,
                                   const std::wstring& caption, UINT flags);
void SetMessageBoxFunction(MessageBoxFunction function);

}  // namespace quelvan::app
