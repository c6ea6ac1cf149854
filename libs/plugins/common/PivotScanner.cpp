/*
 * Finds alternating tops and bottoms in high and low series and writes them per bar as 1, −1 or 0.
 * findStrokes takes local extremes among bars with values and feeds them to an AlternatingList.
 * The list keeps a run of same-kind points at its most extreme one, and accepts an opposite point
 * only when it is far enough away and lies beyond the held point. findSegments filters stroke ends
 * against their same-kind neighbours and feeds them to a second list measured in stroke numbers.
 * writePivots marks the result on the bars.
 */
#include "PivotScanner.h"

namespace plugins {

namespace {

bool moreExtreme(const Pivot& candidate, const Pivot& held) {
    return candidate.kind > 0 ? candidate.price > held.price : candidate.price < held.price;
}

bool formsStroke(const Pivot& from, const Pivot& to) {
    return to.kind > 0 ? to.price > from.price : to.price < from.price;
}

// An alternating list of turning points; `position` is where each point
// lies on the scale the minimum distance is measured on (bars for strokes,
// stroke numbers for segments).
class AlternatingList {
public:
    explicit AlternatingList(int32_t minDistance) : m_minDistance(minDistance) {}

    void add(const Pivot& p, int32_t position) {
        if (m_points.empty()) {
            push(p, position);
        } else if (m_points.back().kind == p.kind) {
            // A held top at price 12 is replaced by a later top at 13, at that top's position.
            if (moreExtreme(p, m_points.back())) {
                m_points.back() = p;
                m_positions.back() = position;
            }
        } else if (position - m_positions.back() >= m_minDistance && formsStroke(m_points.back(), p)) {
            push(p, position);
        }
    }

    // The points are moved out, so a list yields its result once.
    std::vector<Pivot> take() { return std::move(m_points); }

private:
    void push(const Pivot& p, int32_t position) {
        m_points.push_back(p);
        m_positions.push_back(position);
    }

    int32_t m_minDistance;
    std::vector<Pivot> m_points;
    std::vector<int32_t> m_positions;
};

bool hasValue(const float* highs, const float* lows, int32_t i, float invalid) {
    return highs[i] != invalid && lows[i] != invalid;
}

}  // namespace

std::vector<Pivot> findStrokes(const float* highs, const float* lows, int32_t bars, float invalid,
                               int32_t minBars) {
    AlternatingList list(minBars);
    int32_t prev = -1;
    for (int32_t i = 0; i < bars; ++i) {
        if (!hasValue(highs, lows, i, invalid)) continue;
        // Neighbours are the nearest bars with values, so gaps of invalid bars are skipped. The
        // first and last valid bars are never pivots.
        int32_t next = i + 1;
        while (next < bars && !hasValue(highs, lows, next, invalid)) ++next;
        if (prev >= 0 && next < bars) {
            // A tie with the previous bar is allowed but a tie with the next is not, so a flat top
            // is taken at its last bar. An outside bar can be both a top and a bottom, and the top
            // is offered first.
            if (highs[i] >= highs[prev] && highs[i] > highs[next]) list.add(Pivot{i, 1, highs[i]}, i);
            if (lows[i] <= lows[prev] && lows[i] < lows[next]) list.add(Pivot{i, -1, lows[i]}, i);
        }
        prev = i;
    }
    return list.take();
}

std::vector<Pivot> findSegments(const std::vector<Pivot>& strokes) {
    // Segment ends must lie at least 3 strokes apart.
    AlternatingList list(3);
    const int32_t n = static_cast<int32_t>(strokes.size());
    for (int32_t k = 0; k < n; ++k) {
        const Pivot& p = strokes[k];
        // Stroke ends of the same kind sit two apart in the alternating list.
        const bool beatsPrevious = k < 2 || !moreExtreme(strokes[k - 2], p);
        // A tie with the same-kind end two before still passes, but the end two after must be
        // strictly beaten. An end with no neighbour on a side passes that side.
        const bool beatsNext = k + 2 >= n || moreExtreme(p, strokes[k + 2]);
        if (beatsPrevious && beatsNext) list.add(p, k);
    }
    return list.take();
}

void writePivots(const std::vector<Pivot>& pivots, const float* highs, const float* lows, int32_t bars,
                 float invalid, float* result) {
    for (int32_t i = 0; i < bars; ++i) {
        // Invalid bars are left as they were in `result`.
        if (hasValue(highs, lows, i, invalid)) result[i] = 0.0f;
    }
    for (const Pivot& p : pivots) result[p.bar] = static_cast<float>(p.kind);
}

}  // namespace plugins
