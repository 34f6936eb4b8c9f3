// icon_png: writes the program's icon as a PNG of the icon theme, enlarged by
// a whole factor with every pixel repeated, so that the larger sizes show
// exactly the 32 x 32 picture.
//   icon_png ICON.xpm SIZE OUT.png       (SIZE a multiple of the icon's size)
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: icon_png ICON.xpm SIZE OUT.png\n", stderr);
    return 2;
  }
  const QImage icon(QString::fromLocal8Bit(argv[1]));
  bool ok = false;
  const int size = QString::fromLocal8Bit(argv[2]).toInt(&ok);
  if (icon.isNull() || icon.width() != icon.height()) {
    std::fprintf(stderr, "icon_png: %s is not a square picture\n", argv[1]);
    return 1;
  }
  if (!ok || size < icon.width() || size % icon.width() != 0) {
    std::fprintf(stderr, "icon_png: %s is not a multiple of %d\n", argv[2], icon.width());
    return 1;
  }
  const QImage out = icon.convertToFormat(QImage::Format_ARGB32)
                         .scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  if (!out.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
    std::fprintf(stderr, "icon_png: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
