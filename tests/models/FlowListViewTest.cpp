// The tick list painted into images: one row per trade in China time, the
// time once per minute in the side list, prices coloured against the
// previous close, the end of the list, the selected row, and the four column
// groups of the full view.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "PaintTestSupport.h"
#include "models/QDetailedModel.h"
#include "models/QFlowListView.h"
#include "models/QPageModelSorter.h"

namespace {

// 2026-12-14 09:30:00 China time.
constexpr uint32_t kOpen = 1765675800;
// The exact colours the pixel checks compare against: the selected-row fill, the grid lines and
// the empty list area. If the view's palette changes, these must change with it.
const QColor kSelected(34, 50, 79);
const QColor kGrid(38, 43, 50);
const QColor kListBackground(25, 27, 31);

// memset zeroes every field the test does not set, so a fresh tick never carries leftover values
// into fields the view might read.
QuoteDetailPoint tick(uint32_t time, float price, int64_t vol, char direction) {
    QuoteDetailPoint p;
    std::memset(&p, 0, sizeof p);
    p.time = time;
    p.price = price;
    p.vol = vol;
    p.direction = direction;
    return p;
}

// Pixels of a rectangle whose colour leans clearly to red, green or white
// (text is anti-aliased, so exact colours are rare).
enum class Hue { Red, Green, White };
// Bounds are inclusive because QRect::right() and bottom() are left+width-1 and top+height-1. Red
// needs red above green by more than 80 and above blue by more than 60, green needs green above
// red by more than 80, and white needs all three channels above 180. For example (255, 61, 61)
// counts as red because 194 > 80 and 194 > 60.
int countHue(const QImage& image, const QRect& rect, Hue hue) {
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const bool match = hue == Hue::Red     ? c.red() - c.green() > 80 && c.red() - c.blue() > 60
                               : hue == Hue::Green ? c.green() - c.red() > 80
                                                   : c.red() > 180 && c.green() > 180 && c.blue() > 180;
            n += match ? 1 : 0;
        }
    return n;
}

// Exact equality, so this is only used where the view fills solid areas with no anti-aliased text.
int countColour(const QImage& image, const QRect& rect, const QColor& colour) {
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) n += image.pixelColor(x, y) == colour ? 1 : 0;
    return n;
}

// The view reads through the sorter, and the sorter reads the model. SetUp links them before any
// test loads data or sets a window.
class FlowListViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        sorter.setSourceModel(&model);
        view.setModel(&sorter);
    }
    // The points live in the member ticks, so the memory dp.points refers to stays alive for the
    // whole test. The default pre_close of 10.0 is the reference the colour tests measure rises
    // and falls against.
    void load(std::vector<QuoteDetailPoint> points, float preClose = 10.0f) {
        ticks = std::move(points);
        QuoteDetailPoints dp;
        std::memset(&dp, 0, sizeof dp);
        dp.pre_close = preClose;
        dp.count = uint32_t(ticks.size());
        dp.points = ticks.data();
        dp.decimal = 2;
        model.onUpdateDetail(dp);
    }
    // The start index, page size and selection go to the sorter as given. selected defaults to -1
    // in tests that select nothing.
    void window(int start, int size, int selected = -1) {
        sorter.setStartIndex(start);
        sorter.setPageSize(size);
        sorter.setSelectIndex(selected);
    }
    QImage paint(int width, int height) { return painttest::paintItem(view, width, height); }
    std::vector<painttest::RecordedText> record(int width, int height) {
        return painttest::recordItem(view, width, height);
    }
    // Counts exact matches only, so "10.0" would not match "10.00".
    static int countText(const std::vector<painttest::RecordedText>& texts, const QString& text) {
        int n = 0;
        for (const auto& t : texts) n += t.text == text ? 1 : 0;
        return n;
    }
    // Returns the first match or nullptr. Callers that dereference the result without a check are
    // assuming the text was drawn.
    static const painttest::RecordedText* find(const std::vector<painttest::RecordedText>& texts, const QString& text) {
        for (const auto& t : texts)
            if (t.text == text) return &t;
        return nullptr;
    }

    // Members are destroyed in reverse order: the view first, then the sorter, the model and
    // lastly ticks. Each object is therefore gone before the one it reads from.
    std::vector<QuoteDetailPoint> ticks;
    QDetailedModel model;
    QPageModelSorter sorter;
    QFlowListView view;
};

