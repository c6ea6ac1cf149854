#pragma once

#include <QObject>
#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>
#include <vector>

#include "chart/CTXData.h"
#include "chart/QChart.h"
#include "vadizada.h"

// Stands in for the title bar (global, as the chart finds it by class name).
class TitleBar : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE void setCTXData(std::vector<CTXData>* vctx) {
        paneSet = vctx;
        ++feeds;
    }
    Q_INVOKABLE void setCurX(int x) { curX = x; }

    std::vector<CTXData>* paneSet = nullptr;
    int curX = -100;
    int feeds = 0;
};

namespace charttest {

// Close of 15:00 China time on trading day i (consecutive calendar days).
uint32_t dayTime(int i);

// A K-line reply body as the quote library delivers it: points oldest first,
// the security's identity after them.
class KReply {
public:
    KReply(const std::vector<uint32_t>& times, const std::vector<float>& closes, const char* code = "600000");
    QuoteKPoints* body() { return &m_body; }

private:
    std::vector<QuoteKPoint> m_points;
    QuoteKPoints m_body{};
};

// A minute reply body: one point per minute from `first`, prices given.
class MinReply {
public:
    MinReply(uint32_t first, const std::vector<float>& prices, float preClose, int16_t update = 0,
             const char* code = "600000");
    QuoteMinPoints* body() { return &m_body; }

private:
    std::vector<QuoteMinPoint> m_points;
    QuoteMinPoints m_body{};
};

// Registers the built-in formulas (once) and the probes the tests read:
// "TESTBARS" (CB := CURRBARSCOUNT, BS := BARSTATUS, DY := DYNAINFO(3)),
// "TESTCLOSE" (X : C), "TESTDYNA7" (X : DYNAINFO(7)).
void registerFormulas();

// Closes of set 0 and p_close, for compact comparisons.
std::vector<float> closes(const KDataSet& set);
std::vector<uint32_t> times(const KDataSet& set);

// Series of a variable of a pane's last run.
std::vector<float> series(const CTXData& pane, const char* name);

// A chart panel made by the QML engine from the program's own definition.
class ChartPanel {
public:
    ChartPanel(int width = 720, int height = 420);
    QChart* chart() const { return m_chart; }
    QObject* item() const { return m_object.get(); }
    QChart* operator->() const { return m_chart; }
    // The QML addFormula: a new output layer and a pane in a new pane set.
    void addFormula(const char* name, const char* scales, const char* crosshair, uint colour = 0);
    int layerCount() const;

private:
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_object;
    QChart* m_chart = nullptr;
};

}  // namespace charttest
