// The window driven as a user drives it: keys through the window system,
// mouse clicks, the handlers' effects and errors, and the read-only result
// box.
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

#include <QMenu>

#include <algorithm>
#include <memory>

#include "tests/ui/keyboard_walks.h"
#include "tests/ui/qt/fixture.h"
#include "ui/qt/read_only_edit.h"
#include "ui/qt/text_box.h"

namespace quelvan::ui::test {
namespace {

// Drives a shown TForm1 with synthetic keys, clicks and drops, and compares the focus, default
// button, box texts, selections, clipboard and recorded error reports with expected values. A test
// function with a _data partner runs once per row of the table which that partner fills, and
// fetches its values by column name. Every run gets its own window: init() opens it through the
// fixture and cleanup() closes it, and a report still in Reports() at that point fails the run. A
// test that provokes an error must therefore examine the report and clear the list.
struct Stroke {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
using Strokes = QList<Stroke>;

const Stroke kTab{Qt::Key_Tab};
const Stroke kShiftTab{Qt::Key_Tab, Qt::ShiftModifier};
// The Return key of the main block. The keypad's Enter is a different key code in Qt, so
// KeyEffects_data has a row of its own for it.
const Stroke kEnter{Qt::Key_Return};
const Stroke kSpace{Qt::Key_Space};
const Stroke kEscape{Qt::Key_Escape};
const Stroke kLeft{Qt::Key_Left}, kRight{Qt::Key_Right}, kUp{Qt::Key_Up}, kDown{Qt::Key_Down};

// A key of the keyboard walks as Qt reports it.
Stroke StrokeOf(const quelvan::test::WalkKey& key) {
  // The key names the walks may use. The search compares by content, and a new name in the walks
  // needs an entry here first.
  static const std::pair<const char*, Qt::Key> kNames[] = {
      {"Tab", Qt::Key_Tab},     {"Backtab", Qt::Key_Backtab}, {"Escape", Qt::Key_Escape},
      {"Left", Qt::Key_Left},   {"Right", Qt::Key_Right},     {"Up", Qt::Key_Up},
      {"Down", Qt::Key_Down}};
  Qt::KeyboardModifiers modifiers;
  if (key.shift) modifiers |= Qt::ShiftModifier;
  if (key.ctrl) modifiers |= Qt::ControlModifier;
  if (key.alt) modifiers |= Qt::AltModifier;
  for (const auto& [name, qt_key] : kNames)
    if (key.name == name) return {qt_key, modifiers};
  // An unlisted name aborts the whole run while the rows are still being built, so a walk can't
  // silently lose a stroke.
  qFatal("no Qt key for %s", key.name.c_str());
}

// Compared as text, so the 15 significant digits and their rounding are pinned, not just the
// approximate value. The inputs go into Edit1, Edit2 and Edit3 in that order.
const QString kWorkedResult = QStringLiteral("25.4163690552232");  // 30, 50, 40

}  // namespace
}  // namespace quelvan::ui::test

// Q_DECLARE_METATYPE has to stand at global scope after the complete type, which is why the
// namespaces close above and open again below. Without it addColumn and QFETCH could not carry
// these types.
Q_DECLARE_METATYPE(quelvan::ui::test::Strokes)
Q_DECLARE_METATYPE(quelvan::ui::test::Stroke)

namespace quelvan::ui::test {
namespace {

// Qt Test finds the tests through the meta-object: private slots are run, while init, cleanup and
// names ending in _data have their special roles. A test declared outside the slots section would
// compile but not run. Because Q_OBJECT stands in a source file, its generated .moc must be
// included at the end of that file.
class KeyboardTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before every test function and again before each data row, so no text, focus or report
  // carries over. If the window doesn't become active, Open() fails and Qt Test skips the test
  // body.
  void init() { fixture_.Open(); }
  // Runs also after a test body that returned early, be it on a failed check or in the "closed"
  // cases, so those runs get the check for boxes and stray reports too.
  void cleanup() { fixture_.Close(); }