TEST_F(FlowListViewTest, SideListShowsEachMinuteOnceInChinaTime) {
    // The machine's zone must not reach the list.
    const QByteArray zone = qgetenv("TZ");
    // tzset makes the C time functions pick up the changed TZ; without it the old zone could stay
    // in effect.
    qputenv("TZ", "America/New_York");
    tzset();
    // Ticks at +5, +20 and +59 s all fall in the 09:30 minute, +60 s starts 09:31, and +3 h 30 min
    // lands on 13:00.
    load({tick(kOpen + 5, 10.01f, 100, 'B'), tick(kOpen + 20, 10.02f, 200, 'B'), tick(kOpen + 59, 10.03f, 300, 'S'),
          tick(kOpen + 60, 10.04f, 400, 'B'), tick(kOpen + 3 * 3600 + 30 * 60, 10.05f, 500, 'S')});
    window(0, 10);
    view.setStyle(1);
    view.setRowHeight(20);
    const auto texts = record(240, 200);
    // The zone is restored before any ASSERT, so an early return cannot leave the changed zone for
    // later tests.
    qputenv("TZ", zone);
    tzset();

    EXPECT_EQ(countText(texts, "09:30"), 1);
    EXPECT_EQ(countText(texts, "09:31"), 1);
    EXPECT_EQ(countText(texts, "13:00"), 1);  // 13:00 China time, whatever the zone
    const auto* first = find(texts, "09:30");
    const auto* second = find(texts, "09:31");
    ASSERT_TRUE(first && second);
    // 09:31 stands on the fourth row, beside its own price.
    EXPECT_NEAR(second->position.y() - first->position.y(), 3 * 20, 1);
    EXPECT_NEAR(find(texts, "10.04")->position.y(), second->position.y(), 1);
    // Each price of the first minute is still drawn once, although only the first of those rows
    // carries the time.
    EXPECT_EQ(countText(texts, "10.01") + countText(texts, "10.02") + countText(texts, "10.03"), 3);
}

// In the full view every row carries its time, so three ticks in one minute give "09:30" three
// times. The header texts are drawn once per column group, four times each.
TEST_F(FlowListViewTest, FullViewShowsTheTimeOnEveryRow) {
    load({tick(kOpen + 5, 10.01f, 100, 'B'), tick(kOpen + 6, 10.02f, 200, 'B'), tick(kOpen + 7, 10.03f, 300, 'S')});
    window(0, 12);
    view.setStyle(0);
    const auto texts = record(800, 200);
    EXPECT_EQ(countText(texts, "09:30"), 3);
    EXPECT_EQ(countText(texts, "时间"), 4);
    EXPECT_EQ(countText(texts, "价格"), 4);
    EXPECT_EQ(countText(texts, "成交量"), 4);
}

