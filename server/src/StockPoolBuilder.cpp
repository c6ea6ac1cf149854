/*
 * Builds the stock pool reply from a universe snapshot: each fixed rule filters the listed stocks,
 * scores the survivors and keeps the top kGroupSize as a group. Non-stock securities and names
 * containing ST are dropped before any rule runs. Ties in score go to the lower code, and groups
 * are numbered from 1 in rule order.
 */
#include "StockPoolBuilder.h"

#include "UniverseSnapshot.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace backoffice {

namespace {

bool isSpecialTreatment(const SecurityProfile& s) { return s.name.find("ST") != std::string::npos; }

bool isChiNext(const SecurityProfile& s) { return s.market == 2 && s.code.rfind("30", 0) == 0; }

bool isStar(const SecurityProfile& s) { return s.market == 1 && s.code.rfind("68", 0) == 0; }

double lastPrice(const UniverseSnapshot& u, size_t i) {
    const SecurityQuote& q = u.quoteAt(i);
    if (!q.valid) return 0;
    // A quote without a close falls back to the previous close; an invalid quote gives 0, meaning
    // no price.
    return q.close > 0 ? q.close : q.preClose;
}

struct Rule {
    const char* name;
    std::function<bool(const UniverseSnapshot&, size_t)> admits;
    std::function<double(const UniverseSnapshot&, size_t)> score;  // higher first
};

nlohmann::json select(const UniverseSnapshot& u, const Rule& rule) {
    std::vector<std::pair<double, size_t>> ranked;
    for (size_t i = 0; i < u.securities.size(); ++i) {
        const SecurityProfile& s = u.securities[i];
        if (s.type != kSecurityStock || isSpecialTreatment(s) || !rule.admits(u, i)) continue;
        ranked.emplace_back(rule.score(u, i), i);
    }
    // The code tie-break makes equal scores come out in the same order on every build.
    std::sort(ranked.begin(), ranked.end(), [&u](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first > b.first;
        return u.securities[a.second].code < u.securities[b.second].code;
    });
    // Keeps at most kGroupSize entries; fewer admitted stocks give a shorter or empty list.
    if (ranked.size() > StockPoolBuilder::kGroupSize) ranked.resize(StockPoolBuilder::kGroupSize);
    nlohmann::json stocks = nlohmann::json::array();
    for (const auto& entry : ranked) {
        const SecurityProfile& s = u.securities[entry.second];
        stocks.push_back({{"tradingcode", s.code}, {"exchangecode", s.market}});
    }
    return stocks;
}

}  // namespace

nlohmann::json StockPoolBuilder::build(const UniverseSnapshot& u) {
    auto eps = [](const UniverseSnapshot& v, size_t i) { return v.securities[i].eps; };
    auto floatValue = [](const UniverseSnapshot& v, size_t i) {
        double price = lastPrice(v, i);
        double shares = static_cast<double>(v.securities[i].floatShares);
        // Without a price the share count alone is the score, so such stocks rank by size rather
        // than dropping out.
        return price > 0 ? price * shares : shares;
    };
    auto totalValue = [](const UniverseSnapshot& v, size_t i) {
        double price = lastPrice(v, i);
        double shares = static_cast<double>(v.securities[i].totalShares);
        return price > 0 ? price * shares : shares;
    };
    const std::vector<Rule> rules = {
        {"绩优白马", [](const UniverseSnapshot& v, size_t i) { return v.securities[i].eps > 0; }, eps},
        {"低估值蓝筹",
         [](const UniverseSnapshot& v, size_t i) {
             double price = lastPrice(v, i);
             // The price check also covers the scorer, which divides by that price: an eps of 1.2
             // at a price of 10 scores 0.12.
             return price > 0 && v.securities[i].eps > 0 && v.securities[i].totalShares >= 2000000000LL;
         },
         [](const UniverseSnapshot& v, size_t i) { return v.securities[i].eps / lastPrice(v, i); }},
        {"融资融券龙头", [](const UniverseSnapshot& v, size_t i) { return v.securities[i].margin; }, floatValue},
        {"机构看好", [](const UniverseSnapshot& v, size_t i) { return v.securities[i].rating == 5; }, totalValue},
        {"创业板成长",
         [](const UniverseSnapshot& v, size_t i) { return isChiNext(v.securities[i]) && v.securities[i].eps > 0; }, eps},
        {"科创板精选",
         [](const UniverseSnapshot& v, size_t i) { return isStar(v.securities[i]) && v.securities[i].eps > 0; }, eps},
        {"今日强势",
         [](const UniverseSnapshot& v, size_t i) {
             const SecurityQuote& q = v.quoteAt(i);
             // Suspended or falling stocks are left out; the score is the change rate itself.
             return q.valid && !q.suspended && q.changeRate > 0;
         },
         [](const UniverseSnapshot& v, size_t i) { return static_cast<double>(v.quoteAt(i).changeRate); }},
    };
    nlohmann::json groups = nlohmann::json::array();
    // Ids follow the order of the rules, 1 to 7.
    int id = 1;
    for (const Rule& rule : rules) {
        groups.push_back({{"group_id", id++}, {"group_name", rule.name}, {"stocks", select(u, rule)}});
    }
    return groups;
}

}  // namespace backoffice
