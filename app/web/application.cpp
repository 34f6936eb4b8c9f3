/*
 * Runs the program's life inside a browser page, where no loop of its own blocks. Run shows the
 * main window and returns, and from then on the page calls the exported functions at the end,
 * which reach the application through instance_. Terminate merely posts the quit; when it comes
 * back as quelvan_quit, Quit runs the shutdown steps kept since Run.
 */
#include "app/web/application.h"

#include <emscripten.h>

#include "numtext/decimal_mark.h"
#include "ui/web/dom.h"
#include "ui/web/guard.h"
#include "ui/web/unit1.h"

namespace quelvan::app {
namespace {

// What the page shows once the program has ended, and its way back.
constexpr char kEndedText[] = "Quelvan has ended.";
constexpr char kStartAgainText[] = "Start again";

}  // namespace

Application* Application::instance_ = nullptr;

Application::Application() {
  instance_ = this;
  quelvan_dom_listen_settings();
}

Application::~Application() {
  if (instance_ == this) instance_ = nullptr;
}

void Application::SetTitle(std::string_view title) {
  title_ = title;
  EM_ASM({ document.title = UTF8ToString($0); }, title_.c_str());
}

int Application::Run(Shutdown& shutdown) {
  running_ = true;
  shutdown_ = &shutdown;
  // Registered after the step that deletes this object, so it runs before it and the forms go
  // while the application still exists.
  shutdown.Register([this] { DestroyComponents(); });
  if (main_form_ != nullptr) ui::Guard::Run(std::nullopt, [this] { main_form_->Show(); });
  return 0;
}

void Application::Terminate() {
  if (terminated_) return;
  terminated_ = true;
  quelvan_dom_post_quit();
}

void Application::Quit() {
  running_ = false;
  // Copied and cleared first, because the steps delete this object; after Run no member may be
  // touched, and the ending text uses constants alone.
  Shutdown* shutdown = shutdown_;
  shutdown_ = nullptr;
  if (shutdown != nullptr) shutdown->Run();  // destroys this object last
  quelvan_dom_show_ended(kEndedText, kStartAgainText);
}

void Application::SettingsChanged() { RefreshDecimalMark(); }

void Application::DestroyComponents() {
  // Newest first; each destroyer leaves the list before it is called, so none can run twice.
  while (!components_.empty()) {
    auto destroy = std::move(components_.back());
    components_.pop_back();
    destroy();
  }
  main_form_ = nullptr;
}

}  // namespace quelvan::app

// The page's frame events.
extern "C" {

EMSCRIPTEN_KEEPALIVE void quelvan_close_request() {
  if (Form1 != nullptr) Form1->CloseRequest();
}

EMSCRIPTEN_KEEPALIVE void quelvan_quit() {
  if (auto* application = quelvan::app::Application::Instance()) application->Quit();
}

EMSCRIPTEN_KEEPALIVE void quelvan_settings_change() {
  if (auto* application = quelvan::app::Application::Instance()) application->SettingsChanged();
}

}  // extern "C"
