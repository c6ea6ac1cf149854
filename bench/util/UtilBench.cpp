// Costs of the display formatting that quote tables run per cell, and of
// reading a gzip response body.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <QByteArray>

#include "util/HttpRequest.h"
#include "util/HUtil.h"

namespace {

// The price advances by 0.01 each iteration, so no two timed calls format the same value, and
// DoNotOptimize keeps the returned result from being discarded as unused.
void BM_FormatPrice(benchmark::State& state) {
    const HUtil util;
    float price = 10.25f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(util.formatPrice(price, 2));
        price += 0.01f;
    }
}
BENCHMARK(BM_FormatPrice);

// The volume starts above a hundred million and grows by 1000 per iteration, so every call formats
// a fresh large value.
void BM_FormatVol(benchmark::State& state) {
    const HUtil util;
    float vol = 123456789.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(util.formatVol(vol));
        vol += 1000.0f;
    }
}
BENCHMARK(BM_FormatVol);

// The close starts at 9.7, below the fixed 9.8 passed alongside it, and rises by 0.001 per
// iteration. After about 100 iterations it passes 9.8, so a long run feeds values below, equal to
// and above that second argument.
void BM_PriceColor(benchmark::State& state) {
    const HUtil util;
    float close = 9.7f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(util.getPriceColor(close, 9.8f));
        close += 0.001f;
    }
}
BENCHMARK(BM_PriceColor);

// Window bits of 16 + MAX_WBITS make deflate write a gzip wrapper rather than a zlib one. The
// output buffer is sized by deflateBound, so the single Z_FINISH call can write the whole stream.
// It is then trimmed to total_out bytes.
QByteArray gzipOf(const QByteArray& text) {
    z_stream zs{};
    deflateInit2(&zs, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&zs, uLong(text.size()))), Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.constData()));
    zs.avail_in = uInt(text.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(int(zs.total_out));
    deflateEnd(&zs);
    return out;
}

// A reference-file-sized JSON body (about 1 MiB) inflated and decoded.
void BM_DecodeGzipBody(benchmark::State& state) {
    // Records are appended until the body reaches 1 << 20 bytes. Each record carries a distinct
    // code counting up from 600000 and a non-ASCII name, so the text does not collapse into one
    // repeated pattern.
    QByteArray json;
    for (int i = 0; json.size() < (1 << 20); ++i)
        json += "{\"code\":\"" + QByteArray::number(600000 + i) + "\",\"market_id\":\"1\",\"name\":\"样本\"},";
    // The body is compressed once, outside the loop, so only decodeBody is timed.
    const QByteArray body = gzipOf(json);
    for (auto _ : state) benchmark::DoNotOptimize(HttpRequest::decodeBody(body));
    // Bytes are counted as the uncompressed JSON size per iteration, so the reported rate is in
    // decoded bytes.
    state.SetBytesProcessed(state.iterations() * json.size());
}
BENCHMARK(BM_DecodeGzipBody)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
