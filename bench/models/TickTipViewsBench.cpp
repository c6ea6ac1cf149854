// The painted tick list and tip list, offscreen: a 4,000-trade tick reply
// taken in and its newest page painted in the full view (four column
// groups), one new trade appended and the side list repainted, and a page of
// the movers list painted.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cstring>
#include <vector>

#include "BenchMain.h"
#include "models/QDetailedModel.h"
#include "models/QFlowListView.h"
#include "models/QPageModelSorter.h"
#include "models/QStockTipModel.h"
#include "models/QStockTipView.h"

namespace {

constexpr uint32_t kOpen = 1765675800;  // 2026-12-14 09:30 China time

QuoteDetailPoint tick(int i) {
    QuoteDetailPoint p;
    std::memset(&p, 0, sizeof p);
    p.time = kOpen + uint32_t(i) * 3;
    p.price = 10.0f + float(i % 50 - 25) * 0.01f;
    p.number = uint32_t(i);
    p.vol = 100 * (i % 300 + 1);
    p.trades = i % 4 + 1;
    p.direction = i % 3 ? 'B' : 'S';
    return p;
}

// The reply holds the points pointer, not copies of the points, so the array must stay alive while
// the model reads the reply. pre_close sits at the centre of tick's price range, decimal 2 matches
// its 0.01 steps, and first_no is given the number of the first point.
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

// The list shows its newest page, as the views keep it.
void showNewest(QPageModelSorter& sorter, const QFlowListView& view, int rows) {
    // The start index is the row count minus one page, clamped at zero. With 4000 rows and a
    // 40-row page, rows 3960 to 3999 are shown; with fewer rows than a page, the list starts at
    // row 0.
    const int page = view.rowsPerPage();
    sorter.setPageSize(page);
    sorter.setStartIndex(rows > page ? rows - page : 0);
}

void BM_FullViewTickReplyPainted(benchmark::State& state) {
    const int count = int(state.range(0));
    std::vector<QuoteDetailPoint> points;
    for (int i = 0; i < count; ++i) points.push_back(tick(i));
    QDetailedModel model;
    QPageModelSorter sorter;
    sorter.setSourceModel(&model);
    QFlowListView view;
    view.setModel(&sorter);
    view.setStyle(0);
    view.setSize(QSizeF(1340, 860));
    QImage image(1340, 860, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // The reply is rebuilt and taken in on each iteration, so the time covers the model's
        // intake of all count trades plus one repaint.
        QuoteDetailPoints dp = body(points.data(), count, 0);
        model.onUpdateDetail(dp);
        showNewest(sorter, view, model.rowCount());
        // A fresh QPainter is made on each iteration and ends at the close of the loop body, so
        // each paint begins and ends on the image.
        QPainter painter(&image);
        view.paint(&painter);
    }
    // This counter is the page size the view reports after the last iteration, not a count of rows
    // drawn.
    state.counters["rows_painted"] = view.rowsPerPage();
}
BENCHMARK(BM_FullViewTickReplyPainted)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_SideListOneTradeAppended(benchmark::State& state) {
    const int count = 4000;
    std::vector<QuoteDetailPoint> points;
    for (int i = 0; i < count; ++i) points.push_back(tick(i));
    QDetailedModel model;
    QuoteDetailPoints day = body(points.data(), count, 0);
    // The 4000 day trades are loaded once, before timing, so only the append and the repaint are
    // measured.
    model.onUpdateDetail(day);
    QPageModelSorter sorter;
    sorter.setSourceModel(&model);
    QFlowListView view;
    view.setModel(&sorter);
    view.setStyle(1);
    view.setRowHeight(20);
    view.setSize(QSizeF(260, 440));
    QImage image(260, 440, QImage::Format_ARGB32_Premultiplied);
    int next = count;
    for (auto _ : state) {
        // Each appended trade continues the sequence from count: the first one is tick(4000), with
        // first_no 4000.
        QuoteDetailPoint p = tick(next);
        QuoteDetailPoints dp = body(&p, 1, uint32_t(next));
        ++next;
        model.onUpdateDetail(dp);
        // showNewest runs again after each append with the new row count, so the page tracks the
        // newest rows.
        showNewest(sorter, view, model.rowCount());
        QPainter painter(&image);
        view.paint(&painter);
    }
    state.counters["rows_painted"] = view.rowsPerPage();
}
BENCHMARK(BM_SideListOneTradeAppended)->Unit(benchmark::kMicrosecond);

void BM_MoversPagePainted(benchmark::State& state) {
    // All 1000 records share one code and one name. They differ only in time (one second apart),
    // in the tip text, which alternates, and in color, which runs 1 to 4.
    std::vector<QuoteStockTip> records(1000);
    for (size_t i = 0; i < records.size(); ++i) {
        QuoteStockTip& r = records[i];
        std::memset(&r, 0, sizeof r);
        std::strcpy(r.info.code, "600000");
        std::strcpy(r.info.name, "浦发银行");
        r.info.market = 1;
        r.time = kOpen + int64_t(i);
        r.tip = i % 2 ? "大笔买入" : "快速拉升";
        std::strcpy(r.value, "1234手");
        r.color = int8_t(i % 4 + 1);
    }
    QuoteReply reply;
    // The reply is zeroed so that fields not set here are zero. Its body points at records, which
    // stays alive through onUpdateStockTip.
    std::memset(&reply, 0, sizeof reply);
    reply.type = QUOTE_REPLY_STOCK_TIP;
    reply.count = uint32_t(records.size());
    reply.body = records.data();
    QStockTipModel model;
    model.onUpdateStockTip(&reply);
    QStockTipView view;
    view.setModel(&model);
    view.setStyle(0);
    view.setSize(QSizeF(1600, 860));
    // The first index is set to the row count minus one page, so the last page of the 1000 tips is
    // painted.
    view.setFirstIndex(model.rowCount() - view.rowsPerPage());
    QImage image(1600, 860, QImage::Format_ARGB32_Premultiplied);
    // The model and the first index stay fixed, so this loop times the paint alone.
    for (auto _ : state) {
        QPainter painter(&image);
        view.paint(&painter);
    }
    state.counters["rows_painted"] = view.rowsPerPage();
}
BENCHMARK(BM_MoversPagePainted)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::runPanelBenchmarks(argc, argv); }
