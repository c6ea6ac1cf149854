/*
 * Converts quote-library K-line and minute points into KData sets and keeps those sets consistent.
 * merge folds newly received bars into a set by time, recomputePrevClose rebuilds the previous
 * closes after a merge, and align reshapes an overlay set to match set 0 bar for bar. merge and
 * align reuse one scratch vector and swap it with the result, so each call does not allocate a
 * fresh vector.
 */
#include "chart/KDataMerger.h"

#include "util/ChinaTimeText.h"
#include "voridedeze.h"

// The calendar day is taken in China time and then packed the same way as KData::date.
int32_t KDataMerger::chinaDate(int64_t seconds) {
    const QDate day = ChinaTimeText::date(seconds);
    return ((day.year() - 1900) * 100 + day.month()) * 100 + day.day();
}

void KDataMerger::convert(const QuoteKPoints& k, KDataSet& out) const {
    // A null points pointer gives an empty set, whatever count says.
    out.resize(k.points ? k.count : 0);
    for (size_t i = 0; i < out.size(); ++i) {
        const QuoteKPoint& p = k.points[i];
        KData& bar = out[i];
        bar.date = chinaDate(p.time);
        bar.time = uint32_t(p.time);
        bar.high = p.high;
        bar.open = p.open;
        bar.low = p.low;
        bar.close = p.close;
        bar.turnover = p.turnover;
        bar.vol = float(double(p.vol));
        bar.sum = float(double(p.sum));
        bar.avg_price = 0.0f;
        // The first bar has no predecessor, so its own open stands in as the previous close.
        bar.p_close = i == 0 ? p.open : out[i - 1].close;
    }
}

void KDataMerger::convert(const QuoteMinPoints& m, KDataSet& out) const {
    out.resize(m.points ? m.count : 0);
    for (size_t i = 0; i < out.size(); ++i) {
        const QuoteMinPoint& p = m.points[i];
        KData& bar = out[i];
        bar.date = int32_t(p.time);
        bar.time = p.time;
        // A minute point has a single price, which fills all four OHLC fields.
        bar.open = bar.high = bar.low = bar.close = p.price;
        // A zero average from the server is stored as the invalid marker rather than as 0.
        bar.avg_price = p.avg_price == 0.0f ? FMLInvalidValue : p.avg_price;
        bar.vol = float(double(p.vol));
        bar.sum = float(double(p.sum));
        bar.turnover = 0.0f;
        // The first minute takes the series' previous close; each later minute takes the preceding
        // minute's price.
        bar.p_close = i == 0 ? m.pre_close : m.points[i - 1].price;
    }
}

// S empty: S becomes N. N and S overlap: time-ordered merge, the new bar
// wins at equal times. N lies before S: N is prepended; when N ends at S's
// first time a one-bar N only replaces that bar, a longer one supersedes it.
// N starts at or after S's last time: at equal times S's last bar gives way
// to N; otherwise N is appended.
void KDataMerger::merge(KDataSet& set, const KDataSet& incoming) {
    if (incoming.empty())
        return;
    if (set.empty()) {
        set = incoming;
        return;
    }
    const uint32_t nFirst = incoming.front().time, nLast = incoming.back().time;
    const uint32_t sFirst = set.front().time, sLast = set.back().time;
    // Overlap is tested on the outer times. For example, with S at 100..200, an N at 150..250
    // overlaps. An N at 200..300 does not, because nFirst equals sLast, so it goes to the append
    // branch.
    if (nFirst < sLast && sFirst < nLast) {
        m_scratch.clear();
        m_scratch.reserve(set.size() + incoming.size());
        size_t i = 0, j = 0;
        while (i < incoming.size() || j < set.size()) {
            if (j == set.size() || (i < incoming.size() && incoming[i].time <= set[j].time)) {
                // At equal times the set's bar is skipped and the incoming bar is kept.
                if (j < set.size() && incoming[i].time == set[j].time)
                    ++j;
                m_scratch.push_back(incoming[i++]);
            } else {
                m_scratch.push_back(set[j++]);
            }
        }
        set.swap(m_scratch);
    } else if (nFirst < sLast) {
        size_t keepFrom = 0;
        // A single-bar N at S's first time lands in this branch because sFirst < nLast fails, and
        // it overwrites that bar in place. A longer N uses keepFrom 1, so S's first bar is
        // dropped.
        if (nLast == sFirst) {
            if (incoming.size() == 1) {
                set.front() = incoming.front();
                return;
            }
            keepFrom = 1;
        }
        m_scratch.clear();
        m_scratch.reserve(incoming.size() + set.size() - keepFrom);
        m_scratch.insert(m_scratch.end(), incoming.begin(), incoming.end());
        m_scratch.insert(m_scratch.end(), set.begin() + long(keepFrom), set.end());
        set.swap(m_scratch);
    } else {
        // For example, if S ends at 200 and N starts at 200, a one-bar N replaces S's last bar in
        // place, and a longer N drops that bar before appending.
        if (nFirst == sLast) {
            if (incoming.size() == 1) {
                set.back() = incoming.front();
                return;
            }
            set.pop_back();
        }
        set.insert(set.end(), incoming.begin(), incoming.end());
    }
}

void KDataMerger::recomputePrevClose(KDataSet& set) {
    // Walks backwards from the end: each bar takes its predecessor's close, and bar 0 finally
    // takes its own close.
    for (size_t i = set.size(); i-- > 1;)
        set[i].p_close = set[i - 1].close;
    if (!set.empty())
        set[0].p_close = set[0].close;
}

void KDataMerger::align(const KDataSet& base, KDataSet& overlay) {
    m_scratch.clear();
    m_scratch.reserve(base.size());
    const KData filler = KData::missing();
    size_t j = 0;
    for (const KData& bar : base) {
        // This relies on both sets being time-ordered. j only moves forward, so overlay bars whose
        // times are not in base are skipped.
        while (j < overlay.size() && overlay[j].time < bar.time)
            ++j;
        if (j < overlay.size() && overlay[j].time == bar.time)
            m_scratch.push_back(overlay[j++]);
        else
            m_scratch.push_back(filler);
    }
    overlay.swap(m_scratch);
}
