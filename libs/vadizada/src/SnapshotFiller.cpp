/*
 * Turns a security and its live quote into the QuoteRealTimeMarket record sent out, and gives the
 * keys boards are sorted by. fill() zeroes the record, copies the security's identity, and sets
 * only the fields whose ids the mask f selects through MarketFields::has. Ids 44, 49 and 50 have
 * no field of their own in the record; they pull in the close and the net asset or share counts
 * that sortKey() computes them from. sortKey() gives a number for each numeric field id, and the
 * text ids are compared with compareText() instead.
 */
#include "SnapshotFiller.h"

#include <cstring>

#include "ChinaTime.h"
#include "MarketFields.h"
#include "TradingCalendar.h"

namespace vadizada {
namespace {

// 0 while either price is missing: preClose 10 and close 10.5 give 0.05.
float changeRate(const LiveQuote& q) { return q.preClose > 0 && q.close > 0 ? (q.close - q.preClose) / q.preClose : 0.0f; }
// 0 before the first trade, when close is still 0.
float changeValue(const LiveQuote& q) { return q.close > 0 ? q.close - q.preClose : 0.0f; }
// high 11, low 10 and preClose 10 give 0.1.
float amplitude(const LiveQuote& q) { return q.preClose > 0 && q.high > 0 ? (q.high - q.low) / q.preClose : 0.0f; }
// Without volume the average falls back to the last price.
float avgPrice(const LiveQuote& q) { return q.vol > 0 ? static_cast<float>(q.sum / static_cast<double>(q.vol)) : q.close; }
// The day's volume as a fraction of the float; 0 when the float is unknown.
float swapRate(const Security& s, const LiveQuote& q) {
    return s.floatShares > 0 ? static_cast<float>(static_cast<double>(q.vol) / static_cast<double>(s.floatShares)) : 0.0f;
}
int64_t bidTotal(const LiveQuote& q) { return q.buyVol[0] + q.buyVol[1] + q.buyVol[2] + q.buyVol[3] + q.buyVol[4]; }
int64_t askTotal(const LiveQuote& q) { return q.sellVol[0] + q.sellVol[1] + q.sellVol[2] + q.sellVol[3] + q.sellVol[4]; }
// From -1 to 1: bid volume 300 against ask volume 100 gives 0.5; an empty book gives 0.
float committee(const LiveQuote& q) {
    const int64_t b = bidTotal(q), a = askTotal(q);
    return b + a > 0 ? static_cast<float>(b - a) / static_cast<float>(b + a) : 0.0f;
}
float pe(const Security& s, const LiveQuote& q) {
    // Before the first trade the previous close stands in for the price; a non-positive eps gives
    // 0.
    const float price = q.close > 0 ? q.close : q.preClose;
    return s.eps > 0 ? static_cast<float>(price / s.eps) : 0.0f;
}
float volRate(const LiveQuote& q, int64_t minutes) {
    // Volume per elapsed minute over d5AvgVol, times 100: 6000 in 30 minutes with d5AvgVol 100
    // gives 200.
    if (q.d5AvgVol <= 0 || minutes <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(q.vol) / static_cast<double>(minutes) /
                              static_cast<double>(q.d5AvgVol) * 100.0);
}
// Minutes of trading behind a snapshot (its own time decides), for the
// volume ratio.
int64_t minutesOf(const LiveQuote& q) {
    const int e = TradingCalendar::sessionElapsed(chinaSecondOfDay(q.timestampMs / 1000));
    // Seconds are rounded up to whole minutes: 61 s count as 2; at the open this is 0, which makes
    // volRate 0.
    return (e + 59) / 60;
}
float rateSince(const LiveQuote& q, double base) {
    const float price = q.close > 0 ? q.close : q.preClose;
    return base > 0 ? static_cast<float>((price - base) / base) : 0.0f;
}

}  // namespace


void SnapshotFiller::fill(QuoteRealTimeMarket& r, const Security& s, const LiveQuote& q, uint64_t f, int64_t blockId) {
    // Zeroing leaves every field the mask does not select at 0, and texts as a null pointer.
    std::memset(&r, 0, sizeof r);
    r.info = s.info;
    auto has = [f](int id) { return MarketFields::has(f, id); };
    if (has(0)) r.timestamp = q.timestampMs / 1000;
    if (has(4)) r.pre_close = q.preClose;
    if (has(5)) r.open = q.open;
    if (has(6)) r.high = q.high;
    if (has(7)) r.low = q.low;
    // Ids 44, 49 and 50 also need the close.
    if (has(8) || has(44) || has(49) || has(50)) r.close = q.close;
    if (has(9)) r.vol = q.vol;
    if (has(10)) r.cur_vol = q.curVol;
    if (has(11)) r.sum = q.sum;
    if (has(12)) r.red_vol = q.redVol;
    if (has(13)) r.green_vol = q.greenVol;
    if (has(14)) r.avg_price = avgPrice(q);
    if (has(15)) r.rise_limit = q.riseLimit;
    if (has(16)) r.fall_limit = q.fallLimit;
    if (has(17)) std::memcpy(r.buy_price, q.buyPrice, sizeof r.buy_price);
    if (has(18)) std::memcpy(r.sell_price, q.sellPrice, sizeof r.sell_price);
    if (has(19)) std::memcpy(r.buy_vol, q.buyVol, sizeof r.buy_vol);
    if (has(20)) std::memcpy(r.sell_vol, q.sellVol, sizeof r.sell_vol);
    if (has(21)) r.eps = s.eps;
    if (has(22) || has(49)) r.float_shares = s.floatShares;
    if (has(23) || has(50)) r.total_shares = s.totalShares;
    if (has(24) || has(44)) r.ps_net_asset = s.netAsset;
    if (has(25)) {
        r.rise_count = q.rise;
        r.flat_count = q.flat;
        r.fall_count = q.fall;
        r.all_count = q.all;
    }
    if (has(26)) r.limit_state = q.limitState;
    if (has(31)) r.suspended = q.suspended;
    if (has(32)) r.committee_diff = bidTotal(q) - askTotal(q);
    if (has(33)) r.vol_rate = volRate(q, minutesOf(q));
    if (has(34)) r.rf_rate = changeRate(q);
    if (has(35)) r.rf_value = changeValue(q);
    if (has(36)) r.d5_avg_vol = q.d5AvgVol;
    if (has(37)) r.swap = swapRate(s, q);
    if (has(38)) r.committee = committee(q);
    if (has(39)) r.total_buy = bidTotal(q);
    if (has(40)) r.pe = pe(s, q);
    if (has(41)) r.amplitude = amplitude(q);
    if (has(42)) r.m5_rf_rate = q.m5Rate;
    if (has(43)) r.total_sell = askTotal(q);
    if (has(45)) r.margin = s.margin ? 1 : 0;
    // Points into the security's own texts rather than copying them.
    if (has(46)) r.texts = &s.texts;
    // The speed field carries the same five-minute rate as m5_rf_rate.
    if (has(58)) r.speed = q.m5Rate;
    if (has(350)) r.d5_rf_rate = rateSince(q, q.d5Close);
    if (has(351)) r.y_rf_rate = rateSince(q, q.yearClose);
    if (has(1001)) r.industry_block = s.industryBlock;
    if (has(1002)) r.region_block = s.regionBlock;
    // Only the first concept block goes into the record.
    if (has(1003)) r.concept_block = s.conceptBlocks[0];
    // The block id comes from the caller, not from the security.
    if (has(1015)) r.block_id = blockId;
    if (has(1016)) r.rating = s.rating;
}


bool SnapshotFiller::isTextField(int field) { return (field >= 1 && field <= 3) || field == 46; }

// Code, name and pinyin are compared as raw fixed-size bytes, bytes after the terminator included;
// the industry text is compared as a C string. The sign gives the order.
int SnapshotFiller::compareText(int field, const Security& a, const Security& b) {
    switch (field) {
        case 1: return std::memcmp(a.info.code, b.info.code, sizeof a.info.code);
        case 2: return std::memcmp(a.info.name, b.info.name, sizeof a.info.name);
        case 3: return std::memcmp(a.info.pinyin, b.info.pinyin, sizeof a.info.pinyin);
        case 46: return std::strcmp(a.texts.industry, b.texts.industry);
        default: return 0;
    }
}

// Ids without a case here, 1015 and the text ids among them, return 0, so they never reorder a
// board. 25 sorts by the rise count alone; 44 is price over net asset, and 49 and 50 are the float
// and total market values.
double SnapshotFiller::sortKey(int field, const Security& s, const LiveQuote& q) {
    switch (field) {
        case 0: return static_cast<double>(q.timestampMs);
        case 4: return q.preClose;
        case 5: return q.open;
        case 6: return q.high;
        case 7: return q.low;
        case 8: return q.close;
        case 9: return static_cast<double>(q.vol);
        case 10: return static_cast<double>(q.curVol);
        case 11: return q.sum;
        case 12: return static_cast<double>(q.redVol);
        case 13: return static_cast<double>(q.greenVol);
        case 14: return avgPrice(q);
        case 15: return q.riseLimit;
        case 16: return q.fallLimit;
        case 17: return q.buyPrice[0];
        case 18: return q.sellPrice[0];
        case 19: return static_cast<double>(q.buyVol[0]);
        case 20: return static_cast<double>(q.sellVol[0]);
        case 21: return s.eps;
        case 22: return static_cast<double>(s.floatShares);
        case 23: return static_cast<double>(s.totalShares);
        case 24: return s.netAsset;
        case 25: return q.rise;
        case 26: return q.limitState;
        case 31: return q.suspended;
        case 32: return static_cast<double>(bidTotal(q) - askTotal(q));
        case 33: return volRate(q, minutesOf(q));
        case 34: return changeRate(q);
        case 35: return changeValue(q);
        case 36: return static_cast<double>(q.d5AvgVol);
        case 37: return swapRate(s, q);
        case 38: return committee(q);
        case 39: return static_cast<double>(bidTotal(q));
        case 40: return pe(s, q);
        case 41: return amplitude(q);
        case 42:
        case 58: return q.m5Rate;
        case 43: return static_cast<double>(askTotal(q));
        case 44: return s.netAsset > 0 ? q.close / s.netAsset : 0.0;
        case 45: return s.margin ? 1 : 0;
        case 49: return q.close * static_cast<double>(s.floatShares);
        case 50: return q.close * static_cast<double>(s.totalShares);
        case 350: return rateSince(q, q.d5Close);
        case 351: return rateSince(q, q.yearClose);
        case 1001: return s.industryBlock;
        case 1002: return s.regionBlock;
        case 1003: return s.conceptBlocks[0];
        case 1016: return s.rating;
        default: return 0;
    }
}

}  // namespace vadizada
