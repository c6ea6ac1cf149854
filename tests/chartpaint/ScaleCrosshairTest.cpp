// Scale and crosshair painters: grid rows read from pixels, label texts and
// colours read from a recording paint device.
#include "voridedeze_builder.hpp"

#include <gtest/gtest.h>

#include <QPainter>
#include <QRegularExpression>

#include <algorithm>

#include "PaintTestSupport.h"
#include "chart/CrosshairPainter.h"
#include "chart/ScalePainters.h"
#include "chart/ValueText.h"

using namespace painttest;
using namespace voridedeze;
using namespace voridedeze::fml;

namespace {

// Grid line colour that both scale painters are expected to draw; the pixel checks compare against
// it exactly, so any antialiasing or colour change on grid lines fails them.
const QColor kGrid(0x2A, 0x2F, 0x36);

// Builds the ScaleInput every scale test uses: a ten-bar window (begin 0, end 9, kShowNumber 10)
// with two decimals; ctx stays null unless a test passes a program, as the minute scale and the
// extreme marks need.
ScaleInput scaleInput(QPainter* painter, const PaneScale& scale, int levels, const QString& name,
                      FmlContext* ctx = nullptr) {
    ScaleInput input;
    input.ctx = ctx;
    input.painter = painter;
    input.scale = scale;
    input.levels = levels;
    input.begin = 0;
    input.end = 9;
    input.kShowNumber = 10;
    input.name = name;
    input.decimals = 2;
    return input;
}

}  // namespace

