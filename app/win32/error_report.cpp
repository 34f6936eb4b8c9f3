#include "app/win32/error_report.h"

#include <vector>

#include "app/error_text.h"
#include "app/frame.h"
#include "app/win32/application.h"
#include "ui/win32/text.h"

namespace quelvan::app {
namespace {

int SystemMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                     UINT flags) {
  return MessageBoxW(owner, text.c_str(), caption.c_str(), flags);
}

MessageBoxFunction message_box = &SystemMessageBox;

// The program's visible, enabled top-level windows, disabled while a box is
// up and enabled again afterwards, where they still exist.
class DisabledWindows {
 public:
  explicit DisabledWindows(HWND kept) {
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM list) -> BOOL {
          if (IsWindowVisible(window) && IsWindowEnabled(window))
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows_));
    std::erase(windows_, kept);
    for (HWND window : windows_) EnableWindow(window, FALSE);
  }
  ~DisabledWindows() {
    for (HWND window : windows_)
      if (IsWindow(window)) EnableWindow(window, TRUE);
  }
  DisabledWindows(const DisabledWindows&) = delete;
  DisabledWindows& operator=(const DisabledWindows&) = delete;

 private:
  std::vector<HWND> windows_;
};

}  // namespace

void SetMessageBoxFunction(MessageBoxFunction function) {
  message_box = function ? function : &SystemMessageBox;
}

std::string ErrorBoxCaption() {
  const Application* application = Application::Instance();
  const std::string title = application ? application->Title() : std::string();
  return std::string(TruncateUtf8(title, kCaptionRoom));
}

void ShowErrorBox(const std::string& text) {
  const HWND noted = GetActiveWindow();
  const HWND focus = GetFocus();
  const Application* application = Application::Instance();
  const HWND owner = application ? application->Handle() : nullptr;
  {
    DisabledWindows disabled(owner);
    if (owner) PostMessageW(owner, Application::kEnableUnderBox, 0, 0);
    message_box(owner, ui::Widen(text), ui::Widen(ErrorBoxCaption()), kErrorBoxFlags);
  }
  if (noted && IsWindow(noted)) SetActiveWindow(noted);
  // The focus as the failed handler left it, also where the window was
  // active again before its controls were enabled.
  if (focus && IsWindow(focus) && GetFocus() != focus) SetFocus(focus);
}

void ShowFallbackBox(const std::string& text) {
  message_box(nullptr, ui::Widen(text), ui::Widen(kFallbackCaption), kFallbackBoxFlags);
}

void ReportError(HWND, std::exception_ptr error) noexcept {
  static const ReportSteps steps{
      [] {
        // The platform's cancel mode: a pressed button springs back, a drag ends.
        if (const HWND capture = GetCapture()) SendMessageW(capture, WM_CANCELMODE, 0, 0);
      },
      &ShowErrorBox, &ShowFallbackBox};
  ReportErrorBy(steps, error);
}

}  // namespace quelvan::app
