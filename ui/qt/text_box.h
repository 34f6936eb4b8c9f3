// A single-line text box as the platform's native one behaves: text and
// caret start at the inner edge of the border, Up and Down move the caret
// as Left and Right do, Alt with a character types nothing, the selection
// is hidden while the box lacks the focus and shows again when it comes
// back, the context menu holds the standard items, greyed where they do
// not apply, and pasted or dropped text keeps what comes before its first
// line break.
#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <QString>

#include <optional>

class QMenu;

namespace quelvan::ui {

// What a single-line box takes of a text: everything before its first line
// break (CR or LF; so CRLF too), the whole text if it has none.
QString FirstLine(const QString& text);

class TTextBox : public QLineEdit {
 public:
  explicit TTextBox(QWidget* parent);

  // The context menu, as shown on a right click: undo, cut, copy, paste,
  // delete, select all. The caller owns it.
  QMenu* CreateContextMenu();

  // Paste: the first line of the clipboard's text (`mode`: the clipboard or
  // the X selection) replaces the selection, or is inserted at the caret,
  // as one step of undo. Nothing in a read-only box.
  void Paste(QClipboard::Mode mode = QClipboard::Clipboard);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // The selection while the box lacks the focus: from the anchor to the
  // caret.
  struct KeptSelection {
    int anchor, cursor;
  };
  std::optional<KeptSelection> kept_;
};

}  // namespace quelvan::ui
