/*
 * Folds every A-share in one universe snapshot into running totals, then copies the quotes of a
 * fixed list of indices into JSON. Each security is added twice: once to the both-markets totals
 * and once to its own market's totals. Market 1 goes to Shanghai and any other market to Shenzhen.
 * Totals holds the counts and sums and renders itself through toJson. An invalid or suspended
 * quote adds only to count and suspended.
 */
#include "MarketSummary.h"

#include "Clock.h"
#include "UniverseSnapshot.h"

#include <cmath>

namespace backoffice {

namespace {

struct Totals {
    int count = 0, rise = 0, flat = 0, fall = 0, suspended = 0, limitUp = 0, limitDown = 0;
    double volume = 0, amount = 0, totalValue = 0, floatValue = 0;

    nlohmann::json toJson(int market, const char* name) const {
        return {{"market", market},       {"name", name},           {"count", count},
                {"rise", rise},           {"flat", flat},           {"fall", fall},
                {"suspended", suspended}, {"limit_up", limitUp},    {"limit_down", limitDown},
                {"volume", volume},       {"amount", amount},       {"total_value", totalValue},
                {"float_value", floatValue}};
    }
};

bool isAShare(const SecurityProfile& s) {
    if (s.type != kSecurityStock) return false;
    // B shares: 900xxx in Shanghai, 200xxx in Shenzhen.
    return !(s.market == 1 && s.code.rfind("900", 0) == 0) && !(s.market == 2 && s.code.rfind("200", 0) == 0);
}

// count always goes up, and each valid quote lands in exactly one of rise, flat or fall, so rise +
// flat + fall + suspended equals count.
void add(Totals& t, const SecurityProfile& s, const SecurityQuote& q) {
    ++t.count;
    if (!q.valid || q.suspended) {
        ++t.suspended;
        return;
    }
    // Before its first trade of the day a security stands at its previous
    // close: flat, and valued at that price.
    const double price = q.close > 0 ? q.close : q.preClose;
    // Example: preClose 10.00 and close 0 give price 10.00, so the security counts as flat.
    if (price > q.preClose) ++t.rise;
    else if (price < q.preClose) ++t.fall;
    else ++t.flat;
    // Limit moves need a real trade (close > 0) and a known limit, matched within half a cent. For
    // example, close 11.00 against riseLimit 11.00 counts as limit-up.
    if (q.close > 0 && q.riseLimit > 0 && std::fabs(q.close - q.riseLimit) < 0.005f) ++t.limitUp;
    if (q.close > 0 && q.fallLimit > 0 && std::fabs(q.close - q.fallLimit) < 0.005f) ++t.limitDown;
    t.volume += static_cast<double>(q.volume);
    t.amount += q.amount;
    // Market values use price, not close, so an untraded security still adds its value at the
    // previous close.
    t.totalValue += price * static_cast<double>(s.totalShares);
    t.floatValue += price * static_cast<double>(s.floatShares);
}

}  // namespace

nlohmann::json MarketSummary::build(const UniverseSnapshot& u) {
    Totals both, shanghai, shenzhen;
    // Position i in securities lines up with quoteAt(i); the index lookup below relies on the same
    // pairing.
    for (size_t i = 0; i < u.securities.size(); ++i) {
        const SecurityProfile& s = u.securities[i];
        if (!isAShare(s)) continue;
        const SecurityQuote& q = u.quoteAt(i);
        add(both, s, q);
        add(s.market == 1 ? shanghai : shenzhen, s, q);
    }
    nlohmann::json indices = nlohmann::json::array();
    // Output follows this list's order. A code the snapshot lacks (position < 0) is skipped, so
    // the array can hold fewer than five entries.
    static const struct { const char* code; int market; } kMainIndices[] = {
        {"1A0001", 1}, {"399001", 2}, {"399006", 2}, {"399005", 2}, {"1A0004", 1}};
    for (const auto& index : kMainIndices) {
        long p = u.position(index.code, index.market);
        if (p < 0) continue;
        const SecurityQuote& q = u.quoteAt(static_cast<size_t>(p));
        indices.push_back({{"code", index.code},
                           {"market", index.market},
                           {"name", u.securities[static_cast<size_t>(p)].name},
                           {"close", q.close},
                           {"pre_close", q.preClose},
                           {"change_rate", q.changeRate},
                           {"amount", q.amount},
                           {"rise", q.riseCount},
                           {"flat", q.flatCount},
                           {"fall", q.fallCount}});
    }
    // time is an empty string when the snapshot has no positive quote time.
    return {{"time", u.quoteTime > 0 ? Clock::formatDateTime(u.quoteTime) : ""},
            {"markets",
             nlohmann::json::array({both.toJson(0, "沪深两市"), shanghai.toJson(1, "上海"), shenzhen.toJson(2, "深圳")})},
            {"indices", std::move(indices)}};
}

}  // namespace backoffice
