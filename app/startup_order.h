// The program's start-up order, the same on every toolkit:
//
//   1. Process set-up: the top-level failure handler.
//   2. Library set-up: the floating-point start state, the error machinery,
//      the decimal mark, then the application object with its provisional
//      title and icon.
//   3. The application's initialisation step: no start-up hook, nothing.
//   4. The title "Quelvan".
//   5. The main window, created by the application.
//   6. The message loop.
//   7. The shutdown steps, in reverse order of registration.
//
// Exit code 0 after a normal run, kStartupFailureExitCode after a start-up
// failure. Each toolkit's startup.h/.cpp supplies step 1's handler, step 2
// and the fallback box; its application object models StartupApplication
// (app/frame.h).
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

#include "app/error_text.h"
#include "app/frame.h"
#include "app/shutdown.h"

namespace quelvan::app {

inline constexpr char kTitle[] = "Quelvan";

// Step 1: an error that escapes everything shows the fallback text and ends
// the program with kStartupFailureExitCode.
void InstallTopLevelFailureHandler();

// An error that escaped the start-up: the fallback box.
void ReportStartupFailure(std::exception_ptr error) noexcept;

// The end of step 2: the application object just created, its destruction
// registered as the toolkit's shutdown step.
template <class App>
App& DestroyedAtShutdown(App* application, Shutdown& shutdown) {
  shutdown.Register([application] { delete application; });
  return *application;
}

// Steps 1 to 6, with the shutdown list the caller's: the loop's exit code,
// or nothing after a start-up failure (reported, the shutdown steps not yet
// run). `start_application(shutdown)` is step 2: it sets up the library,
// creates the application object (its destruction registered with
// `shutdown`) and returns it. Step 7 is the caller's: at once where the loop
// returns only when it has ended, when the quit is taken where the loop is
// the host's and `Run` returns as soon as the window is shown (the page).
template <class Form, class StartApplication>
std::optional<int> StartUpAndRun(Form*& main_form, Shutdown& shutdown,
                                 StartApplication start_application) {
  using App = std::remove_reference_t<std::invoke_result_t<StartApplication&, Shutdown&>>;
  static_assert(StartupApplication<App, Form>,
                "the application object offers what the start-up order needs (app/frame.h)");
  InstallTopLevelFailureHandler();
  try {
    App& application = start_application(shutdown);
    application.SetTitle(kTitle);
    application.CreateForm(main_form);
    return application.Run(shutdown);
  } catch (...) {
    ReportStartupFailure(std::current_exception());
    return std::nullopt;
  }
}

// Steps 1 to 7, for a loop that returns when it has ended.
template <class Form, class StartApplication>
int RunStartupOrder(Form*& main_form, StartApplication start_application) {
  Shutdown shutdown;
  const std::optional<int> exit_code = StartUpAndRun(main_form, shutdown, start_application);
  shutdown.Run();
  return exit_code.value_or(kStartupFailureExitCode);
}

}  // namespace quelvan::app
