// The window kernels (sums, means, variances and deviations that step
// interleaved sums and finish blocks of windows in vectorised passes)
// against plain loops of the same definitions: one running sum per run,
// the added and the dropped bar taken one at a time, a division and a
// double square root per result. Means, sums and variances may differ
// from the plain loops by float rounding only; counts and AVEDEV (whose
// terms are added in the same order) must be the same bits. Both the
// whole-series and the stretch-wise (queued) kernels are checked, over
// runs split by invalid bars, N = 0, N = 1, N beyond the data and lengths
// around the blocks, recounts and stretches.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Context.h"
#include "EngineHarness.h"

using namespace voridedeze::fml;
using voridedeze::Expr;
using vdztest::INV;
using Series = std::vector<float>;

namespace {

// A price walk scaled by `scale`, with a warm-up, scattered invalid bars
// (every `every`-th by a hash) and one long gap.
Series gappy(int n, unsigned seed, unsigned every, float scale)
{
    Series x = vdztest::walk(n, seed, 30.0f);
    for (int i = 0; i < n; ++i) {
        x[static_cast<size_t>(i)] *= scale;
        if ((static_cast<unsigned>(i) * 2654435761u + seed) % every == 0 || i < 3)
            x[static_cast<size_t>(i)] = INV;
    }
    for (int i = n / 3; i < n / 3 + 30 && i < n; ++i)
        x[static_cast<size_t>(i)] = INV;
    return x;
}

// Calls f(begin, end) for each maximal run of valid bars.
void forRuns(const Series &x, const std::function<void(int, int)> &f)
{
    const int n = static_cast<int>(x.size());
    for (int i = 0; i < n;) {
        while (i < n && x[static_cast<size_t>(i)] == INV)
            ++i;
        const int begin = i;
        while (i < n && x[static_cast<size_t>(i)] != INV)
            ++i;
        if (i > begin)
            f(begin, i);
    }
}

float plainToFloat(double d) { return std::fabs(d) <= 3.4028234663852886e38 ? static_cast<float>(d) : INV; }

// MA (mean) or SUM over each run; N = 0: MA has no value, SUM counts from
// the first run's start (later runs have none).
Series plainSums(const Series &x, int N, bool mean)
{
    Series out(x.size(), INV);
    bool first = true;
    forRuns(x, [&](int begin, int end) {
        if (N == 0 && (mean || !first))
            return;
        first = false;
        double sum = 0.0;
        for (int i = begin; i < end; ++i) {
            sum += x[static_cast<size_t>(i)];
            if (N > 0 && i - begin >= N)
                sum -= x[static_cast<size_t>(i - N)];
            if (N > 0 && i - begin < N - 1)
                continue;
            const int size = N > 0 ? N : i - begin + 1;
            out[static_cast<size_t>(i)] = plainToFloat(mean ? sum / size : sum);
        }
    });
    return out;
}

// COUNT over each run (N = 0: from the first run's start).
Series plainCount(const Series &x, int N)
{
    Series out(x.size(), INV);
    bool first = true;
    forRuns(x, [&](int begin, int end) {
        if (N == 0 && !first)
            return;
        first = false;
        double count = 0.0;
        for (int i = begin; i < end; ++i) {
            count += x[static_cast<size_t>(i)] != 0.0f ? 1.0 : 0.0;
            if (N > 0 && i - begin >= N)
                count -= x[static_cast<size_t>(i - N)] != 0.0f ? 1.0 : 0.0;
            if (N == 0 || i - begin >= N - 1)
                out[static_cast<size_t>(i)] = static_cast<float>(count);
        }
    });
    return out;
}

// Variance of each window from scratch (two passes), divided by N - 1
// (sample) or N, rooted for the deviations.
Series plainVariance(const Series &x, int N, bool sample, bool root)
{
    Series out(x.size(), INV);
    if (N < (sample ? 2 : 1))
        return out;
    forRuns(x, [&](int begin, int end) {
        for (int i = begin + N - 1; i < end; ++i) {
            double sum = 0.0;
            for (int k = i - N + 1; k <= i; ++k)
                sum += x[static_cast<size_t>(k)];
            const double mean = sum / N;
            double m2 = 0.0;
            for (int k = i - N + 1; k <= i; ++k)
                m2 += (x[static_cast<size_t>(k)] - mean) * (x[static_cast<size_t>(k)] - mean);
            const double v = m2 / (sample ? N - 1 : N);
            out[static_cast<size_t>(i)] = plainToFloat(root ? std::sqrt(v) : v);
        }
    });
    return out;
}

// AVEDEV as a bar-by-bar loop: running sum for the mean, then the window's
// absolute deviations in order.
Series plainAvedev(const Series &x, int N)
{
    Series out(x.size(), INV);
    if (N == 0)
        return out;
    forRuns(x, [&](int begin, int end) {
        double sum = 0.0;
        for (int i = begin; i < end; ++i) {
            sum += x[static_cast<size_t>(i)];
            if (i - begin >= N)
                sum -= x[static_cast<size_t>(i - N)];
            if (i - begin < N - 1)
                continue;
            const double mean = sum / N;
            double dev = 0.0;
            for (int k = i - N + 1; k <= i; ++k)
                dev += std::fabs(x[static_cast<size_t>(k)] - mean);
            out[static_cast<size_t>(i)] = plainToFloat(dev / N);
        }
    });
    return out;
}

// Same bits when ulps = 0; otherwise the same bars without value and the
// values within `ulps` float steps of each other.
::testing::AssertionResult close(const Series &expected, const Series &actual, int ulps)
{
    if (expected.size() != actual.size())
        return ::testing::AssertionFailure() << "length " << actual.size() << ", expected " << expected.size();
    for (size_t i = 0; i < expected.size(); ++i) {
        const float e = expected[i], a = actual[i];
        if (std::memcmp(&e, &a, sizeof(float)) == 0)
            continue;
        const bool bothValues = e != INV && a != INV;
        if (ulps > 0 && bothValues && std::fabs(a - e) <= ulps * (std::nextafter(std::fabs(e), INFINITY) - std::fabs(e)))
            continue;
        return ::testing::AssertionFailure() << "bar " << i << ": got " << a << ", expected " << e;
    }
    return ::testing::AssertionSuccess();
}

struct KernelCase {
    const char *label;
    std::function<Expr(const Expr &, float)> call;
    std::function<Series(const Series &, int)> plain;
    int ulps;
};

}  // namespace

