// The main window as it is shown: first display, layout at the design
// metrics and scaled, placement, icon, and the error guard.
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "tests/ui/qt/fixture.h"
#include "ui/form/contact.h"
#include "ui/qt/icon.h"
#include "ui/qt/layout.h"

namespace quelvan::ui::test {
namespace {

// The layout as drawn, at 96 pixels per inch with a "0" 12 pixels high.
struct DesignRect {
  const char* name;
  QRect rect;
};
constexpr int kEditHeight = 20;
const DesignRect kDesign[] = {
    {"Label1", QRect(8, 80, 98, 12)},    {"Label2", QRect(8, 104, 97, 12)},
    {"Label3", QRect(27, 128, 78, 12)},  {"Label4", QRect(64, 160, 41, 12)},
    {"Label7", QRect(192, 80, 38, 12)},  {"Label8", QRect(192, 104, 23, 12)},
    {"Label9", QRect(192, 128, 13, 12)}, {"Label10", QRect(192, 160, 17, 12)},
    {"Edit1", QRect(112, 72, 73, 20)},   {"Edit2", QRect(112, 96, 73, 20)},
    {"Edit3", QRect(112, 120, 73, 20)},  {"Edit4", QRect(112, 152, 73, 20)},
    {"Button1", QRect(64, 184, 81, 25)}, {"Button2", QRect(176, 184, 49, 25)},
    {"Panel1", QRect(8, 8, 217, 57)},    {"Label5", QRect(16, 8, 191, 12)},  // in Panel1
    {"Label6", QRect(40, 24, 141, 12)},  // in Panel1
    {"Label11", QRect(32, 40, 160, 12)},  // in Panel1
    {"Button3", QRect(8, 184, 49, 25)},
};
constexpr QSize kDesignClient(234, 214);
constexpr int kDesignHeight = 12;

// v * h / 12 rounded half away from zero, for the non-negative design values
// (v * h / 12.0 is exact whenever it is a half).
int Scaled(int v, int h) { return static_cast<int>(std::lround(v * h / double{kDesignHeight})); }

QRgb PixelAt(QWidget* widget, QPoint at) { return widget->grab().toImage().pixel(at); }

class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { fixture_.Close(); }

  void FirstDisplay() {
    fixture_.Open();
    TForm1& form = fixture_.Form();
    QCOMPARE(form.windowTitle(), QStringLiteral("Quelvan"));
    for (QLineEdit* edit : {form.Edit1, form.Edit2, form.Edit3, form.Edit4})
      QCOMPARE(edit->text(), QString());
    QCOMPARE(fixture_.FocusName(), QStringLiteral("Edit1"));
    QVERIFY(form.Button1->isDefault());
    QVERIFY(!form.Button2->isDefault() && !form.Button3->isDefault());
    // Fixed size; minimise and close, no maximise.
    QCOMPARE(form.size(), kDesignClient);
    QCOMPARE(form.minimumSize(), kDesignClient);
    QCOMPARE(form.maximumSize(), kDesignClient);
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!form.windowIcon().isNull());
    // Contact lines: empty settings leave the lines blank.
    const QString email = QString::fromUtf8(kContactEmail);
    QCOMPARE(form.Label6->text(), email.isEmpty() ? QString() : QStringLiteral("E-mail : ") + email);
    QCOMPARE(form.Label11->text(), QString::fromUtf8(kContactUrl));
    // The captions as the user reads them.
    QCOMPARE(form.Button1->text(), QString::fromUtf8("計算"));
    QCOMPARE(form.Button2->text(), QStringLiteral("Exit"));
    QCOMPARE(form.Button3->text(), QStringLiteral("CE"));
    QCOMPARE(form.Label5->text(), QStringLiteral("Quelvan Vr1.0"));
  }