  // The keyboard walks (tests/ui/keyboard_walks.tsv): the focus after each
  // stroke, and the active button with it: the focused button, or Button1
  // while the focus is anywhere else; the walk's default button at the end.
  void FocusWalk_data() {
    // The values streamed into a row must follow the order and types of the columns, and QFETCH
    // must name the same type again.
    QTest::addColumn<QString>("start");
    QTest::addColumn<Strokes>("strokes");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("default_button");
    for (const quelvan::test::KeyboardWalk& walk : quelvan::test::KeyboardWalks()) {
      Strokes strokes;
      for (const quelvan::test::WalkKey& key : walk.keys) strokes.append(StrokeOf(key));
      QStringList path;
      // The path needs one name per key, since FocusWalk indexes it by stroke number. The start
      // isn't part of it: path[0] is the focus after the first key.
      for (const std::string& name : walk.path) path.append(QString::fromStdString(name));
      QTest::newRow(walk.reason.c_str()) << QString::fromStdString(walk.start) << strokes << path
                                         << QString::fromStdString(walk.default_button);
    }
  }
  void FocusWalk() {
    QFETCH(QString, start);
    QFETCH(Strokes, strokes);
    QFETCH(QStringList, path);
    QFETCH(QString, default_button);
    TForm1& form = fixture_.Form();
    form.Edit2->setText(QStringLiteral("50"));
    // Control() looks a widget up by its object name, so the start column must hold a name that
    // exists in the form.
    fixture_.Control(start)->setFocus(Qt::TabFocusReason);
    // Confirms that the start really took the focus. Otherwise a walk could fail later at a stroke
    // that isn't to blame.
    QCOMPARE(fixture_.FocusName(), start);
    for (qsizetype i = 0; i < strokes.size(); ++i) {
      // The key goes to the window rather than to a widget, so Qt delivers it to whatever has the
      // focus at that moment, which the previous stroke may have changed.
      QTest::keyClick(form.windowHandle(), strokes[i].key, strokes[i].modifiers);
      QCOMPARE(fixture_.FocusName(), path[i]);
      // The cast gives null for a text box, the panel or no focus at all, and Button1 is then the
      // expected default.
      auto* focused_button = qobject_cast<QPushButton*>(QApplication::focusWidget());
      QPushButton* active = focused_button ? focused_button : form.Button1;
      // Checks all three buttons, so a second default left behind by an earlier stroke fails too.
      // With the focus on Button3, for example, Button3 must be default and Button1 and Button2
      // must not.
      for (QPushButton* button : {form.Button1, form.Button2, form.Button3})
        QVERIFY2(button->isDefault() == (button == active), qPrintable(button->objectName()));
    }
    // Joining the names shows a wrong state in the failure message: two defaults read
    // "Button1+Button3", none reads as an empty text. It also covers a walk without strokes, which
    // never enters the loop above.
    QStringList defaults;
    for (QPushButton* button : {form.Button1, form.Button2, form.Button3})
      if (button->isDefault()) defaults.append(button->objectName());
    QCOMPARE(defaults.join(u'+'), default_button);
  }

