/*
 * Caches per-security daily histories and per-day minute bars in two LRU maps. A daily history is
 * built by index aggregation or by DailyGenerator; minutes come from IntradayBridge using the
 * day's bar. completeDay records live days after the generated history. Their daily bars go to
 * completed_, indexed by days past lastIndex, and are also appended to every cached history.
 * Minute bars are kept for the most recent kKeptLiveDays days. build appends completed_ too, so a
 * history built later matches one already cached.
 */
#include "HistoryStore.h"

#include "DailyGenerator.h"
#include "IntradayBridge.h"

namespace vadizada {

HistoryStore::HistoryStore(const Universe& universe, const MarketFactors& factors)
    : u_(universe), f_(factors), lastIndex_(factors.lastIndex()) {}

void HistoryStore::build(int security, SecurityHistory& out) const {
    const Security& s = u_.at(security);
    out.bars.clear();
    out.events.clear();
    if (s.isIndex()) {
        out.firstIndex = MarketFactors::historyStartIndex();
        IndexAggregator(u_, f_).build(security, out.firstIndex, out.bars);
    } else {
        DailyGenerator g(f_, s);
        out.firstIndex = g.firstIndex();
        g.generate(out.firstIndex, out.bars, &out.events);
    }
    // Days the live market completed since the generated history ends.
    for (const auto& day : completed_)
        if (security < static_cast<int>(day.size()) && day[static_cast<size_t>(security)].date != 0)
            out.bars.push_back(day[static_cast<size_t>(security)]);
}

const SecurityHistory& HistoryStore::daily(int security) {
    auto it = daily_.find(security);
    if (it != daily_.end()) {
        // A hit moves the security to the front of the recency list.
        dailyLru_.splice(dailyLru_.begin(), dailyLru_, it->second.lru);
        return it->second.history;
    }
    // At capacity, the least recently used history is evicted before building.
    if (daily_.size() >= kDailyCapacity) {
        const int victim = dailyLru_.back();
        dailyLru_.pop_back();
        daily_.erase(victim);
    }
    dailyLru_.push_front(security);
    DailyEntry& e = daily_[security];
    e.lru = dailyLru_.begin();
    build(security, e.history);
    return e.history;
}

const DayBar* HistoryStore::liveDayBar(int security, int dayIndex) const {
    const int k = dayIndex - f_.lastIndex() - 1;
    if (k < 0 || k >= static_cast<int>(completed_.size())) return nullptr;
    const auto& day = completed_[static_cast<size_t>(k)];
    if (security >= static_cast<int>(day.size()) || day[static_cast<size_t>(security)].date == 0) return nullptr;
    return &day[static_cast<size_t>(security)];
}

const std::vector<MinuteBar>& HistoryStore::minutes(int security, int dayIndex) {
    for (const auto& d : keptDays_) {
        if (d.index != dayIndex) continue;
        // A kept day stores 240 minutes per security, contiguous in security order.
        const size_t base = static_cast<size_t>(security) * 240;
        if (base + 240 > d.minutes.size()) return empty_;
        // Serve a copy through the cache so callers see one kind of storage.
        const uint64_t key = (static_cast<uint64_t>(dayIndex) << 32) | static_cast<uint32_t>(security);
        auto it = minutes_.find(key);
        if (it == minutes_.end()) {
            MinuteEntry& e = minutes_[key];
            e.bars.assign(d.minutes.begin() + static_cast<long>(base), d.minutes.begin() + static_cast<long>(base + 240));
            minuteLru_.push_front(key);
            e.lru = minuteLru_.begin();
            return e.bars;
        }
        return it->second.bars;
    }
    const uint64_t key = (static_cast<uint64_t>(dayIndex) << 32) | static_cast<uint32_t>(security);
    auto it = minutes_.find(key);
    if (it != minutes_.end()) {
        minuteLru_.splice(minuteLru_.begin(), minuteLru_, it->second.lru);
        return it->second.bars;
    }
    const SecurityHistory& h = daily(security);
    const DayBar* bar = nullptr;
    const int k = dayIndex - h.firstIndex;
    // Generated days are read from the history bars; later days come from completed live days.
    if (dayIndex <= lastIndex_) {
        if (k >= 0 && k < static_cast<int>(h.bars.size())) bar = &h.bars[static_cast<size_t>(k)];
    } else {
        bar = liveDayBar(security, dayIndex);
    }
    if (!bar) return empty_;
    if (minutes_.size() >= kMinuteCapacity) {
        const uint64_t victim = minuteLru_.back();
        minuteLru_.pop_back();
        minutes_.erase(victim);
    }
    minuteLru_.push_front(key);
    MinuteEntry& e = minutes_[key];
    e.lru = minuteLru_.begin();
    IntradayBridge::build(u_.at(security), *bar, dayIndex, e.bars);
    return e.bars;
}

void HistoryStore::completeDay(int dayIndex, const std::vector<DayBar>& bars, std::vector<MinuteBar>&& minutes) {
    // k counts days after the generated history: with lastIndex 1000, day 1001 has k = 0.
    const int k = dayIndex - f_.lastIndex() - 1;
    if (k < 0) return;
    if (static_cast<int>(completed_.size()) <= k) completed_.resize(static_cast<size_t>(k) + 1);
    completed_[static_cast<size_t>(k)] = bars;
    for (auto& kv : daily_) {
        const int sec = kv.first;
        // A date of 0 marks a security that has no bar that day.
        if (sec < static_cast<int>(bars.size()) && bars[static_cast<size_t>(sec)].date != 0)
            kv.second.history.bars.push_back(bars[static_cast<size_t>(sec)]);
    }
    keptDays_.push_back(LiveDay{dayIndex, {}, std::move(minutes)});
    while (keptDays_.size() > kKeptLiveDays) keptDays_.pop_front();
}

// Counts capacity rather than size, so it covers reserved but unused storage.
size_t HistoryStore::approximateBytes() const {
    size_t n = 0;
    for (const auto& kv : daily_)
        n += kv.second.history.bars.capacity() * sizeof(DayBar) + kv.second.history.events.capacity() * sizeof(DividendEvent);
    for (const auto& kv : minutes_) n += kv.second.bars.capacity() * sizeof(MinuteBar);
    for (const auto& d : keptDays_) n += d.minutes.capacity() * sizeof(MinuteBar);
    for (const auto& d : completed_) n += d.capacity() * sizeof(DayBar);
    return n;
}

}  // namespace vadizada
