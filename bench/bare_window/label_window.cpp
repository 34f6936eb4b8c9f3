// The start-up benchmark's floor: the bare window with one caption of the
// main window in the main window's face, chosen as the main window chooses
// it. It costs what any window that draws this text costs on top of the bare
// window: the toolkit's font database (the system's font configuration read
// and every installed face listed), the face's engines for the scripts of
// the text, and the text's shaping; the main window cannot start faster or
// smaller than this.
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Quelvan label window"));
  window.setFixedSize(234, 214);

  const QStringList preferred = {QString::fromUtf8("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                                 QStringLiteral("Mona")};
  QStringList families = preferred;
  const QStringList installed = QFontDatabase::families();
  for (const QString& family : preferred) {
    if (installed.contains(family, Qt::CaseInsensitive)) {
      families = QStringList{family};
      break;
    }
  }
  QFont font;
  font.setFamilies(families);
  font.setPixelSize(12);
  window.setFont(font);

  auto* caption = new QLabel(QString::fromUtf8("エンクロージャ容積"), &window);
  caption->setGeometry(8, 80, 98, 12);
  window.show();
  return app.exec();
}
