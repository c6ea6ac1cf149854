// Indicator programs in the VM against plain hand-written loops of the same
// definitions (warm-up and seeding included), over 10 thousand and 1 million
// bars. A VM run includes what a chart pays per data change: clean, data
// length, miss callbacks copying the bar series in, and the run itself.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "EngineHarness.h"
#include "IndicatorPrograms.h"

namespace {

// Marker for a bar without a value. Every loop below writes it for warm-up bars and tests for it
// by exact equality, and agree() expects the VM to mark the same bars.
const float INV = FMLInvalidValue;

struct Bars {
    std::vector<float> o, h, l, c, v;
};

// Keeps two cached series, one for sizes up to 10000 and one for larger sizes. A cache is rebuilt
// only when the requested size differs from its current length, so asking for another size in the
// same bucket replaces the data an earlier reference points to.
const Bars &bars(int n)
{
    static Bars small, large;
    Bars &b = n <= 10000 ? small : large;
    if (static_cast<int>(b.c.size()) != n) {
        b.c = vdztest::walk(n, 5);
        b.o.resize(n);
        b.h.resize(n);
        b.l.resize(n);
        b.v.resize(n);
        for (int i = 0; i < n; ++i) {
            // Each open is the previous close, and the first bar opens at its own close.
            b.o[i] = i == 0 ? b.c[0] : b.c[i - 1];
            // The high sits above both open and close by 0.05 plus 0.01 per step of i % 7. For
            // example, at i = 10 it is max(o, c) + 0.08.
            b.h[i] = std::max(b.o[i], b.c[i]) + 0.05f + 0.01f * static_cast<float>(i % 7);
            b.l[i] = std::min(b.o[i], b.c[i]) - 0.05f - 0.01f * static_cast<float>(i % 5);
            b.v[i] = 1000.0f + static_cast<float>(i % 97);
        }
    }
    return b;
}

// ---- Hand-written loops -------------------------------------------------

void handMa(const float *x, int n, int N, float *out)
{
    // The running sum is kept in double so that adding and dropping a million values does not
    // drift.
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        sum += x[i];
        // Once the window is full, the bar leaving it is subtracted. With N = 5, bar 5 drops x[0].
        if (i >= N)
            sum -= x[i - N];
        // The first N - 1 bars are warm-up. With N = 5, bar 4 is the first output, the mean of
        // x[0..4].
        out[i] = i >= N - 1 ? static_cast<float>(sum / N) : INV;
    }
}

// Exponential smoothing seeded with the first valid input. An invalid input writes the marker and
// reseeds at the next valid bar. With a = 1/3 and inputs 90 then 60, the outputs are 90 and then
// 60/3 + 2·90/3 = 80.
void handSmooth(const float *x, int n, double a, float *out)
{
    bool seeded = false;
    double y = 0.0;
    for (int i = 0; i < n; ++i) {
        if (x[i] == INV) {
            out[i] = INV;
            seeded = false;
            continue;
        }
        y = seeded ? a * x[i] + (1.0 - a) * y : x[i];
        seeded = true;
        out[i] = static_cast<float>(y);
    }
}

// Seven output buffers of n floats. Each loop fills as many as it needs, and vmRun compares only
// `a` with the VM.
struct Hand {
    std::vector<float> a, b, c, d, e, f, g;
    explicit Hand(int n) : a(n), b(n), c(n), d(n), e(n), f(n), g(n) {}
};

void handMaProgram(const Bars &in, Hand &o)
{
    const int n = static_cast<int>(in.c.size());
    // Periods 5, 10, 20 and 60 go to buffers a to d.
    handMa(in.c.data(), n, 5, o.a.data());
    handMa(in.c.data(), n, 10, o.b.data());
    handMa(in.c.data(), n, 20, o.c.data());
    handMa(in.c.data(), n, 60, o.d.data());
}

void handMacd(const Bars &in, Hand &o)
{
    const int n = static_cast<int>(in.c.size());
    const float *c = in.c.data();
    float *dif = o.a.data(), *dea = o.b.data(), *macd = o.c.data();
    // Both EMAs are seeded with the first close, so bar 0 has DIF 0, DEA 0 and MACD 0, and no bar
    // is marked invalid.
    double fast = c[0], slow = c[0], signal = 0.0;
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            // These are the 12- and 26-period EMAs, with alpha 2/(N+1).
            fast = 2.0 / 13 * c[i] + (1 - 2.0 / 13) * fast;
            slow = 2.0 / 27 * c[i] + (1 - 2.0 / 27) * slow;
        }
        // Each EMA is rounded to float before the subtraction, so DIF is the difference of the
        // float values.
        dif[i] = static_cast<float>(fast) - static_cast<float>(slow);
        // DEA is the 9-period EMA of DIF, seeded with the first DIF.
        signal = i == 0 ? dif[0] : 2.0 / 10 * dif[i] + (1 - 2.0 / 10) * signal;
        dea[i] = static_cast<float>(signal);
        macd[i] = (dif[i] - dea[i]) * 2.0f;
    }
}

