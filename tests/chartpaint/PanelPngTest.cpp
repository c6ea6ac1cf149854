// Writes pictures of full chart panels painted from the simulated
// exchange's data into the build tree, for people to look at:
// chart_kline.png (K-line with MA, VOL and MACD sub-charts, time bar) and
// chart_minute.png (minute chart with its average line, minute volume).
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QPainter>

#include <cstring>

#include "PanelImages.h"
#include "chart/PaneScale.h"
#include "chart/QChart.h"
#include "chart/TimeBar.h"

using namespace painttest;

namespace {

constexpr int kWidth = 1200;

QImage stack(const std::vector<QImage>& parts) {
    int height = 0;
    for (const QImage& p : parts)
        height += p.height();
    QImage image(kWidth, height, QImage::Format_ARGB32);
    image.fill(QColor(0x19, 0x1B, 0x1F));
    QPainter painter(&image);
    int y = 0;
    for (const QImage& p : parts) {
        painter.drawImage(0, y, p);
        y += p.height();
        painter.fillRect(0, y - 1, kWidth, 1, QColor(0x2A, 0x2F, 0x36));
    }
    return image;
}

QImage timeBar(QChart* main, const QString& type, int cycle) {
    TimeBar bar;
    bar.setWidth(kWidth);
    bar.setHeight(20);
    bar.setChartType(type);
    bar.setChartCycle(cycle);
    QList<int> scales;
    for (const QVariant& v : main->getTimeBarTime(5))
        scales << v.toInt();
    bar.setScales(scales);
    bar.setCurX(main->getMousePosX());
    bar.setCurScales(main->getCurPosTime());
    QImage image(kWidth, 20, QImage::Format_ARGB32);
    QPainter painter(&image);
    bar.paint(&painter);
    return image;
}

// 600000 on a Monday afternoon of the simulated exchange: a year of daily
// bars and the day's minutes up to 14:45.
bool fetch(SimulatedReplies& replies) {
    return replies.fetchFromExchange(QStringLiteral("600000"), 1, "2026-12-14T14:45", 250);
}

QString output(const char* name) { return QDir(QStringLiteral(CHARTPAINT_OUTPUT_DIR)).filePath(name); }

// True when the image holds at least `n` pixels of the colour.
bool holds(const QImage& image, const QColor& colour, int n) {
    int found = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour && ++found >= n)
                return true;
    return false;
}

}  // namespace

TEST(ChartPanelImages, KLineWithSubCharts) {
    SimulatedReplies replies;
    ASSERT_TRUE(fetch(replies)) << "no K-line or minute reply from the simulated exchange";
    PanelStack panels;
    QChart* main = panels.addPanel(kWidth, 480);
    QChart* vol = panels.addPanel(kWidth, 160);
    QChart* macd = panels.addPanel(kWidth, 160);
    ASSERT_TRUE(main && vol && macd);
    main->setLineType("kline");
    main->setCycle(33);
    panels.addFormula(main, "KLINE", "KSCALES", "KCROSSHAIR");
    main->appendFormula(0, "MA", "NO", "NO", 0);
    main->setkShowNumber(120, false);
    main->onUpdateKLine(&replies.dayBody, 0);
    for (QChart* sub : {vol, macd}) {
        sub->setLineType("kline");
        sub->resetBeginEndState(false);
        sub->setkShowNumber(120, false);
        sub->setKData(main, 0);
        sub->updateReCalcShow(main->getBegin(), main->getEnd(), main->getkShowNumber(), main->getCrosshairPos());
    }
    panels.addFormula(vol, "VOL", "KSCALES", "KCROSSHAIR");
    panels.addFormula(macd, "MACD", "KSCALES", "KCROSSHAIR");
    main->setShowCrosshairLine(true);
    main->updateMousePoint(main, 700, 200);
    for (QChart* sub : {vol, macd})
        sub->updateMousePoint(main, 700, 200);

    const QImage mainImage = PanelStack::paint(main);
    EXPECT_TRUE(holds(mainImage, QColor(0xFF, 0x3D, 0x3D), 50)) << "rising candles";
    EXPECT_TRUE(holds(mainImage, QColor(0x0F, 0xC3, 0x51), 50)) << "falling candles";
    const QImage image = stack({mainImage, PanelStack::paint(vol), PanelStack::paint(macd), timeBar(main, "kline", 33)});
    ASSERT_TRUE(image.save(output("chart_kline.png")));
}

TEST(ChartPanelImages, MinuteChart) {
    SimulatedReplies replies;
    ASSERT_TRUE(fetch(replies)) << "no K-line or minute reply from the simulated exchange";
    PanelStack panels;
    QChart* main = panels.addPanel(kWidth, 480);
    QChart* vol = panels.addPanel(kWidth, 160);
    ASSERT_TRUE(main && vol);
    main->setLineType("mline");
    main->setkShowNumber(242, false);
    panels.addFormula(main, "MLINE", "MSCALES", "MCROSSHAIR");
    main->onUpdateMinute(&replies.minuteBody, 0);
    vol->setLineType("mline");
    vol->resetBeginEndState(false);
    vol->setkShowNumber(242, false);
    vol->setKData(main, 0);
    panels.addFormula(vol, "MVOL", "KSCALES", "KCROSSHAIR");
    vol->updateReCalcShow(main->getBegin(), main->getEnd(), main->getkShowNumber(), main->getCrosshairPos());
    main->updateMousePoint(main, 400, 150);
    vol->updateMousePoint(main, 400, 150);

    // The library stamps minutes with their end; the axis still opens at 09:30.
    const QVariantList axis = main->getTimeBarTime(5);
    ASSERT_EQ(axis.size(), 6);
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(axis[0].toLongLong()).toString("HH:mm"), "09:30");
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(axis[5].toLongLong()).toString("HH:mm"), "15:00");

    const QImage mainImage = PanelStack::paint(main);
    EXPECT_TRUE(holds(mainImage, QColor(Qt::white), 100)) << "price line";
    const QImage image = stack({mainImage, PanelStack::paint(vol), timeBar(main, "mline", 33)});
    ASSERT_TRUE(image.save(output("chart_minute.png")));
}

