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

#include "app/application_base.h"
#include "app/frame.h"
#include "app/shutdown.h"
#include "ui/win32/window.h"

class TForm1;

namespace quelvan::app {

class Application : public ui::Window, public ApplicationBase {
 public:
  // Loads the icon, registers the window class and creates the application
  // window with the provisional title. Throws EOutOfResources when Windows
  // refuses the class or the window.
  explicit Application(HINSTANCE instance);
  ~Application() override;

  // The one application object, or null.
  static Application* Instance() { return instance_; }

  // The title is the application window's text.
  std::string Title() const;
  void SetTitle(std::string_view title);
  // Forms are owned by the application window; the first TForm1 created is
  // the main window.
  template <class Form>
  void CreateForm(Form*& reference);
  // Posts the quit message with code 0; the loop ends when it takes it.
  void Terminate();

  // Minimises the whole application to its task-bar entry, the main window
  // hidden with it; Restore shows it again with the focus where it was.
  void Minimize();
  void Restore();

  // The error box up (the application window's last active popup, enabled,
  // besides the main window), or null.
  HWND ModalBox() const;

  static constexpr wchar_t kClassName[] = L"TApplication";
  // Posted to the application window just before the error box: the box's
  // loop takes it, and the window enables itself again.
  static constexpr UINT kEnableUnderBox = WM_APP + 1;

 private:
  void Adopt(TForm1* form, std::function<void()> destroy);
  // A minimise while the box is up is refused; where the window manager has
  // already taken the windows off the screen, they are shown anew.
  void KeepBoxOnScreen(HWND box);
  LRESULT Procedure(UINT message, WPARAM w, LPARAM l) override;
  bool HasMainForm() const override { return main_form_ != nullptr; }
  void ShowMainForm() override;
  int Loop() override;
  void HideWindows() override;

  static Application* instance_;
  HICON icon_ = nullptr;
  HICON small_icon_ = nullptr;
  TForm1* main_form_ = nullptr;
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
    Own(std::move(destroy));
}

}  // namespace quelvan::app
