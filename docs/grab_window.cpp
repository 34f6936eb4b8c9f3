// grab_window: saves the picture of one X window, frame included when given
// the window manager's frame, as a PNG file. Used by docs/make-screenshot.
//   grab_window WINDOW_ID OUT.png      (WINDOW_ID decimal or 0x hexadecimal)
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: grab_window WINDOW_ID OUT.png\n", stderr);
    return 2;
  }
  QGuiApplication app(argc, argv);
  bool ok = false;
  const WId id = QString::fromLocal8Bit(argv[1]).toULongLong(&ok, 0);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!ok || screen == nullptr) {
    std::fputs("grab_window: bad window id or no screen\n", stderr);
    return 2;
  }
  const QPixmap picture = screen->grabWindow(id);
  if (picture.isNull() || !picture.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fputs("grab_window: could not grab or save the window\n", stderr);
    return 1;
  }
  std::printf("%dx%d\n", picture.width(), picture.height());
  return 0;
}
