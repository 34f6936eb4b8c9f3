#include "app/web/application.h"

#include "app/web/page_frame.h"
#include "ui/web/guard.h"
#include "ui/web/unit1.h"

namespace quelvan::app {
namespace {

// What the page shows once the program has ended, and its way back.
constexpr char kEndedText[] = "Quelvan has ended.";
constexpr char kStartAgainText[] = "Start again";

void OnSettingsChange(void* application) {
  static_cast<Application*>(application)->SettingsChanged();
}

void OnQuit(void* application) { static_cast<Application*>(application)->Quit(); }

}  // namespace

Application* Application::instance_ = nullptr;

Application::Application() {
  instance_ = this;
  quelvan_page_on_settings_change(&OnSettingsChange, this);
}

Application::~Application() {
  quelvan_page_on_settings_change(nullptr, nullptr);
  if (instance_ == this) instance_ = nullptr;
}

void Application::SetTitle(std::string_view title) {
  title_ = title;
  quelvan_page_set_title(title_.c_str());
}

void Application::ShowMainForm() {
  ui::Guard::Run(std::nullopt, [this] { main_form_->Show(); });
}

void Application::HideWindows() {
  if (main_form_ != nullptr) main_form_->Hide();
}

void Application::Terminate() {
  if (terminated_) return;
  terminated_ = true;
  quelvan_page_post_quit(&OnQuit, this);
}

void Application::Quit() {
  // The shutdown steps destroy this object last: nothing of it is used
  // after them.
  if (Shutdown* shutdown = RunningShutdown()) shutdown->Run();
  quelvan_page_show_ended(kEndedText, kStartAgainText);
}

}  // namespace quelvan::app
