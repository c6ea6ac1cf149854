#pragma once

#include "paint/CPaintMethodBase.h"
#include "paint/CPaintSegment.h"
#include "paint/RegressionFit.h"

// Base of the regression figures: the least-squares line of the closes of
// the bars between the two points, refitted whenever the points change
// (isValid2). The fit takes only bars that exist; a figure with no bar in
// its range, no chart or no price scale is not drawn.
//
// Each point keeps its own bar; its row is moved onto the fitted line at
// that bar, so the handles stay with the anchors they move.
class CPaintRegressionBase : public CPaintMethodBase {
public:
    CPaintRegressionBase();

    // Within 3 pixels of the fitted line between the two points.
    bool hitTest(int x, int y) override;
    // Marks the range with full-height lines while hovered, then
    // drawRegression().
    void drawShape(int x1, int y1, int x2, int y2) override;
    void drawAnnotation(int x1, int y1, int x2, int y2) override;
    bool isValid2(int x1, int y1, int x2, int y2) override;

    // Draws the fitted line between (x1, y1) and (x2, y2) through the
    // embedded segment; band figures add their lines.
    virtual void drawRegression(int x1, int y1, int x2, int y2);

    bool isFitted() const { return m_fitted; }
    const RegressionFit& fit() const { return m_fit; }
    float pricePerPixel() const { return m_pricePerPixel; }
    // Row of the line with intercept `a` (price at the first fitted bar) at
    // bar offset i from that bar.
    int rowAt(double a, int offset) const;
    // Bar offsets of the start and end anchors from the first fitted bar.
    int startOffset() const { return m_start.index - m_fit.firstBar(); }
    int endOffset() const { return m_end.index - m_fit.firstBar(); }

protected:
    // The saved form with the given type name: the common keys.
    QJsonObject regressionJson(const QString& type) const;
    // The line with intercept `a` between the two points' columns.
    QLine lineOf(double a) const;
    // The point of that line at the larger x and its slope in rows per pixel.
    QPoint rightEndOf(double a) const;
    double rowsPerPixel() const;

    CPaintSegment m_line;
    float m_pricePerPixel = 0.0f;
    RegressionFit m_fit;
    bool m_fitted = false;
    float m_paneMax = 0.0f;  // scale of the fit's pane
    int m_paneTop = 0;
    float m_panePitch = 0.0f;
};
