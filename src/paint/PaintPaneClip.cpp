/*
 * The constructor saves the state before clipping and the destructor restores it; a null m_painter
 * marks the skipped case, so no restore happens without a save.
 */
#include "paint/PaintPaneClip.h"

#include <QPainter>

PaintPaneClip::PaintPaneClip(QPainter* painter, const QRect& pane)
    : m_painter(painter && !pane.isEmpty() ? painter : nullptr) {
    if (!m_painter)
        return;
    m_painter->save();
    m_painter->setClipRect(pane, Qt::IntersectClip);
}

PaintPaneClip::~PaintPaneClip() {
    if (m_painter)
        m_painter->restore();
}
