// The start-up benchmark's yardstick: a bare Qt window of the main window's
// client size, with nothing in it.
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