// A day that falls from the previous close and stays at its low for its
// last hour: the price line along the low must show inside the pane, not
// on or under its bottom border.
TEST(ChartPanelImages, MinuteLineAtTheDaysLowStaysInsideThePane) {
    std::vector<QuoteMinPoint> points(120);
    for (size_t i = 0; i < points.size(); ++i) {
        QuoteMinPoint& p = points[i];
        p.time = 1704159000u + uint32_t(i) * 60u;
        p.minute = uint32_t(i);
        p.price = i < 10 ? 10.0f : (i < 60 ? 10.0f - 0.02f * float(i - 10) : 9.0f);
        p.avg_price = 9.8f;
        p.vol = 100;
        p.sum = 1000;
    }
    QuoteMinPoints body{};
    body.pre_close = 10.0f;
    body.count = uint32_t(points.size());
    body.points = points.data();
    std::strncpy(body.info.code, "600000", sizeof body.info.code);
    body.info.market = 1;
    body.info.decimal = 2;

    PanelStack panels;
    QChart* main = panels.addPanel(kWidth, 480);
    ASSERT_TRUE(main);
    main->setLineType("mline");
    main->setkShowNumber(242, false);
    panels.addFormula(main, "MLINE", "MSCALES", "MCROSSHAIR");
    main->onUpdateMinute(&body, 0);
    const QImage image = PanelStack::paint(main);
    const CTXData& pane = main->paneSet(0)->front();
    const PaneScale scale = PaneScale::of(pane);
    auto lineLike = [](QRgb c) { return qRed(c) > 180 && qGreen(c) > 180 && qBlue(c) > 180; };
    for (int bar : {70, 90, 110}) {
        const int x = scale.centre(bar);
        int inside = 0, below = 0;
        for (int y = pane.rect.top(); y < image.height(); ++y) {
            if (!lineLike(image.pixel(x, y)))
                continue;
            (y < pane.rect.bottom() ? inside : below) += 1;
        }
        EXPECT_GT(inside, 0) << "bar " << bar << ": the line at the low shows inside the pane";
        EXPECT_EQ(below, 0) << "bar " << bar << ": nothing of it on or under the bottom border";
    }
}

// The panel stacked as the scene graph stacks it: the crosshair the chart
// paints must lie over the candles its output layers paint.
TEST(ChartPanelStacking, CrosshairLiesOverTheCandles) {
    SimulatedReplies replies;
    ASSERT_TRUE(fetch(replies)) << "no K-line reply from the simulated exchange";
    PanelStack panels;
    QChart* main = panels.addPanel(kWidth, 480);
    ASSERT_TRUE(main);
    main->setLineType("kline");
    panels.addFormula(main, "KLINE", "KSCALES", "KCROSSHAIR");
    main->setkShowNumber(60, false);
    main->onUpdateKLine(&replies.dayBody, 0);
    main->setShowCrosshairLine(true);

    // A falling (solid) candle with a tall body in the window.
    int bar = -1;
    for (int i = main->getBegin(); i <= main->getEnd(); ++i) {
        const QuoteKPoint& p = replies.days[size_t(i)];
        if (p.close < p.open && main->getPointY(p.close) - main->getPointY(p.open) >= 12) {
            bar = i;
            break;
        }
    }
    ASSERT_GE(bar, 0) << "no tall falling candle in the window";
    main->updateCrosshairPos(bar);
    const int x = main->getMousePosX();
    const QuoteKPoint& candle = replies.days[size_t(bar)];
    const int bodyTop = main->getPointY(candle.open) + 2;
    const int bodyBottom = main->getPointY(candle.close) - 2;

    // Without the panel's stacking the layers would cover the crosshair.
    const QImage scene = PanelStack::paint(main).convertToFormat(QImage::Format_RGB32);
    const QColor falling(0x0F, 0xC3, 0x51), crosshair(0x96, 0x9D, 0xB3);
    EXPECT_EQ(scene.pixelColor(x + 2, (bodyTop + bodyBottom) / 2), falling) << "the candle is painted";
    int crosshairPixels = 0;
    for (int y = bodyTop; y <= bodyBottom; ++y)
        crosshairPixels += scene.pixelColor(x, y) == crosshair;
    EXPECT_GT(crosshairPixels, 0) << "the crosshair's vertical line is hidden by the candle";
    EXPECT_EQ(scene.pixelColor(5, 470), QColor(0x19, 0x1B, 0x1F)) << "the panel's background";
}