  // Each field holds the control of its name, with that control's caption.
  void EachFieldIsTheControlOfItsName() {
    fixture_.Open();
    const TForm1& f = fixture_.Form();
    const std::pair<const char*, QWidget*> fields[] = {
        {"Edit1", f.Edit1},     {"Edit2", f.Edit2},     {"Edit3", f.Edit3},   {"Edit4", f.Edit4},
        {"Label1", f.Label1},   {"Label2", f.Label2},   {"Label3", f.Label3}, {"Label4", f.Label4},
        {"Button1", f.Button1}, {"Button2", f.Button2}, {"Panel1", f.Panel1}, {"Label5", f.Label5},
        {"Label6", f.Label6},   {"Label7", f.Label7},   {"Label8", f.Label8}, {"Label9", f.Label9},
        {"Label10", f.Label10}, {"Button3", f.Button3}, {"Label11", f.Label11}};
    for (const auto& [name, widget] : fields) {
      const auto id = quelvan::form::FindControl(name);
      QVERIFY2(id, name);
      QCOMPARE(widget->objectName(), QString::fromLatin1(name));
      QString text;
      if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text();
      if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = button->text();
      if (auto* edit = qobject_cast<QLineEdit*>(widget)) text = edit->text();
      QCOMPARE(text, QString::fromStdString(quelvan::form::Caption(*id)));
    }
  }

