// The trades of one security on one live day. Tick k of minute m is a pure
// function of (seed, security, day, m, k) and the price before it, so a
// security's whole day can be replayed alone and equals what the live market
// traded (forced trades are replayed at the time they were made).
#pragma once

#include <cstdint>

#include "DayContext.h"
#include "HistoryTypes.h"
#include "Security.h"

namespace vadizada {

struct TraderState {
    double price = 0;
    float open = 0, high = 0, low = 0;
    float preClose = 0, riseLimit = 0, fallLimit = 0;
    int64_t vol = 0;
    double sum = 0;
    int64_t red = 0, green = 0, curVol = 0;
    int minute = 0;            // minute of the next generated tick
    int k = 0;                 // its number within the minute
    int ticksInMinute = -1;    // -1: not drawn yet
    uint32_t tickNo = 0;       // trades so far (the next trade's number)
    int64_t lastTradeMs = -1;  // elapsed ms of the last trade
    uint32_t secondSeq = 0;
    int64_t lastMs = 0;        // elapsed ms of the last change
};

struct TickOut {
    int64_t elapsedMs = 0;
    float price = 0;
    int64_t vol = 0;
    char direction = ' ';
    int trades = 1;
    uint32_t number = 0;
    uint32_t secondSeq = 0;
    float before = 0;  // price before the trade
};

struct ForcedTrade {
    int64_t elapsedMs = 0;
    float price = 0;
    int64_t vol = 0;
    char side = 'B';
};

class SecurityTrader {
public:
    static constexpr int64_t kDayMs = 14400LL * 1000;

    SecurityTrader(const Security& s, const DayContext& day, uint64_t seed);

    void begin(TraderState& st, double preClose) const;
    // Elapsed ms of the next generated tick, kDayMs when the day is done.
    int64_t nextTime(TraderState& st) const;
    // Applies the next generated tick (nextTime() must be < kDayMs).
    void applyNext(TraderState& st, MinuteBar* minutes, TickOut& out) const;
    // Applies a forced trade at its time (price kept inside the limits).
    void applyForced(TraderState& st, MinuteBar* minutes, const ForcedTrade& f, TickOut& out) const;

    double averageTickVolume() const { return vbar_; }
    double lot() const { return lot_; }

private:
    int ticksIn(int minute) const;
    void trade(TraderState& st, MinuteBar* minutes, int64_t elapsedMs, double price, int64_t vol, char dir, int trades,
               TickOut& out) const;
    double roundTick(double v) const;
    // Drift per tick of the day's news move at a minute (0 outside it).
    double eventDrift(int minute, int ticksInMinute) const;
    double sealedPrice(const TraderState& st, int minute, double price, double draw) const;

    const Security& s_;
    const DayContext& day_;
    uint64_t seed_;
    double vbar_;
    double lot_;
    double sigmaTick_;
    // A news move: on a few days a security runs hard one way for a while,
    // far enough to reach its price limit from most places.
    int eventStart_ = -1;   // minute; -1: no move today
    int eventLength_ = 0;   // minutes
    double eventReturn_ = 0;  // total log-return of the move
};

}  // namespace vadizada
