#include "paint/RegressionFit.h"

#include <algorithm>

bool RegressionFit::fit(const KDataSet& bars, int indexA, int indexB) {
    *this = RegressionFit();
    m_first = std::max(0, std::min(indexA, indexB));
    // A range starting before bar 0 keeps its far end: only its bars that
    // exist are fitted.
    const int wanted = std::max(indexA, indexB) - m_first + 1;
    const int present = int(bars.size()) - m_first;
    m_count = std::max(0, std::min(wanted, present));
    if (m_count == 0)
        return false;
    fitCloses(bars.data() + m_first);
    fitBand(bars.data() + m_first);
    return true;
}

// The sums run in single precision, as the figures have always been fitted.
void RegressionFit::fitCloses(const KData* bars) {
    float sumC = 0.0f, sumI = 0.0f, sumIC = 0.0f, sumII = 0.0f;
    for (int i = 0; i < m_count; ++i) {
        const float c = bars[i].close;
        const float fi = float(i);
        sumC += c;
        sumI += fi;
        sumIC += fi * c;
        sumII += fi * fi;
    }
    const float n = float(m_count);
    const float meanI = sumI / n;
    const float meanC = sumC / n;
    const float denominator = sumII - meanI * meanI * n;
    // One bar has no direction: the line is flat through its close.
    const float slope = denominator != 0.0f ? (sumIC - n * meanI * meanC) / denominator : 0.0f;
    m_slope = slope;
    m_intercept = meanC - meanI * slope;
}

void RegressionFit::fitBand(const KData* bars) {
    m_upper = bars[0].high;
    m_lower = bars[0].low;
    for (int i = 1; i < m_count; ++i) {
        m_upper = std::max(m_upper, double(bars[i].high) - double(i) * m_slope);
        m_lower = std::min(m_lower, double(bars[i].low) - double(i) * m_slope);
    }
}
