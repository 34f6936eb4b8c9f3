#include "ui/qt/unit1.h"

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
#include <QWindow>

#include <algorithm>
#include <array>
#include <string>
#include <type_traits>
#include <utility>

#include "numtext/result_text.h"
#include "ui/form/fields.h"
#include "ui/form/keyboard.h"
#include "ui/form/layout.h"
#include "ui/qt/classic_style.h"
#include "ui/qt/guard.h"
#include "ui/qt/icon.h"
#include "ui/qt/layout.h"
#include "ui/qt/read_only_edit.h"
#include "ui/qt/text_box.h"

TForm1* Form1 = nullptr;

namespace {

namespace form = quelvan::form;
using form::ControlId;
using quelvan::ui::ToQRect;
using quelvan::ui::UnclipLabel;

QColor ToQColor(form::Rgb rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

// The window's face: the preferred face, or where it is missing the first
// installed of the faces that stand in for it, or Mona, the Japanese face of
// Linux systems, whose metrics match it. The first of them that the system's font list holds
// is named alone: a font request whose first family is missing makes the
// toolkit ask the system for its whole fallback list, for every script the
// window's texts use. Only where none of them is installed does the toolkit
// get the list to search.
QStringList WindowFamilies() {
  static const QStringList families = [] {
    QStringList preferred = {QString::fromUtf8(form::kFaceName)};
    for (const char* face : form::kFallbackFaces) preferred << QString::fromUtf8(face);
    preferred << QStringLiteral("Mona");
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
    style = new quelvan::ui::TClassicStyle();
    style->setParent(qApp);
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
  edit->setFrame(true);
  return edit;
}

QPushButton* MakeButton(QWidget* parent, const QRect& rect, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setGeometry(rect);
  button->setAutoDefault(true);  // drawn with the default frame while it has the focus
  return button;
}

void SetTextColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(role, colour);
  widget->setPalette(palette);
}

// The key as the shared keyboard rules know it.
form::Key FormKey(int key) {
  switch (key) {
    case Qt::Key_Left: return form::Key::kLeft;
    case Qt::Key_Right: return form::Key::kRight;
    case Qt::Key_Up: return form::Key::kUp;
    case Qt::Key_Down: return form::Key::kDown;
    case Qt::Key_Return:
    case Qt::Key_Enter: return form::Key::kEnter;
    case Qt::Key_Escape: return form::Key::kEscape;
    default: return form::Key::kOther;
  }
}

form::Modifiers FormModifiers(Qt::KeyboardModifiers modifiers) {
  return {(modifiers & Qt::ShiftModifier) != 0, (modifiers & Qt::ControlModifier) != 0,
          (modifiers & Qt::AltModifier) != 0};
}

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
  setFont(WindowFont(form::kDesignFontHeight));

  CreateControls();
  ScaleLayout(metrics);
  for (QLabel* label : findChildren<QLabel*>()) UnclipLabel(label);

  if (QStyle* style = ClassicStyle()) {
    setStyle(style);
    for (QWidget* child : findChildren<QWidget*>()) child->setStyle(style);
  }
  quelvan::ui::Guard::Run(this, [this] { FormCreate(); });
}

void TForm1::CreateControls() {
  for (const form::Control& control : form::Controls()) {
    QWidget* parent = control.parent ? Control(*control.parent) : this;
    const QRect rect = ToQRect(control.rect);
    const QString caption = QString::fromStdString(form::Caption(control.id));
    QWidget* widget = nullptr;
    switch (control.kind) {
      case form::Kind::kLabel:
        widget = MakeLabel(parent, rect, caption,
                           control.align == form::Align::kRight ? Qt::AlignRight : Qt::AlignLeft);
        break;
      case form::Kind::kEdit:
        widget = SetUpEdit(control.read_only ? new quelvan::ui::TReadOnlyEdit(parent)
                                             : new quelvan::ui::TTextBox(parent),
                           rect);
        break;
      case form::Kind::kButton:
        widget = MakeButton(parent, rect, caption);
        break;
      case form::Kind::kPanel: {
        auto* panel = new QFrame(parent);
        panel->setGeometry(rect);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);  // button shadow over highlight
        panel->setLineWidth(form::kPanelBevelWidth);
        panel->setMidLineWidth(0);
        widget = panel;
        break;
      }
    }
    // A tab stop takes the focus by Tab and by mouse; the panel, no tab
    // stop, only from the arrow keys (the window's key rules).
    if (control.kind != form::Kind::kLabel)
      widget->setFocusPolicy(control.tab_stop ? Qt::StrongFocus : Qt::NoFocus);
    if (control.background) SetTextColour(widget, QPalette::Base, ToQColor(*control.background));
    if (control.own_font) {
      QFont font = WindowFont(form::kDesignFontHeight);
      if (control.own_font->bold) font.setBold(true);
      widget->setFont(font);
      SetTextColour(widget,
                    control.kind == form::Kind::kButton ? QPalette::ButtonText
                                                        : QPalette::WindowText,
                    ToQColor(control.own_font->colour));
    }
    widget->setObjectName(QLatin1String(control.name));
    controls_[Index(control.id)] = widget;
    // Labels are drawn on their parent, beneath every other control: an
    // opaque label never hides a box or a button, even where a caption in
    // a face wider than the layout's reaches next to one.
    if (control.kind == form::Kind::kLabel) widget->lower();
  }

