// Time bar and title bar painted onto a recording device.
#include "voridedeze_builder.hpp"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QPainter>

#include "PaintTestSupport.h"
#include "chart/ChartPaintStyle.h"
#include "chart/TimeBar.h"
#include "chart/TitleBar.h"

using namespace painttest;
using namespace voridedeze;
using namespace voridedeze::fml;

namespace {

// QDateTime::fromString without a time spec reads the text in local time. The seconds since the
// epoch are narrowed to uint, and callers cast again to int for scales.
uint chinaTime(const char* text) {
    return uint(QDateTime::fromString(QString::fromLatin1(text), "yyyy-MM-dd HH:mm").toSecsSinceEpoch());
}

// The painter is scoped so it has ended before the recorded texts are read.
std::vector<RecordedText> paintTimeBar(TimeBar& bar) {
    TextRecorder recorder(int(bar.width()), int(bar.height()));
    {
        QPainter painter(&recorder);
        bar.paint(&painter);
    }
    return recorder.texts();
}

}  // namespace

// Six scale times give five labels, because 11:30 and 13:00 share one. The margins are 60 on each
// side, so step = (800 - 120) / 4 = 170. The first label is left-aligned at 60. The middle one is
// centred on 400, so its left edge is below 400. The last ends at 740, so its left edge lies
// between 570 and 740.
TEST(TimeBar, MinuteAxisShowsFiveLabelsWithTheLunchBreakJoined) {
    TimeBar bar;
    bar.setWidth(800);
    bar.setHeight(20);
    QList<int> scales;
    for (const char* t : {"2026-12-11 09:30", "2026-12-11 10:30", "2026-12-11 11:30", "2026-12-11 13:00",
                          "2026-12-11 14:00", "2026-12-11 15:00"})
        scales << int(chinaTime(t));
    bar.setScales(scales);
    const std::vector<RecordedText> texts = paintTimeBar(bar);
    ASSERT_EQ(texts.size(), 5u);
    const char* expected[] = {"09:30", "10:30", "11:30/13:00", "14:00", "15:00"};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(texts[i].text, expected[i]);
    EXPECT_NEAR(texts[0].position.x(), 60.0, 1.0) << "the first label starts at the margin";
    const int step = (800 - 120) / 4;
    EXPECT_LT(texts[2].position.x(), 60.0 + 2 * step) << "the middle label is centred on its position";
    EXPECT_GT(texts[4].position.x(), 60.0 + 3 * step) << "the last label ends at the right margin";
    EXPECT_LT(texts[4].position.x(), 800.0 - 60.0);
}

