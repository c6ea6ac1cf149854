#include "chip/ChipCalculation.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "chip/ChipPeriodTables.h"

namespace {

// Prices beyond this are bad data (or the filler value of a missing bar).
constexpr float kLargestPrice = 1.0e7f;

bool isPriced(const KData& bar) {
    return std::isfinite(bar.high) && std::isfinite(bar.low) && std::fabs(bar.high) < kLargestPrice &&
           std::fabs(bar.low) < kLargestPrice;
}

double volumeOf(const KData& bar) {
    return isPriced(bar) && std::isfinite(bar.vol) && bar.vol > 0.0f ? double(bar.vol) : 0.0;
}

// Share of the older chips that changed hands during a bar. A bar without a
// turnover rate is taken to have turned over everything, but a bar in which
// nothing traded (a suspended day) turned over nothing.
double turnoverShare(const KData& bar) {
    if (volumeOf(bar) == 0.0)
        return 0.0;
    if (!std::isfinite(bar.turnover) || bar.turnover == 0.0f)
        return 1.0;
    return std::min(std::max(double(bar.turnover) / 100.0, 0.0), 1.0);
}

}  // namespace

ChipCalculation::ChipCalculation()
    : m_within(ChipPeriodTables::within()), m_before(ChipPeriodTables::before()) {}

int ChipCalculation::decimals() const { return std::min(std::max(int(m_codeInfo.decimal), 0), 6); }

double ChipCalculation::decimalScale() const {
    static const double kScales[] = {1.0, 10.0, 100.0, 1000.0, 1e4, 1e5, 1e6};
    return kScales[decimals()];
}

void ChipCalculation::setBars(const KDataSet* bars) {
    m_bars = bars;
    setCount(m_count);
}

void ChipCalculation::setCount(int n) {
    const int available = m_bars ? int(m_bars->size()) : 0;
    m_count = std::min(std::max(n, 0), available);
}

const KData* ChipCalculation::referenceBar() const { return hasBars() ? &(*m_bars)[size_t(m_count - 1)] : nullptr; }

void ChipCalculation::setChipType(int type) {
    m_chipType = type == Before || type == Within ? type : Plain;
    m_activeTable = m_chipType == Within ? &m_within : m_chipType == Before ? &m_before : nullptr;
}

// ---- the price grid ----------------------------------------------------------------

double ChipCalculation::bucketPrice(int j) const {
    return double(m_lowTick + int64_t(j) * m_ticksPerBucket) / m_tickScale;
}

// A price with d decimals is a whole number of ticks; rounding (not
// truncating) the scaled float finds it: 0.53f * 100 is 52.99999..
int ChipCalculation::bucketOf(double price) const {
    const double ticks = std::round(price * m_tickScale) - double(m_lowTick);
    if (!std::isfinite(ticks))
        return -1;
    const double bucket = std::floor(ticks / double(m_ticksPerBucket));
    return int(std::min(std::max(bucket, -1.0), double(kMaxBuckets) + 1.0));
}

bool ChipCalculation::layOutGrid() {
    bool priced = false;
    float highest = 0.0f, lowest = 0.0f;
    for (int i = 0; i < m_count; ++i) {
        const KData& bar = (*m_bars)[size_t(i)];
        if (!isPriced(bar))
            continue;
        const float high = std::max(bar.high, bar.low), low = std::min(bar.high, bar.low);
        highest = priced ? std::max(highest, high) : high;
        lowest = priced ? std::min(lowest, low) : low;
        priced = true;
    }
    if (!priced)
        return false;
    m_highest = highest;
    m_lowest = lowest;
    m_lowTick = int64_t(std::llround(double(lowest) * m_tickScale));
    const int64_t span = int64_t(std::llround(double(highest) * m_tickScale)) - m_lowTick;
    m_ticksPerBucket = span / kMaxBuckets + 1;
    m_buckets.assign(size_t(span / m_ticksPerBucket + 1), 0.0);
    return true;
}

// ---- recalculate -------------------------------------------------------------------

void ChipCalculation::recalculate() {
    clearResults();
    if (!hasBars())
        return;
    const KData& reference = *referenceBar();
    m_referenceClose = reference.close;
    m_referenceTime = reference.time;
    computeWeights();
    if (!layOutGrid())
        return;
    distributeBars();
    computeStatistics();
    computeRanges();
}

void ChipCalculation::clearResults() {
    m_weights.clear();
    m_buckets.clear();
    m_total = m_profit = m_weighted = 0.0;
    m_averageCost = 0.0f;
    m_referenceClose = 0.0f;
    m_referenceTime = 0;
    m_closeBucket = -1;
    m_highest = m_lowest = 0.0f;
    m_p05 = m_p95 = m_p15 = m_p85 = 0.0f;
    m_concentration90 = m_concentration70 = 0.0f;
    m_tickScale = decimalScale();
    m_lowTick = 0;
    m_ticksPerBucket = 1;
    // A row without a snapshot in this calculation must not show an
    // earlier one (of another bar or another security).
    for (ChipPeriodTable* table : {&m_within, &m_before}) {
        for (ChipPeriod& row : *table) {
            row.snapshot.clear();
            row.sum = 0.0;
        }
    }
}

