// The program's entry in a web page: the start-up order of
// app/startup_order.h up to the loop. The browser's event loop is the
// message loop, so the start returns to it once the window is shown; the
// shutdown steps run when the quit message is taken (Application::Quit).
#pragma once

#include "app/frame.h"
#include "app/shutdown.h"
#include "app/startup_order.h"
#include "app/web/application.h"

namespace quelvan::app {

// Step 2 up to the application object.
void SetUpLibrary();

// The rest of step 2: the application object; its destruction is the
// toolkit's shutdown step.
Application& CreateApplication(Shutdown& shutdown);

// The shutdown steps of the page's one run.
Shutdown& PageShutdown();

// Steps 1 to 6; step 7 follows the quit message. 0 once the window is up,
// kStartupFailureExitCode after a start-up failure (the fallback text is
// then on the page in place of the window).
template <class Form>
int StartProgram(Form*& main_form) {
  Shutdown& shutdown = PageShutdown();
  if (!StartUpAndRun(main_form, shutdown, [](Shutdown& steps) -> Application& {
        SetUpLibrary();
        return CreateApplication(steps);
      })) {
    shutdown.Run();
    return kStartupFailureExitCode;
  }
  return 0;
}

}  // namespace quelvan::app
