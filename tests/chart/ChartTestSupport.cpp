// The program builder names a member "emit"; it must be parsed before Qt defines that word.
#include "voridedeze_builder.hpp"

#include "ChartTestSupport.h"

#include <gtest/gtest.h>

#include <QJSValue>
#include <QVariant>

#include <cstring>

#include "app/QmlTypes.h"
#include "formula/FormulaService.h"
#include "formula/FormulaSetUp.h"
#include "formula/LocalFormula.h"
#include "voridedeze_builder.hpp"

namespace charttest {

// Each step adds 86400 seconds to a fixed base. The intake tests read day 0 as 2024-01-02 and day
// 2 as 2024-01-04 15:00 China time.
uint32_t dayTime(int i) { return 1704178800u + uint32_t(i) * 86400u; }

// closes must hold at least as many values as times. Open, high and low are fixed offsets from
// each close, and volume and sum grow by one per bar so that bars differ.
KReply::KReply(const std::vector<uint32_t>& times, const std::vector<float>& closes, const char* code) {
    m_points.resize(times.size());
    for (size_t i = 0; i < times.size(); ++i) {
        QuoteKPoint& p = m_points[i];
        p.time = times[i];
        p.close = closes[i];
        p.open = closes[i] - 0.1f;
        p.high = closes[i] + 0.2f;
        p.low = closes[i] - 0.3f;
        p.turnover = 1.5f;
        p.vol = 1000 + i;
        p.sum = 100000 + i;
    }
    m_body.period = QUOTE_PERIOD_DAY;
    m_body.count = uint32_t(m_points.size());
    // body() points into m_points, so the reply must stay alive while its body is in use.
    m_body.points = m_points.data();
    std::strncpy(m_body.info.code, code, sizeof m_body.info.code);
    m_body.info.market = 1;
    m_body.info.decimal = 2;
}

// Point i falls i minutes after first. Only the first point's average is 0, and the others sit
// 0.01 below their price. preClose and update go into the body as given.
MinReply::MinReply(uint32_t first, const std::vector<float>& prices, float preClose, int16_t update, const char* code) {
    m_points.resize(prices.size());
    for (size_t i = 0; i < prices.size(); ++i) {
        QuoteMinPoint& p = m_points[i];
        p.time = first + uint32_t(i) * 60u;
        p.minute = uint32_t(i);
        p.price = prices[i];
        p.avg_price = i == 0 ? 0.0f : prices[i] - 0.01f;
        p.vol = 100;
        p.sum = 1000;
    }
    m_body.pre_close = preClose;
    m_body.update = update;
    m_body.count = uint32_t(m_points.size());
    m_body.points = m_points.data();
    std::strncpy(m_body.info.code, code, sizeof m_body.info.code);
    m_body.info.market = 1;
    m_body.info.decimal = 2;
}

namespace {

using namespace voridedeze;
using namespace voridedeze::fml;

// CB, BS and DY are named values that series() reads back, and X outputs the close. Any build
// error yields nullptr.
FmlContext* buildBars(FmlVm* vm) {
    ProgramBuilder b(vm);
    b.let("CB", CURRBARSCOUNT);
    b.let("BS", BARSTATUS);
    b.let("DY", DYNAINFO(3));
    b.out("X", C);
    return b.ok() ? b.take() : nullptr;
}

FmlContext* buildClose(FmlVm* vm) {
    ProgramBuilder b(vm);
    b.out("X", C);
    return b.ok() ? b.take() : nullptr;
}

// Outputs DYNAINFO(7), which fails on the chart's data. The pane tests use it for the printed
// calculation error and for the "no values" note.
FmlContext* buildDyna7(FmlVm* vm) {
    ProgramBuilder b(vm);
    b.out("X", DYNAINFO(7));
    return b.ok() ? b.take() : nullptr;
}

}  // namespace

// The static flag makes each later call a no-op, since every ChartPanel calls this. The built-in
// formulas are added only when KLINE is missing, followed by the three test formulas of type 4.
void registerFormulas() {
    static bool done = false;
    if (done)
        return;
    done = true;
    registerQmlTypes();
    formula::FormulaService& registry = formula::FormulaService::instance();
    if (!registry.find("KLINE"))
        formula::registerBuiltinFormulas(registry);
    registry.addFormula(std::make_shared<formula::LocalFormula>(4, "TESTBARS", "", std::vector<formula::FormulaParam>{},
                                                                buildBars));
    registry.addFormula(std::make_shared<formula::LocalFormula>(4, "TESTCLOSE", "",
                                                                std::vector<formula::FormulaParam>{}, buildClose));
    registry.addFormula(std::make_shared<formula::LocalFormula>(4, "TESTDYNA7", "",
                                                                std::vector<formula::FormulaParam>{}, buildDyna7));
}

std::vector<float> closes(const KDataSet& set) {
    std::vector<float> out;
    for (const KData& bar : set)
        out.push_back(bar.close);
    return out;
}

std::vector<uint32_t> times(const KDataSet& set) {
    std::vector<uint32_t> out;
    for (const KData& bar : set)
        out.push_back(bar.time);
    return out;
}

// Gives an empty vector when the context has no such name or the argument holds no numbers.
std::vector<float> series(const CTXData& pane, const char* name) {
    FmlArgument* arg = fml_get_argument(pane.ctx, name);
    if (!arg || !fml_argument_data_number(arg))
        return {};
    const float* data = fml_argument_data_number(arg);
    return std::vector<float>(data, data + fml_argument_data_count(arg));
}

// A failed QML load is recorded as a test failure without stopping the test. m_chart stays null
// when the root object is missing or not a QChart.
ChartPanel::ChartPanel(int width, int height) : m_engine(std::make_unique<QQmlEngine>()) {
    registerFormulas();
    QQmlComponent component(m_engine.get(), QUrl("qrc:/qml/chart/QChartPanel.qml"));
    m_object.reset(component.create());
    EXPECT_TRUE(m_object) << component.errorString().toStdString();
    m_chart = qobject_cast<QChart*>(m_object.get());
    if (m_chart) {
        m_chart->setWidth(width);
        m_chart->setHeight(height);
    }
}

// Calls the QML addFormula function with every argument wrapped in a QVariant and ignores its
// result.
void ChartPanel::addFormula(const char* name, const char* scales, const char* crosshair, uint colour) {
    QVariant ignored;
    QMetaObject::invokeMethod(m_object.get(), "addFormula", Q_RETURN_ARG(QVariant, ignored), Q_ARG(QVariant, name),
                              Q_ARG(QVariant, scales), Q_ARG(QVariant, crosshair), Q_ARG(QVariant, colour));
}

// The number of layers is the length of the QML item's subFChart array.
int ChartPanel::layerCount() const {
    return m_object->property("subFChart").value<QJSValue>().property("length").toInt();
}

}  // namespace charttest
