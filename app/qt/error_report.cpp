#include "app/qt/error_report.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <cstdio>

#include "app/qt/error_box.h"
#include "app/error_text.h"
#include "app/frame.h"

namespace quelvan::app {
namespace {

// The platform's cancel mode: a grabbed mouse is let go, and a button held
// down springs back without clicking.
void CancelMouseCapture(QObject* sender) {
  if (QWidget* grabber = QWidget::mouseGrabber()) {
    if (auto* button = qobject_cast<QAbstractButton*>(grabber)) button->setDown(false);
    grabber->releaseMouse();
  }
  if (auto* button = qobject_cast<QAbstractButton*>(sender); button && button->isDown())
    button->setDown(false);
}

bool WindowSystemUp() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// The toolkit appends the application's display name to every window title
// that does not already end with it; the fallback box's caption must stand
// alone, so the name is blank while that box is up.
class BlankDisplayName {
 public:
  BlankDisplayName() : saved_(QGuiApplication::applicationDisplayName()) {
    QGuiApplication::setApplicationDisplayName(QString());
  }
  ~BlankDisplayName() { QGuiApplication::setApplicationDisplayName(saved_); }
  BlankDisplayName(const BlankDisplayName&) = delete;
  BlankDisplayName& operator=(const BlankDisplayName&) = delete;

 private:
  QString saved_;
};

// Runs `box` modal to the whole application and disposes of it, also when
// its owner goes first.
void RunBox(QPointer<ErrorBox> box) {
  box->setWindowModality(Qt::ApplicationModal);
  box->exec();
  delete box.data();
}

}  // namespace

QString ErrorBoxCaption() {
  const QByteArray title = QGuiApplication::applicationDisplayName().toUtf8();
  const std::string_view cut = TruncateUtf8(std::string_view(title.constData(),
                                                             static_cast<std::size_t>(title.size())),
                                            kCaptionRoom);
  return QString::fromUtf8(cut.data(), static_cast<qsizetype>(cut.size()));
}

void ShowErrorBox(const std::string& text) {
  QPointer<QWidget> noted = QApplication::activeWindow();
  RunBox(new ErrorBox(ErrorBoxCaption(), QString::fromStdString(text), noted));
  if (noted) noted->activateWindow();
}

void WriteFallbackText(const std::string& text) noexcept {
  std::fprintf(stderr, "%s\n%s", kFallbackCaption, text.c_str());
  std::fflush(stderr);
}

void ShowFallbackBox(const std::string& text) {
  if (!WindowSystemUp()) {
    WriteFallbackText(text);
    return;
  }
  BlankDisplayName blank;
  RunBox(new ErrorBox(QString::fromUtf8(kFallbackCaption), QString::fromStdString(text)));
}

void ReportError(QObject* sender, std::exception_ptr error) noexcept {
  ReportErrorBy({[sender] { CancelMouseCapture(sender); }, &ShowErrorBox, &ShowFallbackBox},
                error);
}

}  // namespace quelvan::app
