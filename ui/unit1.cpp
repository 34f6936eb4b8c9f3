#include "ui/unit1.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QWindow>

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "calc/duct.h"
#include "calc/real6.h"
#include "numtext/format.h"
#include "ui/contact.h"
#include "ui/guard.h"
#include "ui/icon.h"
#include "ui/layout.h"
#include "ui/read_only_edit.h"

TForm1* Form1 = nullptr;

namespace {

using quelvan::ui::MulDiv;
using quelvan::ui::ResizeLabelToText;
using quelvan::ui::UnclipLabel;

// The metrics the layout is drawn for.
constexpr int kDesignPixelsPerInch = 96;
constexpr int kDesignFontHeight = 12;  // pixels: 9 points at 96 pixels per inch
constexpr int kDesignZeroHeight = 12;  // the text "0" in the window font
static_assert(kDesignFontHeight * 72 == 9 * kDesignPixelsPerInch);

constexpr QSize kDesignClientSize(234, 214);
// A text box is as high as its font's text plus eight thin-border heights.
constexpr int kEditBorderHeight = 8;
constexpr int kEditHeight = kDesignZeroHeight + kEditBorderHeight;
static_assert(kEditHeight == 20);
constexpr int kButtonHeight = 25;
constexpr int kLabelHeight = 12;

constexpr QColor kSilver(192, 192, 192);
constexpr QColor kTeal(0, 128, 128);
constexpr QColor kRed(255, 0, 0);
constexpr QColor kBlack(0, 0, 0);

// The window's face: the preferred face, or Mona, whose metrics match it,
// where it is missing. The first of them that the system's font list holds
// is named alone: a font request whose first family is missing makes the
// toolkit ask the system for its whole fallback list, for every script the
// window's texts use. Only where none of them is installed does the toolkit
// get the list to search.
QStringList WindowFamilies() {
  static const QStringList families = [] {
    const QStringList preferred = {QString::fromUtf8("ＭＳ Ｐゴシック"),
                                   QStringLiteral("MS PGothic"), QStringLiteral("Mona")};
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : preferred)
      if (installed.contains(family, Qt::CaseInsensitive)) return QStringList{family};
    return preferred;
  }();
  return families;
}

QFont WindowFont(int pixel_height) {
  QFont font;
  font.setFamilies(WindowFamilies());
  font.setPixelSize(pixel_height);
  font.setWeight(QFont::Normal);
  font.setStyleStrategy(QFont::PreferDefault);
  return font;
}

// The classic three-dimensional look: sunken text-box borders, the heavier
// frame of the default button. One instance for the whole application.
QStyle* ClassicStyle() {
  static QPointer<QStyle> style;
  if (!style) {
    style = QStyleFactory::create(QStringLiteral("Windows"));
    if (style) style->setParent(qApp);
  }
  return style;
}

QLabel* MakeLabel(QWidget* parent, const QRect& rect, const QString& text,
                  Qt::Alignment horizontal) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(rect);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(horizontal | Qt::AlignTop);
  label->setWordWrap(false);
  label->setMargin(0);
  label->setIndent(0);
  label->setAutoFillBackground(true);  // opaque: fills with the parent's colour
  label->setFocusPolicy(Qt::NoFocus);
  label->setTextInteractionFlags(Qt::NoTextInteraction);
  return label;
}

QLineEdit* SetUpEdit(QLineEdit* edit, const QRect& rect) {
  edit->setGeometry(rect);
  edit->setTextMargins(0, 0, 0, 0);
  edit->setFrame(true);
  return edit;
}

QPushButton* MakeButton(QWidget* parent, const QRect& rect, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setGeometry(rect);
  button->setAutoDefault(true);  // the focused button is the active one
  button->setFocusPolicy(Qt::StrongFocus);
  return button;
}

void SetTextColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(role, colour);
  widget->setPalette(palette);
}

// Scales every edge of a rectangle by numerator / denominator.
QRect ScaleRect(const QRect& rect, int numerator, int denominator) {
  const int left = MulDiv(rect.x(), numerator, denominator);
  const int top = MulDiv(rect.y(), numerator, denominator);
  const int right = MulDiv(rect.x() + rect.width(), numerator, denominator);
  const int bottom = MulDiv(rect.y() + rect.height(), numerator, denominator);
  return QRect(left, top, right - left, bottom - top);
}

