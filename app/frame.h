// The application frame's seam: what a toolkit's application object offers
// the start-up order (app/startup_order.h), and the parts of the frame that
// no toolkit changes, written once here for every front end:
//
//   - the provisional title, made from the program file's name;
//   - CreateForm's protocol: the reference set before construction, reset
//     when construction fails;
//   - the error report's decision and its order of steps.
//
// A front end on a new toolkit writes an application class that models
// StartupApplication (its message loop, its close request, its boxes) and
// takes everything else from here and from ui/form/.
#pragma once

#include <concepts>
#include <exception>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "app/shutdown.h"

namespace quelvan::app {

// What the start-up order needs of a toolkit's application object, for the
// main window class Form:
//
//   SetTitle(text), Title()  the title, UTF-8: the task-bar entry's text and
//                            the error box's caption, read back from where
//                            the toolkit keeps it.
//   CreateForm(reference)    creates a Form owned by the application under
//                            the protocol of ConstructReferenced; the first
//                            window so created is the main window.
//   Run(shutdown)            registers the application's shutdown step
//                            (hide the windows, destroy the components) with
//                            `shutdown`, shows the main window with the
//                            focus in Edit1 and runs the loop until the quit
//                            message; returns the exit code (0), at once
//                            without a main window.
//   Terminate()              asks the loop to end with exit code 0 once
//                            control returns to it; the main window's close
//                            request calls it.
//   SettingsChanged()        the system's settings have changed: with
//                            refresh formats on, RefreshDecimalMark.
template <class Application, class Form>
concept StartupApplication = requires(Application& application, const Application& constant,
                                      Form*& reference, Shutdown& shutdown, std::string_view text) {
  application.SetTitle(text);
  { constant.Title() } -> std::convertible_to<std::string>;
  application.CreateForm(reference);
  { application.Run(shutdown) } -> std::same_as<int>;
  application.Terminate();
  application.SettingsChanged();
};

// The title the application object starts with: the program file's name
// (UTF-8, without directory) cut before its first ".", every character
// after the first in lower case ("QUELVAN.EXE" gives "Quelvan"). Lower case
// is known for the Latin letters, full-width ones included, and the Greek
// and Cyrillic capitals; other characters stay as they are.
std::string ProvisionalTitle(std::string_view program_file_name);

// CreateForm's protocol: `reference` is set to the new object before its
// construction runs, so that code run by the constructor (the creation
// handler) finds the window through it. When construction fails, the
// half-built window has destroyed what it had made (its constructor's own
// clean-up and its members'), `reference` is reset to null, the storage is
// freed and the error passes on. Returns the new object.
template <class Form, class... Arguments>
Form* ConstructReferenced(Form*& reference, Arguments&&... arguments) {
  void* storage = ::operator new(sizeof(Form));
  reference = static_cast<Form*>(storage);
  try {
    new (storage) Form(std::forward<Arguments>(arguments)...);
  } catch (...) {
    reference = nullptr;
    ::operator delete(storage);
    throw;
  }
  return reference;
}

// What a toolkit's error report does, step by step.
struct ReportSteps {
  // The platform's cancel mode: a captured mouse is let go, a pressed
  // button springs back.
  std::function<void()> cancel_mouse_capture;
  // The error box, text UTF-8: captioned with the title, stop icon, OK,
  // the program's windows taking no input while it is up.
  std::function<void(const std::string& text)> show_error_box;
  // The fallback box, text UTF-8, for an error outside the Exception family.
  std::function<void(const std::string& text)> show_fallback_box;
};

// The error report for an error in flight: first the cancel mode, then
// nothing for EAbort, the error box with the message and a full stop for
// the rest of the family, the fallback box (without message) for anything
// else. Returns when the box is closed. Never throws: an error in a step is
// dropped.
void ReportErrorBy(const ReportSteps& steps, std::exception_ptr error) noexcept;

}  // namespace quelvan::app
