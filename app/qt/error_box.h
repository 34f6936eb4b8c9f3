// The program's message box: a caption, the stop icon, a text shown exactly
// as given (no markup, no mnemonics, no placeholders) and one OK button.
// Ctrl+C copies its caption and text. Both the error box and the fallback
// box are this box.
#pragma once

#include <QDialog>
#include <QString>

class QPushButton;

namespace quelvan::app {

class ErrorBox : public QDialog {
  Q_OBJECT

 public:
  ErrorBox(const QString& caption, const QString& text, QWidget* parent = nullptr);

  QString Text() const { return text_; }
  // What Ctrl+C puts on the clipboard: caption, text and button between
  // dashed rules, as the platform's standard message box does.
  QString CopyText() const;

  QWidget* TextWidget() const { return text_widget_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The box and the window it blocks are not minimised while it is up:
  // both come back at once, the box active.
  void RefuseMinimise();

  QString text_;
  QWidget* text_widget_;
  QPushButton* ok_;
};

}  // namespace quelvan::app
