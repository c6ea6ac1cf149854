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
std::vector<QuoteCodeInfo> g_codes;  // its code table (the recorded replies get cleared)

EngineHarness& engine() {
    if (!g_shared) {
        g_shared = std::make_unique<EngineHarness>("sim://local?seed=1&clock=manual&start=2025-06-03T10:00");
        g_shared->start();
        g_shared->waitFor([](const std::vector<Captured>& r) { return r.size() >= 2; });
        g_codes = g_shared->snapshot().at(1).codes;
    }
    return *g_shared;
}

void stopShared() {
    if (g_shared) g_shared->stop();
    g_shared.reset();
}

std::vector<QuoteCodeInfo> codesOfType(int type, const char* prefix = "") {
    std::vector<QuoteCodeInfo> out;
    engine();
    for (const auto& c : g_codes)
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

// The whole A-share board sorted by change rate: each iteration lets the
// market trade 3 more seconds (the snapshot cadence of active names) and
// waits for the re-sorted board of every A-share with the 29 fields of the
// full quote table.
void BM_FullBoardResortAndDeliver(benchmark::State& state) {
    EngineHarness& h = engine();
    quote_ctx_t* c = makeContext(QUOTE_TYPE_MARKET, QUOTE_PERIOD_REALTIME, {});
    quote_ctx_set_block(c, QUOTE_BLOCK_ALL_A, 0);
    quote_ctx_set_option(c, QUOTE_OPTION_BLOCK);
    quote_ctx_set_sort(c, 34, QUOTE_SORT_DESCENDING);
    std::vector<uint16_t> fields;
    for (uint16_t id = 0; id <= 15; ++id) fields.push_back(id);
    for (uint16_t id = 32; id <= 42; ++id) fields.push_back(id);
    fields.push_back(46);
    fields.push_back(58);
    quote_ctx_set_market_field(c, fields.data(), static_cast<int>(fields.size()));
    quote_ctx_subscribe(c);
    Captured r;
    h.waitReply(c, QUOTE_REPLY_REALTIME, 0, r);
    size_t n = 1, rows = r.records.size();
    for (auto _ : state) {
        quote_sim_advance(3);
        if (!h.waitReply(c, QUOTE_REPLY_REALTIME, n++, r, std::chrono::milliseconds(30000))) {
            state.SkipWithError("no update");
            break;
        }
        rows = r.records.size();
        if (n % 64 == 0) h.clear(), n = 0;
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["boards_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    quote_ctx_release(c);
    h.clear();
}
BENCHMARK(BM_FullBoardResortAndDeliver)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// From quote_sim_trade() on the caller's thread to the callback that carries
// the trade in a one-security snapshot subscription.
void BM_TradeToCallback(benchmark::State& state) {
    EngineHarness& h = engine();
    const QuoteCodeKey key = EngineHarness::key("600036", 1);
    quote_ctx_t* c = makeContext(QUOTE_TYPE_MARKET, QUOTE_PERIOD_REALTIME, {key});
    quote_ctx_subscribe(c);
    Captured r;
    h.waitReply(c, QUOTE_REPLY_REALTIME, 0, r);
    const float price = r.records.at(0).close;
    int64_t volume = 100;
    for (auto _ : state) {
        volume += 100;
        const int64_t want = volume;
        quote_sim_trade(&key, price, want, volume % 200 ? 'B' : 'S');
        h.waitFor([&](const std::vector<Captured>& all) {
            for (auto it = all.rbegin(); it != all.rend(); ++it)
                if (it->ctx == c && !it->records.empty() && it->records[0].cur_vol == want) return true;
            return false;
        });
        state.PauseTiming();
        h.clear();
        state.ResumeTiming();
    }
    quote_ctx_release(c);
}
BENCHMARK(BM_TradeToCallback)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(500);

}  // namespace

BENCHMARK_MAIN();
