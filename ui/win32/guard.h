// The one guard between Windows and the program's code: no C++ exception
// may unwind through a window procedure that Windows calls. Every handler
// and every window procedure of the program runs inside Guarded(), which
// catches whatever it throws and hands it, with the window it concerns, to
// the installed error report. The report runs while the message is still
// being handled; the message loop goes on afterwards.
#pragma once

#include <windows.h>

#include <exception>
#include <utility>

namespace quelvan::ui {

// Shows (or records) an error that a handler let through. `sender` is the
// control whose handler failed, or the window whose procedure did.
using ErrorReport = void (*)(HWND sender, std::exception_ptr error);

// Installs the report; nullptr restores the default, which writes the
// error's message to standard error.
void SetErrorReport(ErrorReport report);

// Calls the installed report. Never throws.
void ReportError(HWND sender, std::exception_ptr error) noexcept;

// Runs `handler` and reports whatever it throws.
template <typename Handler>
void Guarded(HWND sender, Handler&& handler) noexcept {
  try {
    std::forward<Handler>(handler)();
  } catch (...) {
    ReportError(sender, std::current_exception());
  }
}

// A window procedure's body under the guard: its result, or `on_error`
// when it threw.
template <typename Body>
LRESULT GuardedProcedure(HWND window, LRESULT on_error, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    ReportError(window, std::current_exception());
    return on_error;
  }
}

}  // namespace quelvan::ui
