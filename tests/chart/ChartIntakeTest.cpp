// Bar intake of the chart: merging replies by time, previous closes, the
// alignment of overlaid sets and the window that follows set 0.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "ChartTestSupport.h"
#include "support/ScopedTimeZone.h"
#include "voridedeze.h"

using namespace charttest;

namespace {

// Maps day indices to bar times through dayTime and keeps their order, so days({0, 2}) gives two
// times 172800 seconds apart.
std::vector<uint32_t> days(std::initializer_list<int> indices) {
    std::vector<uint32_t> out;
    for (int i : indices)
        out.push_back(dayTime(i));
    return out;
}

// One row of the merge table. The two close bases let the expected closes show whether each
// surviving bar came from set 0 or from the reply, and name becomes the suffix of the test
// instance.
struct MergeCase {
    const char* name;
    std::vector<int> existing;   // day numbers already in set 0 (closes 10 + day)
    std::vector<int> incoming;   // day numbers of the reply (closes 100 + day)
    std::vector<int> expected;   // resulting day numbers
    std::vector<int> fromReply;  // days whose bar must come from the reply
};

class ChartMergeTest : public ::testing::TestWithParam<MergeCase> {};

// Builds a day reply whose close for day d is base + d. For example, base 100 and day 5 give 105,
// and KReply derives open, high and low from that close.
KReply reply(const std::vector<int>& dayNumbers, float base) {
    std::vector<uint32_t> t;
    std::vector<float> c;
    for (int d : dayNumbers) {
        t.push_back(dayTime(d));
        c.push_back(base + float(d));
    }
    return KReply(t, c);
}

// Feeds the existing days into set 0 and then the incoming days into the same set. It checks the
// merged times, the origin of each close and the previous-close chain.
TEST_P(ChartMergeTest, MergesByTimeAndRecomputesPreviousCloses) {
    const MergeCase& mc = GetParam();
    ChartPanel panel;
    KReply first = reply(mc.existing, 10.0f);
    panel->onUpdateKLine(first.body(), 0);
    KReply second = reply(mc.incoming, 100.0f);
    panel->onUpdateKLine(second.body(), 0);

    const KDataSet& set = *panel->getKData(0);
    std::vector<uint32_t> expectedTimes;
    std::vector<float> expectedCloses;
    for (int d : mc.expected) {
        expectedTimes.push_back(dayTime(d));
        // A day listed in fromReply must carry the reply's close. In OverlapMergedByTimeNewWins,
        // day 3 is in both inputs and must end as 103, not 13.
        const bool fromReply = std::find(mc.fromReply.begin(), mc.fromReply.end(), d) != mc.fromReply.end();
        expectedCloses.push_back((fromReply ? 100.0f : 10.0f) + float(d));
    }
    EXPECT_EQ(times(set), expectedTimes);
    EXPECT_EQ(closes(set), expectedCloses);
    ASSERT_FALSE(set.empty());
    // The first bar has no earlier bar, so its previous close is its own close.
    EXPECT_EQ(set[0].p_close, set[0].close);
    // Every later bar must chain to the close of the bar before it after the merge, including bars
    // that were prepended or inserted in the middle.
    for (size_t i = 1; i < set.size(); ++i)
        EXPECT_EQ(set[i].p_close, set[i - 1].close) << "bar " << i;
}

// For example, OlderHistoryPrependedWithoutDuplicate joins 5, 6, 7 with 2 to 5 into 2 to 7. Day 5
// appears once and takes the reply's close, 105.
INSTANTIATE_TEST_SUITE_P(
    Replies, ChartMergeTest,
    ::testing::Values(
        MergeCase{"LastBarUpdatedInPlace", {1, 2, 3, 4, 5}, {5}, {1, 2, 3, 4, 5}, {5}},
        MergeCase{"LastBarReplacedAndRestAppended", {1, 2, 3, 4, 5}, {5, 6, 7}, {1, 2, 3, 4, 5, 6, 7}, {5, 6, 7}},
        MergeCase{"NewBarsAppended", {1, 2, 3}, {4, 5}, {1, 2, 3, 4, 5}, {4, 5}},
        MergeCase{"OlderHistoryPrependedWithoutDuplicate", {5, 6, 7}, {2, 3, 4, 5}, {2, 3, 4, 5, 6, 7}, {2, 3, 4, 5}},
        MergeCase{"OneBarOnFirstTimeReplacesFirstBar", {5, 6, 7}, {5}, {5, 6, 7}, {5}},
        MergeCase{"OlderHistoryWithGapPrepended", {5, 6, 7}, {1, 2}, {1, 2, 5, 6, 7}, {1, 2}},
        MergeCase{"OverlapMergedByTimeNewWins", {1, 3, 5, 7}, {2, 3, 4, 8}, {1, 2, 3, 4, 5, 7, 8}, {2, 3, 4, 8}},
        MergeCase{"OverlapInsideSet", {1, 2, 3, 4, 5, 6}, {2, 4}, {1, 2, 3, 4, 5, 6}, {2, 4}}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

// Day 0 is one bar with close 12.5. The other fields come from KReply's fixed offsets and
// counters.
TEST(ChartIntake, ConvertsKLinePointsWithLocalCalendarDate) {
    ChartPanel panel;
    KReply r({dayTime(0)}, {12.5f});
    panel->onUpdateKLine(r.body(), 0);
    const KData& bar = (*panel->getKData(0))[0];
    EXPECT_EQ(bar.date, 1240102);  // 2024-01-02 in the chart's date form
    EXPECT_EQ(bar.time, dayTime(0));
    // KReply sets open = close - 0.1, high = close + 0.2 and low = close - 0.3, which gives 12.4,
    // 12.7 and 12.2 here.
    EXPECT_FLOAT_EQ(bar.open, 12.4f);
    EXPECT_FLOAT_EQ(bar.high, 12.7f);
    EXPECT_FLOAT_EQ(bar.low, 12.2f);
    // Volume and sum are 1000 + i and 100000 + i, and i is 0 for the only bar.
    EXPECT_FLOAT_EQ(bar.vol, 1000.0f);
    EXPECT_FLOAT_EQ(bar.sum, 100000.0f);
    EXPECT_FLOAT_EQ(bar.turnover, 1.5f);
    // A K-line bar keeps an average price of 0, while minute intake turns a zero average into
    // FMLInvalidValue.
    EXPECT_EQ(bar.avg_price, 0.0f);
}

// The synchronous path still creates set 0, with no bars. The asynchronous path emits no
// dataUpdate for an empty reply.
TEST(ChartIntake, EmptyReplyAddsAtMostAnEmptySet) {
    ChartPanel panel;
    KReply empty({}, {});
    panel->onSyncUpdateKLine(empty.body(), 0);
    EXPECT_EQ(panel->getKLineCount(), 1);
    EXPECT_EQ(panel->getFirstKLineSize(), 0);
    QSignalSpy data(panel.chart(), &QChart::dataUpdate);
    panel->onUpdateKLine(empty.body(), 0);
    EXPECT_EQ(data.count(), 0);
}

// With a bound limit of 1, a reply for index 2 adds no set. A reply for index 0 adds the first
// set, and a later one for index 7 leaves the count at 1.
TEST(ChartIntake, RepliesAboveMaxIndexAreIgnored) {
    ChartPanel panel;
    panel->bindDataSignal(nullptr, 1);
    KReply r({dayTime(1)}, {10.0f});
    panel->onSyncUpdateKLine(r.body(), 2);
    EXPECT_EQ(panel->getKLineCount(), 0);
    panel->onSyncUpdateKLine(r.body(), 0);
    panel->onSyncUpdateKLine(r.body(), 7);
    EXPECT_EQ(panel->getKLineCount(), 1);
}

// Set 0 holds days 1 to 5. The overlay's days 0 and 6 have no counterpart, and its missing days 1,
// 3 and 5 become invalid bars at positions 0, 2 and 4.
TEST(ChartIntake, OverlaidSetAlwaysAsLongAsSetZero) {
    ChartPanel panel;
    KReply base(days({1, 2, 3, 4, 5}), {1, 2, 3, 4, 5});
    panel->onUpdateKLine(base.body(), 0);
    KReply overlay(days({0, 2, 4, 6}), {20, 22, 24, 26});
    panel->onUpdateKLine(overlay.body(), 1);
    ASSERT_EQ(panel->getKLineCount(), 2);
    const KDataSet& set = *panel->getKData(1);
    ASSERT_EQ(set.size(), 5u);
    for (int i : {0, 2, 4}) {
        EXPECT_TRUE(set[size_t(i)].isMissing()) << i;
        EXPECT_EQ(set[size_t(i)].close, FMLInvalidValue);
        EXPECT_EQ(set[size_t(i)].p_close, FMLInvalidValue);
    }
    EXPECT_EQ(set[1].close, 22.0f);
    EXPECT_EQ(set[3].close, 24.0f);

    // Two more bars in set 0 pad set 1 to seven bars, with a missing last bar. The values already
    // aligned stay at their positions.
    KReply more(days({6, 7}), {6, 7});
    panel->onUpdateKLine(more.body(), 0);
    ASSERT_EQ(panel->getKData(1)->size(), 7u);
    EXPECT_TRUE(panel->getKData(1)->back().isMissing());
    EXPECT_EQ((*panel->getKData(1))[3].close, 24.0f);
}

// 200 bars open a window of 120 bars that ends on the last bar, with the crosshair there: 199 -
// 119 = 80.
TEST(ChartIntake, WindowShiftsWithDataOnceAnchored) {
    ChartPanel panel;
    std::vector<uint32_t> t;
    std::vector<float> c;
    for (int i = 0; i < 200; ++i) {
        t.push_back(dayTime(i));
        c.push_back(10.0f + float(i % 7));
    }
    KReply history(t, c);
    panel->onUpdateKLine(history.body(), 0);
    EXPECT_EQ(panel->getBegin(), 80);
    EXPECT_EQ(panel->getEnd(), 199);
    EXPECT_EQ(panel->getCrosshairPos(), 199);

    // The window is moved back with the crosshair at 100. Three new bars move begin, end and
    // crosshair by 3 each: 53, 172 and 103.
    panel->updateReCalcShow(50, 169, 120, 100);
    KReply three(days({200, 201, 202}), {1, 2, 3});
    panel->onUpdateKLine(three.body(), 0);
    EXPECT_EQ(panel->getBegin(), 53);
    EXPECT_EQ(panel->getEnd(), 172);
    EXPECT_EQ(panel->getCrosshairPos(), 103);

    // With the window and the crosshair on the last bar (202), three new bars carry all three to
    // the new last bar, 205.
    panel->updateReCalcShow(83, 202, 120, 202);
    KReply more(days({203, 204, 205}), {1, 2, 3});
    panel->onUpdateKLine(more.body(), 0);
    EXPECT_EQ(panel->getBegin(), 86);
    EXPECT_EQ(panel->getEnd(), 205);
    EXPECT_EQ(panel->getCrosshairPos(), 205);

    // Updating bar 205 in place adds no bar, so the window does not move.
    KReply update(days({205}), {9});
    panel->onUpdateKLine(update.body(), 0);
    EXPECT_EQ(panel->getBegin(), 86);
    EXPECT_EQ(panel->getEnd(), 205);

    // After the reset, a 60-bar window ends on the last of 206 bars, so begin is 146.
    panel->resetBeginEndState();
    panel->setkShowNumber(60, false);
    panel->onUpdateKLine(update.body(), 0);
    EXPECT_EQ(panel->getBegin(), 206 - 60);
}

// Minute bars are one minute apart from the given start, and the reply's update flag chooses
// between updating and replacing.
TEST(ChartIntake, MinuteRepliesReplaceOrUpdateTheDay) {
    ChartPanel panel;
    const uint32_t open = 1704159000u;  // 2024-01-02 09:30 China time
    MinReply day(open, {10.0f, 10.1f, 10.2f}, 9.9f);
    panel->onUpdateMinute(day.body(), 0);
    const KDataSet& set = *panel->getKData(0);
    ASSERT_EQ(set.size(), 3u);
    // The first minute takes the reply's previous close, 9.9. Each later minute takes the price
    // before it, so bar 2 gets 10.1.
    EXPECT_EQ(set[0].p_close, 9.9f);
    EXPECT_EQ(set[2].p_close, 10.1f);
    // The first point's average of 0 is stored as FMLInvalidValue.
    EXPECT_EQ(set[0].avg_price, FMLInvalidValue);
    // A minute bar's date field holds its time value.
    EXPECT_EQ(set[0].date, int32_t(set[0].time));

    // Update 1, starting at the third minute (open + 120), keeps 10.0 and 10.1, replaces 10.2 with
    // 10.3 and appends 10.4.
    MinReply tail(open + 120, {10.3f, 10.4f}, 9.9f, 1);
    panel->onUpdateMinute(tail.body(), 0);
    EXPECT_EQ(closes(*panel->getKData(0)), (std::vector<float>{10.0f, 10.1f, 10.3f, 10.4f}));

    // Update 0 replaces the day, leaving only the new minute.
    MinReply fresh(open, {11.0f}, 10.0f, 0);
    panel->onUpdateMinute(fresh.body(), 0);
    EXPECT_EQ(panel->getFirstKLineSize(), 1);
}

TEST(ChartIntake, BarValuesAsNumbersAndTexts) {
    ChartPanel panel;
    panel->appendFormula(0, "KLINE", "KSCALES", "KCROSSHAIR", 0);
    KReply r(days({1, 2}), {12.345f, 13.5f});
    // The reply's decimal count sets the precision of price texts and of getDecimal.
    r.body()->info.decimal = 3;
    panel->onUpdateKLine(r.body(), 0);
    EXPECT_EQ(panel->getPosDataS(1, "close"), QStringLiteral("13.500"));
    // Volume is 1000 + 1 for bar 1 and is shown with two decimals, while prices use the reply's 3.
    EXPECT_EQ(panel->getPosDataS(1, "vol"), QStringLiteral("1001.00"));
    // Bar 0 has no predecessor, so its previous close is its own 12.345.
    EXPECT_EQ(panel->getPosDataS(0, "p_close"), QStringLiteral("12.345"));
    EXPECT_TRUE(panel->getPosDataS(1, "date").startsWith("2024-01-04 "));
    // Position 5 is past the two bars, so the text is empty.
    EXPECT_TRUE(panel->getPosDataS(5, "close").isEmpty());
    EXPECT_TRUE(panel->getPosDataS(1, "turnover").isEmpty());
    EXPECT_EQ(panel->getPosDataF(1, "close"), 13.5f);
    // An unknown field and a negative position both give FMLInvalidValue.
    EXPECT_EQ(panel->getPosDataF(1, "nothing"), FMLInvalidValue);
    EXPECT_EQ(panel->getPosDataF(-1, "close"), FMLInvalidValue);
    EXPECT_EQ(panel->getDecimal(), 3);
}

// The pop-up's date text is China time on a machine in any zone: day 2 is
// 2024-01-04 15:00 China, 07:00 UTC, 02:00 in New York.
TEST(ChartIntake, BarDateTextReadsChinaTimeInAnyZone) {
    ChartPanel panel;
    panel->appendFormula(0, "KLINE", "KSCALES", "KCROSSHAIR", 0);
    KReply r(days({1, 2}), {12.0f, 13.0f});
    panel->onUpdateKLine(r.body(), 0);
    // The bars were taken in before any zone change, so only the text formatting runs under each
    // zone. It must still read 15:00 on 2024-01-04.
    for (const char* zone : {"UTC", "America/New_York"}) {
        ScopedTimeZone inZone(zone);
        const QString text = panel->getPosDataS(1, "date");
        EXPECT_TRUE(text.startsWith("2024-01-04 ") && text.endsWith(" 15:00:00")) << zone << " " << text.toStdString();
    }
}

}  // namespace
