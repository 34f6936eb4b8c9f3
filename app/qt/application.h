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

#include "app/application_base.h"
#include "app/frame.h"

class TForm1;

namespace quelvan::app {

// The application icon, also the main window's.
QIcon ApplicationIcon();

class Application : public QApplication, public ApplicationBase {
  Q_OBJECT

 public:
  // Creates the application object with the provisional title and the
  // application icon.
  Application(int& argc, char** argv);
  ~Application() override;

  static Application* Instance() { return static_cast<Application*>(QCoreApplication::instance()); }

  // The title is the application's display name.
  std::string Title() const;
  void SetTitle(std::string_view title);
  // The first window created becomes the main window.
  template <class Form>
  void CreateForm(Form*& reference);
  QWidget* MainForm() const { return main_form_; }
  // Ends Qt's loop with exit code 0 when control returns to it.
  void Terminate();

  // A backstop: an error that escapes an event without passing a handler's
  // guard goes to the error report too.
  bool notify(QObject* receiver, QEvent* event) override;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Adopt(QObject* component);
  bool HasMainForm() const override { return main_form_ != nullptr; }
  void ShowMainForm() override;
  int Loop() override { return exec(); }
  void HideWindows() override;

  std::unique_ptr<QAbstractNativeEventFilter> key_order_filter_;
  QPointer<QWidget> main_form_;
};

static_assert(StartupApplication<Application, TForm1>);

template <class Form>
void Application::CreateForm(Form*& reference) {
  Adopt(ConstructReferenced(reference, nullptr));
}

}  // namespace quelvan::app
