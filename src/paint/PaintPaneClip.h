#pragma once

#include <QRect>

class QPainter;

// Keeps a figure's strokes inside its pane for one scope: the painter's
// state is saved, its clip narrowed to the pane, and the state restored on
// leaving. Lines of bars scrolled out of the window, labels and handles
// near the edges never reach the scale columns beside the pane. Nothing
// happens without a painter or with an empty pane rectangle.
class PaintPaneClip {
public:
    PaintPaneClip(QPainter* painter, const QRect& pane);
    ~PaintPaneClip();

    PaintPaneClip(const PaintPaneClip&) = delete;
    PaintPaneClip& operator=(const PaintPaneClip&) = delete;

private:
    QPainter* m_painter;
};
