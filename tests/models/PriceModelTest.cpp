/*
 * Tests PriceModel on hand-made snapshots, with onUpdatePrice called directly or through a bound
 * MQModel signal. fixtureRecord gives each field its own value, and each property is read back by
 * name through Qt's meta-object. The checks cover the value and QVariant type of every property,
 * market names, defaults before any update, keeping the identity when a snapshot has no code,
 * full-width code and name, and hub binding.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QVariant>

#include <cstring>

#include "QuoteTestSupport.h"
#include "models/MQModel.h"
#include "models/PriceModel.h"

namespace {

// Every field its own value, so a property reading the wrong field shows.
QuoteRealTimeMarket fixtureRecord() {
    QuoteRealTimeMarket rt;
    // Zeroes every field not set below, so no property reads leftover bytes.
    std::memset(&rt, 0, sizeof rt);
    rt.info = quotetest::codeInfo("600000", 1, "浦发银行", "PFYH", 2, 2);
    rt.timestamp = 1765675805;
    rt.pre_close = 10.5f;
    rt.open = 10.6f;
    rt.high = 11.25f;
    rt.low = 10.25f;
    rt.close = 12.5f;
    rt.vol = 123456789012LL;
    rt.cur_vol = 3100;
    rt.sum = 9876543210.5;
    rt.red_vol = 700000;
    rt.green_vol = -800000;  // signed conversion shows
    rt.vol_rate = 1.5f;
    rt.swap = 0.0125f;
    rt.amplitude = 0.095f;
    rt.rf_value = 2.0f;
    rt.rf_rate = 0.19f;
    rt.committee = -0.25f;
    rt.committee_diff = -4500;
    rt.avg_price = 10.75f;
    rt.d5_avg_vol = 55555;
    rt.speed = 0.003f;
    rt.rise_limit = 11.55f;
    rt.fall_limit = 9.45f;
    const float bids[5] = {12.49f, 12.48f, 12.47f, 12.46f, 12.45f};
    // Asks are set lowest first; sell_price lists them reversed, highest first (10.05 down to
    // 10.01), and sell_vol likewise (55 down to 11).
    const float asks[5] = {10.01f, 10.02f, 10.03f, 10.04f, 10.05f};
    // The last bid volume is larger than 32 bits hold, so a narrowing conversion would show in
    // buy_vol.
    const int64_t bidVols[5] = {100, 200, 300, 400, 5000000000LL};
    const int64_t askVols[5] = {11, 22, 33, 44, 55};
    std::memcpy(rt.buy_price, bids, sizeof bids);
    std::memcpy(rt.sell_price, asks, sizeof asks);
    std::memcpy(rt.buy_vol, bidVols, sizeof bidVols);
    std::memcpy(rt.sell_vol, askVols, sizeof askVols);
    rt.pe = 7.5f;
    rt.eps = 1.6666;
    rt.float_shares = 1000000;
    rt.total_shares = 3000000;
    rt.ps_net_asset = 15.25;
    rt.rise_count = 120;
    rt.flat_count = 7;
    rt.fall_count = -3;
    rt.all_count = 130;
    rt.block_id = 1014001;
    rt.m5_rf_rate = 0.0075f;
    rt.settle_price = 12.25f;
    rt.pre_settle_price = 12.0f;
    rt.open_interest = 999;
    rt.pre_open_interest = 888;
    rt.total_buy = 777777;
    rt.total_sell = 666666;
    return rt;
}

// Wraps each value as a float QVariant to match properties whose list elements are floats.
QVariantList floats(std::initializer_list<float> values) {
    QVariantList list;
    for (float v : values) list.append(QVariant(v));
    return list;
}

QVariantList int64s(std::initializer_list<qint64> values) {
    QVariantList list;
    for (qint64 v : values) list.append(QVariant(v));
    return list;
}

struct PropertyCase {
    const char* name;
    QVariant expected;
};

// The expected values show the conversions: volumes and share counts come out as double, prices
// stay float, and counts stay int. The two sums are derived from close: float_shares 1000000 times
// 12.5 gives 12500000, and total_shares 3000000 times 12.5 gives 37500000.
TEST(PriceModelTest, EveryPropertyReadsItsFieldFromTheSnapshot) {
    PriceModel model;
    QuoteRealTimeMarket rt = fixtureRecord();
    model.onUpdatePrice(rt);

    const PropertyCase cases[] = {
        {"name", QStringLiteral("浦发银行")},
        {"code", QStringLiteral("600000")},
        {"market", 1},
        {"decimal", 2},
        {"market_name", QStringLiteral("沪")},
        {"trade_tag", QString()},
        {"trade_date", QString()},
        {"trade_time", QString()},
        {"buy_tag", QStringList{"买一", "买二", "买三", "买四", "买五"}},
        {"sell_tag", QStringList{"卖五", "卖四", "卖三", "卖二", "卖一"}},
        {"buy_price", floats({12.49f, 12.48f, 12.47f, 12.46f, 12.45f})},
        {"sell_price", floats({10.05f, 10.04f, 10.03f, 10.02f, 10.01f})},
        {"buy_vol", int64s({100, 200, 300, 400, 5000000000LL})},
        {"sell_vol", int64s({55, 44, 33, 22, 11})},
        {"timestamp", 1765675805.0},
        {"pre_close", 10.5f},
        {"open", 10.6f},
        {"high", 11.25f},
        {"low", 10.25f},
        {"close", 12.5f},
        {"vol", 123456789012.0},
        {"cur_vol", 3100.0},
        {"sum", 9876543210.5},
        {"red_vol", 700000.0},
        {"green_vol", -800000.0},
        {"vol_rate", 1.5f},
        {"swap", 0.0125f},
        {"amplitude", 0.095f},
        {"rf_value", 2.0f},
        {"rf_rate", 0.19f},
        {"committee", -0.25f},
        {"committee_diff", -4500.0},
        {"avg_price", 10.75f},
        {"d5_avg_vol", 55555.0},
        {"speed", 0.003f},
        {"rise_limit", 11.55f},
        {"fall_limit", 9.45f},
        {"pe", 7.5f},
        {"eps", 1.6666},
        {"float_shares", 1000000.0},
        {"total_shares", 3000000.0},
        {"float_shares_sum", 12500000.0},
        {"total_shares_sum", 37500000.0},
        {"ps_net_asset", 15.25},
        {"rise_count", 120},
        {"flat_count", 7},
        {"fall_count", -3},
        {"all_count", 130},
        {"block_id", 1014001.0},
        {"settle_price", 12.25f},
        {"pre_settle_price", 12.0f},
        {"open_interest", 999.0},
        {"pre_open_interest", 888.0},
        {"total_buy", 777777.0},
        {"total_sell", 666666.0},
        {"m5_rf_rate", 0.0075f},
    };
    for (const PropertyCase& c : cases) {
        const QVariant actual = model.property(c.name);
        // isValid fails for a name the model does not declare as a property.
        ASSERT_TRUE(actual.isValid()) << c.name;
        EXPECT_EQ(actual, c.expected) << c.name << ": " << actual.toString().toStdString();
        // Equal values are not enough: a float property returned as double fails this check.
        EXPECT_EQ(actual.userType(), c.expected.userType()) << c.name;
    }
    // 56 listed here; margin_trading depends on the library's margin list.
    EXPECT_EQ(model.metaObject()->propertyCount() - model.metaObject()->propertyOffset(), 57);
    EXPECT_FALSE(model.property("margin_trading").toBool());
}

// Markets 1 and 2 have names; any other value, including 0, 3 and -1, gives an empty one. The
// market goes through int8_t, so -1 reads back as -1.
TEST(PriceModelTest, MarketNames) {
    const struct {
        int market;
        const char* name;
    } cases[] = {{1, "沪"}, {2, "深"}, {0, ""}, {3, ""}, {-1, ""}};
    for (const auto& c : cases) {
        PriceModel model;
        QuoteRealTimeMarket rt = fixtureRecord();
        rt.info.market = int8_t(c.market);
        model.onUpdatePrice(rt);
        EXPECT_EQ(model.property("market_name").toString(), QString::fromUtf8(c.name)) << c.market;
        EXPECT_EQ(model.property("market").toInt(), c.market);
    }
}

// Walks every property the model declares: the two tag lists must hold five entries, list levels
// and numbers must read 0, and strings must be empty.
TEST(PriceModelTest, BeforeAnyUpdateNumbersAreZeroTextsEmptyAndTagsFilled) {
    PriceModel model;
    const QMetaObject* meta = model.metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QVariant value = property.read(&model);
        const QString name = QString::fromLatin1(property.name());
        if (name == "buy_tag" || name == "sell_tag") {
            EXPECT_EQ(value.toStringList().size(), 5) << property.name();
        } else if (value.userType() == QMetaType::QVariantList) {
            for (const QVariant& level : value.toList()) EXPECT_EQ(level.toDouble(), 0.0) << property.name();
        } else if (value.userType() == QMetaType::QString) {
            EXPECT_TRUE(value.toString().isEmpty()) << property.name();
        } else {
            EXPECT_EQ(value.toDouble(), 0.0) << property.name();
        }
    }
}

// A snapshot whose info is all zero keeps the last code, name, market and decimal but still takes
// its prices and emits dataChanged; a snapshot with a different code replaces the identity.
TEST(PriceModelTest, UpdateWithoutCodeKeepsThePreviousIdentity) {
    PriceModel model;
    QSignalSpy changed(&model, &PriceModel::dataChanged);
    QuoteRealTimeMarket first = fixtureRecord();
    model.onUpdatePrice(first);

    QuoteRealTimeMarket second = fixtureRecord();
    std::memset(&second.info, 0, sizeof second.info);
    second.close = 13.0f;
    second.buy_price[0] = 12.99f;
    model.onUpdatePrice(second);

    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(model.property("code").toString(), QStringLiteral("600000"));
    EXPECT_EQ(model.property("name").toString(), QStringLiteral("浦发银行"));
    EXPECT_EQ(model.property("market").toInt(), 1);
    EXPECT_EQ(model.property("decimal").toInt(), 2);
    EXPECT_EQ(model.property("close").toFloat(), 13.0f);
    EXPECT_EQ(model.property("buy_price").toList().at(0).toFloat(), 12.99f);

    // A new identity replaces the old one.
    QuoteRealTimeMarket third = fixtureRecord();
    third.info = quotetest::codeInfo("000001", 2, "平安银行", "PAYH", 2);
    model.onUpdatePrice(third);
    EXPECT_EQ(model.property("code").toString(), QStringLiteral("000001"));
    EXPECT_EQ(model.property("market_name").toString(), QStringLiteral("深"));
}

// Code and name are read to their full field width when no terminator is present: 16 and 64
// characters here.
TEST(PriceModelTest, FullLengthCodeAndNameAreReadWithoutTerminator) {
    PriceModel model;
    QuoteRealTimeMarket rt = fixtureRecord();
    std::memset(rt.info.code, 'A', sizeof rt.info.code);
    std::memset(rt.info.name, 'N', sizeof rt.info.name);
    model.onUpdatePrice(rt);
    EXPECT_EQ(model.property("code").toString(), QString(16, QLatin1Char('A')));
    EXPECT_EQ(model.property("name").toString(), QString(64, QLatin1Char('N')));
}

// bindDataSignal refuses null and objects that are not MQModel hubs. updatePrice is then emitted
// by hand, without the library, and one dataChanged is expected for each successful binding.
TEST(PriceModelTest, FollowsEveryBoundHubSignal) {
    PriceModel model;
    MQModel hub;
    QSignalSpy changed(&model, &PriceModel::dataChanged);
    ASSERT_TRUE(model.bindDataSignal(&hub));
    ASSERT_TRUE(model.bindDataSignal(&hub));  // a second binding adds a second connection
    EXPECT_FALSE(model.bindDataSignal(nullptr));
    QObject notAHub;
    EXPECT_FALSE(model.bindDataSignal(&notAHub));

    QuoteRealTimeMarket rt = fixtureRecord();
    emit hub.updatePrice(rt);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(model.property("close").toFloat(), 12.5f);
}

}  // namespace