  // What a key does, from a window holding 30, 50, 40 and an old result.
  void KeyEffects_data() {
    // The effect is one of four words: calculated, cleared, closed or nothing. KeyEffects tests
    // for the first three by name and treats any other word as "nothing", so a misspelt effect
    // would be checked as that. The focus column isn't read for "closed".
    QTest::addColumn<QString>("start");
    QTest::addColumn<Strokes>("strokes");
    QTest::addColumn<QString>("effect");
    QTest::addColumn<QString>("focus");
    const Stroke keypad_enter{Qt::Key_Enter, Qt::KeypadModifier};
    // Qt Test stores plain literals as QString, which is what lets them fill the QString columns.
    QTest::newRow("Enter in Edit1") << "Edit1" << Strokes{kEnter} << "calculated" << "Edit1";
    QTest::newRow("Enter in Edit2") << "Edit2" << Strokes{kEnter} << "calculated" << "Edit2";
    QTest::newRow("Enter in Edit3") << "Edit3" << Strokes{kEnter} << "calculated" << "Edit3";
    QTest::newRow("Enter in Edit4") << "Edit4" << Strokes{kEnter} << "calculated" << "Edit4";
    QTest::newRow("keypad Enter") << "Edit3" << Strokes{keypad_enter} << "calculated" << "Edit3";
    // Enter with Shift, Ctrl or Alt must do nothing, in a text box as on a button: the modified
    // key neither reaches the default button nor clicks the focused one.
    QTest::newRow("Shift+Enter") << "Edit3" << Strokes{{Qt::Key_Return, Qt::ShiftModifier}}
                                 << "nothing" << "Edit3";
    QTest::newRow("Ctrl+Enter") << "Edit3" << Strokes{{Qt::Key_Return, Qt::ControlModifier}}
                                << "nothing" << "Edit3";
    QTest::newRow("Alt+Enter") << "Edit1" << Strokes{{Qt::Key_Return, Qt::AltModifier}}
                               << "nothing" << "Edit1";
    QTest::newRow("Enter on 計算") << "Button1" << Strokes{kEnter} << "calculated" << "Button1";
    QTest::newRow("Enter on Exit") << "Button2" << Strokes{kEnter} << "closed" << "";
    QTest::newRow("Enter on CE") << "Button3" << Strokes{kEnter} << "cleared" << "Edit1";
    QTest::newRow("Shift+Enter on Exit") << "Button2" << Strokes{{Qt::Key_Return, Qt::ShiftModifier}}
                                         << "nothing" << "Button2";
    QTest::newRow("Ctrl+Enter on CE") << "Button3" << Strokes{{Qt::Key_Return, Qt::ControlModifier}}
                                      << "nothing" << "Button3";
    QTest::newRow("Space on 計算") << "Button1" << Strokes{kSpace} << "calculated" << "Button1";
    QTest::newRow("Space on Exit") << "Button2" << Strokes{kSpace} << "closed" << "";
    QTest::newRow("Space on CE") << "Button3" << Strokes{kSpace} << "cleared" << "Edit1";
    QTest::newRow("Escape in a text box") << "Edit1" << Strokes{kEscape} << "nothing" << "Edit1";
    QTest::newRow("Escape on Exit") << "Button2" << Strokes{kEscape} << "nothing" << "Button2";
    // The panel is reached by Down from Button2, so these two rows need two strokes, and the
    // expected focus is that after the second.
    QTest::newRow("Escape on the panel") << "Button2" << Strokes{kDown, kEscape} << "nothing"
                                         << "Panel1";
    QTest::newRow("Enter on the panel clicks 計算") << "Button2" << Strokes{kDown, kEnter}
                                                    << "calculated" << "Panel1";
  }
  void KeyEffects() {
    QFETCH(QString, start);
    QFETCH(Strokes, strokes);
    QFETCH(QString, effect);
    QFETCH(QString, focus);
    TForm1& form = fixture_.Form();
    form.Edit1->setText(QStringLiteral("30"));
    form.Edit2->setText(QStringLiteral("50"));
    form.Edit3->setText(QStringLiteral("40"));
    // "old" differs both from a calculated result and from an empty box, so the three outcomes
    // that leave the window open can be told apart by Edit4.
    form.Edit4->setText(QStringLiteral("old"));
    fixture_.Control(start)->setFocus(Qt::TabFocusReason);
    for (const Stroke& stroke : strokes)
      QTest::keyClick(form.windowHandle(), stroke.key, stroke.modifiers);

    // Checked in both directions: a key that should close the window must do so, and any other
    // must leave it open.
    QCOMPARE(form.isVisible(), effect != QLatin1String("closed"));
    if (effect == QLatin1String("closed")) return;
    QCOMPARE(fixture_.FocusName(), focus);
    if (effect == QLatin1String("cleared")) {
      for (QLineEdit* edit : {form.Edit1, form.Edit2, form.Edit3, form.Edit4})
        QCOMPARE(edit->text(), QString());
      return;
    }
    // From here the effect is "calculated" or "nothing", and in both the input boxes must keep
    // their text. Edit4 alone tells the two apart.
    QCOMPARE(form.Edit1->text(), QStringLiteral("30"));
    QCOMPARE(form.Edit2->text(), QStringLiteral("50"));
    QCOMPARE(form.Edit3->text(), QStringLiteral("40"));
    QCOMPARE(form.Edit4->text(), effect == QLatin1String("calculated") ? kWorkedResult
                                                                      : QStringLiteral("old"));
    // The result is wider than the box: it shows from its first digit.
    if (effect == QLatin1String("calculated")) QCOMPARE(form.Edit4->cursorPosition(), 0);
  }

  // A click gives the button the focus before its handler runs: the report
  // of a failing calculation sees the focus on it.
  void ClickFocusesTheButtonFirst() {
    TForm1& form = fixture_.Form();
    // A text that can't be converted makes the handler fail, and RecordReport then notes the focus
    // at that very moment. That is how the test sees the order of focus and handler.
    form.Edit1->setText(QStringLiteral("abc"));
    form.Edit2->setText(QStringLiteral("50"));
    form.Edit3->setText(QStringLiteral("40"));
    form.Edit4->setText(kWorkedResult);
    // Starts the focus away from the button. Were the handler to run before the focus moved, the
    // report would hold Edit3.
    form.Edit3->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    // The count comes before the indexing: QCOMPARE returns from the test on failure, so
    // Reports()[0] isn't touched when the list is empty.
    QCOMPARE(Reports().size(), std::size_t{1});
    QCOMPARE(Reports()[0].sender.data(), form.Button1);
    QCOMPARE(Reports()[0].focus.data(), form.Button1);
    Reports().clear();
    QCOMPARE(fixture_.FocusName(), QStringLiteral("Button1"));
    QVERIFY(form.Button1->isDefault());
    // Enter and Space on the focused button run the calculation again.
    form.Edit1->setText(QStringLiteral("20"));
    form.Edit2->setText(QStringLiteral("20"));
    form.Edit3->setText(QStringLiteral("50"));
    QTest::keyClick(form.windowHandle(), Qt::Key_Return);
    QCOMPARE(form.Edit4->text(), QStringLiteral("8.31048783712322"));
    // Wipes the result of Enter, so that the next comparison can succeed only through a
    // calculation started by Space.
    form.Edit4->setText(QStringLiteral("old"));
    QTest::keyClick(form.windowHandle(), Qt::Key_Space);
    QCOMPARE(form.Edit4->text(), QStringLiteral("8.31048783712322"));
  }

