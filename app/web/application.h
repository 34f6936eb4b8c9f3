// The application object in a web page: one per page, alive from the
// module's start to the end of the program. The page is its application
// window: the document's title is the title, the page's icon the icon. The
// browser runs the event loop; the application takes the main window's
// close request as its quit message, and the browser's language change as
// the settings change.
#pragma once

#include <functional>
#include <string_view>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/shutdown.h"

class TForm1;

namespace quelvan::app {

class Application {
 public:
  Application();
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static Application* Instance() { return instance_; }

  // The title is the document's title.
  const std::string& Title() const { return title_; }
  void SetTitle(std::string_view title);

  // Creates the main window: `reference` is set before the window's
  // construction runs and reset if it fails (the error passes on).
  template <class Form>
  void CreateForm(Form*& reference);

  TForm1* MainForm() const { return main_form_; }
  bool Running() const { return running_; }

  // Starts the loop: registers the application's shutdown step with
  // `shutdown` and shows the main window; returns 0 at once, as the
  // browser's event loop runs the program from here. Quit() ends it.
  int Run(Shutdown& shutdown);

  // Posts the quit message; the loop takes it once the current event has
  // been handled.
  void Terminate();

  // The quit message taken: the shutdown steps run and the page says that
  // the program has ended.
  void Quit();

  // The settings change: the decimal mark is read again.
  void SettingsChanged();

 private:
  void DestroyComponents();

  static Application* instance_;
  std::string title_;
  TForm1* main_form_ = nullptr;
  std::vector<std::function<void()>> components_;  // destroyers, in creation order
  Shutdown* shutdown_ = nullptr;
  bool running_ = false;
  bool terminated_ = false;
};

template <class Form>
void Application::CreateForm(Form*& reference) {
  Form* form = ConstructReferenced(reference);
  components_.push_back([form, &reference] {
    delete form;
    if (reference == form) reference = nullptr;
  });
  if (main_form_ == nullptr) {
    main_form_ = form;
    form->SetCloseRequest([this] { Terminate(); });
  }
}

}  // namespace quelvan::app
