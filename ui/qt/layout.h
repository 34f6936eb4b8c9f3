// The layout arithmetic of the shared description in Qt's types, and the
// widening of labels whose text would be clipped.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include "ui/form/layout.h"

class QLabel;

namespace quelvan::ui {

inline QRect ToQRect(const form::Rect& r) { return QRect(r.left, r.top, r.width, r.height); }
inline form::Rect FromQRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// Top-left corner of a window of outer size `outer` centred on `screen`
// (form::CentredPosition).
QPoint CentredPosition(const QRect& screen, const QSize& outer);

// The extent of a label's text in the label's font: its advance and the
// font's height.
QSize TextExtent(const QLabel* label);

// A label whose text is larger than its rectangle in the face in use grows
// to the extent of its text, keeping its left (right-aligned: right) edge,
// so that no caption is clipped, but no further than its parent's contents
// (a panel's bevel stays visible). A label its text fits keeps its
// rectangle.
void UnclipLabel(QLabel* label);

}  // namespace quelvan::ui