  void ClickEffects_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("effect");
    QTest::addColumn<QString>("focus");
    QTest::newRow("計算") << "Button1" << "calculated" << "Button1";
    QTest::newRow("CE clears the result box too") << "Button3" << "cleared" << "Edit1";
    QTest::newRow("Exit") << "Button2" << "closed" << "";
  }
  void ClickEffects() {
    QFETCH(QString, button);
    QFETCH(QString, effect);
    QFETCH(QString, focus);
    TForm1& form = fixture_.Form();
    form.Edit1->setText(QStringLiteral("30"));
    form.Edit2->setText(QStringLiteral("50"));
    form.Edit3->setText(QStringLiteral("40"));
    form.Edit4->setText(QStringLiteral("old"));
    // Without a position mouseClick hits the middle of the widget.
    QTest::mouseClick(fixture_.Control(button), Qt::LeftButton);
    QCOMPARE(form.isVisible(), effect != QLatin1String("closed"));
    if (effect == QLatin1String("closed")) return;
    QCOMPARE(fixture_.FocusName(), focus);
    // "closed" has returned above, so what isn't "calculated" here is "cleared", and Edit4 must be
    // empty.
    QCOMPARE(form.Edit4->text(), effect == QLatin1String("calculated") ? kWorkedResult : QString());
    if (effect == QLatin1String("cleared"))
      QVERIFY(form.Edit1->text().isEmpty() && form.Edit2->text().isEmpty() &&
              form.Edit3->text().isEmpty());
  }

  // Errors of the calculation reach the report with the calculate button as
  // sender; no box changes, the focus stays, and the window goes on working.
  void CalculationErrors_data() {
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<QString>("kind");  // empty: no error, the in-band "Error"
    QTest::addColumn<QString>("message");
    QTest::newRow("not a number") << "abc" << "50" << "40" << "EConvertError"
                                  << QString::fromUtf8("'abc' は浮動小数点数ではありません");
    // The blanks stand in the frequency, and the message quotes all three of them: the text is
    // reported as entered, not trimmed.
    QTest::newRow("blanks") << "30" << "50" << "   " << "EConvertError"
                            << QString::fromUtf8("'   ' は浮動小数点数ではありません");
    QTest::newRow("negative area") << "30" << "-50" << "40" << "EInvalidOp"
                                   << QString::fromUtf8("不正な浮動小数点数演算命令");
    // 1E39 is a valid number for a double, so the expected error is one of range, EOverflow, and
    // not the EConvertError of an unreadable text.
    QTest::newRow("beyond six bytes") << "1E39" << "50" << "40" << "EOverflow"
                                      << QString::fromUtf8("浮動小数点数のｵｰﾊﾞｰﾌﾛｰ");
    // The message's room is 4,096 bytes of UTF-8, the text's 45 bytes fewer
    // (a Japanese letter takes three): beyond it, the too-long message.
    const auto invalid = [](const QString& text) {
      return QString::fromUtf8("'") + text + QString::fromUtf8("' は浮動小数点数ではありません");
    };
    const QString too_long = QString::fromUtf8("結果が 4096 文字以上あります");
    const QString kana = QString::fromUtf8("あ");
    // 4,051 + 45 = 4,096 bytes just fill the room; one letter more makes 4,097, and the other
    // message takes over.
    QTest::newRow("4,051 letters fit") << QString(4051, u'x') << "50" << "40" << "EConvertError"
                                       << invalid(QString(4051, u'x'));
    QTest::newRow("4,052 letters: too long") << QString(4052, u'x') << "50" << "40"
                                             << "EConvertError" << too_long;
    // The limit counts bytes, not letters: 1,350 x 3 + 45 = 4,095 bytes fit, while 1,351 x 3 + 45
    // = 4,098 don't.
    QTest::newRow("1,350 Japanese letters fit") << kana.repeated(1350) << "50" << "40"
                                                << "EConvertError" << invalid(kana.repeated(1350));
    QTest::newRow("1,351 Japanese letters: too long") << kana.repeated(1351) << "50" << "40"
                                                      << "EConvertError" << too_long;
    // An empty box isn't a conversion error, unlike the box of blanks above. These two rows put
    // "Error" into Edit4 and must raise no report.
    QTest::newRow("empty area: Error") << "30" << "" << "40" << "" << "";
    QTest::newRow("zero volume: Error") << "0" << "50" << "40" << "" << "";
  }
  void CalculationErrors() {
    QFETCH(QString, volume);
    QFETCH(QString, area);
    QFETCH(QString, frequency);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    TForm1& form = fixture_.Form();
    form.Edit1->setText(volume);
    form.Edit2->setText(area);
    form.Edit3->setText(frequency);
    // An earlier result in the box shows the difference between the two outcomes: an error leaves
    // it standing, the in-band "Error" replaces it.
    form.Edit4->setText(kWorkedResult);
    form.Edit3->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.windowHandle(), Qt::Key_Return);
    QCOMPARE(form.Edit1->text(), volume);
    QCOMPARE(form.Edit2->text(), area);
    QCOMPARE(form.Edit3->text(), frequency);
    QCOMPARE(fixture_.FocusName(), QStringLiteral("Edit3"));
    // No look at Reports() is needed in this branch, since cleanup() fails the test if a report
    // came in.
    if (kind.isEmpty()) {
      QCOMPARE(form.Edit4->text(), QStringLiteral("Error"));
    } else {
      QCOMPARE(form.Edit4->text(), kWorkedResult);
      QCOMPARE(Reports().size(), std::size_t{1});
      // The key was pressed in Edit3, yet the sender is Button1, because Enter works by clicking
      // the default button.
      QCOMPARE(Reports()[0].sender.data(), form.Button1);
      QCOMPARE(Reports()[0].kind, kind);
      QCOMPARE(Reports()[0].message, message);
      Reports().clear();
    }
    // The next calculation works, in a sound floating-point environment.
    form.Edit1->setText(QStringLiteral("-30"));
    form.Edit2->setText(QStringLiteral("50"));
    form.Edit3->setText(QStringLiteral("40"));
    QTest::keyClick(form.windowHandle(), Qt::Key_Return);
    // A negative volume is calculated, unlike the negative area above. The value differs from
    // kWorkedResult and from "Error", so a text left from the first calculation can't pass.
    QCOMPARE(form.Edit4->text(), QStringLiteral("-37.0836309447768"));
  }