bool IsArrowKey(int key) {
  return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

bool IsEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

constexpr Qt::KeyboardModifiers kEnterBlockers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

}  // namespace

TForm1::TForm1(QWidget* parent) : TForm1(parent, static_cast<const LayoutMetrics*>(nullptr)) {}

TForm1::TForm1(QWidget* parent, const LayoutMetrics& metrics) : TForm1(parent, &metrics) {}

TForm1::TForm1(QWidget* parent, const LayoutMetrics* metrics)
    : QDialog(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                  Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                  Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Quelvan"));
  setWindowIcon(quelvan::ui::MainIcon());
  setSizeGripEnabled(false);
  // Background in the button-face colour, passed on to every control.
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  setPalette(palette);
  setFont(WindowFont(kDesignFontHeight));

  CreateControls();
  ScaleLayout(metrics);
  for (QLabel* label : findChildren<QLabel*>()) UnclipLabel(label);

  if (QStyle* style = ClassicStyle()) {
    setStyle(style);
    for (QWidget* child : findChildren<QWidget*>()) child->setStyle(style);
  }
  quelvan::ui::Guarded(this, [this] { FormCreate(); });
}

void TForm1::CreateControls() {
  const QString email = QString::fromUtf8(quelvan::ui::kContactEmail);
  const QString web_page = QString::fromUtf8(quelvan::ui::kContactUrl);

  Edit1 = SetUpEdit(new QLineEdit(this), QRect(112, 72, 73, kEditHeight));
  Edit2 = SetUpEdit(new QLineEdit(this), QRect(112, 96, 73, kEditHeight));
  Edit3 = SetUpEdit(new QLineEdit(this), QRect(112, 120, 73, kEditHeight));
  Edit4 = SetUpEdit(new quelvan::ui::TReadOnlyEdit(this), QRect(112, 152, 73, kEditHeight));
  SetTextColour(Edit4, QPalette::Base, kSilver);

  Label1 = MakeLabel(this, QRect(8, 80, 98, kLabelHeight),
                     QString::fromUtf8("エンクロージャ容積"), Qt::AlignLeft);
  Label2 = MakeLabel(this, QRect(8, 104, 97, kLabelHeight), QString::fromUtf8("ダクト開口面積"),
                     Qt::AlignRight);
  Label3 = MakeLabel(this, QRect(27, 128, 78, kLabelHeight), QString::fromUtf8("チューニングFo"),
                     Qt::AlignRight);
  Label4 = MakeLabel(this, QRect(64, 160, 41, kLabelHeight), QString::fromUtf8("ダクト長"),
                     Qt::AlignRight);

  Button1 = MakeButton(this, QRect(64, 184, 81, kButtonHeight), QString::fromUtf8("計算"));
  Button2 = MakeButton(this, QRect(176, 184, 49, kButtonHeight), QStringLiteral("Exit"));

  Panel1 = new QFrame(this);
  Panel1->setGeometry(8, 8, 217, 57);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);  // button shadow over highlight
  Panel1->setLineWidth(1);
  Panel1->setMidLineWidth(0);
  Panel1->setFocusPolicy(Qt::NoFocus);  // reached by the arrow keys only

  QFont banner = WindowFont(kDesignFontHeight);
  banner.setBold(true);
  Label5 = MakeLabel(Panel1, QRect(16, 8, 191, kLabelHeight), QStringLiteral("Quelvan Vr1.0"),
                     Qt::AlignLeft);
  Label5->setFont(banner);
  SetTextColour(Label5, QPalette::WindowText, kTeal);
  Label6 = MakeLabel(Panel1, QRect(40, 24, 141, kLabelHeight),
                     email.isEmpty() ? QString() : QStringLiteral("E-mail : ") + email,
                     Qt::AlignLeft);
  Label6->setFont(WindowFont(kDesignFontHeight));
  SetTextColour(Label6, QPalette::WindowText, kRed);

  Label7 = MakeLabel(this, QRect(192, 80, 38, kLabelHeight), QString::fromUtf8("リットル"),
                     Qt::AlignLeft);
  Label8 = MakeLabel(this, QRect(192, 104, 23, kLabelHeight), QStringLiteral("Cm2"),
                     Qt::AlignLeft);
  Label9 = MakeLabel(this, QRect(192, 128, 13, kLabelHeight), QStringLiteral("Hz"),
                     Qt::AlignLeft);
  Label10 = MakeLabel(this, QRect(192, 160, 17, kLabelHeight), QStringLiteral("Cm"),
                      Qt::AlignLeft);

  Button3 = MakeButton(this, QRect(8, 184, 49, kButtonHeight), QStringLiteral("CE"));
  Button3->setFont(WindowFont(kDesignFontHeight));
  SetTextColour(Button3, QPalette::ButtonText, kBlack);

  Label11 = MakeLabel(Panel1, QRect(32, 40, 160, kLabelHeight), web_page, Qt::AlignLeft);

  const std::pair<QWidget*, const char*> names[] = {
      {Edit1, "Edit1"},     {Edit2, "Edit2"},     {Edit3, "Edit3"},     {Edit4, "Edit4"},
      {Label1, "Label1"},   {Label2, "Label2"},   {Label3, "Label3"},   {Label4, "Label4"},
      {Button1, "Button1"}, {Button2, "Button2"}, {Panel1, "Panel1"},   {Label5, "Label5"},
      {Label6, "Label6"},   {Label7, "Label7"},   {Label8, "Label8"},   {Label9, "Label9"},
      {Label10, "Label10"}, {Button3, "Button3"}, {Label11, "Label11"}};
  for (const auto& [control, name] : names) control->setObjectName(QLatin1String(name));

  // Tab order; the panel holds its place but is no tab stop.
  setTabOrder(Edit1, Edit2);
  setTabOrder(Edit2, Edit3);
  setTabOrder(Edit3, Edit4);
  setTabOrder(Edit4, Button1);
  setTabOrder(Button1, Button2);
  setTabOrder(Button2, Panel1);
  setTabOrder(Panel1, Button3);

  // For assistive technology each caption names its box, as its buddy (no
  // mnemonic: the captions carry no accelerator mark), and the unit beside
  // the box describes it.
  struct Field {
    QLabel* caption;
    QLineEdit* box;
    QLabel* unit;
  };
  for (const Field& field : {Field{Label1, Edit1, Label7}, Field{Label2, Edit2, Label8},
                             Field{Label3, Edit3, Label9}, Field{Label4, Edit4, Label10}}) {
    field.caption->setBuddy(field.box);
    field.box->setAccessibleDescription(field.unit->text());
  }

  Button1->setDefault(true);

  using quelvan::ui::ConnectGuarded;
  ConnectGuarded(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  ConnectGuarded(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  ConnectGuarded(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);

  for (QWidget* control : {static_cast<QWidget*>(Button1), static_cast<QWidget*>(Button2),
                           static_cast<QWidget*>(Button3), static_cast<QWidget*>(Panel1)})
    control->installEventFilter(this);
}

// The layout is drawn for 96 pixels per inch and a "0" 12 pixels high.
// First the window font follows the screen; then, if the "0" of that font is
// not 12 pixels high, every control, the panel's included, scales by the
// ratio of the heights, and so does the client area.
void TForm1::ScaleLayout(const LayoutMetrics* metrics) {
  const int pixels_per_inch =
      metrics ? metrics->pixels_per_inch : qRound(screen()->logicalDotsPerInchY());
  const int font_height = MulDiv(kDesignFontHeight, pixels_per_inch, kDesignPixelsPerInch);
  if (font_height != kDesignFontHeight) {
    setFont(WindowFont(font_height));
    for (QLabel* label : findChildren<QLabel*>())
      if (!label->testAttribute(Qt::WA_SetFont)) ResizeLabelToText(label);
  }

  const int zero_height =
      metrics ? metrics->zero_height
              : QFontMetrics(font()).size(Qt::TextSingleLine, QStringLiteral("0")).height();
  const int edit_height = zero_height + kEditBorderHeight;
  for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4}) edit->resize(edit->width(), edit_height);

  QSize client = kDesignClientSize;
  if (zero_height != kDesignZeroHeight) {
    for (QWidget* parent : {static_cast<QWidget*>(this), static_cast<QWidget*>(Panel1)})
      for (QWidget* control : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        control->setGeometry(ScaleRect(control->geometry(), zero_height, kDesignZeroHeight));
    for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4}) edit->resize(edit->width(), edit_height);
    for (QWidget* own_font : {static_cast<QWidget*>(Label5), static_cast<QWidget*>(Label6),
                              static_cast<QWidget*>(Button3)}) {
      QFont font = own_font->font();
      font.setPixelSize(MulDiv(font.pixelSize(), zero_height, kDesignZeroHeight));
      own_font->setFont(font);
    }
    ResizeLabelToText(Label5);
    ResizeLabelToText(Label6);
    client = QSize(MulDiv(client.width(), zero_height, kDesignZeroHeight),
                   MulDiv(client.height(), zero_height, kDesignZeroHeight));
  }
  setFixedSize(client);
}

