// The program's entry on Windows: the start-up order of
// app/startup_order.h, with the error report behind every guard in the
// library set-up and the application object with its window.
#pragma once

#include <windows.h>

#include <exception>

#include "app/shutdown.h"
#include "app/startup_order.h"
#include "app/win32/application.h"

namespace quelvan::app {

// Step 2 up to the application object.
void SetUpLibrary();

// The rest of step 2: the application object; its destruction is the
// toolkit's shutdown step.
Application& CreateApplication(HINSTANCE instance, Shutdown& shutdown);

template <class Form>
int RunProgram(HINSTANCE instance, Form*& main_form) {
  return RunStartupOrder(main_form, [&](Shutdown& shutdown) -> Application& {
    SetUpLibrary();
    return CreateApplication(instance, shutdown);
  });
}

}  // namespace quelvan::app
