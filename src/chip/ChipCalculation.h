#pragma once

#include <cstdint>
#include <vector>

#include "chart/KData.h"
#include "chip/AverageDistribution.h"
#include "chip/ChipPeriod.h"
#include "chip/TriangelDistribution.h"
#include "vadizada.h"

// The holding-cost ("chip") distribution of a security as of one bar of its
// daily K-line: every bar spreads its volume over the price ticks it traded
// in, and every later bar's turnover removes that share of the older chips.
// The buckets, one per price tick from the lowest low to the highest high,
// give the profit ratio at the reference bar's close, the average cost and
// the 90 % and 70 % cost ranges.
//
// Thread safety: none; one owner (the chip item, on the GUI thread).
// Lifetime: the bars are borrowed. REQUIRES: they stay valid until the next
// setBars() and through every recalculate(); the owner points the
// calculation at the chart's bars again whenever the chart may have
// replaced them.
// Memory: the buckets and the twelve period snapshots are bounded by
// kMaxBuckets, whatever the number of bars; after the first run on a
// security the sequences keep their capacity and recalculate() allocates
// nothing.
class ChipCalculation {
public:
    enum ChipType { Plain = 0, Before = 1, Within = 2 };

    // Above this many ticks between the lowest low and the highest high a
    // bucket covers several ticks (only a bad price can get there: 100,000
    // ticks are 1,000 yuan at two decimals).
    static constexpr int kMaxBuckets = 100000;

    ChipCalculation();

    void setCodeInfo(const QuoteCodeInfo& info) { m_codeInfo = info; }
    const QuoteCodeInfo& codeInfo() const { return m_codeInfo; }
    // Price decimals of the security, limited to 0 .. 6.
    int decimals() const;

    void setBars(const KDataSet* bars);
    const KDataSet* bars() const { return m_bars; }
    // Bars 0 .. n - 1 are used (bar n - 1 is the reference bar); n is
    // limited to the bars there are.
    void setCount(int n);
    int count() const { return m_count; }
    const KData* referenceBar() const;

    // 0 plain, 1 chips older than N bars (the before table), 2 chips of the
    // last N bars (the within table); anything else counts as 0.
    void setChipType(int type);
    int chipType() const { return m_chipType; }
    // The table the last calculations filled: null for type 0.
    const ChipPeriodTable* activeTable() const { return m_activeTable; }
    const ChipPeriodTable& withinTable() const { return m_within; }
    const ChipPeriodTable& beforeTable() const { return m_before; }

    // The only writer of every result below.
    void recalculate();

    // Share of the chips (0 .. 1) in buckets priced below `price`; 0 without chips.
    double profitRatioAt(double price) const;

    double total() const { return m_total; }
    double profit() const { return m_profit; }
    double weighted() const { return m_weighted; }
    // profit / total; 0 without chips.
    double profitRatio() const { return m_total > 0.0 ? m_profit / m_total : 0.0; }
    float highest() const { return m_highest; }
    float lowest() const { return m_lowest; }
    float averageCost() const { return m_averageCost; }
    // The reference bar's close and time as of the last calculation (0
    // without bars), and the bucket holding that close.
    float referenceClose() const { return m_referenceClose; }
    uint32_t referenceTime() const { return m_referenceTime; }
    int closeBucket() const { return m_closeBucket; }
    float p05() const { return m_p05; }
    float p95() const { return m_p95; }
    float p15() const { return m_p15; }
    float p85() const { return m_p85; }
    float concentration90() const { return m_concentration90; }
    float concentration70() const { return m_concentration70; }
    const std::vector<double>& buckets() const { return m_buckets; }
    // One per bar, newest first: the bar's volume times 100 (shares of the
    // lots) times what is left of it after the turnover of the bars after it.
    const std::vector<double>& weights() const { return m_weights; }

    // The price grid of the last calculation: bucket j holds the price
    // lowest tick + j ticks (several ticks per bucket only past kMaxBuckets).
    int ticksPerBucket() const { return int(m_ticksPerBucket); }
    double bucketPrice(int j) const;
    // The bucket whose price range holds `price`; may lie outside the buckets.
    int bucketOf(double price) const;

private:
    bool hasBars() const { return m_bars && m_count > 0; }
    double decimalScale() const;
    void clearResults();
    void computeWeights();
    bool layOutGrid();
    void distributeBars();
    void distributeBar(int barIndex);
    void takeSnapshotAt(int period);
    void fillWithinBeyondBars();
    void computeStatistics();
    void computeRanges();

    QuoteCodeInfo m_codeInfo{};
    const KDataSet* m_bars = nullptr;
    int m_count = 0;
    float m_decay = 1.0f;
    float m_low90 = 0.05f, m_high90 = 0.95f;
    float m_p95 = 0.0f, m_p05 = 0.0f, m_concentration90 = 0.0f;
    float m_low70 = 0.15f, m_high70 = 0.85f;
    float m_p85 = 0.0f, m_p15 = 0.0f, m_concentration70 = 0.0f;
    ChipPeriodTable m_within;
    ChipPeriodTable m_before;
    ChipPeriodTable* m_activeTable = nullptr;
    TriangelDistribution m_triangle;
    AverageDistribution m_average;
    const IDistribution<double>* m_distribution = &m_triangle;
    int m_chipType = Plain;
    double m_total = 0.0, m_profit = 0.0, m_weighted = 0.0;
    float m_highest = 0.0f, m_lowest = 0.0f;
    float m_averageCost = 0.0f;
    float m_referenceClose = 0.0f;
    uint32_t m_referenceTime = 0;
    int m_closeBucket = -1;
    std::vector<double> m_buckets;
    std::vector<double> m_weights;

    // The grid of the last calculation: ticks per price unit (10^d when it
    // ran), the lowest low in ticks, ticks per bucket.
    double m_tickScale = 100.0;
    int64_t m_lowTick = 0;
    int64_t m_ticksPerBucket = 1;
};
