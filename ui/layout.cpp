/*
 * Does the window arithmetic on Qt's types and fits labels to their text. Both label functions
 * measure with TextExtent and resize through ResizeLabel, which holds the aligned edge still;
 * ResizeLabelToText may shrink a label, while UnclipLabel only acts when the text does not fit.
 */
#include "ui/layout.h"

#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

#include <cstdint>
#include <cstdlib>

namespace quelvan::ui {

int MulDiv(int number, int numerator, int denominator) {
  const std::int64_t product = std::int64_t{number} * numerator;
  const std::int64_t magnitude = std::llabs(product);
  const std::int64_t divisor = std::llabs(std::int64_t{denominator});
  const std::int64_t quotient = (magnitude + divisor / 2) / divisor;  // halves up
  const bool negative = (product < 0) != (denominator < 0);
  return static_cast<int>(negative ? -quotient : quotient);
}

QPoint CentredPosition(const QRect& screen, const QSize& outer) {
  const auto offset = [](int screen_extent, int outer_extent) {
    const int centred = (screen_extent - outer_extent) / 2;  // C++ truncates toward zero
    return centred < 0 ? 0 : centred;
  };
  // The screen's origin is added last, so a screen starting at 1920 and 1000 wide puts a window
  // 300 wide at 1920 + 350 = 2270.
  return screen.topLeft() + QPoint(offset(screen.width(), outer.width()),
                                   offset(screen.height(), outer.height()));
}

QSize TextExtent(const QLabel* label) {
  const QFontMetrics metrics(label->font());
  return QSize(metrics.horizontalAdvance(label->text()), metrics.height());
}

namespace {
void ResizeLabel(QLabel* label, const QSize& size) {
  QRect rect = label->geometry();
  // setX moves the left edge alone and so alters the width, which setSize then corrects. With x
  // 10, width 50 and a new width of 30, x becomes 30 and the right side stays at 60.
  if (label->alignment() & Qt::AlignRight) rect.setX(rect.x() + rect.width() - size.width());
  rect.setSize(size);
  label->setGeometry(rect);
}
}  // namespace

void ResizeLabelToText(QLabel* label) { ResizeLabel(label, TextExtent(label)); }

void UnclipLabel(QLabel* label) {
  const QSize extent = TextExtent(label);
  const QSize size = label->size();
  if (extent.width() <= size.width() && extent.height() <= size.height()) return;
  // expandedTo takes the larger value in each direction, so a label too narrow for its text does
  // not lose spare height.
  ResizeLabel(label, size.expandedTo(extent));
  // An opaque label would paint over its parent's frame (the panel's bevel).
  if (const QWidget* parent = label->parentWidget())
    label->setGeometry(label->geometry() & parent->contentsRect());
}

}  // namespace quelvan::ui
