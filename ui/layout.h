// The arithmetic of the window layout (scaling by a ratio of integers,
// centring on the screen) and the sizing of labels to their text.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QLabel;

namespace quelvan::ui {

// number * numerator / denominator, the exact quotient rounded to the nearest
// integer, halves away from zero. The product is formed in 64 bits.
// denominator must not be 0.
int MulDiv(int number, int numerator, int denominator);

// Top-left corner of a window of outer size `outer` centred on `screen`:
// each offset is (screen extent - outer extent) / 2, truncated toward zero
// and raised to 0 when negative, counted from the screen's origin.
QPoint CentredPosition(const QRect& screen, const QSize& outer);

// The extent of a label's text in the label's font: its advance and the
// font's height.
QSize TextExtent(const QLabel* label);

// Resizes a label to the extent of its text, keeping its left edge, or its
// right edge when it is right-aligned.
void ResizeLabelToText(QLabel* label);

// A label whose text is larger than its rectangle in the face in use grows
// to the extent of its text, keeping its left (right-aligned: right) edge,
// so that no caption is clipped, but no further than its parent's contents
// (a panel's bevel stays visible). A label its text fits keeps its
// rectangle.
void UnclipLabel(QLabel* label);

}  // namespace quelvan::ui
