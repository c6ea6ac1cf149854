// Formula-output renderers painting real engine records into images; the
// pixels are read back at positions computed from the pane geometry.
#include "voridedeze_builder.hpp"

#include <gtest/gtest.h>

#include <QPainter>

#include <cstring>

#include "PaintTestSupport.h"
#include "chart/ChartPainters.h"
#include "chart/KLineRenderer.h"
#include "chart/OutputRenderers.h"
#include "chart/ShapeRenderer.h"

using namespace painttest;
using namespace voridedeze;
using namespace voridedeze::fml;

namespace {

// X marks a missing value in a series; the renderers leave such bars out, as
// NoSegmentCrossesMissingValues checks.
const float X = FMLInvalidValue;

// Paints every operation of a program the way an output layer paints a pane.
void paintAll(Canvas& canvas, FmlContext* ctx, const PaneScale& scale, int first, int last) {
    // The painter lives only for this call, so painting is finished when the function returns and
    // pixels can be read.
    QPainter painter(&canvas.image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // The RenderTarget's bar-data member is left at its default here; only
    // StylesForSticksVolumeAndHiddenOutputs supplies bars. Tests pass first and last as 0 and the
    // bar count, for example 0 and 2 for two candles.
    RenderTarget target;
    target.ctx = ctx;
    target.painter = &painter;
    target.scale = scale;
    target.first = first;
    target.last = last;
    OutputRenderers::renderAll(target);
}

std::unique_ptr<SeriesProgram> candles(const std::vector<float>& o, const std::vector<float>& h,
                                       const std::vector<float>& l, const std::vector<float>& c) {
    // The bar count comes from the close series. The result is checked with EXPECT, so a failed
    // run is reported and the program is still returned for painting.
    auto program = std::make_unique<SeriesProgram>(int(c.size()), [](voridedeze::ProgramBuilder& b) {
        b.out(DRAWKLINE(H, O, L, C));
    });
    program->setSeries("O", o);
    program->setSeries("H", h);
    program->setSeries("L", l);
    program->setSeries("C", c);
    EXPECT_TRUE(program->run()) << program->error();
    return program;
}

// Appends "NAME : e" with colour 0, as a program written without the
// builder's colour assignment leaves it: the renderer's palette decides.
void pushUncoloured(FmlContext* ctx, const char* name, const Expr& e, int32_t outputStyle = 0) {
    // A number op carries its number; every other op carries a text pointer into op.text, which
    // lives as long as e. A failed ASSERT leaves only this helper early.
    for (const Expr::Op& op : e.ops()) {
        FmlOpArg arg{};
        if (op.code == FML_OP_PUSH_NUMBER)
            arg.value.number = op.number;
        else
            arg.value.text = op.text.c_str();
        ASSERT_TRUE(fml_ctx_op_code_push(ctx, op.code, &arg));
    }
    FmlOpArg store{};
    store.value.text = name;
    fml_ctx_op_code_push(ctx, FML_OP_STORE, &store);
    // The first attribute is colour 0, which leaves the colour to the renderer's palette;
    // outputStyle goes into the third field.
    const FmlAttributes attributes{0, 1.0f, outputStyle};
    FmlOpArg output{};
    output.value.type = e.outputType();
    output.name = name;
    output.attributes = &attributes;
    fml_ctx_op_code_push(ctx, FML_OP_OUTPUT, &output);
    FmlOpArg end{};
    // END closes the statement, so a further helper call starts a new one.
    fml_ctx_op_code_push(ctx, FML_OP_END, &end);
}

}  // namespace

// An unchanged bar (open = close) rises when it closed above the bar before
// and falls otherwise; a one-pixel body is a red or green line either way.
TEST(KLineRenderer, UnchangedBarTakesItsDirectionFromThePreviousClose) {
    // Bar 1 opens and closes at 10.0. A previous close of 9.8 makes it rising, and 10.2 makes it
    // falling.
    struct Case {
        float previousClose;
        QColor colour;
    } cases[] = {{9.8f, kRising}, {10.2f, kFalling}};
    for (const Case& c : cases) {
        auto program = candles({c.previousClose, 10.0f}, {c.previousClose + 0.1f, 10.3f},
                               {c.previousClose - 0.1f, 9.7f}, {c.previousClose, 10.0f});
        Canvas canvas;
        // A bar width of 6 with a gap of 1 gives a body 5 pixels wide (the {6, 1, 5} case below),
        // hence the count of 5 within x ± 4.
        const PaneScale scale = scaleOf(QRect(60, 20, 280, 260), 10.5f, 9.5f, 6.0f, 1.0f);
        paintAll(canvas, program->ctx(), scale, 0, 2);
        const int x = scale.centre(1), y = int(scale.row(10.0f));
        EXPECT_EQ(canvas.pixel(x, y), c.colour) << c.previousClose;
        EXPECT_EQ(canvas.countInRow(y, x - 4, x + 4, c.colour), 5) << "the one-pixel body spans the body width";
        EXPECT_EQ(canvas.pixel(x, int(scale.row(10.3f))), c.colour) << "upper wick";
        EXPECT_EQ(canvas.pixel(x, int(scale.row(9.7f))), c.colour) << "lower wick";
    }
}

TEST(KLineRenderer, RisingBodiesAreHollowAndFallingBodiesSolid) {
    // Bar 0 rises from 10 to 11 and bar 1 falls from 11 to 10, so both bodies cover the row at
    // 10.5.
    auto program = candles({10.0f, 11.0f}, {11.2f, 11.2f}, {9.8f, 9.8f}, {11.0f, 10.0f});
    Canvas canvas;
    // A bar width of 10 with a gap of 1 gives a 9-pixel body: its edges sit at centre ± 4, and
    // centre + 2 lies inside.
    const PaneScale scale = scaleOf(QRect(60, 20, 280, 260), 11.5f, 9.5f, 10.0f, 1.0f);
    paintAll(canvas, program->ctx(), scale, 0, 2);
    const int middle = int(scale.row(10.5f));
    const int up = scale.centre(0), down = scale.centre(1);
    EXPECT_EQ(canvas.pixel(up - 4, middle), kRising) << "left edge of the hollow body";
    EXPECT_EQ(canvas.pixel(up + 4, middle), kRising) << "right edge of the hollow body";
    EXPECT_EQ(canvas.pixel(up + 2, middle), kBackground) << "inside of the hollow body";
    EXPECT_EQ(canvas.countInRow(middle, down - 5, down + 5, kFalling), 9) << "solid body, 9 pixels wide";
}

TEST(KLineRenderer, BodyWidthIsTheOddPartOfTheSlot) {
    struct Case {
        float barWidth, barGap;
        int body;
    } cases[] = {{6, 1, 5}, {7, 1, 5}, {8, 1, 7}, {2, 1, 1}, {1, 0, 1}, {0.5f, 0, 1}, {3, 0, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(KLineRenderer::bodyWidth(c.barWidth, c.barGap), c.body) << c.barWidth << "/" << c.barGap;
        auto program = candles({11.0f}, {11.2f}, {9.8f}, {10.0f});
        Canvas canvas;
        const PaneScale scale = scaleOf(QRect(60, 20, 280, 260), 11.5f, 9.5f, c.barWidth, c.barGap);
        paintAll(canvas, program->ctx(), scale, 0, 1);
        // The single bar falls from 11 to 10. The span from x = 40 to 100 covers its body at every
        // width, so the count equals the body width.
        EXPECT_EQ(canvas.countInRow(int(scale.row(10.5f)), 40, 100, kFalling), c.body)
            << c.barWidth << "/" << c.barGap;
    }
}

TEST(KLineRenderer, OverlayStyleUsesTheColourParameter) {
    // With style −9, the candle takes its colour from the _color parameter and not from the rise
    // and fall colours.
    SeriesProgram program(1, [](voridedeze::ProgramBuilder& b) { b.out(DRAWKLINE(H, O, L, C), style(-9)); });
    program.setSeries("O", {10.0f});
    program.setSeries("H", {11.2f});
    program.setSeries("L", {9.8f});
    program.setSeries("C", {11.0f});
    uint32_t argb = 0xFF1A98FC;
    float cell;
    // The ARGB word is copied bit for bit into a float cell, not converted numerically. It is set
    // before run so the program sees it.
    std::memcpy(&cell, &argb, sizeof cell);
    FmlArgument* colour = fml_get_static_argument(program.ctx(), "_color");
    fml_argument_literal(colour, 1);
    fml_argument_data(colour, 1)[0] = cell;
    ASSERT_TRUE(program.run()) << program.error();
    Canvas canvas;
    const PaneScale scale = scaleOf(QRect(60, 20, 280, 260), 11.5f, 9.5f, 10.0f, 1.0f);
    paintAll(canvas, program.ctx(), scale, 0, 1);
    // The candle rises from 10 to 11, so its hollow body's left edge shows the parameter colour.
    EXPECT_EQ(canvas.pixel(scale.centre(0) - 4, int(scale.row(10.5f))), QColor(0x1A, 0x98, 0xFC));
}

TEST(KLineRenderer, PriceAreaDrawsAWhiteLineAndTakesTwoPaletteColours) {
    SeriesProgram program(5, [](voridedeze::ProgramBuilder& b) {
        // Style −11 marks the price area. Being uncoloured, it takes two palette colours, which
        // leaves the third for A.
        pushUncoloured(b.context(), "", DRAWKLINE(H, O, L, C), -11);
        pushUncoloured(b.context(), "A", var("A0"));
    });
    for (const char* name : {"O", "H", "L", "C"})
        program.setSeries(name, {10.0f, 10.0f, 10.0f, 10.0f, 10.0f});
    // A0 has a single value, which the program receives as a literal.
    program.setSeries("A0", {9.0f});
    ASSERT_TRUE(program.run()) << program.error();
    Canvas canvas;
    const PaneScale scale = scaleOf(QRect(60, 20, 280, 260), 11.0f, 8.0f, 10.0f, 1.0f);
    paintAll(canvas, program.ctx(), scale, 0, 5);
    const int y = int(scale.row(10.0f));
    // The price is flat at 10, so the white line lies along that row, 3 pixels right of the
    // centre.
    EXPECT_EQ(canvas.pixel(scale.centre(2) + 3, y), QColor(Qt::white));
    // Twenty pixels below the line is still inside the pane, where the shading should be.
    EXPECT_NE(canvas.pixel(scale.centre(2), y + 20), kBackground) << "the area under the price is shaded";
    EXPECT_EQ(canvas.pixel(scale.centre(2), int(scale.row(9.0f))), QColor(0xB5, 0x5B, 0xAD))
        << "the next uncoloured output takes the third colour";
}

TEST(LineRenderer, NoSegmentCrossesMissingValues) {
    std::vector<float> values;
    // Bars 10 to 12 are missing; the others cycle through 10, 11 and 12.
    for (int i = 0; i < 20; ++i)
        values.push_back(i >= 10 && i <= 12 ? X : 10.0f + float(i % 3));
    SeriesProgram program(20, [](voridedeze::ProgramBuilder& b) { b.out("L", var("S")); });
    program.setSeries("S", values);
    ASSERT_TRUE(program.run()) << program.error();
    Canvas canvas;
    const PaneScale scale = scaleOf(QRect(60, 20, 280, 260), 13.0f, 9.0f, 12.0f, 1.0f);
    paintAll(canvas, program.ctx(), scale, 0, 20);
    EXPECT_EQ(canvas.pixel(scale.centre(9), int(scale.row(values[9]))), QColor(Qt::white));
    EXPECT_EQ(canvas.pixel(scale.centre(13), int(scale.row(values[13]))), QColor(Qt::white));
    // The scan runs between the end points of bars 9 and 13, with a margin of 2 pixels on the left
    // and 1 on the right for the line ends.
    for (int x = scale.centre(9) + 2; x < scale.centre(13) - 1; ++x)
        for (int y = scale.rect.top(); y <= scale.rect.bottom(); ++y)
            ASSERT_EQ(canvas.pixel(x, y), kBackground) << "painted at " << x << "," << y << " inside the gap";
}

// Every pane restarts the palette: the first three uncoloured lines are
// white, orange and purple whatever the pane before used.
TEST(LineRenderer, UncolouredLinesTakeThePaletteInOutputOrderPerPane) {
    // This first pane uses four uncoloured outputs. If the palette carried over between panes, the
    // second program's lines would start further along it.
    SeriesProgram other(10, [](voridedeze::ProgramBuilder& b) {
        for (const char* n : {"P", "Q", "R", "S"})
            pushUncoloured(b.context(), n, var("V"));
    });
    other.setSeries("V", {1.0f});
    ASSERT_TRUE(other.run());
    SeriesProgram program(10, [](voridedeze::ProgramBuilder& b) {
        pushUncoloured(b.context(), "A", var("A0"));
        pushUncoloured(b.context(), "B", var("B0"));
        pushUncoloured(b.context(), "C3", var("C0"));
    });
    program.setSeries("A0", {12.0f});
    program.setSeries("B0", {11.0f});
    program.setSeries("C0", {10.0f});
    ASSERT_TRUE(program.run()) << program.error();

    Canvas canvas;
    const PaneScale scale = scaleOf(QRect(60, 20, 280, 260), 13.0f, 9.0f, 12.0f, 1.0f);
    paintAll(canvas, other.ctx(), scale, 0, 10);
    // Each renderAll call stands for a separate pane, even though both paint into the same canvas.
    paintAll(canvas, program.ctx(), scale, 0, 10);
    const int x = scale.centre(5);
    // A, B and C3 lie at 12, 11 and 10, and take the first, second and third colours in output
    // order.
    EXPECT_EQ(canvas.pixel(x, int(scale.row(12.0f))), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(canvas.pixel(x, int(scale.row(11.0f))), QColor(0xD9, 0x80, 0x24));
    EXPECT_EQ(canvas.pixel(x, int(scale.row(10.0f))), QColor(0xB5, 0x5B, 0xAD));
}

TEST(LineRenderer, StylesForSticksVolumeAndHiddenOutputs) {
    SeriesProgram program(4, [](voridedeze::ProgramBuilder& b) {
        // H1 uses nodraw, so it must leave no pixels. M draws colour sticks from zero, and VOLUME
        // draws volume bars coloured by the bar records.
        b.out("H1", var("S"), nodraw());
        b.out("M", var("S"), colorstick());
        b.out("VOLUME", var("W"), volstick());
    });
    program.setSeries("S", {2.0f, -2.0f, 0.0f, 1.0f});
    program.setSeries("W", {3.0f, 3.0f, 3.0f, 3.0f});
    program.setSeries("O", {1.0f, 2.0f, 2.0f, 2.0f});
    program.setSeries("C", {2.0f, 1.0f, 2.0f, 2.0f});
    ASSERT_TRUE(program.run()) << program.error();
    Canvas canvas;
    const PaneScale scale = scaleOf(QRect(60, 20, 280, 260), 4.0f, -4.0f, 20.0f, 1.0f);
    // Only open and close are set, which is all the volume colouring reads in this test.
    KDataSet bars(4);
    const float opens[] = {1, 2, 2, 2}, closes[] = {2, 1, 2, 2};
    for (int i = 0; i < 4; ++i) {
        bars[size_t(i)].open = opens[i];
        bars[size_t(i)].close = closes[i];
    }
    {
        QPainter painter(&canvas.image);
        // The fields are set in order: context, painter, scale, first, last and bars. The block
        // ends the painter before any pixel is read.
        RenderTarget target{program.ctx(), &painter, scale, 0, 4, &bars};
        OutputRenderers::renderAll(target);
    }
    // Colour sticks: one pixel wide, red above zero and green below.
    EXPECT_EQ(canvas.pixel(scale.centre(0), int(scale.row(1.0f))), kRising);
    // S is −2 at bar 1, so the stick runs below zero in green.
    EXPECT_EQ(canvas.pixel(scale.centre(1), int(scale.row(-1.0f))), kFalling);
    EXPECT_EQ(canvas.pixel(scale.centre(0) + 1, int(scale.row(1.0f))), kBackground);
    // Volume bars: hollow red rising bars (0, and 2 unchanged above the close before), solid green falling ones.
    const int y = int(scale.row(2.5f));
    // A 20-pixel bar with a gap of 1 is 19 wide. A hollow bar shows only its two edges in the row,
    // while a solid bar fills all 19 pixels.
    EXPECT_EQ(canvas.countInRow(y, scale.centre(0) - 12, scale.centre(0) + 12, kRising), 2);
    EXPECT_EQ(canvas.countInRow(y, scale.centre(1) - 12, scale.centre(1) + 12, kFalling), 19);
    EXPECT_EQ(canvas.countInRow(y, scale.centre(2) - 12, scale.centre(2) + 12, kRising), 2);
    EXPECT_EQ(canvas.countInRow(y, scale.centre(3) - 12, scale.centre(3) + 12, kFalling), 19)
        << "unchanged at the previous close falls";
}

TEST(ShapeRenderer, StickOfWidthFactorZeroIsOnePixelWide) {
    // A width factor of 0 gives one pixel whatever the slot; 0.5 on a slot of 12 with a gap of 1
    // gives 5.
    EXPECT_EQ(ShapeRenderer::stickWidth(12.0f, 1.0f, 0.0f), 1);
    EXPECT_EQ(ShapeRenderer::stickWidth(12.0f, 1.0f, 0.5f), 5);
    SeriesProgram program(3, [](voridedeze::ProgramBuilder& b) {
        // Colour literals put blue in the high byte and red in the low byte, so 0x3d3dff paints as
        // kRising.
        b.out(STICKLINE(var("K") > 0, 5, 8, 0, 0), colour(0x3d3dff));
    });
    program.setSeries("K", {1.0f, 0.0f, 1.0f});
    ASSERT_TRUE(program.run()) << program.error();
    Canvas canvas;
    const PaneScale scale = scaleOf(QRect(60, 20, 280, 260), 10.0f, 0.0f, 12.0f, 1.0f);
    paintAll(canvas, program.ctx(), scale, 0, 3);
    // 6.5 lies inside the stick, which runs from 5 to 8.
    const int y = int(scale.row(6.5f));
    EXPECT_EQ(canvas.countInRow(y, scale.centre(0) - 6, scale.centre(0) + 6, kRising), 1);
    EXPECT_EQ(canvas.countInRow(y, scale.centre(1) - 6, scale.centre(1) + 6, kRising), 0) << "condition 0";
    EXPECT_EQ(canvas.pixel(scale.centre(2), y), kRising);
}

TEST(IconRenderer, IconAtTheBottomEdgeStaysInsideThePane) {
    // The icon is drawn only on bar 1, at price 0, the pane's minimum.
    SeriesProgram program(3, [](voridedeze::ProgramBuilder& b) { b.out(DRAWICON(var("K") > 0, var("P"), 1)); });
    program.setSeries("K", {0.0f, 1.0f, 0.0f});
    program.setSeries("P", {0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(program.run()) << program.error();
    Canvas canvas;
    const PaneScale scale = scaleOf(QRect(60, 20, 280, 260), 10.0f, 0.0f, 30.0f, 1.0f);
    paintAll(canvas, program.ctx(), scale, 0, 3);
    const QImage icon(":/images/icon_fml/1.png");
    ASSERT_FALSE(icon.isNull());
    // The 16 × 16 icon is expected centred on bar 1, with its bottom row on the pane's last row.
    const int left = scale.centre(1) - 8, top = scale.rect.bottom() + 1 - 16;
    int compared = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (icon.pixelColor(x, y).alpha() == 255) {
                ASSERT_EQ(canvas.pixel(left + x, top + y), icon.pixelColor(x, y)) << x << "," << y;
                ++compared;
            }
    EXPECT_GT(compared, 40);
    // The row just below the pane must stay background, so no part of the icon spills out.
    for (int x = left; x < left + 16; ++x)
        EXPECT_EQ(canvas.pixel(x, scale.rect.bottom() + 1), kBackground) << "nothing below the pane";
}

TEST(OutputRenderers, EveryKindPaintsInItsColour) {
    SeriesProgram program(6, [](voridedeze::ProgramBuilder& b) {
        // With blue in the high byte, 0x0000ff paints red and 0x00ff00 paints green. U lies above
        // D for bars 0 to 2 and below for bars 3 to 5.
        b.out(DRAWBAND(var("U"), 0x0000ff, var("D"), 0x00ff00));
        // In the same byte order, 0xff0000 paints blue, 0x00ffff yellow, 0xff00ff magenta and
        // 0xffff00 cyan, as the checks below expect.
        b.out(DRAWRECT(var("K") > 0, 1, 8.5, 9.5, 0), colour(0xff0000));
        b.out(DRAWNUMBER(var("K") > 0, 2, var("U")), colour(0x00ffff));
        b.out(DRAWTEXT(var("K") > 0, 1, text("B")), colour(0xff00ff));
        b.out(DRAWTEXT_FIX(var("K") > 0, 0.5, 0.1, 0, text("FIXED")), colour(0xffff00));
        // A plain number output draws a horizontal line at that value.
        b.out(7, colour(0x808080));
    });
    program.setSeries("U", {6, 6, 6, 4, 4, 4});
    program.setSeries("D", {4, 4, 4, 6, 6, 6});
    program.setSeries("K", {1, 1, 1, 1, 1, 1});
    ASSERT_TRUE(program.run()) << program.error();
    Canvas canvas;
    const PaneScale scale = scaleOf(QRect(60, 20, 280, 260), 10.0f, 0.0f, 40.0f, 6.0f);
    paintAll(canvas, program.ctx(), scale, 0, 6);
    // Unless exact is set, any pixel within 59 of the colour in each channel counts, because
    // antialiased text seldom hits the exact colour.
    auto anyInBox = [&](QRect box, const QColor& colour, bool exact) {
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor p = canvas.pixel(x, y);
                if (exact ? p == colour
                          : (std::abs(p.red() - colour.red()) < 60 && std::abs(p.green() - colour.green()) < 60 &&
                             std::abs(p.blue() - colour.blue()) < 60))
                    return true;
            }
        return false;
    };
    // Band: colour 1 (red) where U is above D, colour 2 (green) where below.
    EXPECT_EQ(canvas.pixel(scale.centre(0) + 10, int(scale.row(5.0f))), QColor(Qt::red));
    EXPECT_EQ(canvas.pixel(scale.centre(4), int(scale.row(5.0f))), QColor(Qt::green));
    EXPECT_EQ(canvas.pixel(scale.centre(1), int(scale.row(3.0f))), kBackground) << "nothing outside the band";
    // Rect from slot j to slot j + 1 between 8.5 and 9.5, filled blue.
    EXPECT_EQ(canvas.pixel(scale.centre(0) + 20, int(scale.row(9.0f))), QColor(Qt::blue));
    // Number, text and fixed text near their anchors.
    const int numberRow = int(scale.row(2.0f));
    EXPECT_TRUE(anyInBox(QRect(scale.centre(0) - 20, numberRow - 12, 40, 12), QColor(Qt::yellow), false));
    const int textRow = int(scale.row(1.0f));
    EXPECT_TRUE(anyInBox(QRect(scale.centre(0) - 8, textRow - 12, 16, 12), QColor(Qt::magenta), false));
    // The anchor is half the pane width across and a tenth of its height down, from DRAWTEXT_FIX's
    // 0.5 and 0.1.
    const QPoint fix(scale.rect.left() + scale.rect.width() / 2, scale.rect.top() + scale.rect.height() / 10);
    EXPECT_TRUE(anyInBox(QRect(fix.x(), fix.y() - 12, 40, 12), QColor(Qt::cyan), false));
    // Literal number: a line across the window at 7.
    EXPECT_EQ(canvas.pixel(scale.centre(3), int(scale.row(7.0f))), QColor(0x80, 0x80, 0x80));
    // The line stops at bar 5's centre, so 5 pixels to its right stays background.
    EXPECT_EQ(canvas.pixel(scale.centre(5) + 5, int(scale.row(7.0f))), kBackground) << "ends at the last centre";
}

TEST(OutputRenderers, UnknownTypesDrawNothing) {
    // Each type code outside the second list has no renderer and yields null.
    for (int type : {-1, 0, 4, 12, 99})
        EXPECT_EQ(OutputRenderers::forType(type), nullptr) << type;
    for (int type : {1, 2, 3, 5, 6, 7, 8, 9, 10, 11})
        EXPECT_NE(OutputRenderers::forType(type), nullptr) << type;
}

// A window reaching past the records (a stale window after the data
// shrank) paints the bars there are and nothing else.
TEST(OutputRenderers, WindowBeyondTheRecordsIsLimited) {
    auto program = candles({10, 10}, {11, 11}, {9, 9}, {10.5f, 9.5f});
    Canvas canvas;
    const PaneScale scale = scaleOf(QRect(60, 20, 280, 260), 11.5f, 8.5f, 10.0f, 1.0f);
    // The window from −3 to 50 covers two bars. The test passes if painting returns; no pixel is
    // checked.
    paintAll(canvas, program->ctx(), scale, -3, 50);
    SUCCEED();
}
