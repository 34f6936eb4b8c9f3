#include "ui/qt/text_box.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>

#include <cstddef>

#include "ui/form/first_line.h"

namespace quelvan::ui {
namespace {

// QLineEdit keeps this many pixels between its contents rectangle and its
// text on either side (Qt 6 line edit); negative text margins cancel it.
constexpr int kToolkitTextMargin = 2;

QString MenuText(const char* text, QKeySequence::StandardKey key) {
  QString item = QLineEdit::tr(text);
  if (QGuiApplication::styleHints()->showShortcutsInContextMenus())
    item += u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
  return item;
}

}  // namespace

QString FirstLine(const QString& text) {
  return text.left(static_cast<qsizetype>(
      form::FirstLineLength(text.constData(), static_cast<std::size_t>(text.size()))));
}

TTextBox::TTextBox(QWidget* parent) : QLineEdit(parent) {
  setTextMargins(-kToolkitTextMargin, 0, -kToolkitTextMargin, 0);
  // A new text replaces whatever selection was kept.
  connect(this, &QLineEdit::textChanged, this, [this] { kept_.reset(); });
}

// With the margins cancelled, the text's clip reaches into the border: the
// border is drawn again over whatever the text left there.
void TTextBox::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  if (!hasFrame()) return;
  QPainter painter(this);
  QStyleOptionFrame frame;
  initStyleOption(&frame);
  style()->drawPrimitive(QStyle::PE_FrameLineEdit, &frame, &painter, this);
}

void TTextBox::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
    Paste();
    event->accept();
    return;
  }
  // Alt with a character (Ctrl not held: Ctrl+Alt is AltGr) is a system
  // key, not typing: no control has an accelerator, so it does nothing.
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  if ((modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier) &&
      !event->text().isEmpty() && event->text().at(0).isPrint()) {
    event->ignore();
    return;
  }
  const int key = event->key();
  if ((key == Qt::Key_Up || key == Qt::Key_Down) && !(event->modifiers() & Qt::AltModifier)) {
    QKeyEvent sideways(event->type(), key == Qt::Key_Up ? Qt::Key_Left : Qt::Key_Right,
                       event->modifiers(), event->nativeScanCode(), event->nativeVirtualKey(),
                       event->nativeModifiers(), event->text(), event->isAutoRepeat(),
                       static_cast<quint16>(event->count()));
    QLineEdit::keyPressEvent(&sideways);
    event->setAccepted(sideways.isAccepted());
    return;
  }
  QLineEdit::keyPressEvent(event);
}

// Entered by Tab or Shift+Tab, the box selects its whole text; otherwise
// the selection it had shows again (a click then places the caret as
// usual).
void TTextBox::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  const Qt::FocusReason reason = event->reason();
  if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
    selectAll();
  } else if (kept_ && !hasSelectedText()) {
    setSelection(kept_->anchor, kept_->cursor - kept_->anchor);
  }
  kept_.reset();
}

// Without the focus the selection is not shown, whichever way the focus
// went (the toolkit would still draw it while the window is inactive); it
// is kept for the focus's return. A popup (the context menu) leaves it.
void TTextBox::focusOutEvent(QFocusEvent* event) {
  if (event->reason() != Qt::PopupFocusReason && hasSelectedText()) {
    const int start = selectionStart();
    const int end = start + selectionLength();
    kept_ = cursorPosition() == start ? KeptSelection{end, start} : KeptSelection{start, end};
  }
  QLineEdit::focusOutEvent(event);
  if (event->reason() != Qt::PopupFocusReason) deselect();
}

QMenu* TTextBox::CreateContextMenu() {
  auto* menu = new QMenu(this);
  const bool editable = !isReadOnly();
  const bool selected = hasSelectedText() && echoMode() == QLineEdit::Normal;
  const auto add = [menu](const char* name, const QString& text, bool enabled, auto slot) {
    QAction* action = menu->addAction(text, slot);
    action->setObjectName(QLatin1String(name));
    action->setEnabled(enabled);
  };
  add("edit-undo", MenuText("&Undo", QKeySequence::Undo), editable && isUndoAvailable(),
      [this] { undo(); });
  menu->addSeparator();
  add("edit-cut", MenuText("Cu&t", QKeySequence::Cut), editable && selected, [this] { cut(); });
  add("edit-copy", MenuText("&Copy", QKeySequence::Copy), selected, [this] { copy(); });
  const QClipboard* clipboard = QGuiApplication::clipboard();
  add("edit-paste", MenuText("&Paste", QKeySequence::Paste),
      editable && clipboard != nullptr && !clipboard->text().isEmpty(), [this] { Paste(); });
  add("edit-delete", QLineEdit::tr("Delete"), editable && hasSelectedText(), [this] { del(); });
  menu->addSeparator();
  add("select-all", MenuText("Select All", QKeySequence::SelectAll),
      !text().isEmpty() && selectedText().size() != text().size(), [this] { selectAll(); });
  return menu;
}

void TTextBox::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = CreateContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
  event->accept();
}


void TTextBox::Paste(QClipboard::Mode mode) {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  if (isReadOnly() || clipboard == nullptr) return;
  const QString text = clipboard->text(mode);
  if (text.isEmpty() && !hasSelectedText()) return;
  // A move of the caret closes the step of undo that typing has open, as
  // the toolkit's own paste does; an insert alone would join it. (Making a
  // selection has closed it already.)
  if (!hasSelectedText() && !this->text().isEmpty()) {
    const int at = cursorPosition();
    setCursorPosition(at > 0 ? at - 1 : at + 1);
    setCursorPosition(at);
  }
  insert(FirstLine(text));
}

// The middle button pastes the X selection where the press put the caret.
void TTextBox::mouseReleaseEvent(QMouseEvent* event) {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  if (event->button() == Qt::MiddleButton && !isReadOnly() && clipboard != nullptr &&
      clipboard->supportsSelection()) {
    deselect();
    Paste(QClipboard::Selection);
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

// Dropped text is dropped as its first line.
void TTextBox::dropEvent(QDropEvent* event) {
  const QMimeData* dropped = event->mimeData();
  if (dropped == nullptr || !dropped->hasText()) {
    QLineEdit::dropEvent(event);
    return;
  }
  QMimeData first_line;
  first_line.setText(FirstLine(dropped->text()));
  QDropEvent drop(event->position(), event->possibleActions(), &first_line, event->buttons(),
                  event->modifiers(), event->type());
  drop.setDropAction(event->dropAction());
  QLineEdit::dropEvent(&drop);
  event->setDropAction(drop.dropAction());
  event->setAccepted(drop.isAccepted());
}

}  // namespace quelvan::ui
