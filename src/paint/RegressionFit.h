#pragma once

#include "chart/KData.h"

// Least-squares line of the closes of a run of bars, in price per bar, with
// the band of parallel lines through the extreme highs and lows. Only bars
// that exist take part: a range that reaches past either end of the set is
// cut to the bars present.
class RegressionFit {
public:
    // Fits the bars from the smaller of the two indices (at least 0) to the
    // larger, those of them that exist. Returns false (and leaves an empty
    // fit) when no bar of the range exists.
    bool fit(const KDataSet& bars, int indexA, int indexB);

    int firstBar() const { return m_first; }
    int barCount() const { return m_count; }
    double slope() const { return m_slope; }          // price per bar
    double intercept() const { return m_intercept; }  // price at the first bar
    double upper() const { return m_upper; }          // intercept of the line through the highest high
    double lower() const { return m_lower; }          // intercept of the line through the lowest low
    bool empty() const { return m_count <= 0; }

    // Price of the line with intercept `a` at bar offset i from the first bar.
    double priceAt(double a, int i) const { return double(i) * m_slope + a; }

private:
    void fitCloses(const KData* bars);
    void fitBand(const KData* bars);

    int m_first = 0;
    int m_count = 0;
    double m_slope = 0.0;
    double m_intercept = 0.0;
    double m_upper = 0.0;
    double m_lower = 0.0;
};
