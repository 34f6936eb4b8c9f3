// Unit1: the main window of the calculator, TForm1, with its controls, its
// layout and keyboard rules, and its four handlers.
#pragma once

#include <QDialog>
#include <QMargins>

#include <array>

#include "ui/form/form.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TForm1 : public QDialog {
  Q_OBJECT

 public:
  // What the layout scales by: the screen's pixels per inch and the height
  // of the text "0" in the window font once that font has been sized for
  // the screen. The layout is drawn for 96 and 12.
  struct LayoutMetrics {
    int pixels_per_inch;
    int zero_height;
  };

  // Takes the metrics from the screen and the window font.
  explicit TForm1(QWidget* parent = nullptr);
  // Takes the given metrics, so that the scaled layout can be exercised on
  // any screen.
  TForm1(QWidget* parent, const LayoutMetrics& metrics);

  // The controls, owned by the window.
  QLineEdit* Edit1;
  QLineEdit* Edit2;
  QLineEdit* Edit3;
  QLineEdit* Edit4;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QPushButton* Button1;
  QPushButton* Button2;
  QFrame* Panel1;
  QLabel* Label5;
  QLabel* Label6;
  QLabel* Label7;
  QLabel* Label8;
  QLabel* Label9;
  QLabel* Label10;
  QPushButton* Button3;
  QLabel* Label11;

  // Creation: empties the four boxes.
  void FormCreate();
  // Calculate: the duct length from Edit1, Edit2, Edit3 into Edit4, or
  // "Error". Errors of the calculation pass through.
  void Button1Click();
  // Exit: the close request of the window.
  void Button2Click();
  // Clear: empties the four boxes and puts the focus into Edit1.
  void Button3Click();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  TForm1(QWidget* parent, const LayoutMetrics* metrics);
  void CreateControls();
  void ScaleLayout(const LayoutMetrics* metrics);
  QWidget* Control(quelvan::form::ControlId id) const { return controls_[Index(id)]; }
  // The control `widget` is, if it is one.
  std::optional<quelvan::form::ControlId> ControlOf(const QObject* widget) const;
  void PlaceOnScreen();
  QMargins FrameMargins() const;

  // Placement happens at the first show; until the window is first active it
  // follows a frame that arrives late.
  enum class Centring { kBeforeFirstShow, kAwaitingFrame, kDone };
  std::array<QWidget*, quelvan::form::kControlCount> controls_{};
  Centring centring_ = Centring::kBeforeFirstShow;
  QMargins centred_frame_;
};

// The application's main window, created at start-up.
extern TForm1* Form1;
