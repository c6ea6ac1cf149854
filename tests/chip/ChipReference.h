#pragma once

#include <map>
#include <vector>

#include "chart/KData.h"
#include "vadizada.h"

// Bars given in whole ticks, and a plain reference calculation over them:
// maps keyed by tick, weights recomputed bar by bar, shares by the formula
// min(k, m - 1 - k) rather than the flank walk of the code under test.
namespace chipref {

struct TickBar {
    int low, high, close;  // ticks
    double vol;            // lots
    double turnover;       // percent
};

// KData with prices tick / 10^decimals, one day apart.
KDataSet barsOf(const std::vector<TickBar>& bars, int decimals);
QuoteCodeInfo infoWith(int decimals, const char* code = "600000", const char* name = "浦发银行");

struct Chips {
    std::map<int, double> byTick;
    double total = 0.0;
};

// Weights of bars 0 .. n - 1, newest first.
std::vector<double> weights(const std::vector<TickBar>& bars, int n);

// The chips of bars [from, to) as of reference bar n - 1.
Chips chipsOf(const std::vector<TickBar>& bars, int n, int from, int to);

struct Results {
    double total, profit, averageCost;
    int p05, p95, p15, p85;  // ticks
};

// closeTick: the reference bar's close.
Results resultsOf(const Chips& chips, int closeTick, double scale);

// Share of the chips below a price given in ticks.
double shareBelow(const Chips& chips, double priceTicks);

}  // namespace chipref
