#include "app/qt/application.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QSessionManager>
#include <QWidget>
#include <exception>

#include "app/qt/error_report.h"
#include "app/qt/platform_events.h"
#include "app/shutdown.h"
#include "ui/qt/icon.h"

namespace quelvan::app {

QIcon ApplicationIcon() { return ui::MainIcon(); }

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  setQuitOnLastWindowClosed(false);  // only the main window's close ends the loop
  SetTitle(ProvisionalTitle(QFileInfo(applicationFilePath()).fileName().toStdString()));
  setWindowIcon(ApplicationIcon());
  // The system asks whether the session may end: yes, always. Doing nothing
  // here is that answer; the end itself arrives as the quit event.
  connect(this, &QGuiApplication::commitDataRequest, this, [](QSessionManager&) {});
  key_order_filter_ = platform::InstallKeyOrderFilter(*this);
}

Application::~Application() { DestroyComponents(); }

std::string Application::Title() const { return applicationDisplayName().toStdString(); }

void Application::SetTitle(std::string_view title) {
  setApplicationDisplayName(
      QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
}

void Application::Adopt(QObject* component) {
  Own([component = QPointer<QObject>(component)] { delete component.data(); });
  auto* window = qobject_cast<QWidget*>(component);
  if (window != nullptr && main_form_ == nullptr) {
    main_form_ = window;
    window->installEventFilter(this);
  }
}

void Application::ShowMainForm() {
  main_form_->show();
  main_form_->raise();
  main_form_->activateWindow();
}

void Application::Terminate() { exit(0); }

void Application::HideWindows() {
  for (QWidget* window : topLevelWidgets())
    if (window->isVisible()) window->hide();
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ReportError(receiver, std::current_exception());
    return false;
  }
}

bool Application::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::LocaleChange:
      SettingsChanged();  // the system's settings-change broadcast
      break;
    case QEvent::Quit:
      // The end of the session, or any other request to quit: the program
      // ends normally, without asking its windows.
      Terminate();
      return true;
    default:
      break;
  }
  return QApplication::event(event);
}

bool Application::eventFilter(QObject* watched, QEvent* event) {
  if (watched == main_form_ && event->type() == QEvent::Close) {
    // The close request of the main window. The window has no close query
    // that could refuse, and as the main window it is not hidden: the
    // application ends instead, and the window goes in the shutdown.
    event->ignore();
    Terminate();
    return true;
  }
  return QApplication::eventFilter(watched, event);
}

}  // namespace quelvan::app