TEST(WindowKernels, MatchPlainLoopsWithinFloatRounding)
{
    const std::vector<KernelCase> cases = {
        {"MA", [](const Expr &x, float n) { return MA(x, n); }, [](const Series &x, int N) { return plainSums(x, N, true); }, 1},
        {"SUM", [](const Expr &x, float n) { return SUM(x, n); }, [](const Series &x, int N) { return plainSums(x, N, false); }, 1},
        {"COUNT", [](const Expr &x, float n) { return COUNT(x, n); }, plainCount, 0},
        {"STD", [](const Expr &x, float n) { return STD(x, n); }, [](const Series &x, int N) { return plainVariance(x, N, true, true); }, 2},
        {"STDP", [](const Expr &x, float n) { return STDP(x, n); }, [](const Series &x, int N) { return plainVariance(x, N, false, true); }, 2},
        {"VAR", [](const Expr &x, float n) { return VAR(x, n); }, [](const Series &x, int N) { return plainVariance(x, N, true, false); }, 2},
        {"VARP", [](const Expr &x, float n) { return VARP(x, n); }, [](const Series &x, int N) { return plainVariance(x, N, false, false); }, 2},
        {"AVEDEV", [](const Expr &x, float n) { return AVEDEV(x, n); }, plainAvedev, 0},
    };
    struct Data {
        int n;
        unsigned every;
        float scale;
    };
    // Prices as charts have them, series without gaps past the recount
    // period and the stretches, and magnitudes whose variances lie beyond
    // float (1e22: the blocks finish in double) or below what float keeps
    // in full (1e-17).
    const std::vector<Data> data = {{70, 7, 1.0f}, {3000, 97, 1.0f}, {9000, 1u << 31, 1.0f}, {5000, 211, 1e22f},
                                    {5000, 211, 1e-17f}};
    for (const Data &d : data) {
        vdztest::EngineHarness h;
        const Series x = gappy(d.n, 7, d.every, d.scale);
        h.setSeries("X", x);
        for (float N : {0.0f, 1.0f, 2.0f, 3.0f, 5.0f, 26.0f, 300.0f, static_cast<float>(d.n), static_cast<float>(d.n + 5)}) {
            for (const KernelCase &k : cases) {
                const Series expected = k.plain(x, static_cast<int>(N));
                for (bool queued : {false, true}) {
                    SCOPED_TRACE(std::string(k.label) + " N=" + std::to_string(static_cast<int>(N)) + " over "
                                 + std::to_string(d.n) + " bars, scale " + std::to_string(d.scale)
                                 + (queued ? ", queued" : ", whole series"));
                    voridedeze::ProgramBuilder b(h.vm());
                    b.out("R", k.call(var("X"), N));
                    h.adopt(b.take());
                    h.ctx()->stream.setQueueing(queued);
                    ASSERT_TRUE(h.run()) << h.error();
                    EXPECT_TRUE(close(expected, h.result("R"), k.ulps));
                }
            }
        }
    }
}

// The whole-series and the stretch-wise kernels step the same sums bar by
// bar, so they give the same bits however a run is split into stretches.
TEST(WindowKernels, StretchesAndWholeSeriesGiveTheSameBits)
{
    vdztest::EngineHarness h;
    h.setSeries("X", gappy(30000, 3, 4099, 1.0f));
    for (float N : {1.0f, 4.0f, 20.0f, 1500.0f}) {
        for (const Expr &e : {MA(var("X"), N), STD(var("X"), N), VARP(var("X"), N), AVEDEV(var("X"), N),
                              MA(var("X"), N) + 2 * STD(var("X"), N)}) {
            SCOPED_TRACE("N=" + std::to_string(static_cast<int>(N)));
            voridedeze::ProgramBuilder b(h.vm());
            b.out("R", e);
            h.adopt(b.take());
            h.ctx()->stream.setQueueing(false);
            ASSERT_TRUE(h.run()) << h.error();
            const Series whole = h.result("R");
            h.ctx()->stream.setQueueing(true);
            ASSERT_TRUE(h.run()) << h.error();
            EXPECT_TRUE(close(whole, h.result("R"), 0));
        }
        // A mean and a deviation of the same window run as one kernel
        // when queued; each output keeps its own bits, gaps included.
        SCOPED_TRACE("MA and STD outputs, N=" + std::to_string(static_cast<int>(N)));
        voridedeze::ProgramBuilder b(h.vm());
        b.out("M", MA(var("X"), N));
        b.out("S", STD(var("X"), N));
        h.adopt(b.take());
        // Queued first, in fresh buffers: what the fused kernel leaves
        // unwritten cannot hold the whole-series results.
        h.ctx()->stream.setQueueing(true);
        ASSERT_TRUE(h.run()) << h.error();
        const Series mean = h.result("M"), deviation = h.result("S");
        h.ctx()->stream.setQueueing(false);
        ASSERT_TRUE(h.run()) << h.error();
        EXPECT_TRUE(close(h.result("M"), mean, 0));
        EXPECT_TRUE(close(h.result("S"), deviation, 0));
    }
}
