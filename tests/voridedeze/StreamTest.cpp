// The stretch-wise kernels (calls queued and run a cache-sized stretch of
// bars at a time) give the same bits as the whole-series kernels, over
// programs that mix queued and unqueued calls, runs of values split by
// gaps, and series long enough for the recursive averages' lane blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Context.h"
#include "EngineHarness.h"
#include "IndicatorPrograms.h"

using namespace voridedeze::fml;
using voridedeze::Expr;
using vdztest::INV;
using Series = std::vector<float>;

namespace {

::testing::AssertionResult sameBits(const Series &expected, const Series &actual)
{
    if (expected.size() != actual.size())
        return ::testing::AssertionFailure() << "length " << actual.size() << ", expected " << expected.size();
    for (size_t i = 0; i < expected.size(); ++i) {
        if (std::memcmp(&expected[i], &actual[i], sizeof(float)) != 0)
            return ::testing::AssertionFailure() << "bar " << i << ": got " << actual[i] << ", expected " << expected[i];
    }
    return ::testing::AssertionSuccess();
}

// A price walk with a warm-up and gaps: every `every`-th bar (by a hash)
// has no value, and one long gap sits in the middle.
Series gappy(int n, unsigned seed, unsigned every)
{
    Series x = vdztest::walk(n, seed, 30.0f);
    for (int i = 0; i < n; ++i) {
        if ((static_cast<unsigned>(i) * 2654435761u + seed) % every == 0 || i < 5)
            x[static_cast<size_t>(i)] = INV;
    }
    for (int i = n / 2; i < n / 2 + 40 && i < n; ++i)
        x[static_cast<size_t>(i)] = INV;
    return x;
}

// Runs the context twice, queueing off then on, and compares the named
// results.
void expectSameRuns(vdztest::EngineHarness &h, const std::vector<const char *> &names)
{
    h.ctx()->stream.setQueueing(false);
    ASSERT_TRUE(h.run()) << h.error();
    std::vector<Series> whole;
    for (const char *name : names)
        whole.push_back(h.result(name));
    h.ctx()->stream.setQueueing(true);
    ASSERT_TRUE(h.run()) << h.error();
    for (size_t k = 0; k < names.size(); ++k) {
        SCOPED_TRACE(names[k]);
        EXPECT_TRUE(sameBits(whole[k], h.result(names[k])));
    }
}

}  // namespace

TEST(Stream, IndicatorProgramsMatchWholeSeriesKernels)
{
    struct Program {
        const char *label;
        FmlContext *(*build)(FmlVm *);
        std::vector<const char *> outputs;
    };
    const std::vector<Program> programs = {
        {"MA", vdztest::buildMa, {"MA1", "MA2", "MA3", "MA4"}},
        {"MACD", vdztest::buildMacd, {"DIF", "DEA", "MACD"}},
        {"KDJ", vdztest::buildKdj, {"RSV", "K", "D", "J"}},
        {"BOLL", vdztest::buildBoll, {"BOLL", "UB", "LB"}},
        {"RSI", vdztest::buildRsi, {"LC", "TMP1", "TMP2", "RSI1", "RSI2", "RSI3"}},
    };
    // Lengths around the lane blocks (16384 bars) and the stretches.
    for (int n : {1, 300, 5000, 40000}) {
        const Series c = vdztest::walk(n, 5);
        Series o(c.size()), hi(c.size()), lo(c.size());
        for (size_t i = 0; i < c.size(); ++i) {
            o[i] = i == 0 ? c[0] : c[i - 1];
            hi[i] = std::max(o[i], c[i]) + 0.05f;
            lo[i] = std::min(o[i], c[i]) - 0.05f - 0.01f * static_cast<float>(i % 5);
        }
        for (const Program &p : programs) {
            SCOPED_TRACE(std::string(p.label) + " over " + std::to_string(n) + " bars");
            vdztest::EngineHarness h;
            h.setSeries("C", c);
            h.setSeries("O", o);
            h.setSeries("H", hi);
            h.setSeries("L", lo);
            h.adopt(p.build(h.vm()));
            expectSameRuns(h, p.outputs);
        }
    }
}

TEST(Stream, QueuedFunctionsMatchWholeSeriesKernels)
{
    const Expr X = var("X"), Y = var("Y");
    for (const auto &[n, every] : std::vector<std::pair<int, unsigned>>{{60, 7}, {3000, 97}, {70000, 20011}, {70000, 1u << 31}}) {
        vdztest::EngineHarness h;
        h.setSeries("X", gappy(n, 3, every));
        h.setSeries("Y", gappy(n, 9, every * 3 + 1));
        for (float N : {0.0f, 1.0f, 4.0f, 26.0f, 5000.0f, 1e9f}) {
            const std::vector<std::pair<const char *, Expr>> cases = {
                {"MA", MA(X, N)}, {"SUM", SUM(X, N)}, {"COUNT", COUNT(X > Y, N)}, {"EVERY", EVERY(X > 30, N)},
                {"EXIST", EXIST(X > 31, N)}, {"HHV", HHV(X, N)}, {"LLV", LLV(X, N)}, {"STD", STD(X, N)},
                {"STDP", STDP(X, N)}, {"VAR", VAR(X, N)}, {"VARP", VARP(X, N)}, {"REF", REF(X, N)},
                {"EMA", EMA(X, N)}, {"SMA", SMA(X - REF(X, 1), N, 1)}, {"DMA", DMA(X, 0.05)},
                {"chain", SMA(EMA(EMA(X, N), 9), N, 1) / MA(Y, N) * 100},
                {"mixed", CROSS(EMA(X, N), MA(X, N)) + IF(X > Y, HHV(X, N), LLV(Y, N))},
                {"math", ABS(X - Y) * SQRT(X) / LN(Y) + MAX(X, 3) - MIN(2, Y) + (X >= Y) + NOT(X) + MOD(X, 3) + POW(X, 0.5)},
            };
            for (const auto &[label, expr] : cases) {
                SCOPED_TRACE(std::string(label) + " N=" + std::to_string(N) + " over " + std::to_string(n) + " bars");
                voridedeze::ProgramBuilder b(h.vm());
                b.let("T", expr);
                b.out("R", var("T") * 2 + EMA(var("T"), 5));
                b.out("S", REF(var("T"), 3) - WMA(var("T"), 4));
                h.adopt(b.take());
                expectSameRuns(h, {"T", "R", "S"});
            }
        }
    }
}

// A failing statement leaves the earlier statements' queued results
// computed, as the whole-series run does.
TEST(Stream, FailureKeepsEarlierResults)
{
    vdztest::EngineHarness h;
    h.setSeries("X", vdztest::walk(20000, 4));
    voridedeze::ProgramBuilder b(h.vm());
    b.let("A", EMA(var("X"), 12) - MA(var("X"), 5));
    b.out("B", var("A") + Expr::call("NOSUCHFUNCTION", {var("A")}));
    h.adopt(b.take());
    h.ctx()->stream.setQueueing(false);
    ASSERT_FALSE(h.run());
    const Series whole = h.result("A");
    const std::string error = h.error();
    h.ctx()->stream.setQueueing(true);
    ASSERT_FALSE(h.run());
    EXPECT_EQ(h.error(), error);
    EXPECT_TRUE(sameBits(whole, h.result("A")));
}
