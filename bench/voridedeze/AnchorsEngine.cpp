// The engine's rows for the performance anchors (../shared/anchors, run.sh
// with ENGINE_CMD): each standard indicator is one formula program, run over
// the bars the C libraries were timed on, counting what a chart pays per
// data change (clean, data length, the miss callback feeding the series,
// the run). Before anything is timed, every program's outputs are checked
// against plain double-precision loops of the libraries' definitions where
// those agree with ours (tails only where the seeding differs); a mismatch
// stops the command.
//
//   voridedeze_anchors series_10000.f64 series_1000000.f64
//
// Prints "indicator<TAB>engine<TAB>N<TAB>best ns/bar<TAB>median ns/bar".
// VDZ_ANCHORS_ONLY=<indicator prefix> keeps the matching rows (profiling);
// VDZ_ANCHORS_CPU=1 times with the thread's CPU clock instead of the wall
// clock (a look at the kernels while other processes take the cores; not
// what the anchors measure).
// Samples: one warm-up run, then ANCHORS_K samples (default 15) of runs
// back to back filling at least 2 ms each.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <ctime>
#include <vector>

#include "voridedeze.h"
#include "voridedeze_builder.hpp"

namespace {

using namespace voridedeze::fml;
using voridedeze::Expr;
using voridedeze::ProgramBuilder;

// One bar series read from a file. n is the length shared by all ten vectors. The double columns
// feed the reference loops below, and the float copies are what feed() hands the engine.
struct Bars {
    int n = 0;
    std::vector<double> o, h, l, c, v;   // as the libraries get them
    std::vector<float> fo, fh, fl, fc, fv;  // as the engine gets them (converted once)
};

bool load(const char *path, Bars &b)
{
    FILE *f = std::fopen(path, "rb");
    if (f == nullptr)
        return false;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    // The file holds five columns of n doubles, so a bar takes 5 × 8 = 40 bytes. A 400000-byte
    // file gives n = 10000. Bytes left over after the last whole bar are dropped by the integer
    // division.
    b.n = static_cast<int>(size / 40);
    // The order of these pointers fixes the file layout: all opens first, then all highs, lows,
    // closes and volumes.
    std::vector<double> *cols[5] = {&b.o, &b.h, &b.l, &b.c, &b.v};
    std::vector<float> *floats[5] = {&b.fo, &b.fh, &b.fl, &b.fc, &b.fv};
    // An empty file (n = 0) fails at once. The loop stops at the first column whose read comes up
    // short, leaving the later columns empty.
    bool ok = b.n > 0;
    for (int k = 0; k < 5 && ok; ++k) {
        cols[k]->resize(static_cast<size_t>(b.n));
        ok = std::fread(cols[k]->data(), sizeof(double), static_cast<size_t>(b.n), f) == static_cast<size_t>(b.n);
        // Each column is converted to float once, right after reading, so the timed runs pay no
        // conversion.
        floats[k]->assign(cols[k]->begin(), cols[k]->end());
    }
    std::fclose(f);
    return ok;
}

// What a chart's feed does: copies the bar column asked for into the argument.
int feed(void *user, FmlContext *, FmlArgument *arg, const char *name)
{
    // The user pointer is the Bars that runOnce registered. Any name other than the five price
    // columns returns 0 with nothing written. A match fills the buffer from fml_argument_data(arg,
    // n) with the whole column of n floats.
    const Bars &b = *static_cast<const Bars *>(user);
    const std::vector<float> *column = nullptr;
    if (std::strcmp(name, "O") == 0)
        column = &b.fo;
    else if (std::strcmp(name, "H") == 0)
        column = &b.fh;
    else if (std::strcmp(name, "L") == 0)
        column = &b.fl;
    else if (std::strcmp(name, "C") == 0)
        column = &b.fc;
    else if (std::strcmp(name, "V") == 0)
        column = &b.fv;
    if (column == nullptr)
        return 0;
    float *p = fml_argument_data(arg, b.n);
    std::memcpy(p, column->data(), sizeof(float) * static_cast<size_t>(b.n));
    return 1;
}

// The checking run, the calibration run and every timed run go through this same sequence. That
// makes each timing include the clean, the length, the callback and the feed's copies, not only
// fml_vm_run. The const_cast only fits the void* the callback takes, and feed only reads through
// it.
bool runOnce(FmlVm *vm, FmlContext *ctx, const Bars &b)
{
    fml_ctx_clean(ctx);
    fml_ctx_data_length(ctx, b.n);
    fml_ctx_miss_callback(ctx, const_cast<Bars *>(&b), &feed);
    return fml_vm_run(vm, ctx) == 1;
}

// Returns an empty vector when the output has no numeric data. checkOutputs then reports that
// output as missing because its size is not n.
std::vector<float> result(FmlContext *ctx, const char *name)
{
    FmlArgument *arg = fml_get_argument(ctx, name);
    const float *p = fml_argument_data_number(arg);
    return p == nullptr ? std::vector<float>() : std::vector<float>(p, p + fml_argument_data_count(arg));
}

// ---- The libraries' definitions, in double ---------------------------------

using Series = std::vector<double>;
// NaN marks bars where a reference has no value yet. checkOutputs skips those bars.
const double kNone = std::nan("");

// A trailing N-bar mean, recomputed from scratch at every bar. The first N - 1 entries stay NaN,
// so with N = 20 the first value is at index 19. A series shorter than N stays all NaN.
Series mean(const Series &x, int N)
{
    Series r(x.size(), kNone);
    for (size_t i = N - 1; i < x.size(); ++i) {
        double s = 0.0;
        for (size_t k = i + 1 - N; k <= i; ++k)
            s += x[k];
        r[i] = s / N;
    }
    return r;
}

// Divides the squared deviations from the same window's mean by N - 1 when sample is set, and by N
// otherwise.
Series deviation(const Series &x, int N, bool sample)
{
    Series r(x.size(), kNone);
    const Series m = mean(x, N);
    for (size_t i = N - 1; i < x.size(); ++i) {
        double s = 0.0;
        for (size_t k = i + 1 - N; k <= i; ++k)
            s += (x[k] - m[i]) * (x[k] - m[i]);
        r[i] = std::sqrt(s / (sample ? N - 1 : N));
    }
    return r;
}

// Exponential smoothing with weight a on the newest value, seeded with the first non-NaN input.
// NaN inputs keep NaN in the result and leave y untouched. For EMA(12), a = 2/13 gives y = 2/13·x
// + 11/13·y.
Series smoothed(const Series &x, double a)
{
    Series r(x.size(), kNone);
    bool seeded = false;
    double y = 0.0;
    for (size_t i = 0; i < x.size(); ++i) {
        if (std::isnan(x[i]))
            continue;
        y = seeded ? a * x[i] + (1.0 - a) * y : x[i];
        seeded = true;
        r[i] = y;
    }
    return r;
}

// The window maximum or minimum over the last N bars. e starts at x[i], which lies inside the
// window, so it never holds a value from outside it.
Series extreme(const Series &x, int N, bool highest)
{
    Series r(x.size(), kNone);
    for (size_t i = N - 1; i < x.size(); ++i) {
        double e = x[i];
        for (size_t k = i + 1 - N; k <= i; ++k)
            e = highest ? std::max(e, x[k]) : std::min(e, x[k]);
        r[i] = e;
    }
    return r;
}

Series asDouble(const std::vector<float> &x)
{
    return Series(x.begin(), x.end());
}

// One output compared from bar `from` on: |engine - reference| within
// rel * max(|reference|, floor).
struct Check {
    // The output name looked up in the context, or passed to the derived function.
    const char *output;
    Series expected;
    int from;
    double rel;
    // The floor keeps the relative error meaningful near zero. With a floor of 10, a reference of
    // 0.5 is judged against 10, so rel = 1e-5 allows 1e-4 absolute.
    double floor;
};

// When derived is set it replaces the direct read of each output, letting a case compare
// transformed engine values. Every check must pass. The first failure prints the bar and both
// values, and returns false.
bool checkOutputs(FmlContext *ctx, const char *indicator, int n, const std::vector<Check> &checks,
                  const std::function<Series(const char *)> &derived)
{
    for (const Check &c : checks) {
        const Series got = derived ? derived(c.output) : asDouble(result(ctx, c.output));
        if (static_cast<int>(got.size()) != n) {
            std::fprintf(stderr, "%s N=%d: no output %s\n", indicator, n, c.output);
            return false;
        }
        double worst = 0.0;
        for (int i = c.from; i < n; ++i) {
            const double e = c.expected[static_cast<size_t>(i)];
            if (std::isnan(e))
                continue;
            const double g = got[static_cast<size_t>(i)];
            const double err = std::fabs(g - e) / std::max(std::fabs(e), c.floor);
            // Written as a negation so that a NaN in the engine's output, whose comparisons are
            // all false, also counts as a failure.
            if (!(err <= c.rel)) {
                std::fprintf(stderr, "%s N=%d: %s at bar %d is %.9g, the libraries' definition gives %.9g\n",
                             indicator, n, c.output, i, g, e);
                return false;
            }
            worst = std::max(worst, err);
        }
        // Each passing output prints one line starting with "#" and its worst relative difference,
        // which keeps these lines apart from the tab-separated result rows.
        std::printf("# check N=%d %-14s %-4s vs library definition from bar %d: max rel diff %.2e\n", n, indicator,
                    c.output, c.from, worst);
    }
    return true;
}

// ---- Programs --------------------------------------------------------------

struct Case {
    // The name printed in each row and matched by the VDZ_ANCHORS_ONLY prefix.
    const char *indicator;
    // Adds the program's lines to a builder. main turns the builder into a context.
    std::function<void(ProgramBuilder &)> program;
    // Runs after one full run on the context, against the same bars.
    std::function<bool(FmlContext *, const Bars &)> check;
};

// Where the seeding differs from the libraries' (EMA chains, Wilder), the
// tails agree once the start has decayed.
int tail(int n) { return std::max(0, n - 1000); }

// Each case pairs a formula program with a check built from the double-precision definitions
// above.
std::vector<Case> cases()
{
    std::vector<Case> list;
    list.push_back({"SMA(C,20)", [](ProgramBuilder &b) { b.out("MA", MA(C, 20)); },
                    [](FmlContext *ctx, const Bars &b) {
                        // Compared from bar 19, the first full 20-bar window.
                        return checkOutputs(ctx, "SMA(C,20)", b.n, {{"MA", mean(b.c, 20), 19, 1e-6, 1.0}}, nullptr);
                    }});
    // The weight 2/13 is 2/(12 + 1). The check starts at bar 0 because the seeding matches.
    list.push_back({"EMA(C,12)", [](ProgramBuilder &b) { b.out("EMA", EMA(C, 12)); },
                    [](FmlContext *ctx, const Bars &b) {
                        // Seeded with the first bar, as Tulip's.
                        return checkOutputs(ctx, "EMA(C,12)", b.n, {{"EMA", smoothed(b.c, 2.0 / 13), 0, 1e-6, 1.0}},
                                            nullptr);
                    }});
    list.push_back({"MACD(12,26,9)",
                    [](ProgramBuilder &b) {
                        // DIF and DEA name the outputs defined below under those names, so later
                        // lines can refer to them.
                        const Expr DIF = var("DIF"), DEA = var("DEA");
                        b.out("DIF", EMA(C, 12) - EMA(C, 26));
                        b.out("DEA", EMA(DIF, 9));
                        b.out("MACD", (DIF - DEA) * 2);
                    },
                    [](FmlContext *ctx, const Bars &b) {
                        // TA-Lib's 2/(n+1) weights; its SMA seeds decay, so
                        // tails. Its histogram is DIF - DEA, ours twice that.
                        const Series e12 = smoothed(b.c, 2.0 / 13), e26 = smoothed(b.c, 2.0 / 27);
                        // hist is doubled to match the program's (DIF - DEA) * 2.
                        Series dif(e12.size()), hist(e12.size());
                        for (size_t i = 0; i < dif.size(); ++i)
                            dif[i] = e12[i] - e26[i];
                        // 2/10 is 2/(9 + 1), the weight of the 9-bar signal line.
                        const Series dea = smoothed(dif, 2.0 / 10);
                        for (size_t i = 0; i < dif.size(); ++i)
                            hist[i] = 2.0 * (dif[i] - dea[i]);
                        // DIF is a difference of prices near 100: float
                        // rounding of the prices (about 1e-5 absolute)
                        // bounds its accuracy, not DIF's size.
                        return checkOutputs(ctx, "MACD(12,26,9)", b.n,
                                            {{"DIF", dif, tail(b.n), 1e-5, 10.0},
                                             {"DEA", dea, tail(b.n), 1e-5, 10.0},
                                             {"MACD", hist, tail(b.n), 1e-5, 10.0}},
                                            nullptr);
                    }});
    // Scaling the population deviation by sqrt(26/25) = sqrt(N/(N - 1)) gives the sample
    // deviation. It is compared from bar 25, the first full window.
    list.push_back({"STD(C,26)", [](ProgramBuilder &b) { b.out("STD", STD(C, 26)); },
                    [](FmlContext *ctx, const Bars &b) {
                        // The libraries' population deviation times sqrt(N/(N-1)).
                        Series e = deviation(b.c, 26, false);
                        for (double &v : e)
                            v *= std::sqrt(26.0 / 25.0);
                        return checkOutputs(ctx, "STD(C,26)", b.n, {{"STD", e, 25, 1e-4, 0.1}}, nullptr);
                    }});
    list.push_back({"BOLL(20,2)",
                    [](ProgramBuilder &b) {
                        const Expr BOLL = var("BOLL");
                        b.out("BOLL", MA(C, 20));
                        // UB and LB lie two of the engine's STD from BOLL. The half width compared
                        // below is derived from them.
                        b.out("UB", BOLL + 2 * STD(C, 20));
                        b.out("LB", BOLL - 2 * STD(C, 20));
                    },
                    [](FmlContext *ctx, const Bars &b) {
                        // Middle band as the libraries'; the band's half
                        // width in the libraries' population terms.
                        const Series mid = mean(b.c, 20);
                        Series half = deviation(b.c, 20, false);
                        for (double &v : half)
                            v *= 2.0;
                        const Series boll = asDouble(result(ctx, "BOLL")), ub = asDouble(result(ctx, "UB")),
                                     lb = asDouble(result(ctx, "LB"));
                        auto derived = [&](const char *name) {
                            Series r(boll.size());
                            // UB - BOLL is twice the engine's sample deviation. Multiplying by
                            // sqrt(19/20) gives twice the population deviation over 20 bars, the
                            // half value. BOLL - LB is converted the same way, so both bands are
                            // checked against the same half.
                            const double toPopulation = std::sqrt(19.0 / 20.0);
                            for (size_t i = 0; i < r.size(); ++i) {
                                if (std::strcmp(name, "BOLL") == 0)
                                    r[i] = boll[i];
                                else if (std::strcmp(name, "UB") == 0)
                                    r[i] = (ub[i] - boll[i]) * toPopulation;
                                else
                                    r[i] = (boll[i] - lb[i]) * toPopulation;
                            }
                            return r;
                        };
                        return checkOutputs(ctx, "BOLL(20,2)", b.n,
                                            {{"BOLL", mid, 19, 1e-6, 1.0}, {"UB", half, 19, 1e-3, 0.1},
                                             {"LB", half, 19, 1e-3, 0.1}},
                                            derived);
                    }});
    list.push_back({"RSI(14)",
                    [](ProgramBuilder &b) {
                        const Expr LC = var("LC");
                        // LC is defined with let rather than out, so it is an intermediate and not
                        // a result.
                        b.let("LC", REF(C, 1));
                        // The check models SMA(X, 14, 1) as smoothing with weight 1/14 over the up
                        // moves and over all moves.
                        b.out("RSI", SMA(MAX(C - LC, 0), 14, 1) / SMA(ABS(C - LC), 14, 1) * 100);
                    },
                    [](FmlContext *ctx, const Bars &b) {
                        // Wilder smoothing of the up moves over all moves; the
                        // libraries seed with a mean of 14 moves, so tails.
                        Series up(b.c.size(), kNone), all(b.c.size(), kNone);
                        // Bar 0 has no previous close and stays NaN, so both smoothings seed at
                        // bar 1.
                        for (size_t i = 1; i < b.c.size(); ++i) {
                            const double d = b.c[i] - b.c[i - 1];
                            up[i] = std::max(d, 0.0);
                            all[i] = std::fabs(d);
                        }
                        const Series su = smoothed(up, 1.0 / 14), sa = smoothed(all, 1.0 / 14);
                        Series rsi(su.size());
                        for (size_t i = 0; i < rsi.size(); ++i)
                            rsi[i] = su[i] / sa[i] * 100.0;
                        return checkOutputs(ctx, "RSI(14)", b.n, {{"RSI", rsi, tail(b.n), 1e-3, 1.0}}, nullptr);
                    }});
    list.push_back({"KDJ(9,3,3)",
                    [](ProgramBuilder &b) {
                        const Expr RSV = var("RSV"), K = var("K"), D = var("D");
                        // LLV(L, 9) appears twice in the program, and the check computes it once
                        // as ll.
                        b.let("RSV", (C - LLV(L, 9)) / (HHV(H, 9) - LLV(L, 9)) * 100);
                        b.out("K", SMA(RSV, 3, 1));
                        b.out("D", SMA(K, 3, 1));
                        b.out("J", 3 * K - 2 * D);
                    },
                    [](FmlContext *ctx, const Bars &b) {
                        // TA_STOCH with EMA(5) smoothing (alpha 1/3), seeded
                        // differently: tails.
                        const Series hh = extreme(b.h, 9, true), ll = extreme(b.l, 9, false);
                        Series rsv(b.c.size(), kNone);
                        // Starts at bar 8, the first full 9-bar window of highs and lows.
                        for (size_t i = 8; i < rsv.size(); ++i)
                            rsv[i] = (b.c[i] - ll[i]) / (hh[i] - ll[i]) * 100.0;
                        // Weight 1/3 is the check's model of SMA(X, 3, 1). D smooths K the same
                        // way.
                        const Series k = smoothed(rsv, 1.0 / 3), d = smoothed(k, 1.0 / 3);
                        Series j(k.size());
                        for (size_t i = 0; i < j.size(); ++i)
                            j[i] = 3 * k[i] - 2 * d[i];
                        return checkOutputs(ctx, "KDJ(9,3,3)", b.n,
                                            {{"K", k, tail(b.n), 1e-3, 1.0}, {"D", d, tail(b.n), 1e-3, 1.0},
                                             {"J", j, tail(b.n), 1e-3, 1.0}},
                                            nullptr);
                    }});
    list.push_back({"CCI(14)",
                    [](ProgramBuilder &b) {
                        const Expr TYP = var("TYP");
                        b.let("TYP", (H + L + C) / 3);
                        // The program divides by 0.015 times AVEDEV, the same mean absolute
                        // deviation the check computes.
                        b.out("CCI", (TYP - MA(TYP, 14)) / (0.015 * AVEDEV(TYP, 14)));
                    },
                    [](FmlContext *ctx, const Bars &b) {
                        Series typ(b.c.size()), cci(b.c.size(), kNone);
                        for (size_t i = 0; i < typ.size(); ++i)
                            typ[i] = (b.h[i] + b.l[i] + b.c[i]) / 3.0;
                        const Series m = mean(typ, 14);
                        // The absolute deviations are taken from the current window's mean m[i],
                        // not from each bar's own mean.
                        for (size_t i = 13; i < typ.size(); ++i) {
                            double dev = 0.0;
                            for (size_t k = i - 13; k <= i; ++k)
                                dev += std::fabs(typ[k] - m[i]);
                            cci[i] = (typ[i] - m[i]) / (0.015 * dev / 14.0);
                        }
                        // Float prices near 100 against deviations near 1:
                        // absolute error about 1e-5 * 100 / 0.015.
                        return checkOutputs(ctx, "CCI(14)", b.n, {{"CCI", cci, 13, 1e-3, 100.0}}, nullptr);
                    }});
    // The maximum of float-converted highs is one of those highs exactly, so the tolerance is
    // tight.
    list.push_back({"HHV(H,20)", [](ProgramBuilder &b) { b.out("HHV", HHV(H, 20)); },
                    [](FmlContext *ctx, const Bars &b) {
                        return checkOutputs(ctx, "HHV(H,20)", b.n, {{"HHV", extreme(b.h, 20, true), 19, 1e-7, 1.0}},
                                            nullptr);
                    }});
    list.push_back({"LLV(L,20)", [](ProgramBuilder &b) { b.out("LLV", LLV(L, 20)); },
                    [](FmlContext *ctx, const Bars &b) {
                        return checkOutputs(ctx, "LLV(L,20)", b.n, {{"LLV", extreme(b.l, 20, false), 19, 1e-7, 1.0}},
                                            nullptr);
                    }});
    return list;
}

// ---- Timing ----------------------------------------------------------------

using Clock = std::chrono::steady_clock;

// Measures only the CPU time this thread consumed, so time spent waiting for a core is left out.
double threadSeconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double secondsPerRun(FmlVm *vm, FmlContext *ctx, const Bars &b, int reps)
{
    // Static, so the variable is read once. Any value, even "0", selects the CPU clock because
    // only presence is tested.
    static const bool cpuClock = std::getenv("VDZ_ANCHORS_CPU") != nullptr;
    const auto start = Clock::now();
    const double cpuStart = cpuClock ? threadSeconds() : 0.0;
    for (int r = 0; r < reps; ++r) {
        // A failed run ends the process with status 1 after printing the context's error text.
        if (!runOnce(vm, ctx, b)) {
            std::fprintf(stderr, "run failed: %s\n", fml_ctx_error_text(ctx));
            std::exit(1);
        }
    }
    if (cpuClock)
        return (threadSeconds() - cpuStart) / reps;
    // The mean seconds per run over the reps.
    return std::chrono::duration<double>(Clock::now() - start).count() / reps;
}

// One result row. ctx stays alive until main releases it after printing. reps is fixed by
// calibration, and samples gets one entry per round.
struct Timed {
    const Case *c;
    const Bars *bars;
    FmlContext *ctx;
    int reps = 1;
    std::vector<double> samples;
};

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s series_<N>.f64 ...\n", argv[0]);
        return 2;
    }
    const char *kText = std::getenv("ANCHORS_K");
    // A missing, zero, negative or unparsable ANCHORS_K falls back to 15 rounds.
    const int k = kText != nullptr && std::atoi(kText) > 0 ? std::atoi(kText) : 15;
    std::vector<Bars> series(static_cast<size_t>(argc - 1));
    for (int a = 1; a < argc; ++a) {
        if (!load(argv[a], series[static_cast<size_t>(a - 1)])) {
            std::fprintf(stderr, "cannot read %s\n", argv[a]);
            return 1;
        }
    }
    FmlVm *vm = fml_vm_create();
    const std::vector<Case> list = cases();
    const char *only = std::getenv("VDZ_ANCHORS_ONLY");
    std::vector<Timed> timed;
    // For each file, every selected case builds its own program and context. Rows print in this
    // order: file first, then case.
    for (const Bars &b : series) {
        for (const Case &c : list) {
            // A prefix match, so "SMA" keeps only SMA(C,20), and "" keeps every case.
            if (only != nullptr && std::strncmp(c.indicator, only, std::strlen(only)) != 0)
                continue;
            ProgramBuilder builder(vm);
            c.program(builder);
            // nullptr means the builder produced no program.
            FmlContext *ctx = builder.take();
            // This first run supplies the outputs the check reads, and it is also the warm-up run.
            if (ctx == nullptr || !runOnce(vm, ctx, b)) {
                std::fprintf(stderr, "%s: %s\n", c.indicator, ctx != nullptr ? fml_ctx_error_text(ctx) : "no program");
                return 1;
            }
            if (!c.check(ctx, b))
                return 1;
            Timed t;
            t.c = &c;
            t.bars = &b;
            t.ctx = ctx;
            // Calibration: runs that fill about 2 ms.
            const double once = secondsPerRun(vm, ctx, b, 1);
            // reps is the number of runs needed to fill 2 ms. A single run of 0.15 ms gives
            // ceil(0.002 / 0.00015) = ceil(13.33) = 14 reps. The 1e-9 floor avoids dividing by
            // zero when the clock shows no time.
            t.reps = std::max(1, static_cast<int>(std::ceil(0.002 / std::max(once, 1e-9))));
            timed.push_back(std::move(t));
        }
    }
    // Round-robin samples, as the anchors take theirs.
    for (int round = 0; round < k; ++round) {
        // One sample per row per round, so slow stretches of machine load spread over all rows
        // instead of landing on one.
        for (Timed &t : timed)
            t.samples.push_back(secondsPerRun(vm, t.ctx, *t.bars, t.reps));
    }
    for (Timed &t : timed) {
        std::sort(t.samples.begin(), t.samples.end());
        // Converts seconds per run into nanoseconds per bar. 5e-5 s per run on 10000 bars gives
        // 5e-5 × 1e9 / 10000 = 5 ns/bar.
        const double perBar = 1e9 / t.bars->n;
        const size_t m = t.samples.size();
        // With the default 15 samples the median is index 7. An even count averages the two middle
        // samples.
        const double median = m % 2 != 0 ? t.samples[m / 2] : (t.samples[m / 2 - 1] + t.samples[m / 2]) / 2;
        // After sorting, front() holds the best, meaning smallest, sample.
        std::printf("%s\tengine\t%d\t%.4f\t%.4f\n", t.c->indicator, t.bars->n, t.samples.front() * perBar,
                    median * perBar);
        // Each context is released before the VM that built it.
        fml_ctx_release(t.ctx);
    }
    fml_vm_release(vm);
    return 0;
}
