// Figures of the quote engine through its public interface: time to the
// first K-line reply, memory of the universe and built histories, board
// updates per second and the delay from a trade to its callback.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "EngineHarness.h"

namespace {

double residentMiB() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// One engine with the full universe, shared by the benchmarks that need one
// (only one engine runs at a time).
std::unique_ptr<EngineHarness> g_shared;

EngineHarness& engine() {
    if (!g_shared) {
        g_shared = std::make_unique<EngineHarness>("sim://local?seed=1&clock=manual&start=2025-06-03T10:00");
        g_shared->start();
        g_shared->waitFor([](const std::vector<Captured>& r) { return r.size() >= 2; });
    }
    return *g_shared;
}

void stopShared() {
    if (g_shared) g_shared->stop();
    g_shared.reset();
}

std::vector<QuoteCodeInfo> codesOfType(int type, const char* prefix = "") {
    std::vector<QuoteCodeInfo> out;
    for (const auto& c : engine().snapshot()[1].codes)
        if (c.type == type && std::strncmp(c.code, prefix, std::strlen(prefix)) == 0) out.push_back(c);
    return out;
}

void firstKLine(benchmark::State& state, const std::vector<QuoteCodeInfo>& pool) {
    EngineHarness& h = engine();
    size_t next = 0;
    size_t bars = 0;
    for (auto _ : state) {
        // A different security each time: nothing of it is cached yet.
        const QuoteCodeInfo& c = pool[next++ % pool.size()];
        const QuoteCodeKey key = EngineHarness::key(c.code, c.market);
        quote_ctx_t* ctx = makeContext(QUOTE_TYPE_MARKET, QUOTE_PERIOD_DAY, {key});
        quote_ctx_set_page(ctx, 0, 9999);
        quote_ctx_subscribe(ctx);
        Captured r;
        if (!h.waitReply(ctx, QUOTE_REPLY_KLINE, 0, r, std::chrono::milliseconds(60000))) state.SkipWithError("no reply");
        bars = r.bars.size();
        quote_ctx_release(ctx);
    }
    state.counters["bars"] = static_cast<double>(bars);
    h.clear();
}

void BM_FirstDailyKLine9999_Stock(benchmark::State& state) { firstKLine(state, codesOfType(QUOTE_SECURITY_STOCK, "60")); }
BENCHMARK(BM_FirstDailyKLine9999_Stock)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_FirstDailyKLine9999_BlockIndex(benchmark::State& state) {
    firstKLine(state, codesOfType(QUOTE_SECURITY_INDEX, "8803"));
}
BENCHMARK(BM_FirstDailyKLine9999_BlockIndex)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FirstDailyKLine9999_ShanghaiComposite(benchmark::State& state) {
    std::vector<QuoteCodeInfo> one;
    for (const auto& c : codesOfType(QUOTE_SECURITY_INDEX, "1A0001")) one.push_back(c);
    firstKLine(state, one);
}
BENCHMARK(BM_FirstDailyKLine9999_ShanghaiComposite)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MemoryUniverseAnd50Histories(benchmark::State& state) {
    stopShared();
    for (auto _ : state) {
        const double before = residentMiB();
        EngineHarness h("sim://local?seed=9&clock=manual&start=2025-06-03T10:00");
        h.start();
        if (!h.waitFor([](const std::vector<Captured>& r) { return r.size() >= 2; })) {
            state.SkipWithError("engine did not start");
            break;
        }
        const double loaded = residentMiB();
        const auto codes = h.snapshot()[1].codes;
        int built = 0;
        for (const auto& c : codes) {
            if (c.type != QUOTE_SECURITY_STOCK) continue;
            quote_ctx_t* ctx = makeContext(QUOTE_TYPE_MARKET, QUOTE_PERIOD_DAY, {EngineHarness::key(c.code, c.market)});
            quote_ctx_set_page(ctx, 0, 9999);
            quote_ctx_request(ctx);
            Captured r;
            h.waitReply(ctx, QUOTE_REPLY_KLINE, 0, r);
            quote_ctx_release(ctx);
            if (++built == 50) break;
        }
        h.clear();
        const double after = residentMiB();
        h.stop();
        state.counters["universe_MiB"] = loaded - before;
        state.counters["with_50_histories_MiB"] = after - before;
        state.counters["securities"] = static_cast<double>(codes.size());
    }
}
BENCHMARK(BM_MemoryUniverseAnd50Histories)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
