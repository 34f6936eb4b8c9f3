/*
 * Run raises the running flag, registers DestroyComponents with the caller's Shutdown, then works
 * through the derived class's hooks; Own fills components_ and the shutdown step empties it from
 * the back.
 */
#include "app/application_base.h"

#include "numtext/decimal_mark.h"

namespace quelvan::app {

ApplicationBase::ApplicationBase() : formats_reader_(&RefreshDecimalMark) {}

void ApplicationBase::SettingsChanged() {
  if (refresh_formats_ && formats_reader_) formats_reader_();
}

int ApplicationBase::Run(Shutdown& shutdown) {
  running_ = true;
  struct ClearRunning {
    bool& running;
    ~ClearRunning() { running = false; }
  } clear{running_};
  shutdown_ = &shutdown;
  // Registered before the main window check, so components are destroyed even when no loop runs.
  shutdown.Register([this] { DestroyComponents(); });
  if (!HasMainForm()) return 0;
  ShowMainForm();
  return Loop();
}

void ApplicationBase::DestroyComponents() {
  HideWindows();
  while (!components_.empty()) {
    std::function<void()> destroy = std::move(components_.back());
    // Removed before the call, so no destroyer runs twice if this method is entered again.
    components_.pop_back();
    destroy();
  }
}

}  // namespace quelvan::app
