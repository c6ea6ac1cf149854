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
    QImage image(720, 420, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    figure.setHovered(hovered);
    figure.setPainter(&painter);
    figure.update();
    figure.setPainter(nullptr);
    return image;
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

QStringList sortedKeys(const QJsonObject& node) {
    QStringList keys = node.keys();
    keys.sort();
    return keys;
}

std::unique_ptr<CPaintMethodBase> readBack(const QString& type, const FigureTestChart& chart, const QJsonObject& node) {
    std::unique_ptr<CPaintMethodBase> loaded = PaintFigureRegistry::instance().createByType(type);
    if (!loaded)
        return nullptr;
    loaded->setChart(chart.chart());
    loaded->setRect(chart.paneRect());
    loaded->fromJson(node);
    return loaded;
}

}  // namespace figuretest
