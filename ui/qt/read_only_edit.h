// A read-only single-line text box that still shows its caret: the text can
// be selected and copied, the caret moves with the arrow keys, but typing,
// pasting, cutting and deleting are refused. QLineEdit draws no caret while
// read-only; this one draws it, blinking at the platform's rate.
#pragma once

#include <QBasicTimer>

#include "ui/qt/text_box.h"

namespace quelvan::ui {

class TReadOnlyEdit : public TTextBox {
  Q_OBJECT

 public:
  explicit TReadOnlyEdit(QWidget* parent);

  // Whether the caret is drawn at this moment (focused and in the visible
  // phase of the blink).
  bool CaretShown() const { return hasFocus() && caret_phase_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  // Shows the caret and starts a new blink period: after focus and each move.
  void RestartBlink();

  QBasicTimer blink_;
  bool caret_phase_ = false;
};

}  // namespace quelvan::ui
