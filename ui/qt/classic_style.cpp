#include "ui/qt/classic_style.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <qdrawutil.h>

namespace quelvan::ui {

TClassicStyle::TClassicStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

// No ring is kept free round a button for the default frame: the frame is
// drawn inside the button's own rectangle.
int TClassicStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                               const QWidget* widget) const {
  if (metric == PM_ButtonDefaultIndicator) return 0;
  return QProxyStyle::pixelMetric(metric, option, widget);
}

void TClassicStyle::drawControl(ControlElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
  const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
  if (element != CE_PushButtonBevel || button == nullptr ||
      (button->features & QStyleOptionButton::Flat)) {
    QProxyStyle::drawControl(element, option, painter, widget);
    return;
  }
  const QPalette& palette = option->palette;
  QRect rect = option->rect;
  const bool pressed = option->state & (State_Sunken | State_On);
  painter->save();
  if (button->features & QStyleOptionButton::DefaultButton) {
    // One pixel in the shadow colour on every side; the edge inside it.
    qDrawPlainRect(painter, rect, palette.shadow().color(), 1);
    rect.adjust(1, 1, -1, -1);
  }
  if (pressed)
    qDrawPlainRect(painter, rect, palette.dark().color(), 1, &palette.button());
  else
    qDrawWinButton(painter, rect, palette, false, &palette.button());
  painter->restore();
}

}  // namespace quelvan::ui
