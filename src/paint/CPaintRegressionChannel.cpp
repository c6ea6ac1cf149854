/*
 * Adds dotted continuations to the regression band: the upper, fitted and lower lines are extended
 * from the right end of the fitted range to the pane's right edge. Each continuation starts where
 * rightEndOf puts its line and follows rowsPerPixel, so it carries on from the band without a
 * kink. The same three continuations serve hit testing and drawing.
 */
#include "paint/CPaintRegressionChannel.h"

#include "paint/PaintGeometry.h"

QLineF CPaintRegressionChannel::continuationOf(double a) const {
    const QPoint from = rightEndOf(a);
    const double right = rect().right();
    return QLineF(from.x(), from.y(), right, from.y() + rowsPerPixel() * (right - from.x()));
}

bool CPaintRegressionChannel::hitTest(int x, int y) {
    if (CPaintLinerRegressionBand::hitTest(x, y))
        return true;
    if (!m_fitted)
        return false;
    for (double a : {m_fit.upper(), m_fit.intercept(), m_fit.lower()}) {
        const QLineF line = continuationOf(a);
        // When the right end lies at or beyond the pane's right edge, there is no continuation to
        // test.
        if (line.x2() <= line.x1())
            continue;
        // x must lie within the continuation's span widened by the tolerance. nearLine then tests
        // y against slope times x plus b, where b = y1 - slope * x1.
        if (x >= line.x1() - PaintGeometry::kHitTolerance && x <= line.x2() + PaintGeometry::kHitTolerance &&
            PaintGeometry::nearLine(x, y, rowsPerPixel(), line.y1() - rowsPerPixel() * line.x1()))
            return true;
    }
    return false;
}

void CPaintRegressionChannel::drawRegression(int x1, int y1, int x2, int y2) {
    CPaintLinerRegressionBand::drawRegression(x1, y1, x2, y2);
    PaintPen dotted = m_pen;
    dotted.setStyle(PaintPen::kDotted);
    for (double a : {m_fit.upper(), m_fit.intercept(), m_fit.lower()}) {
        const QLineF line = continuationOf(a);
        if (line.x2() > line.x1())
            PaintGeometry::drawClipped(dotted, rect(), line.x1(), line.y1(), line.x2(), line.y2());
    }
}

QJsonObject CPaintRegressionChannel::toJson() const { return regressionJson(QStringLiteral("PaintRegressionChannel")); }
