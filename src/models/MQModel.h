#pragma once

#include <QObject>
#include <QString>

#include <vector>

#include "quote/QuoteContext.h"
#include "vadizada.h"

// The data hub of one security view: it owns the view's quote subscriptions
// (minute and K-line data per chart pane, the snapshot, ticks, stock tips and
// dividends), passes each reply of its own subscriptions on through a signal
// and keeps the identity last reported by its snapshot subscription.
//
// A pane position (sIndex) is stored in the context as user data when the
// subscription is made and read back from it for every reply, so a
// subscription keeps reporting the position it was made with after the list
// was compacted.
//
// Signals that carry reply data are emitted while the quote engine thread
// waits; the pointers and references are valid only during the emission.
class MQModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString code READ code NOTIFY codeInfoChanged)
    Q_PROPERTY(int market READ market NOTIFY codeInfoChanged)
    Q_PROPERTY(int type READ type NOTIFY codeInfoChanged)
public:
    // ORDER: the market fields the snapshot subscription asks for.
    static constexpr int kPriceFieldCount = 56;
    static const uint16_t kPriceFields[kPriceFieldCount];

    explicit MQModel(QObject* parent = nullptr);
    ~MQModel() override;

    QString code() const;
    int market() const;
    int type() const;

    Q_INVOKABLE void getMinuteData(QString code, uint market, int sIndex);
    Q_INVOKABLE void getHMinuteData(QString code, uint market, int sIndex, uint time);
    Q_INVOKABLE void cancelMinute(int sIndex);
    Q_INVOKABLE void cancelOtherMinute(int saveIndex = 0);

    Q_INVOKABLE void getKLineData(QString code, uint market, uint page_size, uint cycle, int sIndex);
    Q_INVOKABLE void cancelKLine(int sIndex);
    Q_INVOKABLE void cancelOtherKLine(int saveIndex = 0);
    Q_INVOKABLE void loadMoreKLine(uint page_size);

    Q_INVOKABLE void getPriceData(QString code, uint market);
    Q_INVOKABLE void cancelPrice();

    Q_INVOKABLE void getDetailData(QString acode, uint market, int sIndex, uint page_size);
    Q_INVOKABLE void cancelDetail();

    Q_INVOKABLE void getStockTipData(QString acode, uint market, uint page_size);
    Q_INVOKABLE void getStockTipData(uint block, uint page_size);
    Q_INVOKABLE void cancelStockTip();

    Q_INVOKABLE void getDividendData(QString code, uint market);
    Q_INVOKABLE void cancelDividend();
    Q_INVOKABLE void setDividendCmd(QString cmd);

    // Introspection for the views' owners and tests.
    int minuteCount() const { return int(m_minute.size()); }
    int klineCount() const { return int(m_kline.size()); }
    quote_ctx_t* minuteContext(int position) const;
    quote_ctx_t* klineContext(int position) const;
    quote_ctx_t* priceContext() const { return m_price.get(); }
    quote_ctx_t* detailContext() const { return m_detail.get(); }
    quote_ctx_t* stockTipContext() const { return m_stockTip.get(); }
    quote_ctx_t* dividendContext() const { return m_dividend.get(); }
    int dividendOption() const { return m_dividendOption; }

signals:
    void codeInfoChanged();
    void updateMinute(QuoteMinPoints* minute, int index);
    void updateKLine(QuoteKPoints* k, int index);
    void updateDividend(QuoteDividendPoints* div);
    void updatePrice(QuoteRealTimeMarket& rt);
    void updateDetail(QuoteDetailPoints& dp);
    void updateStockTip(QuoteReply* rpl);

public slots:
    void onQuoteReplayTypeMinute(QuoteReply* rpl);
    void onQuoteReplayTypeKLine(QuoteReply* rpl);
    void onQuoteReplayTypeDividend(QuoteReply* rpl);
    void onQuoteReplayTypePrice(QuoteReply* rpl);
    void onQuoteReplayTypeDetail(QuoteReply* rpl);
    void onQuoteReplayTypeStockTip(QuoteReply* rpl);

private:
    using Handles = std::vector<QuoteContextHandle>;

    // Puts a new context at `sIndex` of `list` (appending at the end,
    // replacing inside); null when sIndex is negative or beyond the end.
    static quote_ctx_t* place(Handles& list, int sIndex);
    static void cancelFrom(Handles& list, int sIndex);
    static void keepOnly(Handles& list, int saveIndex);
    static int positionOf(const Handles& list, const void* ctx);

    void subscribeMinute(const QString& code, uint market, int sIndex, const uint* time);
    void applyDividendOption();
    void emitNoDividends();

    QuoteCodeInfo m_codeInfo;
    QuoteContextHandle m_price;
    QuoteContextHandle m_detail;
    QuoteContextHandle m_stockTip;
    QuoteContextHandle m_dividend;
    Handles m_kline;
    Handles m_minute;
    int m_dividendOption = QUOTE_ADJUST_NONE;
};
