// The application object: one per process, alive for the whole run. It
// carries the title and icon, owns the main window, runs the message loop,
// hands every error that escapes an event to the error report, turns the
// main window's close request into the end of the loop, and answers the
// system's notifications (settings change, end of session).
//
// With Qt there is no hidden application window: the main window carries
// the task-bar entry, and the title is the application's display name.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/frame.h"

class TForm1;

namespace quelvan::app {

// The application icon, also the main window's.
QIcon ApplicationIcon();

class Application : public QApplication {
  Q_OBJECT

 public:
  // Creates the application object with the provisional title and the
  // application icon.
  Application(int& argc, char** argv);
  ~Application() override;

  static Application* Instance() { return static_cast<Application*>(QCoreApplication::instance()); }

  // The title, UTF-8: the application's display name.
  std::string Title() const;
  void SetTitle(std::string_view title);

  // Creates a component owned by the application, under the protocol of
  // ConstructReferenced. The first window so created becomes the main
  // window.
  template <class Form>
  void CreateForm(Form*& reference);

  QWidget* MainForm() const { return main_form_; }
  bool Running() const { return running_; }
  void SetRefreshFormats(bool on) { refresh_formats_ = on; }

  // Runs the message loop: registers the application's shutdown step with
  // `shutdown`, shows the main window, and returns once the loop has taken
  // the quit message (the exit code, 0) or at once without a main window.
  int Run(Shutdown& shutdown);

  // Ends the loop with exit code 0 when control returns to it.
  void Terminate();

  // The application's shutdown step: hides the windows and destroys every
  // component it owns, the main window with its controls.
  void DestroyComponents();

  // The settings-change notification: re-reads the locale's formats.
  void SettingsChanged();

  // A backstop: an error that escapes an event without passing a handler's
  // guard goes to the error report too.
  bool notify(QObject* receiver, QEvent* event) override;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Adopt(QObject* component);

  std::unique_ptr<QAbstractNativeEventFilter> key_order_filter_;
  std::vector<QPointer<QObject>> components_;
  QPointer<QWidget> main_form_;
  bool refresh_formats_ = true;
  bool running_ = false;
};

static_assert(StartupApplication<Application, TForm1>);

template <class Form>
void Application::CreateForm(Form*& reference) {
  Adopt(ConstructReferenced(reference, nullptr));
}

}  // namespace quelvan::app
