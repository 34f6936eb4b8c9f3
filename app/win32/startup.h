// The program's entry on Windows: start-up in its fixed order, the message
// loop, and the shutdown.
//
//   1. Process set-up: the top-level failure handler.
//   2. Library set-up: the floating-point start state, the error machinery
//      (the error report behind every guard), the decimal mark, then the
//      application object with its window, provisional title and icon.
//   3. The application's initialisation step: no start-up hook, nothing.
//   4. The title "Quelvan".
//   5. The main window, created by the application.
//   6. The message loop.
//   7. The shutdown steps, in reverse order of registration.
//
// Exit code 0 after a normal run, 1 after a start-up failure.
#pragma once

#include <windows.h>

#include <exception>

#include "app/error_text.h"
#include "app/shutdown.h"
#include "app/win32/application.h"

namespace quelvan::app {

inline constexpr char kTitle[] = "Quelvan";

// Step 1: a C++ error that escapes everything shows the fallback box and
// ends the program with exit code 1.
void InstallTopLevelFailureHandler();

// Step 2 up to the application object.
void SetUpLibrary();

// The rest of step 2: the application object; its destruction is the
// toolkit's shutdown step.
Application& CreateApplication(HINSTANCE instance, Shutdown& shutdown);

// An error that escaped the start-up: the fallback box.
void ReportStartupFailure(std::exception_ptr error) noexcept;

template <class Form>
int RunProgram(HINSTANCE instance, Form*& main_form) {
  InstallTopLevelFailureHandler();
  Shutdown shutdown;
  int exit_code = 0;
  try {
    SetUpLibrary();
    Application& application = CreateApplication(instance, shutdown);
    application.SetTitle(kTitle);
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
