#pragma once

#include <QImage>

#include <memory>
#include <vector>

#include "vadizada.h"

class QChart;
class QQmlEngine;
class QObject;

namespace painttest {

// Chart panels made by the QML engine from the program's own panel
// definition, with registered formulas and the installed painters, and
// painted the way the scene graph stacks the panel's items (by z, negative
// z under the parent): with the panel's definition that is its background,
// the output layers, the chart's own painting (scales, crosshair), then the
// title bar.
class PanelStack {
public:
    PanelStack();
    ~PanelStack();

    // A panel of the given size; the first one is the main chart.
    QChart* addPanel(int width, int height);
    // The QML addFormula: a new pane set with its own layer.
    void addFormula(QChart* chart, const char* name, const char* scales, const char* crosshair);
    // One panel painted into an image of its size (background included).
    static QImage paint(QChart* chart);

private:
    std::unique_ptr<QQmlEngine> m_engine;
    std::vector<std::unique_ptr<QObject>> m_panels;
};

// Replies for one security as the quote library lays them out: daily
// K-lines and one day of minutes, either generated here (load) or asked of
// the quote library's simulated exchange through the security data hub
// (fetchFromExchange).
struct SimulatedReplies {
    QuoteCodeInfo info{};
    std::vector<QuoteKPoint> days;
    QuoteKPoints dayBody{};
    std::vector<QuoteMinPoint> minutes;
    QuoteMinPoints minuteBody{};

    bool load();
    // Runs the quote library on its engine thread against a small simulated
    // exchange whose manual clock stands at `clock` ("YYYY-MM-DDTHH:MM",
    // China time), subscribes `days` daily bars and the day's minutes of the
    // security and copies the first replies. False when either did not come.
    bool fetchFromExchange(const QString& code, int market, const char* clock, int days);
};

void registerChartFormulas();

}  // namespace painttest
