// Unit1: the main window of the calculator, TForm1, in a web page: real
// form controls built from the shared description (ui/form), its layout
// scaled to the page's font, the keyboard rules decided by form::DecideKey,
// and its four handlers. The page's toolkit is ui/web/dom.js.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ui/form/form.h"
#include "ui/form/keyboard.h"

class TForm1 {
 public:
  // Creates the window, hidden, in the page: layout, scaling, then
  // FormCreate (its errors go to the error report).
  TForm1();
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Creation: empties the four boxes.
  void FormCreate();
  // Calculate: the duct length from Edit1, Edit2, Edit3 into Edit4, or
  // "Error"; the calculation's errors pass on to the guard.
  void Button1Click();
  // Exit: the close request of the window.
  void Button2Click();
  // Clear: empties the four boxes and puts the focus into Edit1.
  void Button3Click();

  // What the close request does: set by the application, whose main window
  // this is.
  void SetCloseRequest(std::function<void()> close_request) {
    close_request_ = std::move(close_request);
  }
  void CloseRequest();

  // Shows the window in the middle of the page, with the first focus.
  void Show();
  // Takes the window off the screen (it stays in the page until destroyed).
  void Hide();

  // The page's events, each under the guard.
  // A key pressed on `control`: whether the window handled it (the
  // browser's own handling is then prevented).
  bool KeyDown(quelvan::form::ControlId control, quelvan::form::Key key, bool shift, bool ctrl,
               bool alt);
  void Click(quelvan::form::ControlId control);
  void FocusChanged(std::optional<quelvan::form::ControlId> control);

  std::string Text(quelvan::form::ControlId control) const;
  void SetText(quelvan::form::ControlId control, const std::string& text);
  std::optional<quelvan::form::ControlId> Focused() const;
  void Focus(quelvan::form::ControlId control, bool select_all);

 private:
  void ScaleLayout();

  std::function<void()> close_request_;
};

// The main window, created by the application.
extern TForm1* Form1;