void TForm1::FormCreate() {
  Edit1->setText(QString());
  Edit2->setText(QString());
  Edit3->setText(QString());
  Edit4->setText(QString());
}

void TForm1::Button1Click() {
  const std::string volume = Edit1->text().toStdString();
  const std::string area = Edit2->text().toStdString();
  const std::string frequency = Edit3->text().toStdString();
  const auto length = quelvan::CalculateDuctLength(volume, area, frequency);
  Edit4->setText(length ? QString::fromStdString(quelvan::FormatNumber(quelvan::FromReal6(*length)))
                        : QStringLiteral("Error"));
  // A new text shows from its start, as a set text does in a native edit
  // box: a result wider than the box keeps its leading digits in view.
  Edit4->setCursorPosition(0);
}

void TForm1::Button2Click() { close(); }

void TForm1::Button3Click() {
  Edit1->setText(QString());
  Edit2->setText(QString());
  Edit3->setText(QString());
  Edit4->setText(QString());
  Edit1->setFocus(Qt::TabFocusReason);  // entered as by Tab: selects its text
}

// Escape would reject the dialog; no button of this window has that role.
void TForm1::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Cancel)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// On the buttons and the panel, the arrow keys step through every control
// in tab order, the panel included, and with Alt held they do nothing;
// Enter held with Shift, Ctrl or Alt clicks nothing.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (IsArrowKey(key->key())) {
      if (!(key->modifiers() & Qt::AltModifier))
        MoveFocusInTabOrder(static_cast<QWidget*>(watched),
                            key->key() == Qt::Key_Right || key->key() == Qt::Key_Down);
      return true;
    }
    if (IsEnterKey(key->key()) && (key->modifiers() & kEnterBlockers)) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TForm1::MoveFocusInTabOrder(QWidget* from, bool forward) {
  const std::array<QWidget*, 8> order = {Edit1, Edit2, Edit3, Edit4, Button1, Button2, Panel1,
                                         Button3};
  const auto size = static_cast<std::ptrdiff_t>(order.size());
  std::ptrdiff_t at = std::find(order.begin(), order.end(), from) - order.begin();
  if (at == size) return;
  for (std::ptrdiff_t step = 1; step < size; ++step) {
    at = (at + (forward ? 1 : size - 1)) % size;
    QWidget* next = order[static_cast<std::size_t>(at)];
    if (next->isEnabled() && next->isVisible()) {
      next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return;
    }
  }
}

