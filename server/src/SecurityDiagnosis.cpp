/*
 * Scores one stock on four dimensions from 0 to 100, then combines them into a weighted composite.
 * Scorer first gathers the median positive price/earnings ratio of each industry block. Its
 * score() method then derives every dimension for one position from that stock's profile and
 * quote. diagnose() builds one Scorer, scores the requested position, and rescores every other
 * stock to count those with a strictly lower composite. It then picks one of four fixed verdict
 * texts from the composite.
 */
#include "SecurityDiagnosis.h"

#include "UniverseSnapshot.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace backoffice {

namespace {

double clamp100(double v) { return std::clamp(v, 0.0, 100.0); }

double priceOf(const UniverseSnapshot& u, size_t i) {
    const SecurityQuote& q = u.quoteAt(i);
    if (!q.valid) return 0;
    // Falls back to the previous close when there is no positive close; an invalid quote gives 0,
    // which peOf treats as having no P/E.
    return q.close > 0 ? q.close : q.preClose;
}

double peOf(const UniverseSnapshot& u, size_t i) {
    double eps = u.securities[i].eps;
    double price = priceOf(u, i);
    return eps > 0 && price > 0 ? price / eps : 0;
}

// Takes a copy because nth_element reorders it. For an even count it returns the upper middle
// value, so {10, 20, 30, 40} gives 30.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

struct Scorer {
    const UniverseSnapshot& u;
    // Industries whose stocks all lack a positive P/E get no entry, and score() then reads a
    // median of 0.
    std::unordered_map<int64_t, double> medianPeByIndustry;

    explicit Scorer(const UniverseSnapshot& universe) : u(universe) {
        std::unordered_map<int64_t, std::vector<double>> pes;
        for (size_t i = 0; i < u.securities.size(); ++i) {
            if (u.securities[i].type != kSecurityStock) continue;
            double pe = peOf(u, i);
            if (pe > 0) pes[u.securities[i].industryBlock].push_back(pe);
        }
        for (auto& [industry, values] : pes) medianPeByIndustry[industry] = median(std::move(values));
    }

    SecurityDiagnosis::Result score(size_t i) const {
        SecurityDiagnosis::Result r;
        const SecurityProfile& s = u.securities[i];
        const SecurityQuote& q = u.quoteAt(i);
        auto it = medianPeByIndustry.find(s.industryBlock);
        r.industryMedianPe = it == medianPeByIndustry.end() ? 0 : it->second;
        double pe = peOf(u, i);
        if (pe <= 0) {
            r.valuation = 20;
        } else if (r.industryMedianPe > 0) {
            // With median 20, a P/E of 15 gives 50 + 50 * 5 / 20 = 62.5, and a P/E of 40 gives 0
            // after clamping. A stock without a positive P/E gets 20, and one without an industry
            // median gets 50.
            r.valuation = clamp100(50 + 50 * (r.industryMedianPe - pe) / r.industryMedianPe);
        } else {
            r.valuation = 50;
        }
        // A ratio of eps to net assets of 0.20 maps to 100, so eps 1 on net assets 10 scores 50.
        r.profitability = s.netAssetPerShare > 0 ? clamp100(s.eps / s.netAssetPerShare / 0.20 * 100) : 0;
        r.trend = q.valid ? clamp100(50 + 300 * q.fiveDayChangeRate + 100 * q.yearChangeRate) : 50;
        // volumeRatio is divided by 100, so 150 becomes 1.5 and adds 20 points. A value of 0 or
        // below counts as 1.0 and adds nothing.
        double ratio = q.volumeRatio > 0 ? q.volumeRatio / 100.0 : 1.0;
        r.activity = q.valid ? clamp100(50 + (ratio - 1) * 40 + 300 * q.changeRate) : 50;
        r.composite = 0.3 * r.valuation + 0.3 * r.profitability + 0.2 * r.trend + 0.2 * r.activity;
        return r;
    }
};

std::string verdictFor(double composite) {
    if (composite >= 75) return "综合表现优秀：估值、盈利与走势俱佳，可重点关注。";
    if (composite >= 60) return "综合表现良好：多数指标强于同类，可持续跟踪。";
    if (composite >= 45) return "综合表现一般：优势与短板并存，宜结合行业走势判断。";
    return "综合表现偏弱：多项指标落后，注意控制风险。";
}

}  // namespace

SecurityDiagnosis::Result SecurityDiagnosis::diagnose(const UniverseSnapshot& universe, size_t position) {
    Scorer scorer(universe);
    Result result = scorer.score(position);
    size_t stocks = 0;
    size_t lower = 0;
    for (size_t i = 0; i < universe.securities.size(); ++i) {
        if (universe.securities[i].type != kSecurityStock || i == position) continue;
        ++stocks;
        // Every other stock is scored afresh, so one call costs one score per stock of the
        // snapshot; ties do not count as beaten.
        if (scorer.score(i).composite < result.composite) ++lower;
    }
    result.beatsFraction = stocks == 0 ? 0 : static_cast<double>(lower) / static_cast<double>(stocks);
    result.verdict = verdictFor(result.composite);
    return result;
}

}  // namespace backoffice