// "mline" shows only HH:mm on the axis but adds month and day to the cursor. For "kline" the
// format follows the cycle as tabled. Any other type yields empty formats.
TEST(TimeBar, FormatsByChartTypeAndCycle) {
    struct Case {
        const char* type;
        int cycle;
        const char* axis;
        const char* cursor;
    } cases[] = {{"mline", 35, "HH:mm", "MM-dd HH:mm"},
                 {"kline", 33, "yyyy-MM-dd", "yyyy-MM-dd"},
                 {"kline", 39, "yyyy-MM-dd", "yyyy-MM-dd"},
                 {"kline", 40, "yyyy-MM", "yyyy-MM"},
                 {"kline", 35, "yyyy-MM-dd HH:mm", "yyyy-MM-dd HH:mm"},
                 {"other", 33, "", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(TimeBar::axisFormat(c.type, c.cycle), c.axis) << c.type << c.cycle;
        EXPECT_EQ(TimeBar::cursorFormat(c.type, c.cycle), c.cursor) << c.type << c.cycle;
    }
}

// Five daily stamps at 15:00 from Dec 7, with the cursor set to the second one. At x = 3 the
// cursor box centre is held at 60, so the box covers the first axis label. That label is dropped,
// leaving Dec 8 to Dec 11 plus the cursor label.
TEST(TimeBar, DailyAxisAndCursorLabelKeptFromTheEdges) {
    TimeBar bar;
    bar.setWidth(600);
    bar.setHeight(20);
    bar.setChartType("kline");
    bar.setChartCycle(33);
    QList<int> scales;
    for (int i = 0; i < 5; ++i)
        scales << int(chinaTime("2026-12-07 15:00")) + i * 86400;
    bar.setScales(scales);
    bar.setCurX(3);
    bar.setCurScales(uint(scales[1]));
    const std::vector<RecordedText> texts = paintTimeBar(bar);
    // The cursor box at the left margin covers the first label, which is left out.
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0].text, "2026-12-08");
    EXPECT_EQ(texts[3].text, "2026-12-11");
    EXPECT_EQ(texts[4].text, "2026-12-08") << "cursor label";
    const int width = QFontMetrics(ChartPaintStyle::labelFont()).horizontalAdvance(texts[4].text);
    EXPECT_NEAR(texts[4].position.x(), 60.0 - width / 2.0, 2.0) << "centre kept 60 pixels from the left edge";

    // At x = 598 the centre is held at 600 - 60 = 540. Now the last axis label, Dec 11, is under
    // the box, and Dec 7 returns.
    bar.setCurX(598);
    const std::vector<RecordedText> right = paintTimeBar(bar);
    ASSERT_EQ(right.size(), 5u);
    EXPECT_EQ(right[0].text, "2026-12-07") << "the first label is back";
    EXPECT_EQ(right[3].text, "2026-12-10") << "the last one is under the box now";
    EXPECT_NEAR(right[4].position.x(), 540.0 - width / 2.0, 2.0) << "and from the right edge";

    TimeBar empty;
    empty.setWidth(600);
    empty.setHeight(20);
    EXPECT_TRUE(paintTimeBar(empty).empty()) << "nothing without scales";
}

// The cursor label is never painted over an axis label: the labels its box
// would touch are left out, the others stay where they were. Its text is the
// crosshair bar's time in China time.
TEST(TimeBar, AxisLabelsUnderTheCursorBoxAreLeftOut) {
    TimeBar bar;
    bar.setWidth(800);
    bar.setHeight(20);
    QList<int> scales;
    for (const char* t : {"2026-12-11 09:30", "2026-12-11 10:30", "2026-12-11 11:30", "2026-12-11 13:00",
                          "2026-12-11 14:00", "2026-12-11 15:00"})
        scales << int(chinaTime(t));
    bar.setScales(scales);
    // With step 170, x = 230 sits on the second label and x = 400 on the middle one. x = 145 lies
    // between the first two and covers neither. cursorText drops the year, which is the first five
    // characters of the text.
    const int step = (800 - 120) / 4;
    struct Case {
        int x;
        const char* cursor;
        std::vector<std::string> axis;
    } cases[] = {
        {60 + step, "2026-12-11 10:31", {"09:30", "11:30/13:00", "14:00", "15:00"}},
        {60 + 2 * step, "2026-12-11 13:05", {"09:30", "10:30", "14:00", "15:00"}},
        {60 + step / 2, "2026-12-11 10:00", {"09:30", "10:30", "11:30/13:00", "14:00", "15:00"}},
    };
    for (const Case& c : cases) {
        bar.setCurX(c.x);
        bar.setCurScales(chinaTime(c.cursor));
        EXPECT_EQ(bar.cursorText(), QString::fromLatin1(c.cursor).mid(5)) << c.x;
        const std::vector<RecordedText> texts = paintTimeBar(bar);
        ASSERT_EQ(texts.size(), c.axis.size() + 1) << c.x;
        const QFontMetrics metrics(ChartPaintStyle::labelFont());
        const QString cursor = texts.back().text;
        EXPECT_EQ(cursor, QString::fromLatin1(c.cursor).mid(5));
        // These are the box edges the test assumes: the text advance plus 10, centred on the
        // cursor x.
        const double boxLeft = c.x - (metrics.horizontalAdvance(cursor) + 10) / 2.0;
        const double boxRight = boxLeft + metrics.horizontalAdvance(cursor) + 10;
        for (size_t i = 0; i < c.axis.size(); ++i) {
            EXPECT_EQ(texts[i].text.toStdString(), c.axis[i]) << c.x;
            const double left = texts[i].position.x();
            const double right = left + metrics.horizontalAdvance(texts[i].text);
            EXPECT_TRUE(right <= boxLeft || left >= boxRight) << texts[i].text.toStdString() << " under the box";
        }
    }
}

