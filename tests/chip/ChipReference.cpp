/*
 * Builds tick-based test bars and a plain reference chip calculation to check the code under test
 * against. weights walks from the newest bar back, scaling each bar's volume by the fraction of
 * holdings still left after the newer bars' turnover. chipsOf spreads each weighted volume over
 * the bar's ticks by triangular shares into a tick-keyed map. resultsOf and shareBelow then read
 * profit share, average cost and percentile ticks from that map.
 */
#include "ChipReference.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace chipref {

KDataSet barsOf(const std::vector<TickBar>& bars, int decimals) {
    // Prices are tick / scale, so decimals 2 turns tick 1005 into 10.05.
    const double scale = std::pow(10.0, decimals);
    KDataSet out;
    for (size_t i = 0; i < bars.size(); ++i) {
        KData k{};
        k.time = 1704178800u + uint32_t(i) * 86400u;  // 2024-01-02 15:00 China time on
        k.date = 1240102 + int32_t(i);
        k.low = float(bars[i].low / scale);
        k.high = float(bars[i].high / scale);
        k.close = float(bars[i].close / scale);
        // TickBar has no open, so the open repeats the close.
        k.open = k.close;
        k.vol = float(bars[i].vol);
        k.turnover = float(bars[i].turnover);
        out.push_back(k);
    }
    return out;
}

QuoteCodeInfo infoWith(int decimals, const char* code, const char* name) {
    QuoteCodeInfo info{};
    std::strncpy(info.code, code, sizeof info.code);
    std::strncpy(info.name, name, sizeof info.name);
    info.market = 1;
    info.decimal = int8_t(decimals);
    return info;
}

// out[0] belongs to bar n - 1; each weight is lots times 100 times the fraction left. With vol 100
// and 10 % turnover on every bar, the weights run 10000, 9000, 8100, and so on.
std::vector<double> weights(const std::vector<TickBar>& bars, int n) {
    std::vector<double> out;
    double left = 1.0;
    for (int i = n - 1; i >= 0; --i) {
        const TickBar& b = bars[size_t(i)];
        out.push_back(b.vol * 100.0 * left);
        // The bars carry the rate as a float.
        const double percent = double(float(b.turnover));
        // A bar with no volume removes nothing. A traded bar with zero turnover removes everything
        // older. A rate above 100 % is capped at 1, leaving 0.
        const double rate = b.vol == 0.0 ? 0.0 : percent == 0.0 ? 1.0 : std::min(percent / 100.0, 1.0);
        left *= 1.0 - rate;
    }
    return out;
}

Chips chipsOf(const std::vector<TickBar>& bars, int n, int from, int to) {
    const std::vector<double> w = weights(bars, n);
    Chips chips;
    for (int i = from; i < to; ++i) {
        const TickBar& b = bars[size_t(i)];
        // weights lists newest first, so bar i sits at index n - 1 - i.
        const double weight = w[size_t(n - 1 - i)];
        // Both ends count, so low 1000 and high 1004 give m = 5 ticks.
        const int m = b.high - b.low + 1;
        std::vector<double> shares(static_cast<size_t>(m), 0.0);
        // A range of one or two ticks cannot use the triangle formula, whose end shares are zero.
        if (m == 1)
            shares[0] = 1.0;
        else if (m == 2)
            shares[0] = shares[1] = 0.5;
        else {
            // Shares are min(k, m - 1 - k) over their sum. For m = 5 that gives 0, 1, 2, 1, 0 over
            // 4, so the middle tick takes half.
            double sum = 0.0;
            for (int k = 0; k < m; ++k)
                sum += shares[size_t(k)] = double(std::min(k, m - 1 - k));
            for (double& s : shares)
                s /= sum;
        }
        for (int k = 0; k < m; ++k)
            chips.byTick[b.low + k] += weight * shares[size_t(k)];
        chips.total += weight;
    }
    return chips;
}

// Prices in the map are in ticks. Dividing by scale gives the average cost in price units.
Results resultsOf(const Chips& chips, int closeTick, double scale) {
    Results r{0.0, 0.0, 0.0, 0, 0, 0, 0};
    double weighted = 0.0;
    for (const auto& [tick, value] : chips.byTick) {
        r.total += value;
        weighted += tick / scale * value;
        // Only ticks strictly below the close count as profit, so chips at the close itself do
        // not.
        if (tick < closeTick)
            r.profit += value;
    }
    r.averageCost = r.total > 0.0 ? weighted / r.total : 0.0;
    double running = 0.0;
    bool f05 = false, f95 = false, f15 = false, f85 = false;
    // On the ascending walk, each percentile is the first tick where the running share passes 5,
    // 15, 85 or 95 %.
    for (const auto& [tick, value] : chips.byTick) {
        running += value;
        const double ratio = running / r.total;
        if (!f05 && ratio > 0.05) { r.p05 = tick; f05 = true; }
        if (!f95 && ratio > 0.95) { r.p95 = tick; f95 = true; }
        if (!f15 && ratio > 0.15) { r.p15 = tick; f15 = true; }
        if (!f85 && ratio > 0.85) { r.p85 = tick; f85 = true; }
    }
    return r;
}

// priceTicks may fall between ticks. An empty map gives 0 rather than dividing by zero.
double shareBelow(const Chips& chips, double priceTicks) {
    double below = 0.0, total = 0.0;
    for (const auto& [tick, value] : chips.byTick) {
        total += value;
        if (tick < priceTicks)
            below += value;
    }
    return total > 0.0 ? below / total : 0.0;
}

}  // namespace chipref
