// The one guard between a toolkit and the program's code, for every front
// end: no exception may unwind through the toolkit's own code (Qt's
// libraries are built without exception support, and none may cross a
// window procedure that Windows calls). Every handler, and on Windows every
// window procedure, runs inside Guard<Sender>::Run, which catches whatever
// it throws and hands it, with the control or window it concerns, to the
// installed error report. The report runs while the event or message is
// still being handled; the loop goes on afterwards.
//
// Sender is the toolkit's handle of a control (QObject*, HWND); each front
// end names its instance `ui::Guard`.
#pragma once

#include <cstdio>
#include <exception>
#include <utility>

#include "ui/form/report.h"

namespace quelvan::form {

template <class Sender>
class Guard {
 public:
  // Shows (or records) an error that a handler let through. `sender` is the
  // control whose handler failed, or the window for its creation handler or
  // its procedure.
  using Report = void (*)(Sender sender, std::exception_ptr error);

  // Installs the report; nullptr restores the default, which writes the
  // error's kind and message to standard error.
  static void SetReport(Report report) noexcept { installed_ = report; }

  // Calls the installed report. Never throws: an error escaping the report
  // itself goes to standard error.
  static void ReportError(Sender sender, std::exception_ptr error) noexcept {
    try {
      if (installed_)
        installed_(sender, error);
      else
        WriteErrorToStandardError(error);
    } catch (...) {
      std::fputs("error while reporting an error\n", stderr);
    }
  }

  // Runs `handler` and reports whatever it throws.
  template <typename Handler>
  static void Run(Sender sender, Handler&& handler) noexcept {
    try {
      std::forward<Handler>(handler)();
    } catch (...) {
      ReportError(sender, std::current_exception());
    }
  }

  // A procedure's body under the guard: its result, or `on_error` when it
  // threw.
  template <typename Result, typename Body>
  static Result RunProcedure(Sender sender, Result on_error, Body&& body) noexcept {
    try {
      return std::forward<Body>(body)();
    } catch (...) {
      ReportError(sender, std::current_exception());
      return on_error;
    }
  }

 private:
  static inline Report installed_ = nullptr;
};

}  // namespace quelvan::form
