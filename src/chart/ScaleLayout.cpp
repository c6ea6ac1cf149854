/*
 * Turns grid line numbers into values, pixel rows and margin label boxes for one pane scale.
 */
#include "chart/ScaleLayout.h"

#include <algorithm>

ScaleLayout::ScaleLayout(const PaneScale& scale, int levels, const QFontMetrics& metrics, int columnWidth)
    : m_scale(scale),
      m_levels(std::max(levels, 0)),
      m_lineHeight(metrics.ascent() + metrics.descent()),
      m_halfHeight(m_lineHeight / 2),
      m_halfDescent(metrics.descent() / 2),
      m_columnWidth(columnWidth) {}

float ScaleLayout::value(int line) const {
    if (line <= 0)
        return m_scale.max;
    if (line >= lineCount() - 1)
        return m_scale.min;
    const float step = (m_scale.max - m_scale.min) / float(m_levels + 1);
    return m_scale.min + step * float(m_levels + 1 - line);
}

int ScaleLayout::row(int line) const { return int(m_scale.row(value(line))); }

int ScaleLayout::labelTop(int line) const {
    int y = row(line);
    // The top label moves down and the bottom label moves up, so both stay beside the pane.
    if (line == 0)
        y += m_halfHeight - m_halfDescent;
    else if (line == lineCount() - 1)
        y -= m_halfHeight + m_halfDescent;
    // Offsets the row by half the line height plus half the descent, so the text sits centred on
    // the rule.
    return y - (m_halfHeight + m_halfDescent);
}

QRect ScaleLayout::leftBox(int line) const {
    return QRect(m_scale.rect.left() - 5 - m_columnWidth, labelTop(line), m_columnWidth, m_lineHeight);
}

QRect ScaleLayout::rightBox(int line) const {
    return QRect(m_scale.rect.right() + 5, labelTop(line), m_columnWidth, m_lineHeight);
}
