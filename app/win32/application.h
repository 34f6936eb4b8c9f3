// The application object on the Win32 API: one per process, alive for the
// whole run. It owns the hidden application window, which carries the title
// and icon and so the task-bar entry, owns the main window and the error
// boxes, and receives the system's notifications (close from the task bar,
// the end of the session, the settings change). It runs the message loop
// and turns the main window's close request into the end of the loop.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/frame.h"
#include "app/shutdown.h"
#include "ui/win32/window.h"

class TForm1;

namespace quelvan::app {

class Application : public ui::Window {
 public:
  // Loads the icon, registers the window class and creates the application
  // window with the provisional title. Throws EOutOfResources when Windows
  // refuses the class or the window.
  explicit Application(HINSTANCE instance);
  ~Application() override;

  // The one application object, or null.
  static Application* Instance() { return instance_; }

  // The title is the application window's text, UTF-8.
  std::string Title() const;
  void SetTitle(std::string_view title);

  // Creates a form owned by the application window, under the protocol of
  // ConstructReferenced. The first TForm1 so created is the main window.
  template <class Form>
  void CreateForm(Form*& reference);

  TForm1* MainForm() const { return main_form_; }
  bool Running() const { return running_; }
  void SetRefreshFormats(bool on) { refresh_formats_ = on; }

  // Runs the message loop: registers the application's shutdown step with
  // `shutdown`, shows the main window, and returns the quit message's code
  // once the loop has taken it, or 0 at once without a main window.
  int Run(Shutdown& shutdown);

  // Posts the quit message with code 0; the loop ends when it takes it.
  void Terminate();

  // The application's shutdown step: hides the windows it owns and
  // destroys the main window with its controls.
  void DestroyComponents();

  // The settings change: the locale's formats are read again.
  void SettingsChanged();

  // Minimises the whole application to its task-bar entry, the main window
  // hidden with it; Restore shows it again with the focus where it was.
  void Minimize();
  void Restore();

  // What the settings change runs to re-read the locale's formats
  // (RefreshDecimalMark); replaceable so that tests can stand in for the
  // locale query.
  void SetFormatsReader(void (*reader)()) { formats_reader_ = reader; }

  static constexpr wchar_t kClassName[] = L"TApplication";

 private:
  void Adopt(TForm1* form, std::function<void()> destroy);
  LRESULT Procedure(UINT message, WPARAM w, LPARAM l) override;

  static Application* instance_;
  HICON icon_ = nullptr;
  HICON small_icon_ = nullptr;
  TForm1* main_form_ = nullptr;
  std::vector<std::function<void()>> components_;  // destroyers, in creation order
  Shutdown* shutdown_ = nullptr;
  void (*formats_reader_)() = nullptr;
  bool refresh_formats_ = true;
  bool running_ = false;
  bool terminated_ = false;
  bool minimized_ = false;
};

static_assert(StartupApplication<Application, TForm1>);

template <class Form>
void Application::CreateForm(Form*& reference) {
  Form* form = ConstructReferenced(reference, Handle());
  auto destroy = [form, &reference] {
    delete form;
    if (reference == form) reference = nullptr;
  };
  if constexpr (std::is_convertible_v<Form*, TForm1*>)
    Adopt(form, std::move(destroy));
  else
    components_.push_back(std::move(destroy));
}

}  // namespace quelvan::app