  // Text boxes select their text when entered by Tab or Shift+Tab, not when
  // clicked.
  void SelectionOnKeyboardFocusOnly() {
    TForm1& form = fixture_.Form();
    form.Edit1->setText(QStringLiteral("30"));
    form.Edit2->setText(QStringLiteral("50"));
    // No setFocus comes before this: the test relies on a fresh window having its focus in Edit1,
    // from where Tab leads to Edit2.
    QTest::keyClick(form.windowHandle(), Qt::Key_Tab);
    QCOMPARE(form.Edit2->selectedText(), QStringLiteral("50"));
    QTest::keyClick(form.windowHandle(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(form.Edit1->selectedText(), QStringLiteral("30"));
    QVERIFY(!form.Edit2->hasSelectedText());  // hidden while unfocused
    // Clicks 4 pixels inside the right edge, beyond the short text, so the caret must land at its
    // end, position 2 of "50".
    QTest::mouseClick(form.Edit2, Qt::LeftButton, {}, QPoint(form.Edit2->width() - 4, 10));
    QCOMPARE(fixture_.FocusName(), QStringLiteral("Edit2"));
    QVERIFY(!form.Edit2->hasSelectedText());
    QCOMPARE(form.Edit2->cursorPosition(), 2);
  }

  // In a single-line box Up moves the caret as Left does and Down as Right,
  // with the same modifiers; in the read-only box too.
  void CaretKeys_data() {
    // The expected values follow from the text "2345" with the caret at 2, between 3 and 4. Up
    // goes to 1 and with Shift passes over "3"; Down goes to 3 and with Shift passes over "4".
    QTest::addColumn<QString>("box");
    QTest::addColumn<Stroke>("stroke");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("selected");
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    QTest::newRow("Up as Left") << "Edit1" << kUp << 1 << "";
    QTest::newRow("Down as Right") << "Edit1" << kDown << 3 << "";
    QTest::newRow("Shift+Up selects leftward") << "Edit2" << Stroke{Qt::Key_Up, shift} << 1 << "3";
    QTest::newRow("Shift+Down selects rightward") << "Edit3" << Stroke{Qt::Key_Down, shift} << 3
                                                  << "4";
    QTest::newRow("Up in the result box") << "Edit4" << kUp << 1 << "";
    QTest::newRow("Down in the result box") << "Edit4" << kDown << 3 << "";
  }
  void CaretKeys() {
    QFETCH(QString, box);
    QFETCH(Stroke, stroke);
    QFETCH(int, cursor);
    QFETCH(QString, selected);
    auto* edit = static_cast<QLineEdit*>(fixture_.Control(box));
    edit->setText(QStringLiteral("2345"));
    // Entering with the mouse reason avoids the select-all of Tab, which would spoil the caret
    // position and the selection under test.
    edit->setFocus(Qt::MouseFocusReason);
    edit->setCursorPosition(2);
    QTest::keyClick(fixture_.Form().windowHandle(), stroke.key, stroke.modifiers);
    // In a text box the arrows must stay with the caret; on a button such as Button2, Down moves
    // the focus instead.
    QCOMPARE(fixture_.FocusName(), box);
    QCOMPARE(edit->cursorPosition(), cursor);
    QCOMPARE(edit->selectedText(), selected);
  }

  // A selection is hidden while its box lacks the focus, also while the
  // window is inactive, and comes back with the focus (the window active
  // again, the error box closed); Tab and Shift+Tab select all instead.
  void SelectionHiddenWhileUnfocused() {
    TForm1& form = fixture_.Form();
    QWindow* window = form.windowHandle();
    const QColor highlight = form.Edit2->palette().color(QPalette::Active, QPalette::Highlight);
    // Counts the pixels of exactly the highlight colour in a fresh rendering of Edit2. This sees
    // what is drawn, which selectedText() alone would not show.
    const auto highlighted = [&] {
      const QImage image = form.Edit2->grab().toImage();
      int count = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == highlight;
      return count;
    };
    form.Edit2->setText(QStringLiteral("12345"));
    form.Edit2->setFocus(Qt::MouseFocusReason);
    // Selects "23" and leaves the caret behind it at 3; both must be found again after the window
    // has been inactive.
    form.Edit2->setSelection(1, 2);
    QVERIFY(highlighted() > 0);
    // The window goes inactive and comes back.
    QWidget other;
    other.show();
    // Takes the activation away from the form without moving the focus inside it, so the case
    // differs from the Tab and click cases below.
    QApplication::setActiveWindow(&other);
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QCOMPARE(highlighted(), 0);
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(fixture_.FocusName(), QStringLiteral("Edit2"));
    QCOMPARE(form.Edit2->selectedText(), QStringLiteral("23"));
    QVERIFY(highlighted() > 0);
    QCOMPARE(form.Edit2->cursorPosition(), 3);
    // Tab away and back: hidden, then the whole text.
    QTest::keyClick(window, Qt::Key_Tab);
    QCOMPARE(highlighted(), 0);
    QTest::keyClick(window, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(form.Edit2->selectedText(), QStringLiteral("12345"));
    // A click away and Shift+Tab back: hidden, then the whole text.
    form.Edit2->setSelection(4, -3);
    QTest::mouseClick(form.Edit3, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(fixture_.FocusName(), QStringLiteral("Edit3"));
    QCOMPARE(highlighted(), 0);
    QTest::keyClick(window, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(form.Edit2->selectedText(), QStringLiteral("12345"));
    QVERIFY(highlighted() > 0);
  }

  // The standard menu of a text box: undo, cut, copy, paste, delete, select
  // all, no more; in the read-only box the editing items are greyed.
  void ContextMenu_data() {
    // The rows differ in what enables an item: typed text gives undo and select all, a selection
    // gives cut, copy and delete, and the full clipboard gives paste. In Edit4 copy and select all
    // are what can remain.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("select");
    QTest::addColumn<QString>("enabled");  // undo, cut, copy, paste, delete, select all; - greyed
    QTest::newRow("entry box, part selected, clipboard full") << "Edit1" << "12345" << true
                                                             << "UXCPDA";
    QTest::newRow("entry box, nothing selected") << "Edit2" << "12345" << false << "U--P-A";
    QTest::newRow("empty entry box") << "Edit3" << "" << false << "---P--";
    QTest::newRow("result box, part selected") << "Edit4" << "25.4" << true << "--C--A";
    QTest::newRow("result box, nothing selected") << "Edit4" << "25.4" << false << "-----A";
  }
  void ContextMenu() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(bool, select);
    QFETCH(QString, enabled);
    auto* edit = dynamic_cast<TTextBox*>(fixture_.Control(box));
    QVERIFY(edit);
    // With text on the clipboard, a greyed paste item in the result box can come only from its
    // being read-only.
    QApplication::clipboard()->setText(QStringLiteral("7"));
    edit->setFocus(Qt::MouseFocusReason);
    if (edit->isReadOnly()) {
      // Typing would be refused here, so the text is set directly.
      edit->setText(text);
    } else {
      QTest::keyClicks(edit, text);  // typed: undo has something to undo
    }
    if (select) edit->setSelection(1, 2);
    // The caller owns the menu that CreateContextMenu() returns, so it is deleted here even when a
    // check below returns early.
    std::unique_ptr<QMenu> menu(edit->CreateContextMenu());
    const QString letters = QStringLiteral("UXCPDA");
    QStringList items;
    QString states;
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) {
        items << QStringLiteral("|");
        continue;
      }
      // The length of states is the number of items seen so far without separators, and so picks
      // the letter of the current one. With "--" collected, an enabled third item adds C.
      states += action->isEnabled() ? letters.at(states.size()) : QChar(u'-');
      items << action->objectName();
    }
    QCOMPARE(items, (QStringList{"edit-undo", "|", "edit-cut", "edit-copy", "edit-paste",
                                 "edit-delete", "|", "select-all"}));
    QCOMPARE(states, enabled);
  }

  // Text pasted into a single-line box keeps what comes before its first
  // line break (CR, LF or CRLF), inserted at the caret or over the
  // selection, the caret after it; whatever way it is pasted.
  void PasteKeepsTheFirstLine_data() {
    QTest::addColumn<QString>("way");        // ctrl+v, shift+insert, menu, drop
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("before");     // the box's text, "|" the caret, [..] the selection
    QTest::addColumn<QString>("after");
    const QString ctrl_v = QStringLiteral("ctrl+v");
    QTest::newRow("LF at the end") << ctrl_v << "30\n" << "|" << "30|";
    QTest::newRow("CRLF, more lines") << ctrl_v << "30\r\n50\r\n40\r\n" << "|" << "30|";
    QTest::newRow("CR alone") << ctrl_v << "30\r50" << "|" << "30|";
    // LF comes first and ends the text at "3"; the CR and the 0 after it are dropped with the
    // rest.
    QTest::newRow("LF CR: the first break counts") << ctrl_v << "3\n\r0" << "|" << "3|";
    QTest::newRow("no break: all of it, blanks kept") << ctrl_v << " 30 50 " << "|" << " 30 50 |";
    QTest::newRow("at the caret, the rest of the box kept") << ctrl_v << "7\n8" << "1|2" << "17|2";
    QTest::newRow("over the selection") << ctrl_v << "7\r\n" << "1[23]4" << "17|4";
    QTest::newRow("a break first: the selection goes, nothing comes")
        << ctrl_v << "\n30" << "1[23]4" << "1|4";
    QTest::newRow("Shift+Insert") << "shift+insert" << "30\n50" << "|" << "30|";
    QTest::newRow("the context menu's Paste") << "menu" << "30\r\n50" << "|" << "30|";
    QTest::newRow("dropped text") << "drop" << "30\n50" << "|" << "30|";
  }
  void PasteKeepsTheFirstLine() {
    QFETCH(QString, way);
    QFETCH(QString, clipboard);
    QFETCH(QString, before);
    QFETCH(QString, after);
    auto* edit = static_cast<TTextBox*>(fixture_.Form().Edit1);
    edit->setFocus(Qt::MouseFocusReason);
    QString text = before;
    // The marks are stripped to get the real text, while their places in the marked text give the
    // caret or selection. A row uses either the bar or the brackets in this column, never both, so
    // no mark shifts the other.
    text.remove(u'|').remove(u'[').remove(u']');
    edit->setText(text);
    const int open = static_cast<int>(before.indexOf(u'['));
    if (open >= 0)
      edit->setSelection(open, static_cast<int>(before.indexOf(u']')) - open - 1);
    else
      edit->setCursorPosition(static_cast<int>(before.indexOf(u'|')));
    QApplication::clipboard()->setText(clipboard);
    QWindow* window = fixture_.Form().windowHandle();
    if (way == QLatin1String("ctrl+v")) {
      QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
    } else if (way == QLatin1String("shift+insert")) {
      QTest::keyClick(window, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (way == QLatin1String("menu")) {
      std::unique_ptr<QMenu> menu(edit->CreateContextMenu());
      const auto actions = menu->actions();
      // Finds the item by its object name, so neither its position nor its caption matters.
      const auto paste = std::find_if(actions.begin(), actions.end(), [](QAction* action) {
        return action->objectName() == QLatin1String("edit-paste");
      });
      QVERIFY(paste != actions.end());
      (*paste)->trigger();
    } else {
      QMimeData data;
      data.setText(clipboard);
      const QPoint at = edit->rect().center();
      // A drop is simulated with the events in the order a real drag sends them, enter, move,
      // drop. The mime data lives on the stack and must outlast all three.
      QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
      QApplication::sendEvent(edit, &enter);
      QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
      QApplication::sendEvent(edit, &move);
      QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
      QApplication::sendEvent(edit, &drop);
      // Without this, a refused drop would show up merely as a wrong text.
      QVERIFY(drop.isAccepted());
    }
    QCOMPARE(edit->text(), QString(after).remove(u'|'));
    // The bar is the sole mark in the expected text, so its index is the caret position itself:
    // "17|4" means "174" with the caret at 2.
    QCOMPARE(edit->cursorPosition(), static_cast<int>(after.indexOf(u'|')));
  }

  // A paste is one step of undo, as the typing before it is another.
  void PasteIsUndoneOnItsOwn_data() {
    QTest::addColumn<bool>("select_all");  // Ctrl+A before the paste
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("undone");
    // In the first row undo must take back "34" and leave the typed "12". In the second the paste
    // replaces "12", and a single undo must bring it back: removing the selection and inserting
    // the text count as one step.
    QTest::newRow("at the caret after typing") << false << "1234" << "12";
    QTest::newRow("over the typed text, Ctrl+A") << true << "34" << "12";
  }
  void PasteIsUndoneOnItsOwn() {
    QFETCH(bool, select_all);
    QFETCH(QString, pasted);
    QFETCH(QString, undone);
    QWindow* window = fixture_.Form().windowHandle();
    QLineEdit* edit = fixture_.Form().Edit1;
    edit->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(edit, QStringLiteral("12"));
    if (select_all) QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    // The part after the line break never reaches the box, so "34" is what the paste adds.
    QApplication::clipboard()->setText(QStringLiteral("34\n5"));
    QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), pasted);
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit->text(), undone);
  }

  // Edit4 takes the focus and shows a caret, lets its text be selected and
  // copied, and refuses every edit.
  void ResultBoxIsReadOnly() {
    TForm1& form = fixture_.Form();
    auto* edit4 = dynamic_cast<TReadOnlyEdit*>(form.Edit4);
    QVERIFY(edit4);
    QWindow* window = form.windowHandle();
    // Gives the paste keys below something to insert, and differs from the result, so the copy at
    // the end can be recognised.
    QApplication::clipboard()->setText(QStringLiteral("99"));
    form.Edit4->setText(kWorkedResult);
    form.Edit3->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Tab);
    QCOMPARE(fixture_.FocusName(), QStringLiteral("Edit4"));
    QCOMPARE(form.Edit4->selectedText(), kWorkedResult);
    // The order matters. Tab has selected the whole text, so the first keys would replace or
    // delete all of it if they worked; End then drops the selection, and the last Backspace tries
    // to remove a single digit.
    const Strokes edits = {{Qt::Key_7},         {Qt::Key_Backspace},
                           {Qt::Key_Delete},    {Qt::Key_V, Qt::ControlModifier},
                           {Qt::Key_X, Qt::ControlModifier}, {Qt::Key_Insert, Qt::ShiftModifier},
                           {Qt::Key_End},       {Qt::Key_Backspace}};
    for (const Stroke& stroke : edits) {
      QTest::keyClick(window, stroke.key, stroke.modifiers);
      QCOMPARE(form.Edit4->text(), kWorkedResult);
    }
    // End above left the caret behind the last digit, so Shift+Home selects the whole text again
    // for the copy.
    QTest::keyClick(window, Qt::Key_Home, Qt::ShiftModifier);
    QCOMPARE(form.Edit4->selectedText(), kWorkedResult);
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), kWorkedResult);
    // A mouse click takes the focus too, selecting nothing.
    form.Edit1->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(form.Edit4, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(fixture_.FocusName(), QStringLiteral("Edit4"));
    QVERIFY(!form.Edit4->hasSelectedText());
  }

  // The caret of Edit4 is drawn while it has the focus.
  void ResultBoxShowsCaret() {
    TForm1& form = fixture_.Form();
    auto* edit4 = dynamic_cast<TReadOnlyEdit*>(form.Edit4);
    QVERIFY(edit4);
    const QColor text = edit4->palette().color(QPalette::Text);
    // Counts pixels of exactly the text colour, leaving out a margin of 2 pixels so that the frame
    // of the box can't add to the count.
    const auto ink = [&] {
      const QImage image = edit4->grab().toImage();
      int count = 0;
      for (int y = 2; y < image.height() - 2; ++y)
        for (int x = 2; x < image.width() - 2; ++x) count += image.pixelColor(x, y) == text;
      return count;
    };
    form.Edit3->setFocus(Qt::TabFocusReason);
    // Edit4 is empty in a fresh window, so ink found later can only be the caret.
    QCOMPARE(ink(), 0);
    QTest::keyClick(form.windowHandle(), Qt::Key_Tab);
    // Waits with the event loop running, as the caret need not be there at once when the focus
    // arrives. Its disappearance below is checked without waiting.
    QTRY_VERIFY(edit4->CaretShown());
    QVERIFY(ink() > 0);
    QTest::keyClick(form.windowHandle(), Qt::Key_Tab);
    QVERIFY(!edit4->CaretShown());
    QCOMPARE(ink(), 0);
  }

 private:
  // One fixture serves the whole class; the window inside it is replaced by every init().
  WindowFixture fixture_;
};

}  // namespace
}  // namespace quelvan::ui::test

// Supplies main() with a QApplication that exists before the test object does, which widgets
// require.
QTEST_MAIN(quelvan::ui::test::KeyboardTest)
#include "keyboard_test.moc"
