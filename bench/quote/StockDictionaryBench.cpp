// Writing the code table into the local store: the engine thread waits for
// this while the GUI thread writes, so it bounds how long quotes stall after
// connecting.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "quote/QuoteEngineThread.h"
#include "quote/QuoteProxy.h"
#include "quote/StockDictionary.h"

namespace {

// Builds count zeroed entries whose codes are 600000, 600001 and so on as six-digit text, with
// market alternating 1 and 2. The name is copied without its terminator, so the earlier memset
// supplies the trailing zeros.
std::vector<QuoteCodeInfo> syntheticTable(int count) {
    std::vector<QuoteCodeInfo> table(static_cast<size_t>(count));
    const QByteArray name = QStringLiteral("样本股份有限").toUtf8();
    for (int i = 0; i < count; ++i) {
        QuoteCodeInfo& e = table[size_t(i)];
        std::memset(&e, 0, sizeof e);
        std::snprintf(e.code, sizeof e.code, "%06d", 600000 + i);
        std::memcpy(e.name, name.constData(), size_t(name.size()));
        std::memcpy(e.pinyin, "YBGFYX", 6);
        e.market = int8_t(i % 2 + 1);
        e.decimal = 2;
        e.type = 2;
    }
    return table;
}

// The code table the quote library sends on connecting, with its default
// universe.
std::vector<QuoteCodeInfo> universeTable() {
    // The callback runs on the engine thread while this thread polls the table, so every access
    // goes through the mutex.
    std::mutex mutex;
    std::vector<QuoteCodeInfo> table;  // guarded by mutex
    QObject receiver;
    // Direct: copied on the engine thread during the callback.
    QObject::connect(QuoteProxy::instance(), &QuoteProxy::quoteCodes, &receiver,
                     [&](QuoteReply* r) {
                         std::lock_guard<std::mutex> lock(mutex);
                         // Only the first reply with a body is kept; later replies are ignored.
                         if (table.empty() && r->body) {
                             const auto* e = static_cast<const QuoteCodeInfo*>(r->body);
                             // assign copies count entries, so the table keeps its own data after
                             // the callback returns.
                             table.assign(e, e + r->count);
                         }
                     },
                     Qt::DirectConnection);
    QuoteEngineThread engine(QuoteEngineThread::describeServer(QVariant()));
    engine.start();
    // Polls every 5 ms, up to 2000 times (about 10 s), and stops early once the table has been
    // filled.
    for (int i = 0; i < 2000; ++i) {
        QThread::msleep(5);
        std::lock_guard<std::mutex> lock(mutex);
        if (!table.empty()) break;
    }
    // The engine is stopped before the final locked read. If no reply arrived, the table returned
    // is empty.
    engine.stop();
    std::lock_guard<std::mutex> lock(mutex);
    return table;
}

void writeTable(benchmark::State& state, const std::vector<QuoteCodeInfo>& table) {
    StockDictionary* dictionary = StockDictionary::instance();
    // The store file is removed once, before timing. Only the first iteration writes into a fresh
    // store; later iterations write into what the earlier ones left.
    QFile::remove(StockDictionary::databaseFilePath());
    for (auto _ : state) {
        // A failed write marks the whole run as an error in the report.
        if (!dictionary->writeEntries(table.data(), int(table.size()))) state.SkipWithError("write failed");
    }
    state.counters["entries"] = double(table.size());
    // Items are iterations times entries, so the rate is entries written per second.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(table.size()));
}

void BM_WriteCodeTable(benchmark::State& state) { writeTable(state, syntheticTable(int(state.range(0)))); }
// Real time is used so that time spent waiting on file writes is counted, which CPU time would
// miss.
BENCHMARK(BM_WriteCodeTable)->Arg(6000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteUniverseCodeTable(benchmark::State& state) {
    // Static, so the quote library is contacted only once per process, however many times this
    // benchmark runs.
    static const std::vector<QuoteCodeInfo> table = universeTable();
    if (table.empty()) {
        state.SkipWithError("no code table from the quote library");
        return;
    }
    writeTable(state, table);
}
BENCHMARK(BM_WriteUniverseCodeTable)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    // Set before the application object is created. On Linux, QStandardPaths resolves data
    // locations from it, so the store goes into a temporary directory that is deleted when home is
    // destroyed at the end of main.
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    // Set before any benchmark runs, because the application name is part of the standard data
    // location.
    QCoreApplication::setApplicationName("TAVIKStockPro");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
