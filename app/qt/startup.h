// The program's entry on Qt: the start-up order of app/startup_order.h,
// with the error report behind every handler's guard and a handler for the
// toolkit's fatal messages in the library set-up.
#pragma once

#include <exception>

#include "app/qt/application.h"
#include "app/shutdown.h"
#include "app/startup_order.h"
#include "ui/qt/guard.h"

namespace quelvan::app {

// Installs the error report behind the window layer's guards.
using InstallErrorReportFn = void (*)(ui::ErrorReport report);

// Step 2 up to the application object.
void SetUpLibrary(InstallErrorReportFn install_report);

// The rest of step 2: the application object; its destruction is the
// toolkit's shutdown step.
Application& CreateApplication(int& argc, char** argv, Shutdown& shutdown);

template <class Form>
int RunProgram(int& argc, char** argv, Form*& main_form, InstallErrorReportFn install_report) {
  return RunStartupOrder(main_form, [&](Shutdown& shutdown) -> Application& {
    SetUpLibrary(install_report);
    return CreateApplication(argc, argv, shutdown);
  });
}

}  // namespace quelvan::app
