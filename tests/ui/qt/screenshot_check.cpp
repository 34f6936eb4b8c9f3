// Grabs the client area of the running program's window from the X server
// and checks its size and a few pixels: the silver result box and the
// panel's lowered bevel against the button face.
//
//   screenshot_check WINDOW-ID OUT.png
// Exit status 0 when every check holds, 1 otherwise (the picture is saved
// either way), 2 on bad arguments.
//   screenshot_check --screen OUT.png
// Only saves the whole screen.
//   screenshot_check --grab WINDOW-ID OUT.png
// Only saves the window's client area, whatever its size.
//   screenshot_check --edit-bevel WINDOW-ID X TOP HEIGHT
// Checks the window's column X for a text box from row TOP, HEIGHT rows
// high, with a sunken bevel of two pixels on top and one light row below.
//   screenshot_check --wait-for-wm
// Waits until the window manager frames a window of its own: a manager
// still starting up may drop the windows mapped meanwhile.
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr QSize kClientSize(234, 214);
constexpr QPoint kInsideEdit4(112 + 36, 152 + 10);
constexpr QColor kSilver(192, 192, 192);
// Panel1 at 8, 8, 217 x 57: one pixel on each edge, and one inside.
constexpr QPoint kPanelTop(8 + 100, 8), kPanelLeft(8, 8 + 30);
constexpr QPoint kPanelBottom(8 + 100, 8 + 56), kPanelRight(8 + 216, 8 + 30);
constexpr QPoint kPanelInside(8 + 100, 8 + 54);  // below the banner lines
constexpr QPoint kWindowFace(3, 3);

int failures = 0;

void Check(bool holds, const char* what) {
  std::printf("%s: %s\n", holds ? "ok" : "FAILED", what);
  if (!holds) ++failures;
}

int Lightness(const QImage& image, QPoint at) { return image.pixelColor(at).lightness(); }

// Shows a small window until the manager frames it, showing it afresh each
// second (a dropped map request is not repeated), for at most ten seconds.
bool WaitForWindowManager() {
  constexpr int kAttempts = 10;
  constexpr int kAttemptMilliseconds = 1000;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    QWindow probe;
    probe.resize(16, 16);
    probe.show();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kAttemptMilliseconds) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
      if (!probe.frameMargins().isNull()) {
        std::printf("window manager ready (attempt %d, %lld ms)\n", attempt + 1,
                    static_cast<long long>(clock.elapsed()));
        return true;
      }
      QThread::msleep(20);
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  if (argc == 2 && QByteArray(argv[1]) == "--wait-for-wm") return WaitForWindowManager() ? 0 : 1;
  if (argc == 6 && QByteArray(argv[1]) == "--edit-bevel") {
    const WId window = QString::fromLatin1(argv[2]).toULongLong(nullptr, 0);
    const int x = std::atoi(argv[3]), top = std::atoi(argv[4]), height = std::atoi(argv[5]);
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(window).toImage();
    if (shot.isNull() || x >= shot.width() || top + height >= shot.height()) return 1;
    const int face = shot.pixelColor(kWindowFace).lightness();
    const auto lightness = [&](int y) { return shot.pixelColor(x, y).lightness(); };
    for (int y = top - 1; y <= top + height; ++y) std::printf("%d:%d ", y, lightness(y));
    std::printf("(face %d)\n", face);
    Check(lightness(top - 1) == face && lightness(top + height) == face, "face round the box");
    Check(lightness(top) < face && lightness(top + 1) < face, "two dark rows on top");
    Check(lightness(top + 2) > face, "the inside from the third row");
    Check(lightness(top + height - 1) > face, "a light bottom row");
    return failures == 0 ? 0 : 1;
  }
  if (argc == 4 && QByteArray(argv[1]) == "--grab")
    return QGuiApplication::primaryScreen()
                   ->grabWindow(QString::fromLatin1(argv[2]).toULongLong(nullptr, 0))
                   .save(QString::fromLocal8Bit(argv[3]))
               ? 0
               : 1;
  if (argc != 3) {
    std::fprintf(stderr, "usage: screenshot_check WINDOW-ID OUT.png\n");
    return 2;
  }
  if (QByteArray(argv[1]) == "--screen")
    return QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(argv[2]))
               ? 0
               : 1;
  bool ok = false;
  const WId window = QString::fromLatin1(argv[1]).toULongLong(&ok, 0);
  if (!ok) {
    std::fprintf(stderr, "bad window id %s\n", argv[1]);
    return 2;
  }
  const QImage shot = QGuiApplication::primaryScreen()->grabWindow(window).toImage();
  shot.save(QString::fromLocal8Bit(argv[2]));
  std::printf("client area %d x %d\n", shot.width(), shot.height());
  Check(shot.size() == kClientSize, "client area 234 x 214");
  if (shot.size() != kClientSize) return 1;

  const QColor face = shot.pixelColor(kWindowFace);
  Check(shot.pixelColor(kInsideEdit4) == kSilver, "Edit4 is silver inside");
  Check(shot.pixelColor(kPanelInside) == face, "the panel has the button face");
  Check(shot.pixelColor(kPanelTop) == shot.pixelColor(kPanelLeft) &&
            Lightness(shot, kPanelTop) < face.lightness(),
        "panel: top and left edges in the shadow colour");
  Check(shot.pixelColor(kPanelBottom) == shot.pixelColor(kPanelRight) &&
            Lightness(shot, kPanelBottom) > face.lightness(),
        "panel: bottom and right edges in the highlight colour");
  return failures == 0 ? 0 : 1;
}