// Scale labels shorten VOL to one decimal with 亿 or 万, while crosshair boxes keep two; below ten
// thousand, and for KLINE at any size, the plain fixed text is used, where 123456789.0f is already
// 123456792 as a float.
TEST(ValueText, UnitsOnScalesAndInCrosshairBoxes) {
    struct Case {
        float value;
        const char* name;
        const char* scale;
        const char* crosshair;
    } cases[] = {
        {123456789.0f, "VOL", "1.2亿", "1.23亿"}, {56789.0f, "VOL", "5.7万", "5.68万"},
        {5678.0f, "VOL", "5678.00", "5678.00"},  {123456789.0f, "KLINE", "123456792.00", "123456792.00"},
        {10.256f, "MLINE", "10.26", "10.26"},     {-0.001f, "MACD", "0.00", "0.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValueText::scaleLabel(c.value, c.name, 2), QString::fromUtf8(c.scale)) << c.value;
        EXPECT_EQ(ValueText::crosshairLabel(c.value, c.name, 2), QString::fromUtf8(c.crosshair)) << c.value;
    }
    // (10.4 - 10.0) / 10.0 is 0.04, written as 4.00%; equal values give 0.00%.
    EXPECT_EQ(ValueText::percentChange(10.4f, 10.0f), "4.00%");
    EXPECT_EQ(ValueText::percentChange(10.0f, 10.0f), "0.00%");
}

// A value that rounds to zero is written without a sign, whatever the
// decimals and wherever the text goes.
TEST(ValueText, NothingReadsMinusZero) {
    // Each case rounds value to the given decimals: -0.004999 rounds to zero and loses its sign,
    // while -0.005001 rounds to -0.01 and keeps it.
    struct Case {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {-0.001, 2, "0.00"},   {-0.004999, 2, "0.00"}, {-0.005001, 2, "-0.01"}, {-0.0004, 3, "0.000"},
        {-0.4, 0, "0"},        {-0.0, 2, "0.00"},      {-1e-9, 6, "0.000000"},  {-10.0, 2, "-10.00"},
        {-100.004, 2, "-100.00"}, {0.004, 2, "0.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValueText::fixed(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
    // With the extra argument of 3 the MACD label shows three decimals, and -0.0001 still reads
    // without a sign.
    EXPECT_EQ(ValueText::scaleLabel(-0.0001f, "MACD", 2, 3), "0.000");
    EXPECT_EQ(ValueText::crosshairLabel(-0.001f, "MLINE", 2), "0.00");
    // 9.9999 against 10 is a change of -0.001 %, which rounds to zero and so reads 0.00%.
    EXPECT_EQ(ValueText::percentChange(9.9999f, 10.0f), "0.00%");
}

// Decimals of an indicator pane follow its range: two digits of the range
// are shown, two decimals at least and six at most.
TEST(ValueText, IndicatorDecimalsFollowTheRange) {
    // Two digits of the span: 0.1 needs two decimals, 0.09 and 0.024 need three, and 0.004 needs
    // four; 1e-9 is capped at six, and a zero or negative span falls back to two.
    struct Case {
        double span;
        int decimals;
    } cases[] = {{100.0, 2}, {1.0, 2}, {0.5, 2}, {0.1, 2}, {0.09, 3}, {0.024, 3}, {0.01, 3},
                 {0.004, 4}, {1e-9, 6}, {0.0, 2}, {-1.0, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(ValueText::rangeDecimals(c.span), c.decimals) << c.span;
}

namespace {

// The left-hand labels a scale painter wrote, top first.
std::vector<QString> leftLabels(const TextRecorder& recorder, int paneLeft) {
    // Keeps only texts drawn left of the pane's left edge, pairs them with their y, and sorts by y
    // so the result reads top first.
    std::vector<std::pair<double, QString>> found;
    for (const RecordedText& t : recorder.texts())
        if (t.position.x() < paneLeft)
            found.emplace_back(t.position.y(), t.text);
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<QString> labels;
    for (const auto& f : found)
        labels.push_back(f.second);
    return labels;
}

}  // namespace

// Narrow ranges, as low-priced stocks and a quiet MACD give them: no two
// labels of an axis read alike and none reads "-0.00".
TEST(ScaleLabels, NarrowRangesNeverRepeatALabel) {
    // The program stores PC, 4.52, as _CC; the minute scale reads this as the previous close that
    // its labels centre on.
    SeriesProgram program(3, [](voridedeze::ProgramBuilder& b) { b.let("_CC", var("PC")); });
    program.setSeries("PC", {4.52f});
    ASSERT_TRUE(program.run()) << program.error();
    struct Case {
        const char* name;
        bool minute;
        int levels;
        float max, min;
        std::vector<const char*> expected;  // labels that must be among them
    } cases[] = {
        {"KLINE", false, 3, 4.53f, 4.50f, {"4.53", "4.50"}},
        {"KLINE", false, 3, 4.524f, 4.517f, {}},
        {"MLINE", true, 5, 4.525f, 4.515f, {"4.55", "4.52", "4.49"}},
        {"MACD", false, 1, 0.012f, -0.012f, {"0.012", "0.000", "-0.012"}},
        {"MACD", false, 3, 0.005f, -0.005f, {"0.005", "0.000", "-0.005"}},
        {"MACD", false, 1, 0.004f, -0.006f, {"0.004", "-0.006"}},
    };
    for (const Case& c : cases) {
        // Every case uses the same 280 x 240 pane starting at x 60, so the left labels are exactly
        // those with x below 60.
        const PaneScale scale = scaleOf(QRect(60, 20, 280, 240), c.max, c.min, 1.0f, 0.0f);
        TextRecorder recorder(400, 300);
        {
            // The painter lives only inside the braces, so painting is finished before the
            // recorder's texts are read.
            QPainter painter(&recorder);
            if (c.minute)
                ScalePainters::paintMScale(scaleInput(&painter, scale, c.levels, c.name, program.ctx()));
            else
                ScalePainters::paintKScale(scaleInput(&painter, scale, c.levels, c.name));
        }
        const std::vector<QString> labels = leftLabels(recorder, 60);
        const QString all = QStringList(labels.begin(), labels.end()).join(QLatin1Char(' '));
        EXPECT_FALSE(labels.empty()) << c.name;
        for (size_t i = 0; i < labels.size(); ++i) {
            // Rejects any minus zero, whether written as "-0", "-0.00" or "-0.000".
            EXPECT_FALSE(QRegularExpression("^-0[.0]*$").match(labels[i]).hasMatch()) << all.toStdString();
            for (size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_NE(labels[i], labels[j]) << c.name << ": " << all.toStdString();
        }
        // Each expected label only has to appear somewhere on the axis; other labels may sit
        // beside it.
        for (const char* e : c.expected)
            EXPECT_NE(std::find(labels.begin(), labels.end(), QString(e)), labels.end())
                << c.name << " lacks " << e << ": " << all.toStdString();
    }
}

TEST(KScalePainter, GridLevelsAndLabelsStayBesideThePane) {
    Canvas canvas(400, 300);
    // A 14 .. 10 range with three levels gives five grid rows, one per whole unit from 14 down to
    // 10.
    const PaneScale scale = scaleOf(QRect(60, 20, 280, 240), 14.0f, 10.0f, 20.0f, 1.0f);
    {
        QPainter painter(&canvas.image);
        ScalePainters::paintKScale(scaleInput(&painter, scale, 3, "MA"));
    }
    for (float v : {14.0f, 13.0f, 12.0f, 11.0f, 10.0f})
        EXPECT_EQ(canvas.pixel(200, int(scale.row(v))), kGrid) << v;
    // 12.5 lies halfway between two grid rows, so the pixel there must still show the background.
    EXPECT_EQ(canvas.pixel(200, int(scale.row(12.5f))), kBackground);
    // x 60 is the pane's left edge and x 339 its last column (60 + 280 - 1).
    EXPECT_EQ(canvas.pixel(60, 100), kGrid) << "left border";
    EXPECT_EQ(canvas.pixel(339, 100), kGrid) << "right border";

    TextRecorder recorder(400, 300);
    {
        QPainter painter(&recorder);
        ScalePainters::paintKScale(scaleInput(&painter, scale, 3, "MA"));
    }
    // Five rows, each labelled on the left and the right, make ten texts.
    ASSERT_EQ(recorder.texts().size(), 10u) << "five labels on each side";
    const RecordedText* top = recorder.find("14.00");
    const RecordedText* bottom = recorder.find("10.00");
    ASSERT_TRUE(top && bottom);
    // The top row sits on the pane's top edge at y 20, so its label is expected to be shifted down
    // into the pane rather than cut off above it.
    EXPECT_GT(top->position.y(), 20.0) << "the top label is moved down into the pane";
    EXPECT_LE(bottom->position.y(), 260.0) << "the bottom label is moved up into the pane";
    EXPECT_LT(top->position.x(), 60.0);
    EXPECT_EQ(top->colour, QColor(Qt::white));
}

TEST(KScalePainter, ExtremeMarksPointAtTheirBars) {
    // The highest high, 15, is on the first bar and the lowest low, 9, on the last, so the two
    // marks must point in opposite directions.
    SeriesProgram program(10, [](voridedeze::ProgramBuilder& b) { b.out(DRAWKLINE(H, O, L, C)); });
    program.setSeries("H", {15, 12, 12, 12, 12, 12, 12, 12, 12, 12});
    program.setSeries("L", {10, 10, 10, 10, 10, 10, 10, 10, 10, 9});
    program.setSeries("O", {11});
    program.setSeries("C", {11});
    ASSERT_TRUE(program.run()) << program.error();
    const PaneScale scale = scaleOf(QRect(60, 20, 280, 240), 16.0f, 8.0f, 27.0f, 1.0f);
    // Both a ten-bar window and kShowNumber 0 must produce the same two marks.
    for (int showNumber : {10, 0}) {
        TextRecorder recorder(400, 300);
        {
            QPainter painter(&recorder);
            ScaleInput input = scaleInput(&painter, scale, 3, "KLINE", program.ctx());
            input.kShowNumber = showNumber;  // 0: the whole window, never a division by zero
            ScalePainters::paintKScale(input);
        }
        const RecordedText* high = recorder.find(QString::fromUtf8("←15.00"));
        const RecordedText* low = recorder.find(QString::fromUtf8("9.00→"));
        ASSERT_TRUE(high) << "the high on the leftmost bar is labelled to its right";
        ASSERT_TRUE(low) << "the low on the rightmost bar is labelled to its left";
        // The high mark starts at least 13 pixels right of the pane's left edge, beside its bar
        // rather than over the axis.
        EXPECT_GE(high->position.x(), 60.0 + 13);
        EXPECT_LE(low->position.x(), 340.0);
    }
}

// The minute scale is symmetric around the previous close: 9.6 .. 10.3
// around 10 becomes 9.6 .. 10.4, with the change in percent on the right.
TEST(MScalePainter, SymmetricAroundTheBaseWithPercentages) {
    SeriesProgram program(3, [](voridedeze::ProgramBuilder& b) { b.let("_CC", var("PC")); });
    program.setSeries("PC", {10.0f});
    ASSERT_TRUE(program.run()) << program.error();
    // Around a base of 10 the larger distance is 0.4, down to 9.6, so the painted range becomes 10
    // ± 0.4 = 9.6 .. 10.4.
    const PaneScale scale = scaleOf(QRect(60, 20, 280, 240), 10.3f, 9.6f, 1.0f, 0.0f);

    TextRecorder recorder(400, 300);
    PaneScale painted;
    {
        QPainter painter(&recorder);
        painted = ScalePainters::paintMScale(scaleInput(&painter, scale, 5, "MLINE", program.ctx()));
    }
    // The painter returns the widened scale; later checks read rows from this scale, not from the
    // input one.
    EXPECT_FLOAT_EQ(painted.max, 10.4f);
    EXPECT_FLOAT_EQ(painted.min, 9.6f);
    // Lines above the base are drawn in kRising, the base in white and lines below it in kFalling,
    // for both the price and the percentage.
    struct Label {
        const char* text;
        QColor colour;
    } labels[] = {{"4.00%", kRising},  {"10.40", kRising},   {"0.00%", Qt::white},
                  {"10.00", Qt::white}, {"-4.00%", kFalling}, {"9.60", kFalling}};
    for (const Label& l : labels) {
        const RecordedText* t = recorder.find(l.text);
        ASSERT_TRUE(t) << l.text;
        EXPECT_EQ(t->colour, l.colour) << l.text;
    }
    // Five levels plus the top and bottom lines make seven lines, each labelled with a value on
    // the left and a percentage on the right.
    EXPECT_EQ(recorder.texts().size(), 14u) << "seven lines, a value and a percentage each";

    Canvas canvas(400, 300);
    {
        QPainter painter(&canvas.image);
        ScalePainters::paintMScale(scaleInput(&painter, scale, 5, "MLINE", program.ctx()));
    }
    const int baseRow = int(painted.row(10.0f));
    EXPECT_EQ(canvas.pixel(200, baseRow), kGrid) << "base line";
    // x 200 is the pane's horizontal middle (60 + 280 / 2).
    EXPECT_EQ(canvas.pixel(60 + 140, 100), kGrid) << "solid middle vertical line";
    EXPECT_EQ(canvas.pixel(60 + 35, 20), kGrid) << "dotted vertical line starts at the top";
    EXPECT_EQ(canvas.pixel(60 + 35, 21), kBackground) << "and is dotted";
}

TEST(MScalePainter, BaseFallsBackToTheMiddleWithoutAPreviousClose) {
    const PaneScale scale = scaleOf(QRect(60, 20, 280, 240), 12.0f, 8.0f, 1.0f, 0.0f);
    // With no context, or with a previous close of zero, the base is the middle of the range: (12
    // + 8) / 2 = 10.
    EXPECT_FLOAT_EQ(ScalePainters::minuteBase(nullptr, scale), 10.0f);
    SeriesProgram program(3, [](voridedeze::ProgramBuilder& b) { b.let("_CC", var("PC")); });
    program.setSeries("PC", {0.0f});
    ASSERT_TRUE(program.run());
    EXPECT_FLOAT_EQ(ScalePainters::minuteBase(program.ctx(), scale), 10.0f);
}

TEST(CrosshairPainter, BoxesShowTheValueUnderThePointer) {
    const PaneScale scale = scaleOf(QRect(60, 20, 280, 240), 200000000.0f, 0.0f, 10.0f, 1.0f);
    // The pointer row for 123456789, which lies inside the 0 .. 2e8 pane.
    const int y = int(scale.row(123456789.0f));
    struct Case {
        CrosshairPainter::Variant variant;
        int mouseY;
        size_t texts;
    } cases[] = {{CrosshairPainter::Variant::KLine, y, 2}, {CrosshairPainter::Variant::KLine, -1, 0}};
    for (const Case& c : cases) {
        TextRecorder recorder(400, 300);
        {
            QPainter painter(&recorder);
            CrosshairInput input;
            input.painter = &painter;
            input.scale = scale;
            input.mouseX = 150;
            input.mouseY = c.mouseY;
            input.showLines = true;
            input.name = "VOL";
            CrosshairPainter::paint(input, c.variant);
        }
        ASSERT_EQ(recorder.texts().size(), c.texts) << "a pointer over another panel shows no boxes";
        if (c.texts)
            EXPECT_TRUE(recorder.texts()[0].text.endsWith(QString::fromUtf8("亿")));
    }

    Canvas canvas(400, 300);
    {
        QPainter painter(&canvas.image);
        CrosshairInput input;
        input.painter = &painter;
        input.scale = scale;
        input.mouseX = 150;
        input.mouseY = 100;
        input.showLines = true;
        input.name = "VOL";
        CrosshairPainter::paint(input, CrosshairPainter::Variant::KLine);
    }
    // The vertical line is drawn through the whole pane height at the pointer's x, so a row near
    // the top (22) already shows it.
    EXPECT_EQ(canvas.pixel(150, 22), QColor(0x96, 0x9D, 0xB3)) << "vertical line";
    // The boxes sit at the canvas edges, outside the 60 .. 340 pane, on the pointer's row 100.
    EXPECT_EQ(canvas.pixel(2, 100), QColor(0x46, 0x4D, 0x59)) << "left box";
    EXPECT_EQ(canvas.pixel(397, 100), QColor(0x46, 0x4D, 0x59)) << "right box";
}

TEST(CrosshairPainter, MinuteVariantShowsTheChangeOnTheRight) {
    SeriesProgram program(3, [](voridedeze::ProgramBuilder& b) { b.let("_CC", var("PC")); });
    program.setSeries("PC", {10.0f});
    ASSERT_TRUE(program.run());
    const PaneScale scale = scaleOf(QRect(60, 20, 280, 240), 10.4f, 9.6f, 1.0f, 0.0f);
    TextRecorder recorder(400, 300);
    {
        QPainter painter(&recorder);
        CrosshairInput input;
        input.ctx = program.ctx();
        input.painter = &painter;
        input.scale = scale;
        input.mouseX = 100;
        // Row 20 is the pane's top, so the value there is the maximum, 10.40, and its change from
        // the base of 10 is 4.00%.
        input.mouseY = 20;
        input.name = "MLINE";
        CrosshairPainter::paint(input, CrosshairPainter::Variant::Minute);
    }
    ASSERT_EQ(recorder.texts().size(), 2u);
    EXPECT_EQ(recorder.texts()[0].text, "10.40");
    EXPECT_EQ(recorder.texts()[1].text, "4.00%");
}
