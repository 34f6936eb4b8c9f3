// The application icon, drawn at its 32 x 32 design size in the 16-colour
// palette: a bass-reflex box seen from the front left, an olive front with a
// dark-blue driver (white ring, white cross at its centre) in the upper half
// and a framed grey port slot near the bottom, a light-grey side face.
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

#include "app/application.h"

namespace quelvan::app {
namespace {

constexpr int kIconSize = 32;
// The 16-colour palette entries the picture uses.
const QColor kOlive(128, 128, 0);
const QColor kNavy(0, 0, 128);
const QColor kWhite(255, 255, 255);
const QColor kGrey(128, 128, 128);
const QColor kSilver(192, 192, 192);
const QColor kBlack(0, 0, 0);

}  // namespace

QIcon ApplicationIcon() {
  QPixmap picture(kIconSize, kIconSize);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing, false);
  // Side face to the left, in perspective.
  p.setPen(kBlack);
  p.setBrush(kSilver);
  p.drawPolygon(QPolygon({QPoint(2, 4), QPoint(8, 1), QPoint(8, 30), QPoint(2, 27)}));
  // Front.
  p.setBrush(kOlive);
  p.drawRect(8, 1, 22, 29);
  // Driver: dark-blue cone, white ring, white cross at the centre.
  p.setBrush(kNavy);
  p.setPen(QPen(kWhite, 1));
  p.drawEllipse(QPoint(19, 10), 7, 7);
  p.drawLine(17, 10, 21, 10);
  p.drawLine(19, 8, 19, 12);
  // Port slot, framed.
  p.setPen(kBlack);
  p.setBrush(kGrey);
  p.drawRect(12, 22, 14, 4);
  return QIcon(picture);
}

}  // namespace quelvan::app
