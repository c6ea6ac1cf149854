#pragma once

#include "paint/CPaintLinerRegressionBand.h"

// "回归通道": the regression band with its three lines continued, dotted,
// from the right point to the pane's right edge.
class CPaintRegressionChannel : public CPaintLinerRegressionBand {
public:
    CPaintRegressionChannel() = default;

    // On the band or on a continuation.
    bool hitTest(int x, int y) override;
    QJsonObject toJson() const override;
    void drawRegression(int x1, int y1, int x2, int y2) override;

private:
    // The continuation of the line with intercept `a` to the right edge.
    QLineF continuationOf(double a) const;
};
