#include "ui/qt/read_only_edit.h"

#include <QApplication>
#include <QPainter>

namespace quelvan::ui {
namespace {
// QLineEdit::cursorRect() pads the caret position: the rectangle starts this
// many pixels left of the caret line (Qt 6 line control).
constexpr int kCursorRectLeftPadding = 5;
constexpr int kCaretWidth = 1;
}  // namespace

TReadOnlyEdit::TReadOnlyEdit(QWidget* parent) : TTextBox(parent) {
  setReadOnly(true);
  connect(this, &QLineEdit::cursorPositionChanged, this, [this] { RestartBlink(); });
  connect(this, &QLineEdit::selectionChanged, this, [this] { RestartBlink(); });
}

void TReadOnlyEdit::paintEvent(QPaintEvent* event) {
  TTextBox::paintEvent(event);
  if (!CaretShown()) return;
  const QRect around = cursorRect();
  QPainter painter(this);
  painter.fillRect(QRect(around.left() + kCursorRectLeftPadding, around.top(), kCaretWidth,
                         around.height() - 1),
                   palette().color(QPalette::Text));
}

void TReadOnlyEdit::focusInEvent(QFocusEvent* event) {
  TTextBox::focusInEvent(event);
  RestartBlink();
}

void TReadOnlyEdit::focusOutEvent(QFocusEvent* event) {
  blink_.stop();
  caret_phase_ = false;
  TTextBox::focusOutEvent(event);
  update();
}

void TReadOnlyEdit::timerEvent(QTimerEvent* event) {
  if (event->timerId() != blink_.timerId()) {
    QLineEdit::timerEvent(event);
    return;
  }
  caret_phase_ = !caret_phase_;
  update();
}

void TReadOnlyEdit::RestartBlink() {
  caret_phase_ = true;
  blink_.stop();
  if (hasFocus()) {
    // The flash time is one whole on-off cycle; 0 or less means no blinking.
    const int half_period = QApplication::cursorFlashTime() / 2;
    if (half_period > 0) blink_.start(half_period, this);
  }
  update();
}

}  // namespace quelvan::ui
