// Shared set-up of the Win32 window tests: a shown, active TForm1 owned by
// a real application object, an error report that records instead of
// showing a box, a message box that records instead of waiting for a
// user, and helpers that deliver keys the way the message loop does.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/win32/application.h"
#include "app/win32/error_report.h"
#include "calc/errors.h"
#include "calc/fpenv.h"
#include "numtext/decimal_mark.h"
#include "ui/form/form.h"
#include "ui/win32/guard.h"
#include "ui/win32/text.h"
#include "ui/win32/unit1.h"

namespace quelvan::win32::test {

using form::ControlId;

// One error that reached the window's guard.
struct Report {
  HWND sender;
  std::string kind;  // KindName(), or "foreign"
  std::string message;
};
inline std::vector<Report>& Reports() {
  static std::vector<Report> reports;
  return reports;
}
inline void RecordReport(HWND sender, std::exception_ptr error) {
  Report report{sender, "foreign", {}};
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    report.kind = e.KindName();
    report.message = e.Message();
  } catch (...) {
  }
  Reports().push_back(report);
}

// Handles every message waiting for this thread, as the loop would.
inline void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));  // keep it for the test
      return;
    }
    if (Form1 && Form1->PreTranslateMessage(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Whether a quit message is waiting; takes it.
inline bool QuitPosted() {
  MSG message;
  return PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}

// The modifier keys as the thread's key state, which the window reads.
inline void HoldModifiers(bool shift, bool ctrl, bool alt) {
  BYTE state[256];
  GetKeyboardState(state);
  state[VK_SHIFT] = shift ? 0x80 : 0;
  state[VK_CONTROL] = ctrl ? 0x80 : 0;
  state[VK_MENU] = alt ? 0x80 : 0;
  SetKeyboardState(state);
}

// A key press on the focused control, through the loop's keyboard rules:
// key-down (system key-down with Alt), translated, then key-up.
inline void Press(UINT virtual_key, bool shift = false, bool ctrl = false, bool alt = false) {
  HoldModifiers(shift, ctrl, alt);
  const HWND focus = GetFocus();
  const LPARAM down = 1 | (alt ? (LPARAM{1} << 29) : 0);
  PostMessageW(focus, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, virtual_key, down);
  PostMessageW(focus, alt ? WM_SYSKEYUP : WM_KEYUP, virtual_key,
               down | (LPARAM{1} << 30) | (LPARAM{1} << 31));
  Pump();
  HoldModifiers(false, false, false);
}

inline void Type(const std::wstring& text) {
  for (wchar_t c : text) PostMessageW(GetFocus(), WM_CHAR, c, 1);
  Pump();
}

inline std::string Text(HWND window) { return ui::WindowText(window); }

inline std::string Name(HWND window) {
  if (!Form1) return "(no window)";
  const auto id = Form1->ControlOf(window);
  return id ? form::Describe(*id).name : window ? "(other)" : "(none)";
}

inline std::string FocusName() { return Name(GetFocus()); }

// The button drawn with the default frame.
inline std::string DefaultButton() {
  std::string name;
  for (HWND button : {Form1->Button1, Form1->Button2, Form1->Button3})
    if ((GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
      name += (name.empty() ? "" : "+") + Name(button);
  return name;
}

// One message box the report showed.
struct Box {
  HWND owner;
  std::string text, caption;
  UINT flags;
  bool main_window_enabled;  // while it was up
};
inline std::vector<Box>& Boxes() {
  static std::vector<Box> boxes;
  return boxes;
}
inline int RecordBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                     UINT flags) {
  Boxes().push_back({owner, ui::Narrow(text), ui::Narrow(caption), flags,
                     Form1 && IsWindowEnabled(Form1->Handle()) != 0});
  // A box takes the activation while it is up.
  if (Form1) SetActiveWindow(nullptr);
  return IDOK;
}

// The application with its main window, shown and active; closing is
// recorded (a quit message), not carried out.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(); }
  void TearDown() override { Close(); }

  void Open(const TForm1::LayoutMetrics* metrics = nullptr) {
    ResetFloatingPoint();
    detail::SetDecimalMark('.');
    Reports().clear();
    Boxes().clear();
    ui::Guard::SetReport(&RecordReport);
    app::SetMessageBoxFunction(&RecordBox);
    application_ = std::make_unique<app::Application>(GetModuleHandleW(nullptr));
    application_->SetTitle("Quelvan");
    if (metrics) {
      Form1 = new TForm1(application_->Handle(), *metrics);
      form_.reset(Form1);
      Form1->SetCloseRequestHandler([] { PostQuitMessage(0); });
    } else {
      application_->CreateForm(Form1);
    }
    Form1->Show();
    Pump();
    SetActiveWindow(Form1->Handle());
    Pump();
  }

  void Close() {
    form_.reset();
    application_.reset();
    Form1 = nullptr;
    Pump();
    QuitPosted();
    ui::Guard::SetReport(nullptr);
    app::SetMessageBoxFunction(nullptr);
    EXPECT_TRUE(Reports().empty()) << "unexpected error report: " << Reports().front().kind;
  }

  TForm1& Form() { return *Form1; }
  app::Application& Application() { return *application_; }

  std::unique_ptr<app::Application> application_;
  std::unique_ptr<TForm1> form_;  // with given metrics, outside the application
};

}  // namespace quelvan::win32::test
