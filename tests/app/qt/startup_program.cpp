// The start-up of the program, run for real with a stand-in main window
// that prints what it finds when it is created; boxes are printed and closed.
// Usage: startup_program MODE, MODE one of
//   run                   the window closes itself: exit code 0
//   form-create-error     its creation handler fails: reported, creation goes on
//   construction-failure  its construction fails: fallback box, exit code 1
//   terminate             an error escapes everything (std::terminate while
//                         it is in flight): fallback text, exit code 1
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "app/qt/error_box.h"
#include "app/qt/startup.h"
#include "calc/errors.h"
#include "calc/fpenv.h"
#include "calc/x87_unit.h"
#include "numtext/decimal_mark.h"
#include "tests/support/box_watch.h"

namespace {

const char* g_mode = "";
quelvan::ui::ErrorReport g_report = nullptr;
quelvan::test::BoxWatch* g_watch = nullptr;

void InstallReport(quelvan::ui::ErrorReport report) {
  std::printf("report installed; application object: %s\n",
              QCoreApplication::instance() ? "yes" : "no");
  g_report = report;
}

struct StandIn;
StandIn* Form1 = nullptr;

struct StandIn : QWidget {
  explicit StandIn(QWidget* parent) : QWidget(parent) {
    std::printf("creating: Form1 set: %s; title: %s; decimal mark: %c; control word: %04X\n",
                Form1 == this ? "yes" : "no",
                qPrintable(QGuiApplication::applicationDisplayName()), quelvan::DecimalMark(),
                static_cast<unsigned>(quelvan::fp::ControlWord()));
    g_watch = new quelvan::test::BoxWatch;
    g_watch->Expect([](QWidget* box) {
      std::printf("box: %s | %s\n", qPrintable(box->windowTitle()),
                  qPrintable(static_cast<quelvan::app::ErrorBox*>(box)->Text()));
    });
    if (std::strcmp(g_mode, "form-create-error") == 0)
      g_report(this, std::make_exception_ptr(quelvan::EConvertError("FormCreate failed")));
    if (std::strcmp(g_mode, "construction-failure") == 0)
      throw quelvan::EConvertError("no layout");
    if (std::strcmp(g_mode, "terminate") == 0) {
      try {
        throw quelvan::EConvertError("escaped");
      } catch (...) {
        std::terminate();
      }
    }
    std::printf("created\n");
    QTimer::singleShot(0, this, [this] {
      std::printf("shown: %s\n", isVisible() ? "yes" : "no");
      close();
    });
  }
  ~StandIn() override {
    std::printf("main window destroyed; application object: %s\n",
                QCoreApplication::instance() ? "yes" : "no");
    std::fflush(stdout);
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (argc > 1) g_mode = argv[1];
  const int code = quelvan::app::RunProgram(argc, argv, Form1, &InstallReport);
  std::printf("exit code %d; Form1 %s; application object: %s\n", code, Form1 ? "set" : "null",
              QCoreApplication::instance() ? "yes" : "no");
  return code;
}
