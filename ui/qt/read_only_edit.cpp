/*
 * Paints a blinking caret over a read-only line edit and describes the box to assistive
 * technology. Gaining the focus, moving the caret and changing the selection all lead to
 * RestartBlink, which makes the caret visible and restarts the timer. Each tick flips the phase
 * and requests a repaint, and paintEvent adds the caret when CaretShown allows it. Constructing
 * the first box installs the factory through which Qt obtains the accessible object.
 */
#include "ui/qt/read_only_edit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

namespace quelvan::ui {
namespace {
// QLineEdit::cursorRect() pads the caret position: the rectangle starts this
// many pixels left of the caret line (Qt 6 line control).
constexpr int kCursorRectLeftPadding = 5;
constexpr int kCaretWidth = 1;
// For assistive technology the box is read-only text, not editable (the
// toolkit's line edit reports itself editable whatever its mode): its text,
// caret and selection can be read and set, its text not changed.
class AccessibleReadOnlyEdit : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit AccessibleReadOnlyEdit(TReadOnlyEdit* edit)
      : QAccessibleWidget(edit, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast moves the pointer to the second base class; a plain this, returned as void*, would
    // give the caller the wrong address.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = false;
    state.readOnly = true;
    state.selectableText = true;
    return state;
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return Edit()->text();
    return QAccessibleWidget::text(kind);
  }

  // The text interface.
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index != 0 || !Edit()->hasSelectedText()) return;
    *start = Edit()->selectionStart();
    *end = *start + Edit()->selectionLength();
  }
  int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int) override { Edit()->deselect(); }
  // Qt takes a start and a length, the interface a start and an exclusive end: 3 to 7 becomes
  // start 3, length 4.
  void setSelection(int, int start, int end) override { Edit()->setSelection(start, end - start); }
  int cursorPosition() const override { return Edit()->cursorPosition(); }
  void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
  QString text(int start, int end) const override {
    return Edit()->text().mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(Edit()->text().size()); }
  QRect characterRect(int offset) const override {
    const QFontMetrics metrics(Edit()->font());
    const QString text = Edit()->text();
    const int left = Edit()->contentsRect().left() + metrics.horizontalAdvance(text.left(offset));
    // At the end of the text there is no character to measure, so the rectangle has no width and
    // marks the place after the last one.
    const int width = offset < text.size() ? metrics.horizontalAdvance(text.at(offset)) : 0;
    const int top = (Edit()->height() - metrics.height()) / 2;
    return QRect(Edit()->mapToGlobal(QPoint(left, top)), QSize(width, metrics.height()));
  }
  int offsetAtPoint(const QPoint& point) const override {
    return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
  }
  // The line edit scrolls to keep its caret in view, so the caret is moved to the substring's end.
  void scrollToSubstring(int, int end) override { Edit()->setCursorPosition(end); }
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return QString();
  }

 private:
  TReadOnlyEdit* Edit() const { return static_cast<TReadOnlyEdit*>(widget()); }
};

// Qt asks with a class name; null leaves other classes to other factories. The name check is what
// makes the downcast here and in Edit() valid.
QAccessibleInterface* AccessibleReadOnly(const QString& class_name, QObject* object) {
  if (class_name != QLatin1String(TReadOnlyEdit::staticMetaObject.className())) return nullptr;
  return new AccessibleReadOnlyEdit(static_cast<TReadOnlyEdit*>(object));
}

}  // namespace

TReadOnlyEdit::TReadOnlyEdit(QWidget* parent) : TTextBox(parent) {
  // A static initialiser runs once, so later boxes install nothing; the comma supplies a value, as
  // installFactory returns none.
  static const bool accessible = (QAccessible::installFactory(&AccessibleReadOnly), true);
  static_cast<void>(accessible);
  setReadOnly(true);
  connect(this, &QLineEdit::cursorPositionChanged, this, [this] { RestartBlink(); });
  // The selection can change while the caret stays put, so the caret signal alone would not be
  // enough.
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
  // Dropping the selection in the base class can call RestartBlink and set the phase again.
  // Without the focus that starts no timer, and CaretShown stays false.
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
    // A flash time of 1000 ms gives 500 ms on and 500 ms off. Without a timer the phase stays true
    // and the caret is steady.
    if (half_period > 0) blink_.start(half_period, this);
  }
  update();
}

}  // namespace quelvan::ui
