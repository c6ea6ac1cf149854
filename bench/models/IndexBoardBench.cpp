// The sector boards and the rise/fall distribution: a concept-board reply of
// 200 sectors turned into boards (both modes, prices moved every reply so
// every board changes), and the distribution counted over a whole-market
// board of 5000 A-shares at every update.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstring>
#include <vector>

#include "models/IndexBoardModel.h"
#include "models/IndexSectionCountModel.h"

namespace {

std::vector<QuoteRealTimeMarket> records(int count) {
    std::vector<QuoteRealTimeMarket> out(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        QuoteRealTimeMarket& r = out[size_t(i)];
        std::memset(&r, 0, sizeof r);
        std::snprintf(r.info.code, sizeof r.info.code, "%06d", 885000 + i);
        std::snprintf(r.info.name, sizeof r.info.name, "板块%d", i);
        r.info.market = 1;
        r.pre_close = 10.0f;
        r.rise_limit = 11.0f;
        r.fall_limit = 9.0f;
        r.close = 9.0f + float(i % 201) * 0.01f;  // from the lower to the upper limit
        r.rf_value = r.close - r.pre_close;
        r.rf_rate = r.rf_value / r.pre_close;
        r.suspended = i % 97 == 0;
    }
    return out;
}

QuoteReply replyOf(void* ctx, std::vector<QuoteRealTimeMarket>& body) {
    QuoteReply reply{};
    reply.type = QUOTE_REPLY_REALTIME;
    reply.ctx = ctx;
    reply.count = uint32_t(body.size());
    reply.body = body.data();
    return reply;
}

void BM_ConceptReplyIntoBoards(benchmark::State& state) {
    std::vector<QuoteRealTimeMarket> body = records(200);
    IndexBoardModel model;
    const int mode = int(state.range(0));
    model.getConceptData(QUOTE_SORT_DESCENDING, mode, mode == 0 ? 200 : 20);
    QuoteReply reply = replyOf(model.context(), body);
    float step = 0;
    for (auto _ : state) {
        step += 0.01f;
        for (auto& r : body) r.close = step;  // every record moved: equal bytes would skip the copy
        model.onQuotePeroidRealTime(&reply);
        benchmark::DoNotOptimize(model.boards().first()->close());
    }
}
BENCHMARK(BM_ConceptReplyIntoBoards)->ArgName("mode")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RiseFallDistributionPerUpdate(benchmark::State& state) {
    std::vector<QuoteRealTimeMarket> body = records(int(state.range(0)));
    IndexSectionCountModel model;
    QuoteReply reply = replyOf(model.context(), body);
    int turn = 0;
    for (auto _ : state) {
        body[size_t(turn++ % body.size())].close = 10.5f;  // a market moves between updates
        model.onQuotePeroidRealTime(&reply);
        benchmark::DoNotOptimize(model.getMaxCount());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_RiseFallDistributionPerUpdate)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
