#include "app/qt/error_box.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>

#include "app/qt/platform_events.h"

namespace quelvan::app {
namespace {

// Plain text, wrapped at word boundaries, and anywhere inside a word that is
// wider than a line: a typed text of thousands of letters still fits.
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextWrapAnywhere;
// Widest text line, in average character widths.
constexpr int kTextColumns = 64;
// The text takes at most this share of the screen's height; beyond it, it
// scrolls.
constexpr int kTextScreenShareNum = 2, kTextScreenShareDen = 3;

class MessageText : public QWidget {
  Q_OBJECT

 public:
  MessageText(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
  }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override {
    return fontMetrics().boundingRect(QRect(0, 0, width, kUnbounded), kTextFlags, text_).height();
  }
  QSize sizeHint() const override {
    const int widest = fontMetrics().averageCharWidth() * kTextColumns;
    const int natural = fontMetrics().boundingRect(QRect(0, 0, widest, kUnbounded), kTextFlags,
                                                   text_).width();
    const int width = std::max(natural, 1);
    return {width, heightForWidth(width)};
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawText(rect(), kTextFlags, text_);
  }

 private:
  static constexpr int kUnbounded = 1 << 24;
  QString text_;
};

// One stop icon for every box. An icon made afresh for each box would
// leave its pixmaps in the toolkit's pixmap cache under a key of its own,
// box after box, up to the cache's limit of megabytes.
const QIcon& StopIcon(const QStyle* style) {
  struct Holder : QObject {
    QIcon icon;
  };
  static QPointer<Holder> holder;  // owned by the application object
  if (!holder) {
    holder = new Holder;
    holder->setParent(QCoreApplication::instance());
    holder->icon = style->standardIcon(QStyle::SP_MessageBoxCritical);
  }
  return holder->icon;
}

// Assistive technology reads the box as an alert named by its caption, with
// the message as its description and as the name of its one text.
QAccessibleInterface* AccessibleBoxPart(const QString& class_name, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  if (class_name == QLatin1String(ErrorBox::staticMetaObject.className()))
    return new QAccessibleWidget(widget, QAccessible::AlertMessage);
  if (class_name == QLatin1String(MessageText::staticMetaObject.className()))
    return new QAccessibleWidget(widget, QAccessible::StaticText);
  return nullptr;
}

int ScreenHeight(const QWidget* widget) {
  const QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry().height() : 768;
}

}  // namespace

ErrorBox::ErrorBox(const QString& caption, const QString& text, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      text_(text) {
  setWindowTitle(caption);
  setSizeGripEnabled(false);
  static const bool accessible = (QAccessible::installFactory(&AccessibleBoxPart), true);
  static_cast<void>(accessible);
  setAccessibleDescription(text);

  auto* icon = new QLabel(this);
  const int icon_size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  icon->setPixmap(StopIcon(style()).pixmap(icon_size, icon_size));
  icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  auto* message = new MessageText(text, this);
  message->setAccessibleName(text);
  text_widget_ = message;
  QWidget* text_area = message;
  const int limit = ScreenHeight(this) * kTextScreenShareNum / kTextScreenShareDen;
  if (message->sizeHint().height() > limit) {
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(message);
    scroll->setMinimumSize(message->sizeHint().width() +
                               style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this),
                           limit);
    text_area = scroll;
  }

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->setCenterButtons(true);
  // The toolkit makes the button row's focus proxy its button, and so the
  // row reports the button's focus as its own: without it, assistive
  // technology sees one focused object, OK.
  buttons->setFocusProxy(nullptr);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  ok_->setText(QStringLiteral("OK"));
  ok_->setIcon(QIcon());  // the platform's box has a plain OK button
  ok_->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* grid = new QGridLayout(this);
  grid->addWidget(icon, 0, 0, Qt::AlignTop);
  grid->addWidget(text_area, 0, 1);
  grid->addWidget(buttons, 1, 0, 1, 2);
  grid->setSizeConstraint(QLayout::SetFixedSize);
  ok_->setFocus();
}

QString ErrorBox::CopyText() const {
  const QString rule = QStringLiteral("---------------------------\n");
  return rule + windowTitle() + u'\n' + rule + text_ + u'\n' + rule + ok_->text() +
         QStringLiteral("   \n") + rule;
}

void ErrorBox::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    QGuiApplication::clipboard()->setText(CopyText());
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void ErrorBox::done(int result) {
  if (isVisible()) platform::HandFocusBack(parentWidget());
  QDialog::done(result);
}

// Shown: the box offers only close, and the window it blocks neither move
// nor minimise, until the box goes.
void ErrorBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  platform::OfferOnlyClose(this);
  if (QWidget* owner = parentWidget()) {
    platform::BlockMoveAndMinimise(owner);
    owner->window()->installEventFilter(this);
  }
}

void ErrorBox::hideEvent(QHideEvent* event) {
  if (!event->spontaneous()) {
    if (QWidget* owner = parentWidget()) {
      owner->window()->removeEventFilter(this);
      platform::ReleaseMoveAndMinimise(owner->window());
    }
  }
  QDialog::hideEvent(event);
}

void ErrorBox::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && isMinimized()) RefuseMinimise();
}

bool ErrorBox::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::WindowStateChange && static_cast<QWidget*>(watched)->isMinimized())
    RefuseMinimise();
  return QDialog::eventFilter(watched, event);
}

void ErrorBox::RefuseMinimise() {
  // After the state change has been delivered: the window manager's
  // iconify is undone by showing both again.
  QTimer::singleShot(0, this, [this] {
    if (!isVisible()) return;
    if (QWidget* owner = parentWidget(); owner && owner->window()->isMinimized())
      owner->window()->setWindowState(owner->window()->windowState() & ~Qt::WindowMinimized);
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
  });
}

}  // namespace quelvan::app

#include "error_box.moc"
