#include "app/win32/application.h"

#include "app/code_address.h"
#include "ui/win32/guard.h"
#include "ui/win32/text.h"
#include "ui/win32/unit1.h"

namespace quelvan::app {

Application* Application::instance_ = nullptr;

Application::Application(HINSTANCE instance) {
  icon_ = LoadIconW(instance, L"MAINICON");
  // Loaded without the shared flag, so this object owns it and the destructor frees it; the icon
  // from LoadIconW is shared and must not be destroyed.
  small_icon_ = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                              GetSystemMetrics(SM_CXSMICON),
                                              GetSystemMetrics(SM_CYSMICON), 0));
  WNDCLASSEXW window_class{};
  window_class.hInstance = instance;
  window_class.hIcon = icon_;
  window_class.hIconSm = small_icon_;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.lpszClassName = kClassName;
  RegisterWindowClass(window_class);
  // Visible but without extent, at the centre of the screen: only its
  // task-bar entry shows.
  const int x = GetSystemMetrics(SM_CXSCREEN) / 2, y = GetSystemMetrics(SM_CYSCREEN) / 2;
  CreateNativeWindow(0, kClassName,
                     ui::Widen(ProvisionalTitle(platform::ProgramFileName())).c_str(),
                     WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE, x, y, 0, 0,
                     nullptr, nullptr);
  SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_icon_));
  // The task-bar entry's menu: no Size, Maximise or Move.
  const HMENU menu = GetSystemMenu(Handle(), FALSE);
  for (int item : {SC_SIZE, SC_MAXIMIZE, SC_MOVE})
    DeleteMenu(menu, static_cast<UINT>(item), MF_BYCOMMAND);
  // Set last, so a constructor that throws leaves Instance() null.
  instance_ = this;
}

Application::~Application() {
  // The forms go before the window that owns them, as Windows destroys owned windows together with
  // their owner.
  DestroyComponents();
  DestroyNativeWindow();
  if (small_icon_) DestroyIcon(small_icon_);
  if (instance_ == this) instance_ = nullptr;
}

std::string Application::Title() const { return ui::WindowText(Handle()); }

void Application::SetTitle(std::string_view title) { ui::SetWindowText(Handle(), title); }

void Application::Adopt(TForm1* form, std::function<void()> destroy) {
  if (main_form_) {
    Own(std::move(destroy));
    return;
  }
  // The pointer is cleared with the form, so messages that arrive during the rest of the shutdown
  // find no main window.
  Own([this, destroy = std::move(destroy)] {
    destroy();
    main_form_ = nullptr;
  });
  main_form_ = form;
  form->SetCloseRequestHandler([this] { Terminate(); });
  form->SetMinimizeHandler([this] { Minimize(); });
}

void Application::ShowMainForm() { main_form_->Show(); }

int Application::Loop() {
  MSG message{};
  while (!terminated_) {
    // The queue is emptied before the wait below, because WaitMessage does not return for messages
    // that an earlier peek has already seen and left there.
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      WaitMessage();  // idle: nothing to update, wait for the next message
      continue;
    }
    if (message.message == WM_QUIT) {
      terminated_ = true;
      break;
    }
    bool handled = false;
    // While a window has the mouse captured, messages go straight to dispatch and the main window
    // gets no first look at them.
    if (GetCapture() == nullptr && main_form_) {
      ui::Guard::Run(message.hwnd, [&] { handled = main_form_->PreTranslateMessage(message); });
    }
    if (handled) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // The last message taken is WM_QUIT, whose wParam is the code given to PostQuitMessage: 0 from
  // Terminate.
  return static_cast<int>(message.wParam);
}

void Application::Terminate() { PostQuitMessage(0); }

void Application::HideWindows() {
  if (const HWND handle = Handle()) {
    // Every window the application window owns leaves the screen first.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM owner) -> BOOL {
          if (GetWindow(window, GW_OWNER) == reinterpret_cast<HWND>(owner) &&
              IsWindowVisible(window))
            ShowWindow(window, SW_HIDE);
          // TRUE keeps the enumeration going to the next window.
          return TRUE;
        },
        reinterpret_cast<LPARAM>(handle));
  }
}

HWND Application::ModalBox() const {
  const HWND popup = GetLastActivePopup(Handle());
  if (!popup || popup == Handle() || (main_form_ && popup == main_form_->Handle())) return nullptr;
  return IsWindowVisible(popup) && IsWindowEnabled(popup) ? popup : nullptr;
}

void Application::KeepBoxOnScreen(HWND box) {
  for (HWND window : {Handle(), main_form_ ? main_form_->Handle() : nullptr, box}) {
    if (!window || !IsWindowVisible(window)) continue;
    ShowWindow(window, SW_HIDE);
    ShowWindow(window, SW_SHOWNA);
  }
  SetForegroundWindow(box);
}

void Application::Minimize() {
  if (const HWND box = ModalBox()) {
    KeepBoxOnScreen(box);
    return;
  }
  if (minimized_) return;
  minimized_ = true;
  ShowWindow(Handle(), SW_MINIMIZE);
  if (main_form_) ShowWindow(main_form_->Handle(), SW_HIDE);
}

void Application::Restore() {
  if (!minimized_) return;
  minimized_ = false;
  ShowWindow(Handle(), SW_RESTORE);
  if (main_form_) {
    ShowWindow(main_form_->Handle(), SW_SHOW);
    SetForegroundWindow(main_form_->Handle());
    SetActiveWindow(main_form_->Handle());  // the focus returns on activation
  }
}

LRESULT Application::Procedure(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_SETTINGCHANGE:  // also WM_WININICHANGE, whatever section it names
      SettingsChanged();
      break;
    case WM_SYSCOMMAND:
      switch (w & 0xFFF0) {
        case SC_MINIMIZE:
          Minimize();
          return 0;
        case SC_RESTORE:
          Restore();
          return 0;
        case SC_CLOSE:  // the Close of the task-bar entry: the main window's close request
          if (main_form_) SendMessageW(main_form_->Handle(), WM_CLOSE, 0, 0);
          return 0;
        default:
          break;
      }
      break;
    case kEnableUnderBox:
      // Posted before the error box, so taken by the box's own loop, after
      // the box has disabled its owner, this window: enabled again, so that
      // a window manager's minimise of any of the program's windows reaches
      // it as SC_MINIMIZE, which is refused while the box is up.
      EnableWindow(Handle(), TRUE);
      return 0;
    case WM_ACTIVATE:
      // Activation of the entry while restored passes on to the box, if
      // one is up, else to the main window.
      if (LOWORD(w) != WA_INACTIVE && !minimized_) {
        if (const HWND box = ModalBox())
          SetActiveWindow(box);
        else if (main_form_ && IsWindowVisible(main_form_->Handle()))
          SetActiveWindow(main_form_->Handle());
      }
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;  // the main window's close query: yes
    case WM_ENDSESSION:
      if (w) {
        // The session ends: the shutdown steps, then the end, exit code 0.
        if (Shutdown* shutdown = RunningShutdown()) shutdown->Run();
        ExitProcess(0);
      }
      return 0;
    case WM_CLOSE:
      if (main_form_) SendMessageW(main_form_->Handle(), WM_CLOSE, 0, 0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(Handle(), message, w, l);
}

}  // namespace quelvan::app
