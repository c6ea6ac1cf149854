#include "paint/CPaintFullRect.h"

#include <QFontMetrics>
#include <QPainter>

#include <cstdlib>

#include "chart/CTXData.h"
#include "paint/PaintGeometry.h"
#include "paint/PaintPaneClip.h"
#include "util/ChinaTimeText.h"

namespace {

constexpr int kHitTolerance = PaintGeometry::kHitTolerance;

}  // namespace

QString CPaintFullRect::timeLabel(uint32_t time) {
    return ChinaTimeText::format(time, QStringLiteral("yyyy-MM-dd HH:mm"));
}

int CPaintFullRect::secondLabelX(int x2, int labelWidth, int right) {
    const int x = x2 + kLabelGap;
    return x + labelWidth > right ? x2 - kLabelBackOff : x;
}

void CPaintFullRect::drawShape(int x1, int, int x2, int) {
    QColor fill = m_pen.qcolor();
    fill.setAlpha(kFillAlpha);
    // A stroked rectangle covers one pixel more than its size: this one's
    // outline lies on the two bars and the pane's top and bottom rows.
    const int left = qMin(x1, x2);
    const QRect band(left, m_rect.top(), qMax(x1, x2) - left, m_rect.height() - 1);
    m_pen.drawRect(band, true, fill);
}

// A bar whose time is unknown (beyond the loaded bars) gets no label.
void CPaintFullRect::drawAnnotation(int x1, int, int x2, int) {
    const int y = m_rect.bottom() - kLabelRise;
    if (m_start.time != 0)
        PaintGeometry::drawAnnotation(m_pen, x1 + kLabelGap, y, timeLabel(m_start.time));
    if (m_end.time != 0) {
        const QString label = timeLabel(m_end.time);
        const int width = m_painter ? QFontMetrics(m_painter->font()).horizontalAdvance(label) : 0;
        PaintGeometry::drawAnnotation(m_pen, secondLabelX(x2, width, m_rect.right()), y, label);
    }
}

// The band's two edges, not its inside: figures drawn within the interval
// stay reachable with the mouse.
bool CPaintFullRect::hitTest(int x, int y) {
    if (!isComplete() || y < m_rect.top() - kHitTolerance || y > m_rect.bottom() + kHitTolerance)
        return false;
    return std::abs(x - m_startX) <= kHitTolerance || std::abs(x - m_endX) <= kHitTolerance;
}

bool CPaintFullRect::placeOnBars(int startBar, int endBar) {
    const KDataSet* set = bars();
    if (!set || startBar < 0 || endBar < 0 || startBar >= int(set->size()) || endBar >= int(set->size()))
        return false;
    // Ends placed here for the first time sit at the middle of the scale;
    // the band is full-height whatever their price.
    if (const CTXData* pane = mainPane()) {
        const float middle = (pane->max + pane->min) * 0.5f;
        if (!hasStartPoint())
            m_start.price = middle;
        if (!hasEndPoint())
            m_end.price = middle;
    }
    m_start.index = startBar;
    m_start.time = (*set)[size_t(startBar)].time;
    m_end.index = endBar;
    m_end.time = (*set)[size_t(endBar)].time;
    if (!hasStartPoint())
        m_startX = m_startY = 0;
    if (!hasEndPoint())
        m_endX = m_endY = 0;
    pixelsFromAnchors();
    m_moved = false;
    return true;
}

QJsonObject CPaintFullRect::toJson() const {
    QJsonObject node;
    node.insert(QStringLiteral("type"), QStringLiteral("PaintFullRect"));
    writeCommonKeys(node);
    return node;
}

void CPaintFullRect::draw() {
    PaintPaneClip clip(m_painter, m_rect);
    CPaintMethodBase::draw();
}