void handKdj(const Bars &in, Hand &o)
{
    const int n = static_cast<int>(in.c.size()), N = 9;
    // Buffer d only holds the RSV as scratch. K, D and J go to a, b and c.
    float *rsv = o.d.data(), *k = o.a.data(), *d = o.b.data(), *j = o.c.data();
    for (int i = 0; i < n; ++i) {
        if (i < N - 1) {
            rsv[i] = INV;
            continue;
        }
        float hh = in.h[i], ll = in.l[i];
        // The window is the 8 bars before i together with bar i, whose values seed hh and ll.
        for (int w = i - N + 1; w < i; ++w) {
            hh = std::max(hh, in.h[w]);
            ll = std::min(ll, in.l[w]);
        }
        const float range = hh - ll;
        // For example, hh = 12, ll = 10 and close 11 give 50. A flat window marks the bar invalid,
        // which also reseeds K and D at the next bar that has a value.
        rsv[i] = range == 0.0f ? INV : (in.c[i] - ll) / range * 100.0f;
    }
    // K smooths the RSV with alpha 1/3, D smooths K the same way, and J is 3K − 2D wherever both
    // have a value.
    handSmooth(rsv, n, 1.0 / 3, k);
    handSmooth(k, n, 1.0 / 3, d);
    for (int i = 0; i < n; ++i)
        j[i] = k[i] == INV || d[i] == INV ? INV : 3.0f * k[i] - 2.0f * d[i];
}

void handBoll(const Bars &in, Hand &o)
{
    const int n = static_cast<int>(in.c.size()), N = 26;
    const float *c = in.c.data();
    float *mid = o.a.data(), *up = o.b.data(), *down = o.c.data();
    double s1 = 0.0, s2 = 0.0;
    // Closes are shifted by the first close so the sums stay small. This limits cancellation in s2
    // − s1²/N when prices are large and close together.
    const double shift = c[0];
    for (int i = 0; i < n; ++i) {
        const double x = c[i] - shift;
        s1 += x;
        s2 += x * x;
        if (i >= N) {
            const double y = c[i - N] - shift;
            s1 -= y;
            s2 -= y * y;
        }
        if (i < N - 1) {
            mid[i] = up[i] = down[i] = INV;
            continue;
        }
        const float ma = static_cast<float>(s1 / N + shift);
        // This is the sample deviation (divided by N − 1). Rounding can leave the variance
        // slightly negative on flat data, so it is clamped at zero before the square root.
        const float sd = static_cast<float>(std::sqrt(std::max(0.0, (s2 - s1 * s1 / N) / (N - 1))));
        mid[i] = ma;
        up[i] = ma + 2.0f * sd;
        down[i] = ma - 2.0f * sd;
    }
}

void handRsi(const Bars &in, Hand &o)
{
    const int n = static_cast<int>(in.c.size());
    const float *c = in.c.data();
    float *out[3] = {o.a.data(), o.b.data(), o.c.data()};
    const int periods[3] = {6, 12, 24};
    // These hold the smoothed gains and smoothed absolute moves for periods 6, 12 and 24.
    double up[3] = {}, all[3] = {};
    for (int i = 0; i < n; ++i) {
        if (i == 0) {
            out[0][0] = out[1][0] = out[2][0] = INV;
            continue;
        }
        const float diff = c[i] - c[i - 1];
        const float gain = std::max(diff, 0.0f), move = std::fabs(diff);
        for (int k = 0; k < 3; ++k) {
            const double a = 1.0 / periods[k];
            // Both averages are seeded with the first difference. A first move of +0.5 gives up =
            // all = 0.5, so the RSI is 100.
            up[k] = i == 1 ? gain : a * gain + (1 - a) * up[k];
            all[k] = i == 1 ? move : a * move + (1 - a) * all[k];
            const float u = static_cast<float>(up[k]), t = static_cast<float>(all[k]);
            // When the price has never moved, the smoothed move is zero and the bar is marked
            // invalid.
            out[k][i] = t == 0.0f ? INV : u / t * 100.0f;
        }
    }
}

// ---- VM runs -------------------------------------------------------------

using Builder = FmlContext *(*)(FmlVm *);

struct VmProgram {
    // The four series are registered before the program is built and adopted. Volume is not passed
    // in.
    vdztest::EngineHarness harness;
    VmProgram(const Bars &b, Builder build)
    {
        harness.setSeries("O", b.o);
        harness.setSeries("H", b.h);
        harness.setSeries("L", b.l);
        harness.setSeries("C", b.c);
        harness.adopt(build(harness.vm()));
    }
};

