#pragma once

#include <QBrush>
#include <QColor>
#include <QPen>

#include "voridedeze.h"

// The colour, pen and brush rules of the formula-output renderers.
class OutputStyle {
public:
    // The record's colour, or the next colour of the output palette when
    // the record has none (0). Call it exactly once per operation: an
    // uncoloured output takes its palette position even when it draws
    // nothing, so the colours stay in step with the title bar's.
    static QColor resolve(const FmlOpHead& head);

    // Lines and hollow shapes: the thickness truncated to whole pixels,
    // dash-dot for style 1, else solid.
    static QPen pen(const FmlOpHead& head, const QColor& colour);
    // Filled shapes and text.
    static QBrush brush(const QColor& colour) { return QBrush(colour, Qt::SolidPattern); }
    // A one-pixel solid pen.
    static QPen thin(const QColor& colour);
};
