/*
 * Converts Qt rectangles and sizes for the form functions, which do the centring and resizing
 * arithmetic, while text is measured here and compared with the label's size to decide whether the
 * label has to grow.
 */
#include "ui/qt/layout.h"

#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

namespace quelvan::ui {

QPoint CentredPosition(const QRect& screen, const QSize& outer) {
  const form::Point corner =
      form::CentredPosition(FromQRect(screen), {outer.width(), outer.height()});
  return QPoint(corner.x, corner.y);
}

QSize TextExtent(const QLabel* label) {
  const QFontMetrics metrics(label->font());
  return QSize(metrics.horizontalAdvance(label->text()), metrics.height());
}

namespace {
void ResizeLabel(QLabel* label, const QSize& size) {
  const form::Align align =
      (label->alignment() & Qt::AlignRight) ? form::Align::kRight : form::Align::kLeft;
  label->setGeometry(ToQRect(form::ResizeToExtent(FromQRect(label->geometry()),
                                                  {size.width(), size.height()}, align)));
}
}  // namespace

void UnclipLabel(QLabel* label) {
  const QSize extent = TextExtent(label);
  const QSize size = label->size();
  if (extent.width() <= size.width() && extent.height() <= size.height()) return;
  // Each dimension takes the larger value, so neither shrinks: a 50 x 13 label with a 60 x 12 text
  // asks for 60 x 13.
  ResizeLabel(label, size.expandedTo(extent));
  // An opaque label would paint over its parent's frame (the panel's bevel).
  if (const QWidget* parent = label->parentWidget())
    label->setGeometry(label->geometry() & parent->contentsRect());
}

}  // namespace quelvan::ui
