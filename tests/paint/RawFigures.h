#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QJsonObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The text recorder of the chart painter tests (this directory has its own
// support header of the same name).
#include "../chartpaint/PaintTestSupport.h"
#include "FigureTestChart.h"
#include "paint/CPaintMethodBase.h"

namespace figuretest {

// Makes a fresh figure of one class, so one table of cases can cover many.
using Factory = std::function<std::unique_ptr<CPaintMethodBase>()>;

template <typename T>
Factory makeFigure() {
    return [] { return std::make_unique<T>(); };
}

// The pane of a FigureTestChart, given to figures placed without a chart.
const QRect kRawPane(60, 20, 600, 399);

// A figure without a chart keeps its pixels exactly as given.
void placeRaw(CPaintMethodBase& figure, int x1, int y1, int x2, int y2);

// One paint of the figure into a fresh black 720 x 420 image.
QImage paintRaw(CPaintMethodBase& figure, bool hovered);

// The texts one paint of the figure writes (720 x 420 device).
std::vector<painttest::RecordedText> paintedTexts(CPaintMethodBase& figure, bool hovered);

// The keys of a saved figure, sorted.
QStringList sortedKeys(const QJsonObject& node);

// A figure of the saved type read back from `node` on the chart's pane; null
// when the type is unknown.
std::unique_ptr<CPaintMethodBase> readBack(const QString& type, const FigureTestChart& chart, const QJsonObject& node);

// A figure drawn from (x1, y1) to (x2, y2): pixels expected in the pen's
// colour, and pixels expected without it.
struct DrawCase {
    const char* name;
    Factory factory;
    int x1, y1, x2, y2;
    std::vector<QPoint> on;
    std::vector<QPoint> off;
};

// A figure from (x1, y1) to (x2, y2) and whether (x, y) hits it.
struct HitCase {
    const char* name;
    Factory factory;
    int x1, y1, x2, y2;
    int x, y;
    bool hit;
};

// A figure from (x1, y1) to (x2, y2), hovered or not, and the one text it
// annotates itself with (null: none), whose box's top is `lift` pixels from
// y1.
struct TextCase {
    const char* name;
    Factory factory;
    int x1, y1, x2, y2;
    bool hovered;
    const char* text;
    int lift = 0;
};

// The case's figure in the test pen, placed raw and painted once, not
// hovered.
QImage paintCase(const DrawCase& c);
// Checks the case's pixels: the pen within `onRadius` of every `on` pixel,
// and not within 2 pixels of any `off` pixel.
void expectPenAt(const QImage& image, const DrawCase& c, int onRadius);

// The case's figure in the test pen, placed raw and painted once: checks
// that it writes no text when the case expects none, else exactly the one
// expected text in the pen's colour, and returns that text for the caller's
// position checks (nothing when there is none or the checks failed).
std::optional<painttest::RecordedText> annotationOf(const TextCase& c);

// Does (x, y) hit the case's figure, placed raw?
bool hitsRaw(const HitCase& c);

// Names a parameterised case after its `name` field.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return std::string(info.param.name);
}

}  // namespace figuretest
