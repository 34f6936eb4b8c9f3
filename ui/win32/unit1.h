// Unit1: the main window of the calculator, TForm1, on the Win32 API: its
// controls, built from the shared description, its layout and keyboard
// rules, and its four handlers.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "ui/form/form.h"
#include "ui/form/keyboard.h"
#include "ui/form/layout.h"
#include "ui/win32/window.h"

class TForm1 : public quelvan::ui::Window {
 public:
  // What the layout scales by (see the Qt window): the screen's pixels per
  // inch and the height of the text "0" in the window font once that font
  // has been sized for the screen. The layout is drawn for 96 and 12.
  struct LayoutMetrics {
    int pixels_per_inch;
    int zero_height;
  };

  // Creates the window, hidden, owned by `owner` (the application window),
  // with metrics from the screen and the window font; then FormCreate.
  // Throws EOutOfResources when Windows refuses the window class or a window.
  explicit TForm1(HWND owner);
  TForm1(HWND owner, const LayoutMetrics& metrics);
  ~TForm1() override;

  // The controls, owned by the window.
  HWND Edit1 = nullptr;
  HWND Edit2 = nullptr;
  HWND Edit3 = nullptr;
  HWND Edit4 = nullptr;
  HWND Label1 = nullptr;
  HWND Label2 = nullptr;
  HWND Label3 = nullptr;
  HWND Label4 = nullptr;
  HWND Button1 = nullptr;
  HWND Button2 = nullptr;
  HWND Panel1 = nullptr;
  HWND Label5 = nullptr;
  HWND Label6 = nullptr;
  HWND Label7 = nullptr;
  HWND Label8 = nullptr;
  HWND Label9 = nullptr;
  HWND Label10 = nullptr;
  HWND Button3 = nullptr;
  HWND Label11 = nullptr;

  // Creation: empties the four boxes.
  void FormCreate();
  // Calculate: the duct length from Edit1, Edit2, Edit3 into Edit4, or
  // "Error". Errors of the calculation pass through.
  void Button1Click();
  // Exit: the close request of the window.
  void Button2Click();
  // Clear: empties the four boxes and puts the focus into Edit1.
  void Button3Click();

  HWND Control(quelvan::form::ControlId id) const { return controls_[Index(id)]; }
  std::optional<quelvan::form::ControlId> ControlOf(HWND window) const;

  // The layout the window was built with.
  const quelvan::form::Layout& Layout() const { return layout_; }
  HFONT WindowFont() const { return window_font_; }

  // The keyboard rules, before the message is translated and dispatched:
  // true when the message was handled and must go no further.
  bool PreTranslateMessage(const MSG& message);

  // Shows the window: centred on the primary screen at the first show,
  // then activated; the focus goes to the control that had it last, at
  // first Edit1.
  void Show();

  // The active button, drawn with the default frame.
  quelvan::form::ControlId ActiveButton() const { return quelvan::form::ActiveButton(focus_); }

  // What the close request does (the title bar's close box, Alt+F4, the
  // system menu's Close, Button2Click); by default it hides the window.
  // The application makes it end the program.
  void SetCloseRequestHandler(std::function<void()> handler) { on_close_ = std::move(handler); }
  // What minimising does; by default the window minimises itself. The
  // application minimises itself instead.
  void SetMinimizeHandler(std::function<void()> handler) { on_minimize_ = std::move(handler); }

  // The window class name.
  static constexpr wchar_t kClassName[] = L"TForm1";
  static constexpr wchar_t kPanelClassName[] = L"TPanel";
  static constexpr DWORD kStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  static constexpr DWORD kExStyle = 0;
  // Control identifiers: kFirstControlId + the control's index.
  static constexpr int kFirstControlId = 100;

 private:
  class TPanel;

  TForm1(HWND owner, const LayoutMetrics* metrics);
  // Destroys the window with its controls, and the fonts; once.
  void Release() noexcept;
  void CreateControls();
  void ApplyLayout(const LayoutMetrics* metrics);
  void FocusChanged(quelvan::form::ControlId id);
  // Gives the focus to the control that had it last, at first Edit1.
  void RestoreFocus();
  // The modal box that disables the window (the owner's last active popup)
  // to the front and active.
  void BringModalBoxToFront() const;
  void Click(quelvan::form::ControlId button);
  bool CanFocus(quelvan::form::ControlId id) const;
  HFONT FontOf(quelvan::form::ControlId id) const;
  void DrawLabel(const DRAWITEMSTRUCT& item) const;
  LRESULT Procedure(UINT message, WPARAM w, LPARAM l) override;
  // Answers the messages that the panel passes to the window: the labels'
  // drawing and colours.
  bool ParentMessage(UINT message, WPARAM w, LPARAM l, LRESULT& result);
  // The background brush of a control with its own background colour, or
  // null.
  HBRUSH BackgroundBrush(quelvan::form::ControlId id) const;

  static void RegisterClasses(HINSTANCE instance);

  std::unique_ptr<TPanel> panel_;
  std::array<HWND, quelvan::form::kControlCount> controls_{};
  quelvan::form::Layout layout_{};
  HFONT window_font_ = nullptr;
  HFONT bold_font_ = nullptr;  // Label5's own font
  HFONT own_font_ = nullptr;   // Label6's and Button3's
  // Where the table gives a control its own background colour.
  std::array<HBRUSH, quelvan::form::kControlCount> background_brushes_{};
  std::optional<quelvan::form::ControlId> focus_;
  bool shown_before_ = false;
  std::function<void()> on_close_;
  std::function<void()> on_minimize_;
};

// The application's main window, created at start-up.
extern TForm1* Form1;
