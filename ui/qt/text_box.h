// A single-line text box as the platform's native one behaves: text and
// caret start at the inner edge of the border, Up and Down move the caret
// as Left and Right do, Alt with a character types nothing, the selection
// is hidden while the box lacks the focus and shows again when it comes
// back, and the context menu holds the standard items, greyed where they do
// not apply.
#pragma once

#include <QLineEdit>

#include <optional>

class QMenu;

namespace quelvan::ui {

class TTextBox : public QLineEdit {
 public:
  explicit TTextBox(QWidget* parent);

  // The context menu, as shown on a right click: undo, cut, copy, paste,
  // delete, select all. The caller owns it.
  QMenu* CreateContextMenu();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // The selection while the box lacks the focus: from the anchor to the
  // caret.
  struct KeptSelection {
    int anchor, cursor;
  };
  std::optional<KeptSelection> kept_;
};

}  // namespace quelvan::ui