  // At 96 pixels per inch with Mona, whose "0" is 12 pixels high, every
  // control has the rectangle of the design.
  void LayoutAtDesignMetrics() {
    fixture_.Open();
    TForm1& form = fixture_.Form();
    QVERIFY2(QFontInfo(form.font()).family() == QStringLiteral("Mona") ||
                 QFontInfo(form.font()).family().contains(QStringLiteral("Gothic")),
             qPrintable(QFontInfo(form.font()).family()));
    QCOMPARE(form.font().pixelSize(), 12);
    QCOMPARE(QFontMetrics(form.font()).size(Qt::TextSingleLine, QStringLiteral("0")).height(), 12);
    QCOMPARE(form.size(), kDesignClient);
    for (const DesignRect& design : kDesign) {
      QWidget* control = fixture_.Control(QLatin1String(design.name));
      QRect expected = design.rect;
      // The contact lines are build settings; a long one takes its extent,
      // within the panel's bevel.
      auto* label = qobject_cast<QLabel*>(control);
      if (label == form.Label6 || label == form.Label11) {
        expected.setWidth(std::max(expected.width(), TextExtent(label).width()));
        expected &= form.Panel1->contentsRect();
      }
      QVERIFY2(control->geometry() == expected, design.name);
    }
    for (QLabel* label : {form.Label5, form.Label6, form.Label11})
      QCOMPARE(label->parentWidget(), form.Panel1);
    QVERIFY(form.Label2->alignment() & Qt::AlignRight);
    QVERIFY(form.Label1->alignment() & Qt::AlignLeft);
    // Own fonts and colours.
    QVERIFY(form.Label5->font().bold());
    QCOMPARE(form.Label5->palette().color(QPalette::WindowText), QColor(0, 128, 128));
    QCOMPARE(form.Label6->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QVERIFY(!form.Label6->font().bold());
    QCOMPARE(form.Button3->palette().color(QPalette::ButtonText), QColor(0, 0, 0));
    // Drawn: Edit4 is silver inside; the panel's bevel is shadow over highlight.
    const QColor face = form.palette().color(QPalette::Button);
    QCOMPARE(PixelAt(form.Edit4, QPoint(36, 10)), qRgb(192, 192, 192));
    QCOMPARE(PixelAt(form.Panel1, QPoint(100, 0)), form.palette().color(QPalette::Dark).rgb());
    QCOMPARE(PixelAt(form.Panel1, QPoint(0, 30)), form.palette().color(QPalette::Dark).rgb());
    QCOMPARE(PixelAt(form.Panel1, QPoint(100, 56)), form.palette().color(QPalette::Light).rgb());
    QCOMPARE(PixelAt(form.Panel1, QPoint(216, 30)), form.palette().color(QPalette::Light).rgb());
    QCOMPARE(PixelAt(form.Panel1, QPoint(100, 54)), face.rgb());  // below the lines
    QCOMPARE(PixelAt(&form, QPoint(2, 2)), face.rgb());
  }

  // The rows with a "0" as Mona draws it at the window font's height are
  // the densities a desktop sets; the others inject a face of their own.
  void LayoutScaled_data() {
    QTest::addColumn<int>("pixels_per_inch");
    QTest::addColumn<int>("zero_height");
    QTest::newRow("120 ppi: font 15, ratio 15/12") << 120 << 15;
    QTest::newRow("144 ppi: font 18, ratio 18/12, halves round up") << 144 << 18;
    QTest::newRow("96 ppi, a face whose 0 is 13 high: labels scaled") << 96 << 13;
    QTest::newRow("120 ppi, Mona: font 15, 0 of 16") << 120 << 16;
    QTest::newRow("144 ppi, Mona: font 18, 0 of 19") << 144 << 19;
    QTest::newRow("168 ppi, Mona: font 21, 0 of 22") << 168 << 22;
    QTest::newRow("192 ppi, Mona: font 24, 0 of 25") << 192 << 25;
    QTest::newRow("216 ppi, Mona: font 27, 0 of 28") << 216 << 28;
    QTest::newRow("288 ppi, Mona: font 36, 0 of 37") << 288 << 37;
  }
  void LayoutScaled() {
    QFETCH(int, pixels_per_inch);
    QFETCH(int, zero_height);
    const int h = zero_height;
    fixture_.Open(std::make_unique<TForm1>(nullptr, TForm1::LayoutMetrics{pixels_per_inch, h}));
    TForm1& form = fixture_.Form();
    const int font_height = static_cast<int>(std::lround(12 * pixels_per_inch / 96.0));
    QCOMPARE(form.font().pixelSize(), font_height);
    QCOMPARE(form.size(), QSize(Scaled(234, h), Scaled(214, h)));
    QCOMPARE(form.minimumSize(), form.maximumSize());
    for (const DesignRect& design : kDesign) {
      QWidget* control = fixture_.Control(QLatin1String(design.name));
      const QRect& d = design.rect;
      const QRect got = control->geometry();
      const int left = Scaled(d.x(), h), top = Scaled(d.y(), h);
      const int right = Scaled(d.x() + d.width(), h), bottom = Scaled(d.y() + d.height(), h);
      auto* label = qobject_cast<QLabel*>(control);
      const bool own_font = label == form.Label5 || label == form.Label6;
      if (qobject_cast<QLineEdit*>(control)) {
        // Edges scaled, height that of the font.
        QVERIFY2(got == QRect(left, top, right - left, h + kEditHeight - kDesignHeight),
                 design.name);
      } else if (label && (own_font || font_height != kDesignHeight)) {
        // Its font changed: the rectangle of its text, from the scaled
        // edge it is aligned to.
        const QSize text = TextExtent(label);
        const int x = (label->alignment() & Qt::AlignRight) ? right - text.width() : left;
        QVERIFY2(got == QRect(QPoint(x, top), text),
                 qPrintable(QStringLiteral("%1: %2, %3 %4 x %5")
                                .arg(QLatin1String(design.name))
                                .arg(got.x()).arg(got.y()).arg(got.width()).arg(got.height())));
      } else {
        QVERIFY2(got == QRect(left, top, right - left, bottom - top), design.name);
      }
    }
    // No label reaches over another control or out of its parent.
    for (QLabel* label : form.findChildren<QLabel*>()) {
      const QWidget* parent = label->parentWidget();
      QVERIFY2(parent->rect().contains(label->geometry()), qPrintable(label->objectName()));
      for (const QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(other == label || !other->geometry().intersects(label->geometry()),
                 qPrintable(label->objectName() + QStringLiteral(" over ") + other->objectName()));
    }
    // Own fonts scale by the ratio.
    for (QWidget* own : {static_cast<QWidget*>(form.Label5), static_cast<QWidget*>(form.Label6),
                         static_cast<QWidget*>(form.Button3)})
      QCOMPARE(own->font().pixelSize(), Scaled(12, h));
  }

  // The Mona rows above hold the "0" that the face draws at each height.
  void LayoutScaledRowsMatchTheFace_data() {
    QTest::addColumn<int>("font_height");
    QTest::addColumn<int>("zero_height");
    for (const auto& [font, zero] : {std::pair{15, 16}, {18, 19}, {21, 22}, {24, 25}, {27, 28},
                                     {36, 37}})
      QTest::addRow("%d px", font) << font << zero;
  }
  void LayoutScaledRowsMatchTheFace() {
    QFETCH(int, font_height);
    QFETCH(int, zero_height);
    fixture_.Open();
    QFont font = fixture_.Form().font();
    if (QFontInfo(font).family() != QStringLiteral("Mona")) QSKIP("the window's face is not Mona");
    font.setPixelSize(font_height);
    QCOMPARE(QFontMetrics(font).size(Qt::TextSingleLine, QStringLiteral("0")).height(),
             zero_height);
  }

  // Labels keep their rectangle while the text fits; a caption the face
  // draws wider grows to its text (97 pixels in Mona) from the edge it is
  // aligned to, but stays inside its parent's frame (inner 1 ... 149).
  void LabelGrowsToItsTextWithinTheFrame_data() {
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QRect>("before");
    QTest::addColumn<QRect>("after");
    const int left = Qt::AlignLeft, right = Qt::AlignRight;
    QTest::newRow("fits") << left << QRect(10, 10, 120, 12) << QRect(10, 10, 120, 12);
    QTest::newRow("left-aligned, clipped") << left << QRect(10, 10, 20, 12) << QRect(10, 10, 97, 12);
    QTest::newRow("right-aligned, clipped") << right << QRect(100, 10, 40, 12)
                                            << QRect(43, 10, 97, 12);
    QTest::newRow("left-aligned, up to the frame") << left << QRect(100, 10, 20, 12)
                                                   << QRect(100, 10, 49, 12);
    QTest::newRow("right-aligned, up to the frame") << right << QRect(20, 10, 40, 12)
                                                    << QRect(1, 10, 59, 12);
  }
  void LabelGrowsToItsTextWithinTheFrame() {
    QFETCH(int, alignment);
    QFETCH(QRect, before);
    QFETCH(QRect, after);
    fixture_.Open();
    QFrame parent;
    parent.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    parent.setLineWidth(1);
    parent.setGeometry(0, 0, 150, 40);
    QLabel label(QString::fromUtf8("エンクロージャ容積"), &parent);
    label.setFont(fixture_.Form().font());
    QCOMPARE(TextExtent(&label), QSize(97, 12));
    label.setAlignment(Qt::Alignment(alignment) | Qt::AlignTop);
    label.setGeometry(before);
    UnclipLabel(&label);
    QCOMPARE(label.geometry(), after);
  }

  void MulDivRoundsHalfAwayFromZero_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    QTest::addColumn<int>("expected");
    QTest::newRow("exact") << 8 << 15 << 12 << 10;
    QTest::newRow("below a half rounds down") << 27 << 15 << 12 << 34;  // 33.75
    QTest::newRow("half rounds away from zero") << 27 << 18 << 12 << 41;  // 40.5
    QTest::newRow("negative half rounds away from zero") << -27 << 18 << 12 << -41;
    QTest::newRow("negative denominator") << 5 << 1 << -2 << -3;  // -2.5
    QTest::newRow("product beyond 32 bits") << 100000 << 100000 << 100000 << 100000;
  }
  void MulDivRoundsHalfAwayFromZero() {
    QFETCH(int, number);
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    QFETCH(int, expected);
    QCOMPARE(form::MulDiv(number, numerator, denominator), expected);
  }

  void CentredPositionOnTheScreen_data() {
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("even leftovers") << QRect(0, 0, 1024, 768) << QSize(236, 236) << QPoint(394, 266);
    QTest::newRow("odd leftovers truncate") << QRect(0, 0, 1024, 768) << QSize(235, 235)
                                            << QPoint(394, 266);  // 394.5, 266.5
    QTest::newRow("wider than the screen: 0") << QRect(0, 0, 200, 150) << QSize(236, 151)
                                              << QPoint(0, 0);
    QTest::newRow("screen away from the origin") << QRect(1920, 100, 1280, 1024)
                                                 << QSize(240, 240) << QPoint(2440, 492);
  }
  void CentredPositionOnTheScreen() {
    QFETCH(QRect, screen);
    QFETCH(QSize, outer);
    QFETCH(QPoint, expected);
    QCOMPARE(CentredPosition(screen, outer), expected);
  }

  // Centred from the outer size at the first show; later shows keep the
  // place the window has.
  void PlacedAtFirstShowOnly() {
    fixture_.Open();
    TForm1& form = fixture_.Form();
    const QRect frame = form.frameGeometry();
    QCOMPARE(frame.topLeft(),
             CentredPosition(QGuiApplication::primaryScreen()->geometry(), frame.size()));
    const QPoint elsewhere = frame.topLeft() + QPoint(-37, 23);
    form.move(elsewhere);
    form.hide();
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(form.frameGeometry().topLeft(), elsewhere);
  }

  // Text and caret start right at the inner edge of the sunken border (two
  // pixels), with no margin of their own, in every box.
  void TextStartsAtTheInnerBorder_data() {
    QTest::addColumn<QString>("box");
    QTest::newRow("entry box") << "Edit1";
    QTest::newRow("result box") << "Edit4";
  }
  void TextStartsAtTheInnerBorder() {
    QFETCH(QString, box);
    constexpr int kInnerBorder = 2;
    fixture_.Open();
    auto* edit = static_cast<QLineEdit*>(fixture_.Control(box));
    // The leftmost column inside the border with ink (dark, against the
    // light background) in the middle rows.
    const auto first_ink = [&] {
      const QImage image = edit->grab().toImage();
      for (int x = kInnerBorder; x < image.width() - kInnerBorder; ++x)
        for (int y = kInnerBorder + 2; y < image.height() - kInnerBorder - 2; ++y)
          if (image.pixelColor(x, y).lightness() < 128) return x;
      return -1;
    };
    edit->setFocus(Qt::MouseFocusReason);  // the empty box: its caret
    QTRY_COMPARE(first_ink(), kInnerBorder);
    fixture_.Form().Button1->setFocus();
    edit->setText(QStringLiteral("1"));
    QImage glyph(20, 20, QImage::Format_RGB32);  // where the face puts the ink of "1"
    glyph.fill(edit->palette().color(QPalette::Base));
    {
      QPainter painter(&glyph);
      painter.setFont(edit->font());
      painter.setPen(Qt::black);
      painter.drawText(0, QFontMetrics(edit->font()).ascent(), QStringLiteral("1"));
    }
    int bearing = 0;
    while (bearing < glyph.width() && [&] {
      for (int y = 0; y < glyph.height(); ++y)
        if (glyph.pixelColor(bearing, y).lightness() < 128) return false;
      return true;
    }())
      ++bearing;
    QCOMPARE(first_ink(), kInnerBorder + bearing);
    // A text wider than the box, scrolled to its end, stays inside the border.
    edit->setText(QStringLiteral("88888888888888888888"));
    edit->setFocus(Qt::MouseFocusReason);
    edit->end(false);
    const QImage image = edit->grab().toImage();
    const QColor outer = edit->palette().color(QPalette::Dark);
    const QColor inner = edit->palette().color(QPalette::Shadow);
    for (int y = 2; y < image.height() - 2; ++y) {
      QCOMPARE(image.pixel(0, y), outer.rgb());
      QCOMPARE(image.pixel(1, y), inner.rgb());
    }
  }

  // Every button fills its rectangle: the ordinary ones with the raised
  // edge (highlight over shadow), the active one with the heavier frame, one
  // pixel in the shadow colour, round all four sides.
  void ButtonsFillTheirRectangles() {
    fixture_.Open();
    TForm1& form = fixture_.Form();
    const QPalette& palette = form.Button1->palette();
    const QColor frame = palette.color(QPalette::Shadow), light = palette.color(QPalette::Light);
    const auto edges = [](QPushButton* button) {
      const QImage image = button->grab().toImage();
      struct {
        QSet<QRgb> top, left, bottom, right;
      } e;
      for (int x = 0; x < image.width() - 1; ++x) e.top.insert(image.pixel(x, 0));
      for (int y = 0; y < image.height() - 1; ++y) e.left.insert(image.pixel(0, y));
      for (int x = 0; x < image.width(); ++x) e.bottom.insert(image.pixel(x, image.height() - 1));
      for (int y = 0; y < image.height(); ++y) e.right.insert(image.pixel(image.width() - 1, y));
      return e;
    };
    const QSet<QRgb> frame_only{frame.rgb()}, light_only{light.rgb()};
    for (QPushButton* focus : {form.Button1, form.Button2, form.Button3}) {
      focus->setFocus(Qt::TabFocusReason);
      for (QPushButton* button : {form.Button1, form.Button2, form.Button3}) {
        const auto e = edges(button);
        const char* name = qPrintable(button->objectName());
        QVERIFY2(e.bottom == frame_only && e.right == frame_only, name);
        if (button == focus) {
          QVERIFY2(e.top == frame_only && e.left == frame_only, name);
        } else {
          QVERIFY2(e.top == light_only && e.left == light_only, name);
        }
      }
    }
  }

  void Icon() {
    const QImage picture(QString::fromLatin1(kMainIconResource));
    QCOMPARE(picture.size(), QSize(32, 32));
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) colours.insert(picture.pixel(x, y));
    QVERIFY(colours.size() <= 16);
    // Olive front, dark-blue driver with a white cross at its centre.
    QCOMPARE(picture.pixelColor(12, 21), QColor(128, 128, 0));
    QCOMPARE(picture.pixelColor(20, 12), QColor(255, 255, 255));
    QCOMPARE(picture.pixelColor(22, 10), QColor(0, 0, 128));
    QVERIFY(!MainIcon().isNull());
    fixture_.Open();
    QCOMPARE(fixture_.Form().windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
             picture.convertToFormat(QImage::Format_ARGB32));
  }

