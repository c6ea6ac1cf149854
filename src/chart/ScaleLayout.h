#pragma once

#include <QFontMetrics>
#include <QRect>

#include "chart/PaneScale.h"

// Grid lines and label boxes shared by the scale painters: `levels` inner
// lines evenly between min and max plus the two edges, numbered from the
// top (line 0 lies on max). The labels of the edge lines are moved inwards
// so that they stay beside the pane.
class ScaleLayout {
public:
    ScaleLayout(const PaneScale& scale, int levels, const QFontMetrics& metrics, int columnWidth);

    int lineCount() const { return m_levels + 2; }
    float value(int line) const;
    int row(int line) const;
    // Label boxes in the margins: text right-aligned on the left,
    // left-aligned on the right, both vertically centred.
    QRect leftBox(int line) const;
    QRect rightBox(int line) const;

private:
    int labelTop(int line) const;

    PaneScale m_scale;
    int m_levels;
    int m_lineHeight;
    int m_halfHeight;
    int m_halfDescent;
    int m_columnWidth;
};