TEST_F(FlowListViewTest, PricesAndFlagsAreColouredAgainstThePreviousClose) {
    // One trade at the previous close, one above it and one below. The flat trade has a blank
    // flag.
    load({tick(kOpen, 10.00f, 100, ' '), tick(kOpen + 1, 10.05f, 100, 'B'), tick(kOpen + 2, 9.95f, 100, 'S')});
    window(0, 3);
    view.setStyle(1);
    view.setRowHeight(25);
    const auto texts = record(240, 75);
    EXPECT_EQ(find(texts, "10.00")->colour, QColor("#FFFFFF"));
    EXPECT_EQ(find(texts, "10.05")->colour, QColor("#FF3D3D"));
    EXPECT_EQ(find(texts, "9.95")->colour, QColor("#0FC351"));
    EXPECT_EQ(find(texts, "B")->colour, QColor("#FF3D3D"));
    EXPECT_EQ(find(texts, "S")->colour, QColor("#0FC351"));
    EXPECT_EQ(find(texts, "100")->colour, QColor(255, 128, 0));

    // The same in pixels: rectangle A holds the price (right part), C the flag.
    const QImage image = paint(240, 75);
    // part = 240 / 5 = 48, so each price rectangle spans x = 53 to 148.
    const int w = 240, part = w / 5;
    const QRect priceRow[3] = {QRect(5 + part, 0, 2 * part, 25), QRect(5 + part, 25, 2 * part, 25),
                               QRect(5 + part, 50, 2 * part, 25)};
    EXPECT_GT(countHue(image, priceRow[0], Hue::White), 5);
    // A zero count of red and green shows the flat price is drawn plainly white.
    EXPECT_EQ(countHue(image, priceRow[0], Hue::Red) + countHue(image, priceRow[0], Hue::Green), 0);
    EXPECT_GT(countHue(image, priceRow[1], Hue::Red), 5);
    EXPECT_EQ(countHue(image, priceRow[1], Hue::Green), 0);
    EXPECT_GT(countHue(image, priceRow[2], Hue::Green), 5);
    EXPECT_EQ(countHue(image, priceRow[2], Hue::Red), 0);
    // The rightmost 20 pixels hold the flag of rows 2 and 3.
    EXPECT_GT(countHue(image, QRect(w - 20, 25, 20, 25), Hue::Red), 3);
    EXPECT_GT(countHue(image, QRect(w - 20, 50, 20, 25), Hue::Green), 3);
}

TEST_F(FlowListViewTest, PaintingStopsAtTheLastTrade) {
    std::vector<QuoteDetailPoint> points;
    // Eight ticks 70 s apart, priced 10.00 to 10.07.
    for (uint32_t i = 0; i < 8; ++i) points.push_back(tick(kOpen + i * 70, 10.0f + 0.01f * float(i), 100, 'B'));
    load(points);
    // A window of ten starting at index 5 finds only indices 5 to 7, so three rows are painted and
    // the tick at index 4 (10.04) lies before the window.
    window(5, 10);
    view.setStyle(1);
    view.setRowHeight(25);
    const auto texts = record(240, 300);
    EXPECT_EQ(countText(texts, "10.05") + countText(texts, "10.06") + countText(texts, "10.07"), 3);
    EXPECT_EQ(countText(texts, "10.04"), 0);
    EXPECT_EQ(countText(texts, "100"), 3);

    const QImage image = paint(240, 300);
    // Three rows of text, then the bare list background.
    EXPECT_GT(countHue(image, QRect(0, 50, 240, 25), Hue::Red), 5);
    // Every one of the 240 × 225 pixels below the third row must be the list background.
    EXPECT_EQ(countColour(image, QRect(0, 75, 240, 225), kListBackground), 240 * 225);
}

TEST_F(FlowListViewTest, OnlyTheSelectedRowInsideTheWindowIsHighlighted) {
    std::vector<QuoteDetailPoint> points;
    for (uint32_t i = 0; i < 6; ++i) points.push_back(tick(kOpen + i, 10.0f, 100, 'B'));
    load(points);
    view.setStyle(1);
    view.setRowHeight(25);

    // Index 3 is row 1 of a window starting at 2, which spans y = 25 to 49. The two sampled pixels
    // show the fill reaches both edges.
    window(2, 4, 3);  // the second row of the window
    QImage image = paint(240, 100);
    EXPECT_EQ(image.pixelColor(1, 25 + 1), kSelected);
    EXPECT_EQ(image.pixelColor(239, 25 + 23), kSelected);
    EXPECT_EQ(countColour(image, QRect(0, 0, 240, 25), kSelected), 0);
    EXPECT_EQ(countColour(image, QRect(0, 50, 240, 50), kSelected), 0);

    window(2, 4, 0);  // before the window
    image = paint(240, 100);
    EXPECT_EQ(countColour(image, image.rect(), kSelected), 0);
    // y = 30 is row 1, so 2 + 1 = 3. y = 99 is row 3, so 2 + 3 = 5.
    EXPECT_EQ(view.indexAt(10, 30), 3);
    EXPECT_EQ(view.indexAt(10, 99), 5);
}

