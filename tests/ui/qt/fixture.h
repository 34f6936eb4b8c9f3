// Shared set-up of the window tests: a shown, active TForm1, an error report
// that records instead of showing a box, and the watch on modal boxes, which
// closes any box at once, so that a test blocked in a modal loop fails fast
// instead of hanging.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <QtTest>

#include <exception>
#include <memory>
#include <vector>

#include "calc/errors.h"
#include "tests/support/box_watch.h"
#include "ui/qt/guard.h"
#include "ui/qt/unit1.h"

namespace quelvan::ui::test {

// One error that reached the report.
struct Report {
  QPointer<QObject> sender;
  QString kind;  // KindName(), or "foreign" outside the family
  QString message;
  QPointer<QWidget> focus;  // the focus while the report ran
};

inline std::vector<Report>& Reports() {
  static std::vector<Report> reports;
  return reports;
}

inline void RecordReport(QObject* sender, std::exception_ptr error) {
  Report report{sender, QStringLiteral("foreign"), QString(), QApplication::focusWidget()};
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    report.kind = QString::fromLatin1(e.KindName());
    report.message = QString::fromStdString(e.Message());
  } catch (...) {
  }
  Reports().push_back(report);
}

// A fresh window per test, shown and active; checks on the way out that no
// modal window appeared and no error went unexamined.
class WindowFixture {
 public:
  void Open(std::unique_ptr<TForm1> form = nullptr) {
    Reports().clear();
    Guard::SetReport(&RecordReport);
    watch_ = std::make_unique<quelvan::test::BoxWatch>();
    form_ = form ? std::move(form) : std::make_unique<TForm1>(nullptr);
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }

  // Fails the test when a modal window appeared or an error report was
  // left unexamined (a test takes the reports it expects out of Reports()).
  void Close() {
    const QStringList modals = watch_ ? watch_->UnexpectedBoxes() : QStringList();
    form_.reset();
    watch_.reset();
    Guard::SetReport(nullptr);
    QVERIFY2(modals.isEmpty(), qPrintable(QStringLiteral("modal window: ") + modals.join(", ")));
    if (!Reports().empty())
      QFAIL(qPrintable(QStringLiteral("unexpected error report: ") + Reports().front().kind +
                       QStringLiteral(" ") + Reports().front().message));
  }

  TForm1& Form() { return *form_; }

  QWidget* Control(const QString& name) {
    auto* control = form_->findChild<QWidget*>(name);
    if (!control) qWarning("no control %s", qPrintable(name));
    return control;
  }

  static QString FocusName() {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("(none)");
  }

 private:
  std::unique_ptr<quelvan::test::BoxWatch> watch_;
  std::unique_ptr<TForm1> form_;
};

}  // namespace quelvan::ui::test
