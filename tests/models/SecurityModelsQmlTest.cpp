// The models as the views see them: created by type name from QML, their
// properties read as JavaScript values.

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>

#include <cstring>
#include <memory>

#include "QuoteTestSupport.h"
#include "app/QmlTypes.h"
#include "models/PriceModel.h"

namespace {

// `SetUpTestSuite` registers the QML types once, before any test compiles a component that imports
// them.
class SecurityModelsQmlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerQmlTypes(); }

    // Each call replaces the fixture's component on the shared engine, which keeps it alive while
    // the object exists. The returned object is owned by the `unique_ptr`. If creation fails, the
    // result is null and the component's errors are printed with the failure.
    std::unique_ptr<QObject> create(const char* qml) {
        component = std::make_unique<QQmlComponent>(&engine);
        component->setData(qml, QUrl());
        std::unique_ptr<QObject> object(component->create());
        EXPECT_TRUE(object) << component->errorString().toStdString();
        return object;
    }

    // `engine` is declared before `component` so that the component is destroyed first, while its
    // engine still exists.
    QQmlEngine engine;
    std::unique_ptr<QQmlComponent> component;
};

// `"|2|2|0"` is what fresh objects give: an empty hub code, a hub type of 2, a decimal count of 2,
// and a server state of 0. `bound` is true only if both `bindDataSignal` calls accept the hub.
TEST_F(SecurityModelsQmlTest, TypesAreCreatableUnderTheirModules) {
    auto object = create(R"(
        import QtQuick 2.0
        import ServerStateModel 1.0
        import MQModel 1.0
        import PriceModel 1.0
        import QDetailedModel 1.0
        Item {
            property var hub: MQModel {}
            property var price: PriceModel {}
            property var ticks: QDetailedModel {}
            property var state: ServerStateModel {}
            property bool bound: price.bindDataSignal(hub) && ticks.bindDataSignal(hub)
            property string summary: hub.code + "|" + hub.type + "|" + ticks.getDecimal() + "|" + state.server_state
        })");
    ASSERT_TRUE(object);
    EXPECT_TRUE(object->property("bound").toBool());
    EXPECT_EQ(object->property("summary").toString(), QStringLiteral("|2|2|0"));
}

// The volume and price lists reach JavaScript as numbers. A volume beyond 32 bits, 5000000000,
// arrives intact. `float_shares_sum` is `float_shares` times `close`: 1000000 × 12.5 = 12500000.
TEST_F(SecurityModelsQmlTest, PriceListsReadAsNumbersAndTexts) {
    auto object = create(R"(
        import QtQuick 2.0
        import PriceModel 1.0
        PriceModel {
            function describe() {
                return [typeof buy_vol[0], typeof sell_price[0], buy_vol[4], sell_vol[0], sell_price[0],
                        sell_tag[0], buy_tag[0], market_name, float_shares_sum].join("|");
            }
        })");
    ASSERT_TRUE(object);
    auto* model = qobject_cast<PriceModel*>(object.get());
    ASSERT_NE(model, nullptr);
    QuoteRealTimeMarket rt;
    std::memset(&rt, 0, sizeof rt);
    rt.info = quotetest::codeInfo("000001", 2, "平安银行", "PAYH", 2);
    rt.close = 12.5f;
    rt.float_shares = 1000000;
    const int64_t bids[5] = {1, 2, 3, 4, 5000000000LL};
    const int64_t asks[5] = {11, 12, 13, 14, 15};
    const float askPrices[5] = {10.01f, 10.02f, 10.03f, 10.04f, 10.5f};
    std::memcpy(rt.buy_vol, bids, sizeof bids);
    std::memcpy(rt.sell_vol, asks, sizeof asks);
    std::memcpy(rt.sell_price, askPrices, sizeof askPrices);
    model->onUpdatePrice(rt);
    QVariant text;
    // The function is declared in the QML document, so it is called by name; its JavaScript return
    // value comes back as a `QVariant`.
    ASSERT_TRUE(QMetaObject::invokeMethod(model, "describe", Q_RETURN_ARG(QVariant, text)));
    EXPECT_EQ(text.toString(), QStringLiteral("number|number|5000000000|15|10.5|卖五|买一|深|12500000"));
}

}  // namespace