TEST_F(FlowListViewTest, FullViewFillsFourColumnGroupsInTurn) {
    std::vector<QuoteDetailPoint> points;
    // Seven ticks one minute apart, priced 10.00 to 10.06. Index 4 is selected.
    for (uint32_t i = 0; i < 7; ++i) points.push_back(tick(kOpen + i * 60, 10.0f + 0.01f * float(i), 100, 'B'));
    load(points);
    window(0, 100, 4);
    view.setStyle(0);
    view.setRowHeight(25);
    // 100 pixels: a header and three rows per group.
    view.setSize(QSizeF(800, 100));
    // 100 pixels minus a 25-pixel header leaves 75, which is three rows of 25. Four groups of
    // three give 12 rows per page.
    ASSERT_EQ(view.rowsPerGroup(), 3);
    ASSERT_EQ(view.rowsPerPage(), 12);
    const auto texts = record(800, 100);
    // Index 3 opens the second group (x 200 to 400) on the same row as index 0. Index 6 opens the
    // third group.
    const auto* fourth = find(texts, "10.03");
    const auto* seventh = find(texts, "10.06");
    ASSERT_TRUE(fourth && seventh);
    EXPECT_GT(fourth->position.x(), 200);
    EXPECT_LT(fourth->position.x(), 400);
    EXPECT_NEAR(fourth->position.y(), find(texts, "10.00")->position.y(), 1);
    EXPECT_GT(seventh->position.x(), 400);

    const QImage image = paint(800, 100);
    EXPECT_EQ(image.pixelColor(200, 90), kGrid);  // group separator
    EXPECT_EQ(image.pixelColor(600, 90), kGrid);
    EXPECT_EQ(image.pixelColor(100, 25), kGrid);  // under the header
    // Row 4 is the second row of the second group.
    EXPECT_EQ(image.pixelColor(205, 52), kSelected);
    EXPECT_EQ(image.pixelColor(205, 30), QColor(42, 47, 54));
    EXPECT_EQ(view.indexAt(205, 52), 4);
    EXPECT_EQ(view.indexAt(205, 10), -1);   // header
    // x = 650 falls in the fourth group, which would hold indices 9 to 11. Only seven trades
    // exist, so the result is -1.
    EXPECT_EQ(view.indexAt(650, 30), -1);   // past the last trade
}

// 10000 stays plain while 12345 becomes 1.23 in the 万 unit with two decimals. Exactly 100000000
// still shows as 10000.00万, and only 123456789 moves to 亿. Every case reuses out, so each call
// must replace its content rather than append.
TEST(FlowListViewTexts, VolumesAndPricesAsTheTerminalShowsThem) {
    const struct {
        double volume;
        const char* text;
    } volumes[] = {{500, "500"}, {10000, "10000"}, {12345, "1.23万"}, {100000000, "10000.00万"},
                   {123456789, "1.23亿"}, {0, "0"}};
    QString out;
    for (const auto& c : volumes) {
        QFlowListView::writeVolume(c.volume, out);
        EXPECT_EQ(out, QString::fromUtf8(c.text)) << c.volume;
    }
    // The digit count is honoured in both directions: three decimals for 9.995, and 12.5 padded to
    // "12.50".
    QFlowListView::writePrice(9.995f, 3, out);
    EXPECT_EQ(out, "9.995");
    QFlowListView::writePrice(12.5f, 2, out);
    EXPECT_EQ(out, "12.50");
}

}  // namespace
