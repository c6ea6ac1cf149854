/*
 * These helpers give figures a fixed pane with no chart, so the pixels a case gives are used as
 * they stand. They paint a figure once into a black image or into a text recorder and then check
 * the result against a table case. The figure always gets its pane before its points, and a
 * painter only for the length of one update. readBack rebuilds a saved figure through the registry
 * on a test chart's pane.
 */
#include "RawFigures.h"

#include <QPainter>

#include "paint/PaintFigureRegistry.h"

namespace figuretest {

void placeRaw(CPaintMethodBase& figure, int x1, int y1, int x2, int y2) {
    figure.setRect(kRawPane);
    figure.setStartPoint(x1, y1);
    figure.setEndPoint(x2, y2);
}

QImage paintRaw(CPaintMethodBase& figure, bool hovered) {
    // An RGB32 image has no alpha, so every pixel not drawn stays plain black.
    QImage image(720, 420, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    figure.setHovered(hovered);
    figure.setPainter(&painter);
    figure.update();
    // The painter is a local, so the figure must not keep a pointer to it after this function
    // returns.
    figure.setPainter(nullptr);
    return image;
}

QImage paintCase(const DrawCase& c) {
    std::unique_ptr<CPaintMethodBase> figure = c.factory();
    // The case is drawn in kPenRgb so expectPenAt can look for kPen.
    figure->setColor(kPenRgb);
    placeRaw(*figure, c.x1, c.y1, c.x2, c.y2);
    return paintRaw(*figure, false);
}

void expectPenAt(const QImage& image, const DrawCase& c, int onRadius) {
    for (const QPoint& p : c.on)
        EXPECT_TRUE(near(image, p.x(), p.y(), kPen, onRadius)) << "expected the pen at " << p.x() << "," << p.y();
    for (const QPoint& p : c.off)
        EXPECT_FALSE(near(image, p.x(), p.y(), kPen, 2)) << "unexpected pen at " << p.x() << "," << p.y();
}

bool hitsRaw(const HitCase& c) {
    std::unique_ptr<CPaintMethodBase> figure = c.factory();
    placeRaw(*figure, c.x1, c.y1, c.x2, c.y2);
    return figure->hitTest(c.x, c.y);
}

std::vector<painttest::RecordedText> paintedTexts(CPaintMethodBase& figure, bool hovered) {
    painttest::TextRecorder device(720, 420);
    QPainter painter(&device);
    figure.setHovered(hovered);
    figure.setPainter(&painter);
    figure.update();
    figure.setPainter(nullptr);
    return device.texts();
}

std::optional<painttest::RecordedText> annotationOf(const TextCase& c) {
    std::unique_ptr<CPaintMethodBase> figure = c.factory();
    figure->setColor(kPenRgb);
    placeRaw(*figure, c.x1, c.y1, c.x2, c.y2);
    const std::vector<painttest::RecordedText> texts = paintedTexts(*figure, c.hovered);
    // A null text in the case means the figure must write nothing.
    if (!c.text) {
        EXPECT_TRUE(texts.empty());
        return std::nullopt;
    }
    EXPECT_EQ(texts.size(), 1u);
    // Returning here keeps front() from being called on an empty list or from picking one of
    // several texts.
    if (texts.size() != 1)
        return std::nullopt;
    const painttest::RecordedText& t = texts.front();
    EXPECT_EQ(t.text, QString::fromUtf8(c.text));
    EXPECT_EQ(t.colour, kPen);
    return t;
}

QStringList sortedKeys(const QJsonObject& node) {
    QStringList keys = node.keys();
    keys.sort();
    return keys;
}

std::unique_ptr<CPaintMethodBase> readBack(const QString& type, const FigureTestChart& chart, const QJsonObject& node) {
    std::unique_ptr<CPaintMethodBase> loaded = PaintFigureRegistry::instance().createByType(type);
    // A type the registry does not know yields null rather than a figure.
    if (!loaded)
        return nullptr;
    // The figure gets the test chart and its pane before it reads the node.
    loaded->setChart(chart.chart());
    loaded->setRect(chart.paneRect());
    loaded->fromJson(node);
    return loaded;
}

}  // namespace figuretest
