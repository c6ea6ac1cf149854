// Ticks into the tick list: a full day's opening reply at once, and the same
// ticks arriving one reply per tick as a live session delivers them.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstring>
#include <vector>

#include "models/QDetailedModel.h"

namespace {

constexpr uint32_t kOpen = 1765675800;  // 2026-12-14 09:30 China time

// Two ticks share each timestamp, told apart by second_seq 0 and 1, and each pair is 3 seconds
// after the one before: tick 5 has time kOpen + 6 and second_seq 1. Prices cycle over 50 cents,
// and every third tick, starting at tick 0, is 'S'.
std::vector<QuoteDetailPoint> ticks(int count) {
    std::vector<QuoteDetailPoint> points(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        QuoteDetailPoint& p = points[size_t(i)];
        std::memset(&p, 0, sizeof p);
        p.time = kOpen + uint32_t(i / 2) * 3;
        p.second_seq = uint32_t(i % 2);
        p.price = 10.0f + float(i % 50) * 0.01f;
        p.number = uint32_t(i);
        p.vol = 100 * (i % 30 + 1);
        p.trades = i % 4 + 1;
        p.direction = i % 3 ? 'B' : 'S';
    }
    return points;
}

// Wraps `count` ticks starting at `points` without copying them; firstNo matches the number field
// of the first tick passed in.
QuoteDetailPoints body(QuoteDetailPoint* points, int count, uint32_t firstNo) {
    QuoteDetailPoints dp;
    std::memset(&dp, 0, sizeof dp);
    dp.pre_close = 10.0f;
    dp.count = uint32_t(count);
    dp.points = points;
    dp.decimal = 2;
    dp.first_no = firstNo;
    return dp;
}

void BM_TicksInOneReply(benchmark::State& state) {
    std::vector<QuoteDetailPoint> points = ticks(int(state.range(0)));
    QDetailedModel model;
    for (auto _ : state) {
        // The same model gets the whole day every iteration, so after the first pass the timing
        // covers a full reply into a model that already holds those ticks.
        QuoteDetailPoints dp = body(points.data(), int(points.size()), 0);
        model.onUpdateDetail(dp);
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_TicksInOneReply)->Arg(4000)->Unit(benchmark::kMicrosecond);

void BM_TicksOneReplyEach(benchmark::State& state) {
    std::vector<QuoteDetailPoint> points = ticks(int(state.range(0)));
    for (auto _ : state) {
        // A new model per iteration, so each pass rebuilds the list tick by tick from empty; its
        // construction is included in the timing.
        QDetailedModel model;
        for (size_t i = 0; i < points.size(); ++i) {
            QuoteDetailPoints dp = body(&points[i], 1, uint32_t(i));
            model.onUpdateDetail(dp);
        }
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_TicksOneReplyEach)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
