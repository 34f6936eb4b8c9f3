// The application frame offscreen: the boxes and their texts, the error
// report, the settings change, the close request, the end of the session and
// the shutdown.
#include <QAbstractButton>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include "app/qt/application.h"
#include "app/code_address.h"
#include "app/qt/error_box.h"
#include "app/qt/error_report.h"
#include "app/error_text.h"
#include "app/shutdown.h"
#include "calc/errors.h"
#include "numtext/decimal_mark.h"
#include "numtext/parse.h"
#include "tests/support/box_watch.h"
#include "ui/qt/guard.h"
#include "ui/qt/unit1.h"

namespace quelvan::app::test {
namespace {

// The same title that main sets. The application object is shared by all the tests, so a test that
// changes its title has to put this one back.
const QString kTitle = QStringLiteral("Quelvan");

// A window with two text boxes, to see where the focus goes.
class TwoEdits : public QWidget {
 public:
  explicit TwoEdits(QWidget* parent = nullptr) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    first = new QLineEdit(this);
    second = new QLineEdit(this);
    layout->addWidget(first);
    layout->addWidget(second);
  }
  QLineEdit* first;
  QLineEdit* second;
};

// The form the application creates in these tests; its construction can be
// made to fail, and it checks that its reference is set beforehand.
struct TestForm;
// Passed to CreateForm by reference and read inside the TestForm constructor, which compares it
// with its own address.
TestForm* g_form = nullptr;
bool g_fail_construction = false;
bool g_reference_set_before = false;
// Null except during the shutdown test, where it points to a string local to that test.
std::string* g_log = nullptr;

struct TestForm : TwoEdits {
  explicit TestForm(QWidget* parent) : TwoEdits(parent) {
    // The TwoEdits base is complete at this point. When the next line throws, C++ destroys the
    // base but does not run ~TestForm, so a failed form writes nothing to the log.
    g_reference_set_before = g_form == this;
    if (g_fail_construction) throw EConvertError("form failed");
  }
  ~TestForm() override {
    if (g_log) *g_log += "form;";
  }
};

// The resident memory of this process, KiB.
long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  // From a line such as "VmRSS:   51234 kB" the six leading characters are dropped; stol skips the
  // blanks and stops at the unit, giving 51234. Without such a line the answer is -1.
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

}  // namespace

