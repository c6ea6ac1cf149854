// Per-security daily history and past minute bars, built lazily and kept in
// bounded least-recently-used caches. The generated history ends on the day
// before the engine's first live day; trading days completed by the live
// market since then are appended.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "HistoryTypes.h"
#include "IndexAggregator.h"
#include "MarketFactors.h"
#include "Universe.h"

namespace vadizada {

struct SecurityHistory {
    int firstIndex = 0;                 // calendar index of bars[0]
    std::vector<DayBar> bars;           // ascending, completed days only
    std::vector<DividendEvent> events;  // ascending
};

class HistoryStore {
public:
    static constexpr size_t kDailyCapacity = 160;
    static constexpr size_t kMinuteCapacity = 2000;
    static constexpr size_t kKeptLiveDays = 3;

    HistoryStore(const Universe& universe, const MarketFactors& factors);

    // Completed daily bars of a security (built on first use).
    const SecurityHistory& daily(int security);
    // Minute bars (240) of a completed trading day, empty when the security
    // has no bar that day.
    const std::vector<MinuteBar>& minutes(int security, int dayIndex);

    // A live day completed: its bar for every security and, for the last few
    // days, its minute bars (the stride is 240 per security).
    void completeDay(int dayIndex, const std::vector<DayBar>& bars, std::vector<MinuteBar>&& minutes);
    int lastIndex() const { return lastIndex_; }

    size_t dailyCached() const { return daily_.size(); }
    size_t minuteCached() const { return minutes_.size(); }
    size_t approximateBytes() const;

private:
    struct DailyEntry {
        SecurityHistory history;
        std::list<int>::iterator lru;
    };
    struct MinuteEntry {
        std::vector<MinuteBar> bars;
        std::list<uint64_t>::iterator lru;
    };
    struct LiveDay {
        int index;
        std::vector<DayBar> bars;
        std::vector<MinuteBar> minutes;
    };

    void build(int security, SecurityHistory& out) const;
    const DayBar* liveDayBar(int security, int dayIndex) const;

    const Universe& u_;
    const MarketFactors& f_;
    int lastIndex_;
    std::unordered_map<int, DailyEntry> daily_;
    std::list<int> dailyLru_;
    std::unordered_map<uint64_t, MinuteEntry> minutes_;
    std::list<uint64_t> minuteLru_;
    std::vector<std::vector<DayBar>> completed_;  // per live day after the generated history: bars by security
    std::list<LiveDay> keptDays_;                  // the last few completed live days with minutes
    std::vector<MinuteBar> empty_;
};

}  // namespace vadizada
