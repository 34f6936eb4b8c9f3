// The application object in a web page: one per page, alive from the
// module's start to the end of the program. The page is its application
// window: the document's title is the title, the page's icon the icon. The
// browser runs the event loop, so Run returns as soon as the main window is
// shown; the application takes the main window's close request as its quit
// message, and the browser's language change as the settings change.
#pragma once

#include <string>
#include <string_view>

#include "app/application_base.h"
#include "app/frame.h"
#include "app/shutdown.h"

class TForm1;

namespace quelvan::app {

class Application : public ApplicationBase {
 public:
  Application();
  ~Application() override;

  static Application* Instance() { return instance_; }

  // The title is the document's title.
  const std::string& Title() const { return title_; }
  void SetTitle(std::string_view title);

  // Creates the main window: `reference` is set before the window's
  // construction runs and reset if it fails (the error passes on).
  template <class Form>
  void CreateForm(Form*& reference);

  // Posts the quit message; the loop takes it once the current event has
  // been handled.
  void Terminate();

  // The quit message taken: the shutdown steps run and the page says that
  // the program has ended.
  void Quit();

 private:
  bool HasMainForm() const override { return main_form_ != nullptr; }
  void ShowMainForm() override;
  // The browser's event loop runs the program from here: nothing to wait for.
  int Loop() override { return 0; }
  void HideWindows() override;

  static Application* instance_;
  std::string title_;
  TForm1* main_form_ = nullptr;
  bool terminated_ = false;
};

static_assert(StartupApplication<Application, TForm1>);

template <class Form>
void Application::CreateForm(Form*& reference) {
  Form* form = ConstructReferenced(reference);
  Own([this, form, &reference] {
    if (main_form_ == form) main_form_ = nullptr;
    delete form;
    if (reference == form) reference = nullptr;
  });
  if (main_form_ == nullptr) {
    main_form_ = form;
    form->SetCloseRequest([this] { Terminate(); });
  }
}

}  // namespace quelvan::app
