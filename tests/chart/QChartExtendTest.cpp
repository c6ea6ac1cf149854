// The mark strip under the main chart: marks placed on the bars their time
// belongs to, painted as texts or icons, and the tip raised when the pointer
// rests on a bar with marks.

#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <QSignalSpy>

#include "ChartTestSupport.h"
#include "chart/QChartExtend.h"

using namespace charttest;

namespace {

// Every strip test works against these sizes: the strip covers the bottom 20 pixels of the
// 420-pixel chart, from y = 400 down. Pointer tests use kStripTop + 10 to sit inside it and
// kStripTop - 30 to sit above it.
constexpr int kWidth = 720;
constexpr int kHeight = 420;
constexpr int kStripHeight = 20;
constexpr int kStripTop = kHeight - kStripHeight;

// Builds one mark object with the keys the strip reads. Tests mostly vary the time and the detail
// text. Type "image" with a content name drives the icon path. The fixed red colour lets the paint
// test find the mark's pixels with isRed.
QJsonObject mark(qint64 time, const QString& detailed = QStringLiteral("红利3.5元"),
                 const QString& type = QStringLiteral("text"), const QString& content = QStringLiteral("q")) {
    QJsonObject item;
    item.insert("time", time);
    item.insert("type", type);
    item.insert("color", "#FF0000");
    item.insert("content", content);
    item.insert("detailed", detailed);
    item.insert("url", "");
    return item;
}

// Wraps marks in the name/data layout that appendExtendData takes and groups() hands back.
// removeExtendData matches groups on this name.
QJsonObject group(const QString& name, const QJsonArray& items) {
    QJsonObject json;
    json.insert("name", name);
    json.insert("data", items);
    return json;
}

// Images here start out filled with Qt::transparent, so any pixel with nonzero alpha means
// something was drawn.
bool isBlank(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

// A main chart of ten daily bars (days 0..9) with the strip along its bottom.
class StripFixture : public ::testing::Test {
protected:
    // The order matters. The panel first gets its kline type and formulas, then ten bars through
    // onUpdateKLine. Only after that is the strip parented, sized, placed and bound with
    // setQChart, so the pane it reads already holds bars and a layout. Closes rise by 0.1 a day
    // from 10.0.
    void SetUp() override {
        panel = std::make_unique<ChartPanel>(kWidth, kHeight);
        (*panel)->setLineType("kline");
        panel->addFormula("KLINE", "KSCALES", "KCROSSHAIR");
        std::vector<uint32_t> t;
        std::vector<float> c;
        for (int i = 0; i < 10; ++i) {
            t.push_back(dayTime(i));
            c.push_back(10.0f + 0.1f * float(i));
        }
        KReply bars(t, c);
        (*panel)->onUpdateKLine(bars.body(), 0);
        strip.setParentItem(panel->chart());
        strip.setWidth(kWidth);
        strip.setHeight(kStripHeight);
        strip.setY(kStripTop);
        strip.setQChart(panel->chart());
    }

    // Pane 0 is the main chart the marks are placed against. slotX gives the middle of window slot
    // j as pitch * j + pane left + half a bar width, so pointer probes land inside the bar and not
    // on a gap.
    const CTXData& pane() const { return *panel->chart()->getCTXData(0); }
    // Pixel centre of window slot j.
    int slotX(int j) const { return int(pane().pitch() * float(j) + float(pane().rect.left()) + pane().bar_width / 2); }

    // Painting does more than draw: it also writes each mark's "xpos" back into groups(). xposOf
    // therefore only sees placements after a paint.
    QImage paintStrip() {
        QImage image(kWidth, kStripHeight, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        strip.paint(&painter);
        return image;
    }

    // "xpos" of mark i of group g after a paint; -1 when absent.
    int xposOf(int g, int i) const {
        // A missing or non-numeric "xpos" maps to -1. An index past the end does too, because
        // QJsonArray::at then yields an undefined value.
        const QJsonValue v =
            strip.groups().at(g).toObject().value("data").toArray().at(i).toObject().value("xpos");
        return v.isDouble() ? v.toInt() : -1;
    }

    // strip is declared after panel, so it is destroyed first, while the chart it is parented to
    // still exists.
    std::unique_ptr<ChartPanel> panel;
    QChartExtend strip;
};

// The name becomes the suffix of the generated test name.
struct PlacementCase {
    const char* name;
    qint64 time;
    int begin;  // first visible bar
    int slot;   // expected "xpos", -1 for none
};

class StripPlacementTest : public StripFixture, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(StripPlacementTest, PlacesTheMarkOnTheBarItsTimeBelongsTo) {
    const PlacementCase& pc = GetParam();
    // Only cases with begin > 0 scroll the window, making pc.begin the first visible bar. Expected
    // slots then count from that bar.
    if (pc.begin > 0)
        (*panel)->updateReCalcShow(pc.begin, 9, 120, 9);
    strip.appendExtendData(group("分红", {mark(pc.time)}));
    paintStrip();
    EXPECT_EQ(xposOf(0, 0), pc.slot);
}

// The cases trace the placement rule: a time after bar k-1 and up to bar k falls on bar k. For
// example, day 3 plus one second and day 3 plus half a day both give slot 4, while day 3 itself
// gives 3. Day 0, anything earlier, and anything after day 9 get no slot. With begin 2, day 6
// lands on slot 6 - 2 = 4, and day 1 is left of the window.
INSTANTIATE_TEST_SUITE_P(
    Times, StripPlacementTest,
    ::testing::Values(PlacementCase{"BetweenTwoDaysOnTheLater", qint64(dayTime(3)) + 43200, 0, 4},
                      PlacementCase{"JustAfterADayOnTheNext", qint64(dayTime(3)) + 1, 0, 4},
                      PlacementCase{"OnABarsOwnTime", qint64(dayTime(3)), 0, 3},
                      PlacementCase{"AtTheFirstBarNone", qint64(dayTime(0)), 0, -1},
                      PlacementCase{"BeforeTheFirstBarNone", qint64(dayTime(0)) - 86400, 0, -1},
                      PlacementCase{"AfterTheLastBarNone", qint64(dayTime(9)) + 1, 0, -1},
                      PlacementCase{"SlotCountsFromTheWindow", qint64(dayTime(6)), 2, 4},
                      PlacementCase{"LeftOfTheWindowNone", qint64(dayTime(1)), 2, -1}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

TEST_F(StripFixture, AMarkThatLeavesTheWindowLosesItsSlot) {
    strip.appendExtendData(group("分红", {mark(dayTime(3))}));
    paintStrip();
    ASSERT_EQ(xposOf(0, 0), 3);
    (*panel)->updateReCalcShow(5, 9, 120, 9);
    paintStrip();
    EXPECT_EQ(xposOf(0, 0), -1);
    EXPECT_FALSE(strip.mouseMove(slotX(3), kStripTop + 10));
}

TEST_F(StripFixture, TipIsRaisedOncePerSlotAndAgainAfterComingBack) {
    // Slot 3 holds two marks of one group, slot 5 one mark, and slot 7 a mark with an empty
    // detail. The tip for slot 3 must therefore carry both marks of slot 3, in order.
    strip.appendExtendData(group("分红", {mark(dayTime(3)), mark(dayTime(3), "送转3股")}));
    strip.appendExtendData(group("研报", {mark(dayTime(5), "report"), mark(dayTime(7), "")}));
    paintStrip();
    QSignalSpy tips(&strip, &QChartExtend::activeTip);
    const int y = kStripTop + 10;

    // A move over a slot with marks returns true and emits activeTip. The signal carries the
    // pointer x and y and an array of the marks at that slot.
    EXPECT_TRUE(strip.mouseMove(slotX(3), y));
    ASSERT_EQ(tips.count(), 1);
    EXPECT_EQ(tips.last().at(0).toInt(), slotX(3));
    EXPECT_EQ(tips.last().at(1).toInt(), y);
    const QJsonArray items = tips.last().at(2).toJsonArray();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(1).toObject().value("detailed").toString(), "送转3股");

    // Moving within a slot that already raised its tip returns true but emits nothing new.
    EXPECT_TRUE(strip.mouseMove(slotX(3) + 1, y + 3));  // same slot
    EXPECT_EQ(tips.count(), 1);

    EXPECT_TRUE(strip.mouseMove(slotX(5), y));  // another slot with marks
    ASSERT_EQ(tips.count(), 2);
    EXPECT_EQ(tips.last().at(2).toJsonArray().size(), 1);

    // Leaving the strip vertically clears the remembered slot, so coming back to slot 5 raises its
    // tip a second time.
    EXPECT_FALSE(strip.mouseMove(slotX(5), kStripTop - 30));  // above the strip
    EXPECT_TRUE(strip.mouseMove(slotX(5), y));
    EXPECT_EQ(tips.count(), 3);

    // A mark without details takes the pointer but raises no tip.
    EXPECT_TRUE(strip.mouseMove(slotX(7), y));
    EXPECT_EQ(tips.count(), 3);
    // A slot without marks, and the margin left of the pane.
    EXPECT_FALSE(strip.mouseMove(slotX(4), y));
    EXPECT_FALSE(strip.mouseMove(int(pane().rect.left()) - 20, y));
    EXPECT_TRUE(strip.mouseMove(slotX(5), y));
    EXPECT_EQ(tips.count(), 4);
}

TEST_F(StripFixture, WithoutAChartOrPaneNothingIsTaken) {
    // Two setups must both take no pointer: a strip with no chart at all, and one bound to a chart
    // that has no bars. The second also paints nothing.
    QChartExtend unbound;
    unbound.setHeight(kStripHeight);
    unbound.appendExtendData(group("分红", {mark(dayTime(3))}));
    EXPECT_FALSE(unbound.mouseMove(10, 5));
    ChartPanel empty(kWidth, kHeight);
    unbound.setQChart(empty.chart());
    EXPECT_FALSE(unbound.mouseMove(10, 5));
    QImage image(kWidth, kStripHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    unbound.paint(&painter);
    painter.end();
    EXPECT_TRUE(isBlank(image));
}

TEST_F(StripFixture, RemovingAGroupRemovesOnlyTheFirstOfThatName) {
    // Two groups share the name. removeExtendData drops only the earlier one and keeps the order
    // of the rest. An unknown name changes nothing.
    strip.appendExtendData(group("分红", {mark(dayTime(1), "first")}));
    strip.appendExtendData(group("研报", {mark(dayTime(2), "report")}));
    strip.appendExtendData(group("分红", {mark(dayTime(3), "second")}));
    strip.removeExtendData("分红");
    ASSERT_EQ(strip.groups().size(), 2);
    EXPECT_EQ(strip.groups().at(0).toObject().value("name").toString(), "研报");
    const QJsonObject left = strip.groups().at(1).toObject();
    EXPECT_EQ(left.value("data").toArray().at(0).toObject().value("detailed").toString(), "second");
    strip.removeExtendData("none");
    EXPECT_EQ(strip.groups().size(), 2);
}

// The thresholds accept antialiased edge pixels of the red text, not only exact #FF0000.
bool isRed(QRgb p) { return qAlpha(p) > 100 && qRed(p) > 150 && qGreen(p) < 90 && qBlue(p) < 90; }

// Columns holding red pixels.
std::vector<int> redColumns(const QImage& image) {
    // Yields each column at most once, in increasing x, so front() and back() bound the painted
    // text.
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (isRed(image.pixel(x, y))) {
                columns.push_back(x);
                break;
            }
    return columns;
}

// The text for the mark at day 4 must stay within 8 pixels either side of slotX(4).
TEST_F(StripFixture, PaintsTheMarkTextCentredOnItsBar) {
    strip.appendExtendData(group("分红", {mark(dayTime(4))}));
    const QImage image = paintStrip();
    const std::vector<int> columns = redColumns(image);
    ASSERT_FALSE(columns.empty()) << "the mark text is not painted";
    const int x = slotX(4);
    EXPECT_GE(columns.front(), x - 8);
    EXPECT_LE(columns.back(), x + 8);
}

TEST_F(StripFixture, AnIconThatDoesNotExistDrawsNothing) {
    // The mark has type "image" and a content name with no icon behind it. It draws nothing, yet
    // is still placed.
    strip.appendExtendData(group("图标", {mark(dayTime(4), "tip", "image", "no-such-icon")}));
    EXPECT_TRUE(isBlank(paintStrip()));
    EXPECT_EQ(xposOf(0, 0), 4);  // placed all the same
}

}  // namespace
