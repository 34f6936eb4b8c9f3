// The classic three-dimensional look of the window's controls: the toolkit's
// "Windows" style, with push buttons drawn as the platform draws them. Each
// button fills its rectangle with the raised edge; the active (default)
// button has a one-pixel frame in the shadow colour round all four sides
// and the raised edge inside it; a pressed button is flat inside that
// frame.
#pragma once

#include <QProxyStyle>

namespace quelvan::ui {

class TClassicStyle : public QProxyStyle {
 public:
  TClassicStyle();

  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
};

}  // namespace quelvan::ui