TEST(TitleBar, EntriesInTheirColoursAndAMinusWithoutValue) {
    // MA5 takes S in the default colour and MA10 takes T with colour 0x3d3dff. That colour is
    // painted as FF3D3D, with its bytes taken in the reverse of Qt's 0xRRGGBB order.
    SeriesProgram program(4, [](voridedeze::ProgramBuilder& b) {
        b.out("MA5", var("S"));
        b.out("MA10", var("T"), colour(0x3d3dff));
    });
    // Bar 0 holds -0.001, which prints as 0.00 without a sign. Bar 2 holds the invalid value,
    // which prints as "-".
    program.setSeries("S", {-0.001f, 2.0f, FMLInvalidValue, 3.0f});
    program.setSeries("T", {5.0f, 5.0f, 5.0f, 5.5f});
    ASSERT_TRUE(program.run()) << program.error();
    KDataSet bars(4);
    // A single pane ties the program's results to four bars.
    std::vector<CTXData> panes(1);
    panes[0].ctx = program.ctx();
    panes[0].kdata = &bars;

    TitleBar title;
    title.setWidth(600);
    title.setHeight(20);
    title.setCTXData(&panes);
    struct Case {
        int curX;
        const char* first;
        const char* second;
    } cases[] = {{0, "MA5: 0.00", "MA10: 5.00"},  // a value rounding to zero has no sign
                 {2, "MA5: -", "MA10: 5.00"},
                 {1, "MA5: 2.00", "MA10: 5.00"},
                 {99, "MA5: 3.00", "MA10: 5.50"}};
    for (const Case& c : cases) {
        // curX 99 is past the four bars, so the titles show bar 3, and curX() afterwards reads 3.
        title.setCurX(c.curX);
        TextRecorder recorder(600, 20);
        {
            QPainter painter(&recorder);
            title.paint(&painter);
        }
        ASSERT_EQ(recorder.texts().size(), 2u) << c.curX;
        EXPECT_EQ(recorder.texts()[0].text, c.first);
        EXPECT_EQ(recorder.texts()[1].text, c.second);
        EXPECT_EQ(recorder.texts()[0].colour, QColor(Qt::white));
        EXPECT_EQ(recorder.texts()[1].colour, QColor(0xFF, 0x3D, 0x3D));
        // Without a set padding, titles start at the default left padding of 60, with one pixel of
        // tolerance.
        EXPECT_GE(recorder.texts()[0].position.x(), 59.0);
        EXPECT_GT(recorder.texts()[1].position.x(), recorder.texts()[0].position.x());
    }
    EXPECT_EQ(title.curX(), 3) << "a position beyond the bars becomes the last bar";

    // With no pane list the title paints no text.
    title.setCTXData(nullptr);
    TextRecorder recorder(600, 20);
    {
        QPainter painter(&recorder);
        title.paint(&painter);
    }
    EXPECT_TRUE(recorder.texts().empty());
}

TEST(TitleBar, LeftPaddingIsAPropertyWithItsSignal) {
    TitleBar title;
    int seen = 0;
    QObject::connect(&title, &TitleBar::leftPaddingChanged, [&](int v) { seen = v; });
    // leftPadding is reachable as a Qt property, and setting it through setProperty emits
    // leftPaddingChanged with the new value.
    EXPECT_EQ(title.property("leftPadding").toInt(), 60);
    title.setProperty("leftPadding", 40);
    EXPECT_EQ(seen, 40);
    EXPECT_EQ(title.leftPadding(), 40);
}
