/*
 * Fits a least-squares line to the closes of the bars between the two anchors and turns it into
 * pixel rows. isValid2 refits whenever the points change and caches the pane's scale (max, top,
 * pitch, price per pixel). rowAt, lineOf, rightEndOf and rowsPerPixel then convert prices through
 * that cache without touching the pane again. They are only meaningful after a fit that succeeded.
 * m_fitted gates hitTest and drawShape, so a failed fit hides the figure.
 */
#include "paint/CPaintRegressionBase.h"

#include <cmath>

#include "chart/CTXData.h"
#include "paint/PaintGeometry.h"

CPaintRegressionBase::CPaintRegressionBase() { m_line.becomePart(); }

bool CPaintRegressionBase::isValid2(int, int, int, int) {
    // Cleared first, so that every early return below leaves the figure neither drawn nor
    // hittable.
    m_fitted = false;
    const CTXData* pane = mainPane();
    const KDataSet* set = bars();
    if (!pane || !set || !pane->hasScale() || pane->rect.height() <= 0)
        return false;
    // Price span per pixel row: max 110, min 100 and height 200 give 0.05. A flat or broken scale
    // gives a zero or non-finite value, and the figure is rejected.
    m_pricePerPixel = (pane->max - pane->min) / float(pane->rect.height());
    if (!(m_pricePerPixel > 0.0f) || !std::isfinite(m_pricePerPixel))
        return false;
    if (!m_fit.fit(*set, m_start.index, m_end.index))
        return false;
    m_paneMax = pane->max;
    m_paneTop = pane->rect.top();
    m_panePitch = pane->pitch();
    m_fitted = true;
    // Each anchor's row is moved onto the fitted line at its own bar.
    m_startY = rowAt(m_fit.intercept(), startOffset());
    m_endY = rowAt(m_fit.intercept(), endOffset());
    return true;
}

// The row is measured from the pane's own top, like every other price row.
int CPaintRegressionBase::rowAt(double a, int offset) const {
    const double price = m_fit.priceAt(a, offset);
    // Rows grow downward, so the pane's max price sits at its top. With max 110, price 105, 0.05
    // per pixel and top 20, the row is 100 + 20 = 120. std::trunc cuts toward zero.
    return int(std::trunc((double(m_paneMax) - price) / double(m_pricePerPixel) + double(m_paneTop)));
}

QLine CPaintRegressionBase::lineOf(double a) const {
    return QLine(m_startX, rowAt(a, startOffset()), m_endX, rowAt(a, endOffset()));
}

QPoint CPaintRegressionBase::rightEndOf(double a) const {
    const QLine line = lineOf(a);
    // Returns the end with the larger x, whichever anchor it belongs to.
    return line.x2() >= line.x1() ? line.p2() : line.p1();
}

double CPaintRegressionBase::rowsPerPixel() const {
    if (m_panePitch <= 0.0f)
        return 0.0;
    // The slope in price per bar is negated, because rows grow downward. Dividing by the price per
    // pixel turns it into rows per bar, and dividing by the pitch turns that into rows per pixel.
    // A pitch of zero or less yields a flat 0.
    return -m_fit.slope() / double(m_pricePerPixel) / double(m_panePitch);
}

bool CPaintRegressionBase::hitTest(int x, int y) {
    if (!m_fitted || !hasStartPoint() || !hasEndPoint())
        return false;
    const QLine line = lineOf(m_fit.intercept());
    return PaintGeometry::nearSegment(x, y, line.x1(), line.y1(), line.x2(), line.y2());
}

void CPaintRegressionBase::drawShape(int x1, int y1, int x2, int y2) {
    if (!m_fitted)
        return;
    if (m_hover) {
        const QRect& pane = rect();
        // Full-height lines at both anchor columns mark the fitted range while the figure is
        // hovered.
        PaintGeometry::drawClipped(m_pen, pane, x1, pane.top(), x1, pane.bottom());
        PaintGeometry::drawClipped(m_pen, pane, x2, pane.top(), x2, pane.bottom());
    }
    drawRegression(x1, y1, x2, y2);
}

void CPaintRegressionBase::drawAnnotation(int, int, int, int) {}

void CPaintRegressionBase::drawRegression(int x1, int y1, int x2, int y2) {
    m_line.copyPen(m_pen);
    m_line.drawFor(*this, x1, y1, x2, y2);
}

QJsonObject CPaintRegressionBase::regressionJson(const QString& type) const {
    QJsonObject node;
    node.insert(QStringLiteral("type"), type);
    writeCommonKeys(node);
    return node;
}
