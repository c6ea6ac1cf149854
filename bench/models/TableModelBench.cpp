// The quote table's reply intake: one real-time reply of a 100-row page with
// the 29 fields of the full board turned into cells, in place (prices moved)
// and as a new page; and the whole A-share board on the real engine, one
// simulated second per iteration, from the clock step to the reply taken by
// the table. Memory allocations are counted per reply (the malloc family
// below); the intake benchmarks run with no other thread, so every block
// counted is the table's.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "models/TableModel.h"
#include "quote/QuoteEngineThread.h"
#include "quote/QuoteProxy.h"

// ---- allocation counting ------------------------------------------------
// Qt's strings and containers allocate with malloc, operator new ends there
// too: the program puts its own malloc family in front of glibc's (which it
// calls under their exported __libc_ names) and counts every block handed out.

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);
}

namespace {
std::atomic<long long> g_allocations{0};
void countOne() { g_allocations.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

extern "C" {
void* malloc(size_t size) {
    countOne();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    countOne();
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    countOne();
    return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) {
    countOne();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }
int posix_memalign(void** out, size_t alignment, size_t size) {
    void* p = memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void free(void* p) { __libc_free(p); }
}

namespace {

long long allocations() { return g_allocations.load(std::memory_order_relaxed); }

const QuoteSecurityTexts kTexts = {"银行", "上海", "破净股"};

// A page of `rows` records with every field of the 29 set, the prices moved
// by `step` ticks.
std::vector<QuoteRealTimeMarket> page(int rows, int step) {
    std::vector<QuoteRealTimeMarket> records(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        QuoteRealTimeMarket& r = records[size_t(i)];
        std::memset(&r, 0, sizeof r);
        const QByteArray code = QByteArray::number(600000 + i);
        std::memcpy(r.info.code, code.constData(), size_t(code.size()));
        std::memcpy(r.info.name, "示例股份", std::strlen("示例股份"));
        r.info.market = 1;
        r.info.decimal = 2;
        r.info.type = QUOTE_SECURITY_STOCK;
        r.pre_close = 10.0f + float(i) * 0.37f;
        r.close = r.pre_close * (1.0f + float((i * 7 + step) % 21 - 10) / 100.0f);
        r.open = r.pre_close * 1.01f;
        r.high = r.close * 1.02f;
        r.low = r.close * 0.97f;
        r.vol = 1234567 + i * 1000 + step * 300;
        r.cur_vol = 100 * (i % 50 + step % 7 + 1);
        r.sum = double(r.vol) * r.close;
        r.red_vol = r.vol / 2 + step;
        r.green_vol = r.vol - r.red_vol;
        r.vol_rate = 80.0f + float((i + step) % 90);
        r.swap = 0.001f * float(i % 40 + step % 5);
        r.amplitude = (r.high - r.low) / r.pre_close;
        r.rf_value = r.close - r.pre_close;
        r.rf_rate = r.rf_value / r.pre_close;
        r.committee = float((i + step) % 200 - 100) / 100.0f;
        r.speed = float((i + step) % 11 - 5) / 1000.0f;
        r.pe = 5.0f + float(i);
        r.texts = &kTexts;
    }
    return records;
}

QuoteReply replyOf(TableModel& model, std::vector<QuoteRealTimeMarket>& records) {
    QuoteReply reply;
    std::memset(&reply, 0, sizeof reply);
    reply.type = QUOTE_REPLY_REALTIME;
    reply.ctx = model.context();
    reply.count = uint32_t(records.size());
    reply.body = records.data();
    return reply;
}

void reportAllocations(benchmark::State& state, long long count) {
    state.counters["allocs_per_reply"] = double(count) / double(state.iterations());
}

// Prices move on every row from one reply to the next: every row rewrites
// its price texts in place.
void BM_ReplyPricesMoved(benchmark::State& state) {
    TableModel model;
    model.initHeader(int(state.range(0)));
    std::vector<QuoteRealTimeMarket> a = page(100, 0), b = page(100, 1);
    QuoteReply ra = replyOf(model, a), rb = replyOf(model, b);
    model.onQuotePeroidRealTime(&ra);
    model.onQuotePeroidRealTime(&rb);  // the page and its text storage exist
    bool flip = false;
    const long long before = allocations();
    for (auto _ : state) {
        model.onQuotePeroidRealTime(flip ? &rb : &ra);
        flip = !flip;
    }
    reportAllocations(state, allocations() - before);
    state.SetItemsProcessed(int64_t(state.iterations()) * 100);
}
BENCHMARK(BM_ReplyPricesMoved)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

// The board re-sorted: the same securities in another order, so the table
// resets and every row takes another security's cells.
void BM_ReplyReordered(benchmark::State& state) {
    TableModel model;
    model.initHeader(int(state.range(0)));
    std::vector<QuoteRealTimeMarket> a = page(100, 0), b = page(100, 1);
    std::reverse(b.begin(), b.end());
    QuoteReply ra = replyOf(model, a), rb = replyOf(model, b);
    model.onQuotePeroidRealTime(&ra);
    model.onQuotePeroidRealTime(&rb);
    bool flip = false;
    const long long before = allocations();
    for (auto _ : state) {
        model.onQuotePeroidRealTime(flip ? &rb : &ra);
        flip = !flip;
    }
    reportAllocations(state, allocations() - before);
    state.SetItemsProcessed(int64_t(state.iterations()) * 100);
}
BENCHMARK(BM_ReplyReordered)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

// The first reply of a page into an empty table: every cell is made.
void BM_ReplyFirstPage(benchmark::State& state) {
    TableModel model;
    model.initHeader(int(state.range(0)));
    std::vector<QuoteRealTimeMarket> a = page(100, 0);
    QuoteReply ra = replyOf(model, a);
    long long counted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        model.clear();
        state.ResumeTiming();
        const long long before = allocations();
        model.onQuotePeroidRealTime(&ra);
        counted += allocations() - before;
    }
    reportAllocations(state, counted);
    state.SetItemsProcessed(int64_t(state.iterations()) * 100);
}
BENCHMARK(BM_ReplyFirstPage)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

// ---- the whole board on the real engine ---------------------------------

bool serveUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

void BM_AShareBoardSecondBySecond(benchmark::State& state) {
    std::atomic<bool> codes{false};
    QObject receiver;
    QObject::connect(QuoteProxy::instance(), &QuoteProxy::quoteCodes, &receiver, [&](QuoteReply*) { codes = true; },
                     Qt::BlockingQueuedConnection);
    QuoteEngineThread engine(QuoteServerDescription{
        "sim://local?seed=1&clock=manual&start=2026-12-14T10:00&stocks=4700", "模拟行情", "sim"});
    engine.start();
    if (!serveUntil([&] { return codes.load(); }, 300000)) {
        state.SkipWithError("the engine did not start");
        engine.stop();
        return;
    }
    {
        TableModel model;
        model.initHeader(0);
        model.setFixedColumn(2);
        long long replies = 0;
        QObject::connect(&model, &TableModel::dataChange, [&] { ++replies; });
        model.getQuotePeroidRealTime(QUOTE_BLOCK_ALL_A, 34, QUOTE_SORT_DESCENDING, 50);
        if (!serveUntil([&] { return replies > 0; }, 60000)) state.SkipWithError("no first reply");
        long long resets = 0;
        QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
        long long missed = 0;
        for (auto _ : state) {
            const long long before = replies;
            quote_sim_advance(1);
            if (!serveUntil([&] { return replies > before; }, 2000)) ++missed;  // a second without a change
        }
        state.counters["updates_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["rows"] = model.rowCount();
        state.counters["resets_per_update"] = double(resets) / double(state.iterations());
        state.counters["seconds_without_reply"] = double(missed);
    }
    engine.stop();
}
BENCHMARK(BM_AShareBoardSecondBySecond)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

}  // namespace

int main(int argc, char** argv) {
    qputenv("TZ", "Asia/Shanghai");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
