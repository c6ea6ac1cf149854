// The current trading day of the whole market: every security trades tick by
// tick as the clock moves (a fast-forward brings a late start up to the
// clock), indices follow their constituents, tips are raised from the
// stream, and a finished day is handed to the history before the next one
// starts.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "DayContext.h"
#include "HistoryStore.h"
#include "LiveQuote.h"
#include "SecurityTrader.h"
#include "TipRecord.h"
#include "Universe.h"

namespace vadizada {

class LiveMarket {
public:
    static constexpr size_t kMaxTips = 200000;

    LiveMarket(Universe& universe, std::vector<LiveQuote>& quotes, HistoryStore& history, const MarketFactors& factors,
               uint64_t seed);

    // Calendar index of the live day at a clock time: the latest trading day
    // whose session has begun.
    static int dayIndexAt(int64_t nowMs);
    // Opens the live day of a clock time (the latest trading day whose
    // session has begun) and trades it up to that time.
    void start(int64_t nowMs);
    // Trades up to nowMs, completing days on the way. True when anything traded.
    bool advance(int64_t nowMs);
    // A trade at the current time; false for an index.
    bool forceTrade(int security, float price, int64_t volume, char side);

    const DayContext& day() const { return day_; }
    uint32_t dayNumber() const { return dayNumber_; }
    int64_t elapsedMs() const { return elapsedMs_; }
    int64_t nowMs() const { return nowMs_; }
    // Minutes that have begun (0..240).
    int minutesBegun() const;
    const MinuteBar* minutes(int security) const { return &minutes_[static_cast<size_t>(security) * 240]; }
    const TraderState& state(int security) const { return states_[static_cast<size_t>(security)]; }
    uint32_t version(int security) const { return (*quotes_)[static_cast<size_t>(security)].version; }

    // Ticks of the day so far.
    void ticks(int security, std::vector<QuoteDetailPoint>& out) const;
    const std::vector<TipRecord>& tips() const { return tips_; }
    // Called when securities were added to the universe (reference data).
    void grow();

private:
    void beginDay(int dayIndex, bool first);
    void seedFromHistory(int dayIndex);
    void completeDay();
    void tradeTo(int security, int64_t elapsedMs);
    void noteTick(int security, const TickOut& t, double averageTickVolume);
    // Recomputes the minute bars [fromMinute, toMinute] of the given indices
    // (all when null).
    void updateIndices(int fromMinute, int toMinute, const std::vector<int>* only = nullptr);
    void refreshQuote(int security);
    void raise(int security, int64_t elapsedMs, int16_t kind, float value);
    void noteLimits(int security, const TickOut& t);
    void noteRapidMove(int security, const TickOut& t);
    void noteExtremes(int security, const TickOut& t);
    void noteVolumeSurge(int security, const TickOut& t);
    double base5(int security, int minute) const;

    Universe& u_;
    std::vector<LiveQuote>* quotes_;
    HistoryStore& history_;
    const MarketFactors& factors_;
    uint64_t seed_;
    DayContext day_;
    uint32_t dayNumber_ = 0;
    int64_t nowMs_ = 0;
    int64_t elapsedMs_ = 0;
    int indexMinute_ = 0;  // first minute whose index bars may still change
    std::vector<TraderState> states_;
    std::vector<MinuteBar> minutes_;  // 240 per security
    std::vector<std::vector<ForcedTrade>> forced_;
    std::vector<std::vector<int>> indicesOf_;  // security -> indices it is a member of
    std::vector<int> indices_;
    std::vector<double> weights_;             // per security: float shares x pre-close
    // Last closes and volumes of completed days (5 each), newest last.
    std::vector<std::array<float, 5>> recentClose_;
    std::vector<std::array<int64_t, 5>> recentVol_;
    std::vector<double> yearClose_;
    std::vector<uint8_t> changed_;
    std::vector<int16_t> lastAlert_;
    std::vector<int16_t> base5Minute_;  // minute the cached 5-minute base belongs to
    std::vector<float> base5Value_;  // minute of the last rapid move tip (-100: none)
    // Per security: the day's high and low of the trades so far (0: none),
    // and the minute of the last new-high, new-low and volume tips (-100: none).
    std::vector<float> dayHigh_, dayLow_;
    std::vector<int16_t> lastHighTip_, lastLowTip_, lastSurgeTip_;
    std::vector<TipRecord> tips_;
};

}  // namespace vadizada