// One watcher serves all the tests. Qt Test runs init and cleanup around each test function, and
// around each data row, so an unexpected box is charged to the test that raised it.
class AppTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { watch_.Reset(); }
  void cleanup() { QCOMPARE(watch_.Unexpected(), 0); }

  // ---- The box ---------------------------------------------------------
  void ErrorBoxShowsTypedTextExactly_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("markup") << "'<b>x</b>' は浮動小数点数ではありません.";
    QTest::newRow("entity") << "'&lt;' は浮動小数点数ではありません.";
    QTest::newRow("placeholders") << "'%s %n' は浮動小数点数ではありません.";
    // In Qt's labels and buttons an ampersand marks a shortcut key and is not drawn as typed.
    QTest::newRow("mnemonic mark") << "'&a' は浮動小数点数ではありません.";
    // With no space there is no word boundary to wrap at, the hard case for the screen size checks
    // below.
    QTest::newRow("4000 bytes, no space") << QString(4000, u'9') + ".";
  }
  void ErrorBoxShowsTypedTextExactly() {
    QFETCH(QString, text);
    ErrorBox box(kTitle, text);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.windowTitle(), kTitle);
    QCOMPARE(box.Text(), text);
    // No label renders the text: a label would guess at rich text. The
    // only label is the icon's.
    const auto labels = box.findChildren<QLabel*>();
    QCOMPARE(labels.size(), 1);
    QVERIFY(labels[0]->text().isEmpty());
    QVERIFY(!labels[0]->pixmap().isNull());
    const auto buttons = box.findChildren<QAbstractButton*>();
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons[0]->text(), QStringLiteral("OK"));
    // The whole box fits on the screen, however long the text.
    const QRect screen = box.screen()->availableGeometry();
    QVERIFY(box.frameGeometry().width() <= screen.width());
    QVERIFY(box.frameGeometry().height() <= screen.height());
    // The full height is demanded only where the box itself is the direct parent; a text widget
    // inside another container may be shorter than its content.
    QVERIFY(box.TextWidget()->height() >= box.TextWidget()->heightForWidth(box.TextWidget()->width()) ||
            box.TextWidget()->parentWidget() != &box);
  }

  void CtrlCCopiesCaptionAndText() {
    ErrorBox box(kTitle, QStringLiteral("'<b>x</b>' は浮動小数点数ではありません."));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Emptied first, so that earlier clipboard content cannot pass for the copy.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("---------------------------\nQuelvan\n---------------------------\n"
                            "'<b>x</b>' は浮動小数点数ではありません.\n"
                            "---------------------------\nOK   \n---------------------------\n"));
    QVERIFY(box.isVisible());  // copying does not close the box
    QTest::keyClick(&box, Qt::Key_Return);
    QVERIFY(!box.isVisible());
  }

  // ---- The report ------------------------------------------------------
  void ReportShowsTheErrorBoxModalAndGivesTheFocusBack() {
    TwoEdits window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.second->setFocus();
    window.second->setText(QStringLiteral("kept"));
    QString caption, text;
    Qt::WindowModality modality = Qt::NonModal;
    bool typing_blocked = false;
    // The callback only records what it sees, and the checks follow after ReportError has
    // returned: a failing QCOMPARE inside a lambda would return from the lambda alone, not from
    // the test.
    watch_.Expect([&](QWidget* box) {
      caption = box->windowTitle();
      text = static_cast<ErrorBox*>(box)->Text();
      modality = box->windowModality();
      // A key sent to the main window through the window system is refused.
      QTest::keyClick(window.windowHandle(), Qt::Key_Z);
      // A key that got through the modal box would have changed the text.
      typing_blocked = window.second->text() == QStringLiteral("kept");
    });
    ReportError(window.second, std::make_exception_ptr(EConvertError("'abc' は浮動小数点数ではありません")));
    QCOMPARE(watch_.Seen(), 1);
    QCOMPARE(caption, kTitle);
    QCOMPARE(text, QStringLiteral("'abc' は浮動小数点数ではありません."));
    QCOMPARE(modality, Qt::ApplicationModal);
    QVERIFY(typing_blocked);
    // Activation can come back from the window system with a delay, so this check polls; the focus
    // is compared only once the window is active again.
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    QCOMPARE(QApplication::focusWidget(), window.second);
  }

  void ReportShowsNothingForEAbort() {
    ReportError(nullptr, std::make_exception_ptr(EAbort("")));
    QCOMPARE(watch_.Seen(), 0);
  }

  void ReportShowsTheFallbackBoxForAForeignError() {
    QString caption, text, display_name;
    watch_.Expect([&](QWidget* box) {
      caption = box->windowTitle();
      text = static_cast<ErrorBox*>(box)->Text();
      // Read while the box is up, because the value differs from the one after the report: empty
      // during the box, the title again afterwards. Qt can append a display name to window
      // captions.
      display_name = QGuiApplication::applicationDisplayName();
    });
    ReportError(nullptr, std::make_exception_ptr(std::runtime_error("hidden")));
    QCOMPARE(watch_.Seen(), 1);
    QCOMPARE(caption, QStringLiteral("ｱﾌﾟﾘｹｰｼｮﾝ ｴﾗｰ"));
    // This error was never raised at a known place, hence the eight zeros. The last, empty line is
    // where the message would stand; "hidden" is left out.
    QCOMPARE(text, QString::fromStdString("std::runtime_errorがﾓｼﾞｭｰﾙ " +
                                          platform::ProgramFileName() +
                                          " の\n00000000 で発生しました。\n\n"));
    QVERIFY(display_name.isEmpty());  // nothing appended to the caption
    QCOMPARE(QGuiApplication::applicationDisplayName(), kTitle);
  }

  void ErrorBoxCaptionIsTheTitleCutTo255Bytes() {
    Application::Instance()->SetTitle(QString(100, u'あ').toStdString());  // 300 bytes
    // 255 bytes hold exactly 85 characters of three bytes each, so none is split.
    QCOMPARE(ErrorBoxCaption(), QString(85, u'あ'));
    // Puts the shared title back for the later tests, and shows that a short title comes through
    // uncut.
    Application::Instance()->SetTitle(kTitle.toStdString());
    QCOMPARE(ErrorBoxCaption(), kTitle);
  }

  // An error escaping an event outside any handler's guard is reported by
  // the application object's backstop, once, and delivery goes on.
  void NotifyBackstopReportsAnEscapingError() {
    // Throws from event() itself, so no handler's guard stands between the error and the
    // application object that delivers the event.
    struct Thrower : QObject {
      bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw EConvertError("escaped");
        return QObject::event(e);
      }
    } thrower;
    QString text;
    watch_.Expect([&](QWidget* box) { text = static_cast<ErrorBox*>(box)->Text(); });
    QEvent event(QEvent::User);
    // Delivery is synchronous: the box has come and gone when this returns. An error that got past
    // the backstop would leave through this call and fail the test.
    QCoreApplication::sendEvent(&thrower, &event);
    QCOMPARE(watch_.Seen(), 1);
    QCOMPARE(text, QStringLiteral("escaped."));
  }

  // The real window: every failed click shows exactly one box, the earlier
  // result stays, and the program goes on; memory stays flat (printed).
  void ThousandsOfFailingCalculationsEachShowOneBox() {
    // The warm-up clicks let caches and the allocator settle before the first memory reading, so
    // that one-time costs do not count as growth.
    constexpr int kWarmUp = 100, kRuns = 3000;
    TForm1 form(nullptr);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.Edit1->setText(QStringLiteral("30"));
    form.Edit2->setText(QStringLiteral("50"));
    form.Edit3->setText(QStringLiteral("40"));
    form.Button1->click();
    // A good result has to stand in Edit4 first; the same comparison after the failing clicks then
    // shows that they left it alone.
    QCOMPARE(form.Edit4->text(), QStringLiteral("25.4163690552232"));
    form.Edit1->setText(QStringLiteral("abc"));
    QString text;
    watch_.Expect([&](QWidget* box) { text = static_cast<ErrorBox*>(box)->Text(); });
    for (int i = 0; i < kWarmUp; ++i) form.Button1->click();
    const long before = ResidentKiB();
    for (int i = 0; i < kRuns; ++i) form.Button1->click();
    const long after = ResidentKiB();
    // The warm-up boxes count too: 100 + 3000 = 3100, one for each failing click.
    QCOMPARE(watch_.Seen(), kWarmUp + kRuns);
    QCOMPARE(text, QStringLiteral("'abc' は浮動小数点数ではありません."));
    QCOMPARE(form.Edit4->text(), QStringLiteral("25.4163690552232"));
    QVERIFY(form.isVisible());
    // Growth does not fail the test; the two readings have to be compared in the test's output.
    qInfo("resident memory over %d failing calculations: %ld KiB before, %ld KiB after", kRuns,
          before, after);
  }

  // ---- Settings change -------------------------------------------------
  void LocaleChangeRereadsTheDecimalMark() {
    // The German locale is compiled into a temporary directory, so it need not be installed on the
    // system, though the localedef tool and its sources must be. The directory goes away with this
    // object.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = QStringLiteral("de_DE.UTF-8");
    QProcess localedef;
    localedef.start(QStringLiteral("localedef"),
                    {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                     QStringLiteral("UTF-8"), dir.filePath(name)});
    QVERIFY(localedef.waitForFinished(60000));
    // localedef can end with a non-zero code for mere warnings, so a written LC_NUMERIC counts as
    // success as well.
    QVERIFY2(localedef.exitCode() == 0 || QFileInfo::exists(dir.filePath(name) + "/LC_NUMERIC"),
             localedef.readAllStandardError().constData());
    const QByteArray saved_all = qgetenv("LC_ALL");
    const QByteArray saved_path = qgetenv("LOCPATH");
    qputenv("LOCPATH", dir.path().toLocal8Bit());
    qputenv("LC_ALL", name.toLocal8Bit());

    QEvent change(QEvent::LocaleChange);
    // The environment already names the German locale here, so a mark that stays a point shows
    // that the switch, not the locale, held the change back.
    Application::Instance()->SetRefreshFormats(false);
    QCoreApplication::sendEvent(Application::Instance(), &change);
    QCOMPARE(DecimalMark(), '.');  // refresh formats off: nothing re-read
    Application::Instance()->SetRefreshFormats(true);
    QCoreApplication::sendEvent(Application::Instance(), &change);
    QCOMPARE(DecimalMark(), ',');
    // Parsing follows the new mark in both directions: the comma is accepted and the point, valid
    // before the event, is now an error.
    QVERIFY(ParseNumber("1,5") == quelvan::FromDouble(1.5));
    QVERIFY_THROWS_EXCEPTION(EConvertError, ParseNumber("1.5"));

    // A variable that was not set comes back as an empty one, which the locale lookup treats like
    // an unset one. For LOCPATH the next line keeps the two cases apart.
    qputenv("LC_ALL", saved_all);
    if (saved_path.isNull()) qunsetenv("LOCPATH"); else qputenv("LOCPATH", saved_path);
    // Restoring the environment alone changes nothing: the mark is re-read only on this event, and
    // the later tests need the point back.
    QCoreApplication::sendEvent(Application::Instance(), &change);
    QCOMPARE(DecimalMark(), '.');
    QVERIFY(ParseNumber("1.5") == quelvan::FromDouble(1.5));
  }

  // ---- Main window, loop and shutdown ----------------------------------
  void CreateFormSetsTheReferenceFirstAndResetsItOnFailure() {
    Application* app = Application::Instance();
    g_fail_construction = true;
    QVERIFY_THROWS_EXCEPTION(EConvertError, app->CreateForm(g_form));
    // Cleared before the checks below, because a failing check returns at once and would leave the
    // switch on for the next test's form.
    g_fail_construction = false;
    QVERIFY(g_reference_set_before);
    QCOMPARE(g_form, nullptr);
    QCOMPARE(app->MainForm(), nullptr);
  }

  void CloseRequestEndsTheLoopAndShutdownRunsInReverse_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("close box / Alt+F4 (close event)") << 0;
    QTest::newRow("end of the session (quit event)") << 1;
  }
  void CloseRequestEndsTheLoopAndShutdownRunsInReverse() {
    QFETCH(int, how);
    Application* app = Application::Instance();
    std::string log;
    g_log = &log;
    {
      // The log is declared outside this block, so that the shutdown steps and the form's
      // destructor can still write to it.
      Shutdown shutdown;
      // Registered before Run is handed the same object. Steps run in reverse, so this one comes
      // last and the log reads "form;toolkit;".
      shutdown.Register([&] { log += "toolkit;"; });
      app->CreateForm(g_form);
      // A QPointer turns null when its object is deleted, which lets the test see exactly when the
      // form goes.
      QPointer<QWidget> form = g_form;
      QCOMPARE(app->MainForm(), form.data());
      bool visible_at_close = false;
      // Queued before the loop exists; it fires once Run has started processing events, so the
      // request meets a running application.
      QTimer::singleShot(0, app, [&] {
        QVERIFY(app->Running());
        if (how == 0) {
          QVERIFY(!form->close());  // the request is not carried out as a hide
        } else {
          QEvent quit(QEvent::Quit);
          QCoreApplication::sendEvent(app, &quit);
        }
        // Taken right after the request, to show that neither way of closing hides the window.
        visible_at_close = form->isVisible();
      });
      QCOMPARE(app->Run(shutdown), 0);
      QVERIFY(!app->Running());
      QVERIFY(visible_at_close);
      QVERIFY(form);  // the main window lives until the shutdown
      shutdown.Run();
      QVERIFY(!form);
      shutdown.Run();  // each step once
    }
    // The log goes out of scope at the end of this test; a form destroyed later must not write to
    // it.
    g_log = nullptr;
    QCOMPARE(log, std::string("form;toolkit;"));
    QCOMPARE(app->MainForm(), nullptr);
  }

 private:
  quelvan::test::BoxWatch watch_;
};

}  // namespace quelvan::app::test

int main(int argc, char** argv) {
  // Has to come before the application object, since Qt picks its platform plugin while
  // constructing it. A value set by the caller is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  quelvan::app::Application app(argc, argv);
  app.SetTitle("Quelvan");
  // Errors that Guard catches go to the same ReportError the tests call directly. Set before the
  // tests start, because the test with the real window counts the boxes.
  quelvan::ui::Guard::SetReport(&quelvan::app::ReportError);
  quelvan::app::test::AppTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "app_test.moc"