// Checks once that the VM and the hand loop agree on an output.
bool agree(const std::vector<float> &vm, const std::vector<float> &hand)
{
    // Both sides must mark the same bars as invalid.
    if (vm.size() != hand.size())
        return false;
    for (size_t i = 0; i < vm.size(); ++i) {
        if ((vm[i] == INV) != (hand[i] == INV))
            return false;
        // The tolerance is relative, 1e-3 of |hand| with a floor of 1. A hand value of 50 allows
        // 0.05, and values under 1 allow 0.001.
        if (vm[i] != INV && std::fabs(vm[i] - hand[i]) > 1e-3f * std::max(1.0f, std::fabs(hand[i])))
            return false;
    }
    return true;
}

// An indicator is its VM builder, its hand loop, and the name of the VM output checked against
// hand buffer `a`.
struct Indicator {
    Builder build;
    void (*hand)(const Bars &, Hand &);
    const char *firstOutput;
};

const Indicator kMa{vdztest::buildMa, handMaProgram, "MA1"};
const Indicator kMacd{vdztest::buildMacd, handMacd, "DIF"};
const Indicator kKdj{vdztest::buildKdj, handKdj, "K"};
// The BOLL program also outputs its K-line bars (high, open, low, close);
// a hand loop of the same definition produces them too.
void handBollWithBars(const Bars &in, Hand &o)
{
    // The bands go to a to c, and the bars go to d to g in the order high, open, low, close.
    handBoll(in, o);
    const size_t bytes = in.c.size() * sizeof(float);
    std::memcpy(o.d.data(), in.h.data(), bytes);
    std::memcpy(o.e.data(), in.o.data(), bytes);
    std::memcpy(o.f.data(), in.l.data(), bytes);
    std::memcpy(o.g.data(), in.c.data(), bytes);
}

const Indicator kBoll{vdztest::buildBoll, handBollWithBars, "BOLL"};
const Indicator kRsi{vdztest::buildRsi, handRsi, "RSI1"};
// BOLL without its K-line bars: the bands alone, against the bands' loop.
const Indicator kMboll{vdztest::buildMboll, handBoll, "BOLL"};

// The program is built and checked once, outside the timed loop. A failed run or a mismatch on the
// first output skips the benchmark.
void vmRun(benchmark::State &state, const Indicator &ind)
{
    const Bars &b = bars(static_cast<int>(state.range(0)));
    VmProgram p(b, ind.build);
    Hand hand(static_cast<int>(b.c.size()));
    ind.hand(b, hand);
    if (!p.harness.run() || !agree(p.harness.result(ind.firstOutput), hand.a)) {
        state.SkipWithError("the VM and the hand loop disagree");
        return;
    }
    // Only harness.run() is timed here.
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.harness.run());
        benchmark::ClobberMemory();
    }
    // Items are bars, so the reported rate is bars per second. For example, 500 iterations over
    // 10000 bars count 5,000,000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void handRun(benchmark::State &state, const Indicator &ind)
{
    const Bars &b = bars(static_cast<int>(state.range(0)));
    // The same buffers are reused on every iteration. The hand side is not checked here, because
    // vmRun compares against it.
    Hand hand(static_cast<int>(b.c.size()));
    for (auto _ : state) {
        ind.hand(b, hand);
        benchmark::DoNotOptimize(hand.a.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The macro registers a VM benchmark and a hand benchmark for one indicator, each at 10 thousand
// and 1 million bars, reported in microseconds.
#define INDICATOR_BENCH(NAME, IND)                                                      \
    void BM_Vm_##NAME(benchmark::State &s) { vmRun(s, IND); }                           \
    void BM_Hand_##NAME(benchmark::State &s) { handRun(s, IND); }                       \
    BENCHMARK(BM_Vm_##NAME)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);   \
    BENCHMARK(BM_Hand_##NAME)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

INDICATOR_BENCH(MA_5_10_20_60, kMa)
INDICATOR_BENCH(MACD, kMacd)
INDICATOR_BENCH(KDJ, kKdj)
INDICATOR_BENCH(BOLL, kBoll)
INDICATOR_BENCH(RSI, kRsi)

INDICATOR_BENCH(MBOLL, kMboll)

// The five programs one after another, as a chart with five panes runs them.
void BM_Vm_AllFive(benchmark::State &state)
{
    // This runs only at 10 thousand bars and reports no item count. The BOLL program here includes
    // its bar outputs.
    const Bars &b = bars(static_cast<int>(state.range(0)));
    VmProgram ma(b, kMa.build), macd(b, kMacd.build), kdj(b, kKdj.build), boll(b, kBoll.build), rsi(b, kRsi.build);
    for (auto _ : state) {
        // The && stops at the first run that fails, so the remaining programs are skipped for that
        // iteration.
        benchmark::DoNotOptimize(ma.harness.run() && macd.harness.run() && kdj.harness.run() && boll.harness.run()
                                 && rsi.harness.run());
    }
}
BENCHMARK(BM_Vm_AllFive)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
