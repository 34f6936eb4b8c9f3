// The program's entry: start-up in its fixed order, the message loop, and
// the shutdown.
//
//   1. Process set-up: the top-level failure handler.
//   2. Library set-up: the floating-point start state, the error machinery
//      (the error report behind every handler's guard, the handler of the
//      toolkit's fatal messages), the decimal mark, then the application
//      object with its provisional title and icon.
//   3. The application's initialisation step: no start-up hook, nothing.
//   4. The title "Quelvan".
//   5. The main window, created by the application.
//   6. The message loop.
//   7. The shutdown steps, in reverse order of registration.
//
// Exit code 0 after a normal run, 1 after a start-up failure.
#pragma once

#include <exception>

#include "app/error_text.h"
#include "app/qt/application.h"
#include "app/shutdown.h"
#include "ui/qt/guard.h"

namespace quelvan::app {

inline constexpr const char kTitle[] = "Quelvan";

// Installs the error report behind the window layer's guards.
using InstallErrorReportFn = void (*)(ui::ErrorReport report);

// Step 1: errors that escape everything end the program with the fallback
// text on standard error and exit code 1.
void InstallTopLevelFailureHandler();

// Step 2 up to the application object.
void SetUpLibrary(InstallErrorReportFn install_report);

// The rest of step 2: the application object; its destruction is the
// toolkit's shutdown step.
Application& CreateApplication(int& argc, char** argv, Shutdown& shutdown);

// An error that escaped the start-up: the fallback box.
void ReportStartupFailure(std::exception_ptr error) noexcept;

template <class Form>
int RunProgram(int& argc, char** argv, Form*& main_form, InstallErrorReportFn install_report) {
  InstallTopLevelFailureHandler();
  Shutdown shutdown;
  int exit_code = 0;
  try {
    SetUpLibrary(install_report);
    Application& application = CreateApplication(argc, argv, shutdown);
    application.SetTitle(QString::fromUtf8(kTitle));
    application.CreateForm(main_form);
    exit_code = application.Run(shutdown);
  } catch (...) {
    ReportStartupFailure(std::current_exception());
    shutdown.Run();
    return kStartupFailureExitCode;
  }
  shutdown.Run();
  return exit_code;
}

}  // namespace quelvan::app
