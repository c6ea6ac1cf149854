/*
 * Declares the QML-facing holder of one real-time quote record. bindDataSignal connects an
 * MQModel's updatePrice signal to onUpdatePrice, which copies the record into m_rt and emits
 * dataChanged. QML then reads each property through its getter. Most getters return one field of
 * m_rt, either as it is or widened to double. The name, code, market name, margin flag and
 * order-book lists are built in the .cpp on every read. Until the first snapshot arrives, the
 * getters read the record the constructor zeroed.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "vadizada.h"

// The latest real-time snapshot of one security for the price header, the
// five-level order book and the detail panel. Every property is computed from
// the held record when read; all share dataChanged(). Sell lists run from
// level 5 down to level 1 (a column drawn top-down shows the highest ask
// first), buy lists from level 1 to level 5.
class PriceModel : public QObject {
    Q_OBJECT
    // ORDER: the 57 properties in their declared order.
    Q_PROPERTY(QString name READ nameValue NOTIFY dataChanged)
    Q_PROPERTY(QString code READ codeValue NOTIFY dataChanged)
    Q_PROPERTY(int market READ market NOTIFY dataChanged)
    Q_PROPERTY(int decimal READ decimal NOTIFY dataChanged)
    Q_PROPERTY(QString market_name READ marketName NOTIFY dataChanged)
    Q_PROPERTY(bool margin_trading READ marginTrading NOTIFY dataChanged)
    Q_PROPERTY(QString trade_tag READ tradeTag NOTIFY dataChanged)
    Q_PROPERTY(QString trade_date READ tradeDate NOTIFY dataChanged)
    Q_PROPERTY(QString trade_time READ tradeTime NOTIFY dataChanged)
    Q_PROPERTY(QStringList buy_tag READ buyTag NOTIFY dataChanged)
    Q_PROPERTY(QStringList sell_tag READ sellTag NOTIFY dataChanged)
    Q_PROPERTY(QVariantList buy_price READ buyPrice NOTIFY dataChanged)
    Q_PROPERTY(QVariantList sell_price READ sellPrice NOTIFY dataChanged)
    Q_PROPERTY(QVariantList buy_vol READ buyVol NOTIFY dataChanged)
    Q_PROPERTY(QVariantList sell_vol READ sellVol NOTIFY dataChanged)
    Q_PROPERTY(double timestamp READ timestamp NOTIFY dataChanged)
    Q_PROPERTY(float pre_close READ preClose NOTIFY dataChanged)
    Q_PROPERTY(float open READ open NOTIFY dataChanged)
    Q_PROPERTY(float high READ high NOTIFY dataChanged)
    Q_PROPERTY(float low READ low NOTIFY dataChanged)
    Q_PROPERTY(float close READ close NOTIFY dataChanged)
    Q_PROPERTY(double vol READ vol NOTIFY dataChanged)
    Q_PROPERTY(double cur_vol READ curVol NOTIFY dataChanged)
    Q_PROPERTY(double sum READ sum NOTIFY dataChanged)
    Q_PROPERTY(double red_vol READ redVol NOTIFY dataChanged)
    Q_PROPERTY(double green_vol READ greenVol NOTIFY dataChanged)
    Q_PROPERTY(float vol_rate READ volRate NOTIFY dataChanged)
    Q_PROPERTY(float swap READ swap NOTIFY dataChanged)
    Q_PROPERTY(float amplitude READ amplitude NOTIFY dataChanged)
    Q_PROPERTY(float rf_value READ rfValue NOTIFY dataChanged)
    Q_PROPERTY(float rf_rate READ rfRate NOTIFY dataChanged)
    Q_PROPERTY(float committee READ committee NOTIFY dataChanged)
    Q_PROPERTY(double committee_diff READ committeeDiff NOTIFY dataChanged)
    Q_PROPERTY(float avg_price READ avgPrice NOTIFY dataChanged)
    Q_PROPERTY(double d5_avg_vol READ d5AvgVol NOTIFY dataChanged)
    Q_PROPERTY(float speed READ speed NOTIFY dataChanged)
    Q_PROPERTY(float rise_limit READ riseLimit NOTIFY dataChanged)
    Q_PROPERTY(float fall_limit READ fallLimit NOTIFY dataChanged)
    Q_PROPERTY(float pe READ pe NOTIFY dataChanged)
    Q_PROPERTY(double eps READ eps NOTIFY dataChanged)
    Q_PROPERTY(double float_shares READ floatShares NOTIFY dataChanged)
    Q_PROPERTY(double total_shares READ totalShares NOTIFY dataChanged)
    Q_PROPERTY(double float_shares_sum READ floatSharesSum NOTIFY dataChanged)
    Q_PROPERTY(double total_shares_sum READ totalSharesSum NOTIFY dataChanged)
    Q_PROPERTY(double ps_net_asset READ psNetAsset NOTIFY dataChanged)
    Q_PROPERTY(int rise_count READ riseCount NOTIFY dataChanged)
    Q_PROPERTY(int flat_count READ flatCount NOTIFY dataChanged)
    Q_PROPERTY(int fall_count READ fallCount NOTIFY dataChanged)
    Q_PROPERTY(int all_count READ allCount NOTIFY dataChanged)
    Q_PROPERTY(double block_id READ blockId NOTIFY dataChanged)
    Q_PROPERTY(float settle_price READ settlePrice NOTIFY dataChanged)
    Q_PROPERTY(float pre_settle_price READ preSettlePrice NOTIFY dataChanged)
    Q_PROPERTY(double open_interest READ openInterest NOTIFY dataChanged)
    Q_PROPERTY(double pre_open_interest READ preOpenInterest NOTIFY dataChanged)
    Q_PROPERTY(double total_buy READ totalBuy NOTIFY dataChanged)
    Q_PROPERTY(double total_sell READ totalSell NOTIFY dataChanged)
    Q_PROPERTY(float m5_rf_rate READ m5RfRate NOTIFY dataChanged)
public:
    // Zeroes m_rt. Before the first snapshot, numbers therefore read 0, name and code read as
    // empty text, and market_name is empty.
    explicit PriceModel(QObject* parent = nullptr);

    // Follows `obj`'s updatePrice(QuoteRealTimeMarket&) signal (an MQModel).
    // Every call adds one more connection; false when obj has no such signal.
    Q_INVOKABLE bool bindDataSignal(QObject* obj);

    // The reference stays valid, but the next onUpdatePrice overwrites what it points at. Its
    // texts pointer is always null, because onUpdatePrice clears it after each copy.
    const QuoteRealTimeMarket& record() const { return m_rt; }

    // Both texts end at the first zero byte of their fixed-size field, or use the whole field when
    // it has none. They are decoded as UTF-8.
    QString nameValue() const;
    QString codeValue() const;
    // The raw market number. marketName maps only the SH and SZ markets to a one-character name
    // and gives empty text for any other.
    int market() const { return m_rt.info.market; }
    // Passed through as stored, so a zero stays 0. QDetailedModel::getDecimal, by contrast, turns
    // 0 into 2.
    int decimal() const { return m_rt.info.decimal; }
    QString marketName() const;
    // Copies the code into a buffer one byte longer than the field, so the library always gets
    // zero-terminated text even when the code fills the field. True only when quote_margin_is
    // returns exactly 1.
    bool marginTrading() const;
    // These three always return empty text and never read the record.
    QString tradeTag() const { return QString(); }
    QString tradeDate() const { return QString(); }
    QString tradeTime() const { return QString(); }
    // The labels are fixed and ordered to match the lists: buy labels run from level one to level
    // five, sell labels from level five to level one.
    QStringList buyTag() const;
    QStringList sellTag() const;
    // The sell lists reverse the record's arrays. With sell_price {10.01, 10.02, 10.03, 10.04,
    // 10.05}, sellPrice() gives [10.05, 10.04, 10.03, 10.02, 10.01], while buyPrice() keeps the
    // array order.
    QVariantList buyPrice() const;
    QVariantList sellPrice() const;
    // Volumes go out as qint64 variants and prices as float variants, one per level, always five
    // entries.
    QVariantList buyVol() const;
    QVariantList sellVol() const;
    // The double getters convert the field to double so QML receives a plain number.
    double timestamp() const { return double(m_rt.timestamp); }
    float preClose() const { return m_rt.pre_close; }
    float open() const { return m_rt.open; }
    float high() const { return m_rt.high; }
    float low() const { return m_rt.low; }
    float close() const { return m_rt.close; }
    double vol() const { return double(m_rt.vol); }
    double curVol() const { return double(m_rt.cur_vol); }
    double sum() const { return double(m_rt.sum); }
    double redVol() const { return double(m_rt.red_vol); }
    double greenVol() const { return double(m_rt.green_vol); }
    float volRate() const { return m_rt.vol_rate; }
    float swap() const { return m_rt.swap; }
    float amplitude() const { return m_rt.amplitude; }
    float rfValue() const { return m_rt.rf_value; }
    float rfRate() const { return m_rt.rf_rate; }
    float committee() const { return m_rt.committee; }
    double committeeDiff() const { return double(m_rt.committee_diff); }
    float avgPrice() const { return m_rt.avg_price; }
    double d5AvgVol() const { return double(m_rt.d5_avg_vol); }
    float speed() const { return m_rt.speed; }
    float riseLimit() const { return m_rt.rise_limit; }
    float fallLimit() const { return m_rt.fall_limit; }
    float pe() const { return m_rt.pe; }
    double eps() const { return m_rt.eps; }
    double floatShares() const { return double(m_rt.float_shares); }
    double totalShares() const { return double(m_rt.total_shares); }
    // The product is formed in float and only then widened. With 123456789 shares and a close of
    // 1.0, the result is 123456792, not 123456789.
    double floatSharesSum() const;
    double totalSharesSum() const;
    double psNetAsset() const { return m_rt.ps_net_asset; }
    int riseCount() const { return m_rt.rise_count; }
    int flatCount() const { return m_rt.flat_count; }
    int fallCount() const { return m_rt.fall_count; }
    int allCount() const { return m_rt.all_count; }
    double blockId() const { return double(m_rt.block_id); }
    float settlePrice() const { return m_rt.settle_price; }
    float preSettlePrice() const { return m_rt.pre_settle_price; }
    double openInterest() const { return double(m_rt.open_interest); }
    double preOpenInterest() const { return double(m_rt.pre_open_interest); }
    double totalBuy() const { return double(m_rt.total_buy); }
    double totalSell() const { return double(m_rt.total_sell); }
    float m5RfRate() const { return m_rt.m5_rf_rate; }

signals:
    // One signal for all 57 properties. It is emitted once per snapshot, even when no field
    // changed, so QML re-reads every bound property each time.
    void dataChanged();

public slots:
    // Copies the whole record byte for byte and drops its texts pointer. A snapshot whose code
    // starts with a zero byte keeps the previous code, name, market and decimals.
    void onUpdatePrice(QuoteRealTimeMarket& rt);

private:
    // The only state: a plain struct that is copied with memcpy and never freed.
    QuoteRealTimeMarket m_rt;
};
