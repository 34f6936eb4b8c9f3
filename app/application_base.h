// What every toolkit's application object does the same way, written once:
// the running and refresh-formats fields, the settings change, the
// components it owns, and the frame of Run and of the shutdown step. A
// toolkit's Application derives from it and supplies the hooks below: how
// the main window is shown, the loop itself, and how the windows leave the
// screen.
#pragma once

#include <functional>
#include <vector>

#include "app/shutdown.h"

namespace quelvan::app {

class ApplicationBase {
 public:
  ApplicationBase(const ApplicationBase&) = delete;
  ApplicationBase& operator=(const ApplicationBase&) = delete;

  // Set while the message loop runs.
  bool Running() const { return running_; }
  void SetRefreshFormats(bool on) { refresh_formats_ = on; }

  // What the settings change runs to re-read the locale's formats
  // (RefreshDecimalMark); replaceable so that tests can stand in for the
  // locale query.
  void SetFormatsReader(void (*reader)()) { formats_reader_ = reader; }

  // The system's settings have changed: with refresh formats on, the
  // locale's formats are read again.
  void SettingsChanged();

  // Running the loop: sets running (cleared again however the loop is
  // left), registers the application's shutdown step with `shutdown`, and
  // without a main window returns 0 at once; otherwise shows the main
  // window and runs the loop until the quit message, returning its exit
  // code.
  int Run(Shutdown& shutdown);

  // The application's shutdown step: every window it owns leaves the
  // screen, then the components it owns are destroyed, last created first:
  // the main window with its controls.
  void DestroyComponents();

 protected:
  ApplicationBase();
  virtual ~ApplicationBase() = default;

  // Takes over a component: `destroy` destroys it in the shutdown step.
  void Own(std::function<void()> destroy) { components_.push_back(std::move(destroy)); }

  // The shutdown steps of the loop that runs, or null outside it.
  Shutdown* RunningShutdown() const { return shutdown_; }

  virtual bool HasMainForm() const = 0;
  // Makes the main window visible, centred and active, the focus in Edit1.
  virtual void ShowMainForm() = 0;
  // The loop itself, until the quit message; its exit code.
  virtual int Loop() = 0;
  // Hides every visible window the application owns.
  virtual void HideWindows() = 0;

 private:
  std::vector<std::function<void()>> components_;  // destroyers, in creation order
  Shutdown* shutdown_ = nullptr;
  void (*formats_reader_)();
  bool refresh_formats_ = true;
  bool running_ = false;
};

}  // namespace quelvan::app
