// The output layers: fed by the chart after every recalculation, rendering
// through the registered renderers into a cached image.

#include <gtest/gtest.h>

#include <QImage>
#include <QJSValue>
#include <QPainter>

#include "ChartTestSupport.h"
#include "chart/ChartPainters.h"
#include "chart/FChart.h"
#include "formula/FormulaService.h"
#include "formula/ProprietaryFormulas.h"

using namespace charttest;

namespace {

// recordingRenderer fills this with last - first for each call, so the test can check the bar
// range handed to a renderer. The vector is global, so each test clears it before use.
std::vector<int> g_renderedTypes;

// Paints a 4x4 red square at the pane's top-left corner, so a pixel check proves the renderer ran
// inside the pane.
void recordingRenderer(FmlContext*, QPainter* painter, const CTXData& pane, int first, int last, FmlOp) {
    g_renderedTypes.push_back(last - first);
    painter->fillRect(pane.rect.left(), pane.rect.top(), 4, 4, Qt::red);
}

// Reads element i of the QML item's subFChart array. It gives null when the element is absent or
// not an FChart.
FChart* layerAt(ChartPanel& panel, int i) {
    return qobject_cast<FChart*>(panel.item()->property("subFChart").value<QJSValue>().property(quint32(i)).toQObject());
}

TEST(ChartLayers, FedLayerRendersOnItsFirstPaint) {
    // The renderer registry outlives the panel, so the test registers before building the panel
    // and clears the entry with nullptr at the end.
    ChartPainters::registerOutputRenderer(11, recordingRenderer);
    g_renderedTypes.clear();
    ChartPanel panel(400, 300);
    panel.addFormula("KLINE", "KSCALES", "KCROSSHAIR");
    KReply r({dayTime(1), dayTime(2), dayTime(3)}, {10, 11, 12});
    panel->onUpdateKLine(r.body(), 0);
    FChart* layer = layerAt(panel, 0);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->objectName(), QStringLiteral("subFChart_0"));
    EXPECT_EQ(layer->paneSet(), panel->paneSet(0));
    // Three bars put the layer's end at index 2.
    EXPECT_EQ(layer->end(), 2);
    // Feeding data sets up the layer but does not render it. Rendering waits for the first paint.
    EXPECT_EQ(layer->renderCount(), 0);

    QImage target(400, 300, QImage::Format_ARGB32);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    layer->paint(&painter);
    painter.end();
    EXPECT_EQ(layer->renderCount(), 1);
    // One call whose range spans the three bars.
    EXPECT_EQ(g_renderedTypes, std::vector<int>{3});
    // The point (61, 21) lies inside the 4x4 square that the renderer draws at the pane's top-left
    // corner.
    EXPECT_EQ(QColor(target.pixel(61, 21)), QColor(Qt::red));

    panel->updateCrosshairPos(1);
    panel->update();
    EXPECT_EQ(layer->renderCount(), 1);  // crosshair moves re-use the image
    ChartPainters::registerOutputRenderer(11, nullptr);
}

// The layer is painted once and then handed a pane set with no panes. Its cached image must be
// null or transparent.
TEST(ChartLayers, EmptyPaneSetClearsThePicture) {
    FChart layer;
    layer.setWidth(40);
    layer.setHeight(30);
    PaneSet none;
    QImage target(40, 30, QImage::Format_ARGB32);
    QPainter painter(&target);
    layer.paint(&painter);
    layer.setCTXData(&none);
    EXPECT_TRUE(layer.image().isNull() || QColor(layer.image().pixel(1, 1)).alpha() == 0);
}

TEST(ChartLayers, RemovingAPaneSetDestroysItsLayer) {
    ChartPanel panel;
    panel.addFormula("KLINE", "KSCALES", "KCROSSHAIR");
    panel.addFormula("SKLINE", "NO", "NO", 0xFF00FF00);
    panel.addFormula("SKLINE", "NO", "NO", 0xFF0000FF);
    ASSERT_EQ(panel.layerCount(), 3);
    // The colour given to addFormula comes back as the layer's gray() value.
    EXPECT_EQ(layerAt(panel, 1)->gray(), 0xFF00FF00u);
    EXPECT_TRUE(panel->removeFormula(1, 0));
    EXPECT_EQ(panel.layerCount(), 2);
    // Layer names are not renumbered after a removal. The former third layer keeps subFChart_2 and
    // now serves pane set 1.
    EXPECT_EQ(layerAt(panel, 1)->objectName(), QStringLiteral("subFChart_2"));
    EXPECT_EQ(layerAt(panel, 1)->paneSet(), panel->paneSet(1));
}

}  // namespace

// A formula that draws its own candles (registry type 2) hides the base
// K-line it is laid over, but alone in a sub-chart it is the first pane and
// must still be drawn.
TEST(ChartLayers, CandleFormulaAloneInASubChartIsDrawn) {
    // The formula registry is shared by the whole process, so the proprietary formulas are added
    // only when this formula is not there yet.
    registerFormulas();
    formula::FormulaService& registry = formula::FormulaService::instance();
    if (!registry.find("主升浪通道"))
        formula::registerProprietaryFormulas(registry);
    ChartPanel panel(400, 300);
    panel.addFormula("主升浪通道", "KSCALES", "KCROSSHAIR");
    std::vector<uint32_t> times;
    std::vector<float> closes;
    // Forty rising bars with a small weekly wobble, enough for the channel formula to have values.
    for (int i = 0; i < 40; ++i) {
        times.push_back(dayTime(i + 1));
        closes.push_back(10.0f + 0.1f * float(i % 7) + 0.05f * float(i));
    }
    KReply r(times, closes);
    panel->onUpdateKLine(r.body(), 0);
    FChart* layer = layerAt(panel, 0);
    ASSERT_TRUE(layer);
    ASSERT_EQ(layer->paneSet()->size(), 1u);
    // The formula is the only pane, and it hides the base K-line, which is why its own drawing
    // must cover the pane.
    EXPECT_FALSE(layer->paneSet()->front().show_base);

    QImage target(400, 300, QImage::Format_ARGB32);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    layer->paint(&painter);
    painter.end();
    // Counts the non-transparent pixels inside the pane area. More than 200 means real drawing
    // happened, not just a stray mark.
    int painted = 0;
    for (int y = 21; y < 279; ++y)
        for (int x = 61; x < 339; ++x)
            painted += qAlpha(target.pixel(x, y)) > 0 ? 1 : 0;
    EXPECT_GT(painted, 200) << "the channel and the candles are drawn";
}
