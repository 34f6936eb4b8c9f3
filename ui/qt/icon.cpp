#include "ui/qt/icon.h"

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QResource>

#include <vector>

namespace quelvan::ui {
namespace {

// The picture's lines in an XPM text: the quoted strings, in order (the
// rules of the toolkit's own XPM reader: no escapes, nothing else counts).
std::vector<QByteArray> XpmLines(const QByteArray& text) {
  std::vector<QByteArray> lines;
  qsizetype open = text.indexOf('"');
  while (open >= 0) {
    const qsizetype close = text.indexOf('"', open + 1);
    if (close < 0) break;
    lines.push_back(text.mid(open + 1, close - open - 1));
    open = text.indexOf('"', close + 1);
  }
  return lines;
}

// The lines an XPM header ("width height colours characters-per-pixel")
// announces: itself, one per colour, one per row; 0 for a header that is
// not one.
std::size_t AnnouncedLines(const QByteArray& header) {
  const QList<QByteArray> fields = header.simplified().split(' ');
  if (fields.size() < 4) return 0;
  bool ok_height = false, ok_colours = false;
  const int height = fields[1].toInt(&ok_height);
  const int colours = fields[2].toInt(&ok_colours);
  if (!ok_height || !ok_colours || height <= 0 || colours <= 0) return 0;
  return 1 + static_cast<std::size_t>(colours) + static_cast<std::size_t>(height);
}

}  // namespace

// The picture is decoded from the resource's text by the toolkit's XPM
// reader directly: going through the generic image loader would consult
// the MIME database and load every image-format plug-in to guess the
// format of a name without a suffix. A resource that does not hold a
// well-formed XPM goes to the generic loader.
QIcon MainIcon() {
  const QString path = QString::fromLatin1(kMainIconResource);
  const QByteArray text = QResource(path).uncompressedData();
  const std::vector<QByteArray> lines = XpmLines(text);
  if (!lines.empty() && lines.size() == AnnouncedLines(lines.front())) {
    std::vector<const char*> rows;
    rows.reserve(lines.size());
    for (const QByteArray& line : lines) rows.push_back(line.constData());
    const QImage picture(rows.data());
    if (!picture.isNull()) return QIcon(QPixmap::fromImage(picture));
  }
  return QIcon(path);
}

}  // namespace quelvan::ui