  // Each field is the widget made for its control, of the field's class.
  form::SetFields(*this, [this](ControlId id, auto& field) {
    field = static_cast<std::remove_reference_t<decltype(field)>>(Control(id));
  });
  const auto label = [this](ControlId id) { return static_cast<QLabel*>(Control(id)); };
  const auto button = [this](ControlId id) { return static_cast<QPushButton*>(Control(id)); };

  // Tab order; the panel holds its place but is no tab stop.
  const auto& order = form::TabOrder();
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(Control(order[i - 1]), Control(order[i]));

  // For assistive technology each box is named by its caption, as the
  // caption's buddy (no mnemonic: the captions carry no accelerator mark),
  // and described by its unit.
  for (const form::Control& control : form::Controls()) {
    if (control.kind != form::Kind::kEdit) continue;
    label(*form::NamingLabel(control.id))->setBuddy(Control(control.id));
    Control(control.id)->setAccessibleDescription(label(*form::UnitLabel(control.id))->text());
  }

  // The active button before any focus change: drawn with the default frame.
  button(form::ActiveButton(std::nullopt))->setDefault(true);

  using quelvan::ui::ConnectGuarded;
  ConnectGuarded(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  ConnectGuarded(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  ConnectGuarded(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);

  // Every control that can hold the focus passes its keys to the shared
  // rules first.
  for (const form::Control& control : form::Controls())
    if (control.kind != form::Kind::kLabel) Control(control.id)->installEventFilter(this);
}

std::optional<ControlId> TForm1::ControlOf(const QObject* widget) const {
  const auto found = std::find(controls_.begin(), controls_.end(), widget);
  if (found == controls_.end()) return std::nullopt;
  return static_cast<ControlId>(found - controls_.begin());
}

// The layout is drawn for 96 pixels per inch and a "0" 12 pixels high; the
// shared arithmetic works out the fonts and rectangles for this screen
// (form::ScaleLayout), measured in the window's fonts.
void TForm1::ScaleLayout(const LayoutMetrics* metrics) {
  const int pixels_per_inch =
      metrics ? metrics->pixels_per_inch : qRound(screen()->logicalDotsPerInchY());
  const form::LayoutMeasures measures{
      [metrics](int font_height) {
        return metrics ? metrics->zero_height
                       : QFontMetrics(WindowFont(font_height))
                             .size(Qt::TextSingleLine, QStringLiteral("0"))
                             .height();
      },
      [this](ControlId id, int font_height) {
        QFont font = WindowFont(font_height);
        if (const auto& own = form::Describe(id).own_font; own && own->bold) font.setBold(true);
        const QFontMetrics measure(font);
        return form::Size{measure.horizontalAdvance(static_cast<QLabel*>(Control(id))->text()),
                          measure.height()};
      }};
  const form::Layout layout = form::ScaleLayout(pixels_per_inch, measures);

  if (layout.window_font_changed) setFont(WindowFont(layout.font_height));
  if (layout.scaled) {
    for (const form::Control& control : form::Controls()) {
      if (!control.own_font) continue;
      QWidget* widget = Control(control.id);
      QFont font = widget->font();
      font.setPixelSize(layout.own_font_height);
      widget->setFont(font);
    }
  }
  for (const form::Control& control : form::Controls())
    Control(control.id)->setGeometry(ToQRect(layout[control.id]));
  setFixedSize(QSize(layout.client.width, layout.client.height));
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
  Edit4->setText(QString::fromStdString(quelvan::DuctLengthText(volume, area, frequency)));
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
// (On a control the shared rules have already swallowed it.)
void TForm1::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Cancel)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// The keys of the shared rules (form::DecideKey), before the control that
// has the focus sees them: on the buttons and the panel the arrow keys step
// through every control in tab order, the panel included, and with Alt held
// they do nothing; Enter clicks the active button, and held with Shift, Ctrl
// or Alt clicks nothing. What the rules pass on, the control handles.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const form::Key form_key = FormKey(key->key());
    const auto focus = ControlOf(watched);
    if (focus && form_key != form::Key::kOther) {
      const auto can_focus = [this](ControlId id) {
        return Control(id)->isEnabled() && Control(id)->isVisible();
      };
      const form::KeyAction action =
          form::DecideKey(form_key, FormModifiers(key->modifiers()), *focus, can_focus);
      switch (action.kind) {
        case form::KeyAction::Kind::kFocus: {
          const bool forward = form_key == form::Key::kRight || form_key == form::Key::kDown;
          Control(action.target)->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
          return true;
        }
        case form::KeyAction::Kind::kSwallow:
          return true;
        case form::KeyAction::Kind::kClick:
          static_cast<QPushButton*>(Control(action.target))->click();
          return true;
        case form::KeyAction::Kind::kPass:
          break;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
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

// A fixed single-border window is never full screen: a window manager's
// full screen is undone at once, frame and place coming back.
void TForm1::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowFullScreen))
    setWindowState(windowState() & ~Qt::WindowFullScreen);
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