// Centred on the whole primary screen from the outer size, once. Before the
// window is mapped its frame may not be known yet: a window manager adds it
// on mapping, often without moving the client. So the window is centred at
// the first show with the frame known then, and again when it first becomes
// active, or moves before that, if the frame has turned out different.
void TForm1::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (centring_ == Centring::kBeforeFirstShow && !event->spontaneous()) {
    PlaceOnScreen();
    centring_ = Centring::kAwaitingFrame;
  }
}

void TForm1::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  if (centring_ == Centring::kAwaitingFrame && FrameMargins() != centred_frame_) PlaceOnScreen();
}

bool TForm1::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && centring_ == Centring::kAwaitingFrame) {
    centring_ = Centring::kDone;
    if (FrameMargins() != centred_frame_) PlaceOnScreen();
  }
  return QDialog::event(event);
}

QMargins TForm1::FrameMargins() const {
  const QWindow* window = windowHandle();
  return window ? window->frameMargins() : QMargins();
}

void TForm1::PlaceOnScreen() {
  centred_frame_ = FrameMargins();
  const QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary) return;
  // The client's place inside the centred frame: Qt's own idea of the frame
  // may lag behind the window's.
  const QPoint frame_corner =
      quelvan::ui::CentredPosition(primary->geometry(), size().grownBy(centred_frame_));
  setGeometry(QRect(frame_corner + QPoint(centred_frame_.left(), centred_frame_.top()), size()));
}
