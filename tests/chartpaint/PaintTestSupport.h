#pragma once

#include <QColor>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QString>

class QQuickPaintedItem;

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "chart/RenderTarget.h"
#include "voridedeze.h"

namespace voridedeze {
class ProgramBuilder;
}

namespace painttest {

// One formula program run over series the test supplies by name (the
// chart's miss callback in small): the records the renderers read come
// from the real engine.
class SeriesProgram {
public:
    using Build = std::function<void(voridedeze::ProgramBuilder&)>;

    SeriesProgram(int bars, const Build& build);
    ~SeriesProgram();
    SeriesProgram(const SeriesProgram&) = delete;
    SeriesProgram& operator=(const SeriesProgram&) = delete;

    // Served to the program for a name it reads; a literal when one value.
    void setSeries(const std::string& name, std::vector<float> values) { m_series[name] = std::move(values); }
    bool run();
    FmlContext* ctx() const { return m_ctx; }
    std::string error() const;

private:
    static int miss(void* user, FmlContext* ctx, FmlArgument* arg, const char* name);

    FmlVm* m_vm = nullptr;
    FmlContext* m_ctx = nullptr;
    int m_bars;
    std::map<std::string, std::vector<float>> m_series;
};

// A pane of the given geometry over `slots` bars in a canvas of the chart
// background colour.
struct Canvas {
    Canvas(int width = 400, int height = 300);
    QImage image;
    QColor pixel(int x, int y) const { return image.pixelColor(x, y); }
    // Number of pixels of a colour in row y between x0 and x1 inclusive.
    int countInRow(int y, int x0, int x1, const QColor& colour) const;
};

PaneScale scaleOf(QRect rect, float max, float min, float barWidth, float barGap);

const QColor kBackground(0x19, 0x1B, 0x1F);
const QColor kRising(0xFF, 0x3D, 0x3D);
const QColor kFalling(0x0F, 0xC3, 0x51);

// A paint device that records the texts drawn on it, with the pen colour
// and the position of each; everything else is ignored.
struct RecordedText {
    QString text;
    QColor colour;
    QPointF position;  // baseline origin
};

class TextRecorder : public QPaintDevice {
public:
    TextRecorder(int width, int height);
    ~TextRecorder() override;
    QPaintEngine* paintEngine() const override;
    const std::vector<RecordedText>& texts() const;
    // The first recorded text equal to text, or null.
    const RecordedText* find(const QString& text) const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    std::unique_ptr<Engine> m_engine;
    int m_width, m_height;
};

// A painted item sized width × height and painted once onto black.
QImage paintItem(QQuickPaintedItem& item, int width, int height);
// The texts a painted item sized width × height draws.
std::vector<RecordedText> recordItem(QQuickPaintedItem& item, int width, int height);

}  // namespace painttest