void ChipCalculation::computeWeights() {
    double left = 1.0;
    for (int i = m_count - 1; i >= 0; --i) {
        const KData& bar = (*m_bars)[size_t(i)];
        m_weights.push_back(volumeOf(bar) * 100.0 * left);
        left *= 1.0 - double(m_decay) * turnoverShare(bar);
        // Long histories decay below the smallest normal double; denormal
        // weights would only slow the bucket loops down.
        if (left < DBL_MIN)
            left = 0.0;
    }
}

void ChipCalculation::distributeBars() {
    if (m_chipType == Before) {
        // Oldest first: before bar n - N the buckets hold the chips of the
        // bars at least N bars before the reference bar.
        for (int i = 0; i < m_count; ++i) {
            takeSnapshotAt(m_count - i);
            distributeBar(i);
        }
        return;
    }
    // Newest first: after N bars the buckets hold the chips of the N newest.
    for (int i = m_count - 1; i >= 0; --i) {
        takeSnapshotAt(m_count - 1 - i);
        distributeBar(i);
    }
    fillWithinBeyondBars();
}

void ChipCalculation::distributeBar(int barIndex) {
    const double weight = m_weights[size_t(m_count - 1 - barIndex)];
    if (weight == 0.0)
        return;
    const KData& bar = (*m_bars)[size_t(barIndex)];
    const int first = bucketOf(std::min(bar.low, bar.high));
    const int last = bucketOf(std::max(bar.low, bar.high));
    m_distribution->spread(weight, m_buckets, first, last - first + 1);
}

void ChipCalculation::takeSnapshotAt(int period) {
    if (!m_activeTable)
        return;
    for (ChipPeriod& row : *m_activeTable) {
        if (row.period != period)
            continue;
        row.snapshot.assign(m_buckets.begin(), m_buckets.end());
        row.sum = 0.0;
        for (double b : m_buckets)
            row.sum += b;
    }
}

// With fewer bars than a period, every chip was bought within that period.
void ChipCalculation::fillWithinBeyondBars() {
    if (m_activeTable != &m_within)
        return;
    for (ChipPeriod& row : m_within) {
        if (row.period < m_count)
            continue;
        row.snapshot.assign(m_buckets.begin(), m_buckets.end());
        row.sum = 0.0;
        for (double b : m_buckets)
            row.sum += b;
    }
}

void ChipCalculation::computeStatistics() {
    // Buckets below the one holding the close are in profit; the close's own
    // bucket is not (its price is not below the close).
    m_closeBucket = std::isfinite(m_referenceClose) ? bucketOf(m_referenceClose) : -1;
    const int closeBucket = m_closeBucket;
    const int count = int(m_buckets.size());
    for (int j = 0; j < count; ++j) {
        const double b = m_buckets[size_t(j)];
        m_total += b;
        m_weighted += bucketPrice(j) * b;
        if (j < closeBucket)
            m_profit += b;
    }
    if (m_total > 0.0)
        m_averageCost = float(m_weighted / m_total);
}

void ChipCalculation::computeRanges() {
    if (m_total <= 0.0)
        return;
    struct Threshold {
        float ratio;
        float* price;
        bool found;
    };
    Threshold thresholds[] = {
        {m_low90, &m_p05, false}, {m_high90, &m_p95, false}, {m_low70, &m_p15, false}, {m_high70, &m_p85, false}};
    int left = 4;
    double running = 0.0;
    const int count = int(m_buckets.size());
    for (int j = 0; j < count && left > 0; ++j) {
        running += m_buckets[size_t(j)];
        const double ratio = running / m_total;
        for (Threshold& t : thresholds) {
            if (!t.found && ratio > double(t.ratio)) {
                *t.price = float(bucketPrice(j));
                t.found = true;
                --left;
            }
        }
    }
    const float sum90 = m_p95 + m_p05, sum70 = m_p85 + m_p15;
    m_concentration90 = sum90 != 0.0f ? (m_p95 - m_p05) / sum90 : 0.0f;
    m_concentration70 = sum70 != 0.0f ? (m_p85 - m_p15) / sum70 : 0.0f;
}

// A price a hair above a tick (a float on its way through double) is on
// that tick; any other price lies between two and the lower one is below it.
double ChipCalculation::profitRatioAt(double price) const {
    if (m_total <= 0.0 || !std::isfinite(price))
        return 0.0;
    const double scaled = price * m_tickScale;
    const double nearest = std::round(scaled);
    const double limit = std::fabs(scaled - nearest) < 1e-3 ? nearest : std::ceil(scaled);
    double below = 0.0;
    const int count = int(m_buckets.size());
    for (int j = 0; j < count && double(m_lowTick + int64_t(j) * m_ticksPerBucket) < limit; ++j)
        below += m_buckets[size_t(j)];
    return below / m_total;
}
