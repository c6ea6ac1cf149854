/*
 * Adds two band lines to the regression figure. lineOf turns the upper and lower values of m_fit
 * into segments, and the same segments are used for drawing and for hit testing.
 */
#include "paint/CPaintLinerRegressionBand.h"

#include "paint/PaintGeometry.h"

bool CPaintLinerRegressionBand::hitTest(int x, int y) {
    if (CPaintLinerRegression::hitTest(x, y))
        return true;
    // The band lines exist only after a fit; before that, only the regression line can be hit.
    if (!m_fitted)
        return false;
    for (double a : {m_fit.upper(), m_fit.lower()}) {
        const QLine line = lineOf(a);
        if (PaintGeometry::nearSegment(x, y, line.x1(), line.y1(), line.x2(), line.y2()))
            return true;
    }
    return false;
}

void CPaintLinerRegressionBand::drawRegression(int x1, int y1, int x2, int y2) {
    CPaintLinerRegression::drawRegression(x1, y1, x2, y2);
    for (double a : {m_fit.upper(), m_fit.lower()}) {
        const QLine line = lineOf(a);
        PaintGeometry::drawClipped(m_pen, rect(), line.x1(), line.y1(), line.x2(), line.y2());
    }
}

QJsonObject CPaintLinerRegressionBand::toJson() const {
    return regressionJson(QStringLiteral("PaintLinerRegressionBand"));
}