  // An error thrown by a guarded handler reaches the report with its
  // sender, whatever its type; the signal's emitter carries on.
  void GuardCatchesAtTheConnection() {
    fixture_.Open();
    QPushButton button;
    QObject receiver;
    struct Thrower : QObject {
      int calls = 0;
      void Convert() {
        ++calls;
        throw EConvertError("'x' は浮動小数点数ではありません");
      }
      void Foreign() {
        ++calls;
        throw std::runtime_error("foreign");
      }
    } thrower;
    ConnectGuarded(&button, &QPushButton::clicked, &thrower, &Thrower::Convert);
    ConnectGuarded(&button, &QPushButton::clicked, &thrower, &Thrower::Foreign);
    button.click();
    QCOMPARE(thrower.calls, 2);
    QCOMPARE(Reports().size(), std::size_t{2});
    QCOMPARE(Reports()[0].sender.data(), &button);
    QCOMPARE(Reports()[0].kind, QStringLiteral("EConvertError"));
    QCOMPARE(Reports()[0].message, QString::fromUtf8("'x' は浮動小数点数ではありません"));
    QCOMPARE(Reports()[1].kind, QStringLiteral("foreign"));
    Reports().clear();
    // A report that throws itself does not let the error out either.
    Guard::SetReport([](QObject*, std::exception_ptr) { throw 1; });
    button.click();
    QCOMPARE(thrower.calls, 4);
    Guard::SetReport(&RecordReport);
  }

 private:
  WindowFixture fixture_;
};

}  // namespace
}  // namespace quelvan::ui::test

QTEST_MAIN(quelvan::ui::test::WindowTest)
#include "window_test.moc"
