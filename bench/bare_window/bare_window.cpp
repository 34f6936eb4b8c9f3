// The start-up benchmark's yardstick: a bare Qt window of the main window's
// client size, with nothing in it, shown and painted (its background). It
// draws no text, so the toolkit never reads the font configuration;
// label_window shows what one caption adds.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Quelvan bare window"));
  window.setFixedSize(234, 214);
  window.show();
  return app.exec();
}
