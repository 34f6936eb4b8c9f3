// The one guard between the browser and the program's code: no C++
// exception may leave a handler that the page's events call. Every handler
// runs inside Guarded(), which catches whatever it throws and hands it, with
// the control it concerns, to the installed error report; the page goes on.
#pragma once

#include <exception>
#include <optional>
#include <utility>

#include "ui/form/form.h"

namespace quelvan::ui {

// Shows (or records) an error that a handler let through; `sender` is the
// control whose handler failed, none for the window's own steps.
using ErrorReport = void (*)(std::optional<form::ControlId> sender, std::exception_ptr error);

// Installs the report; nullptr restores the default, which writes the
// error's kind and message to standard error (the browser's console).
void SetErrorReport(ErrorReport report);

// Calls the installed report. Never throws.
void ReportError(std::optional<form::ControlId> sender, std::exception_ptr error) noexcept;

// Runs `handler` and reports whatever it throws.
template <typename Handler>
void Guarded(std::optional<form::ControlId> sender, Handler&& handler) noexcept {
  try {
    std::forward<Handler>(handler)();
  } catch (...) {
    ReportError(sender, std::current_exception());
  }
}

}  // namespace quelvan::ui
