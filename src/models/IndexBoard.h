#pragma once

#include <QObject>
#include <QString>

#include "vadizada.h"

// One entry of an index or sector board: the last real-time snapshot of an
// index security, as the index bar, the price board and the sector boards
// show it. All zero until the first copy.
class IndexBoard : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY dataChanged)
    Q_PROPERTY(QString code READ code NOTIFY dataChanged)
    Q_PROPERTY(int market READ market NOTIFY dataChanged)
    Q_PROPERTY(float close READ close NOTIFY dataChanged)
    Q_PROPERTY(float rf_value READ rfValue NOTIFY dataChanged)
    Q_PROPERTY(float rf_rate READ rfRate NOTIFY dataChanged)
    Q_PROPERTY(float pre_close READ preClose NOTIFY dataChanged)
    Q_PROPERTY(float sum READ sum NOTIFY dataChanged)
public:
    explicit IndexBoard(QObject* parent = nullptr);

    QString name() const;
    QString code() const;
    int market() const { return m_record.info.market; }
    float close() const { return m_record.close; }
    float rfValue() const { return m_record.rf_value; }
    float rfRate() const { return m_record.rf_rate; }
    float preClose() const { return m_record.pre_close; }
    float sum() const { return static_cast<float>(m_record.sum); }

    const QuoteRealTimeMarket& record() const { return m_record; }
    // Copies the record; the texts pointer of the reply is not kept (it is
    // valid only during the reply). Emits dataChanged when a byte changed,
    // so bindings on one board follow it without re-reading the others.
    void setRecord(const QuoteRealTimeMarket& record);

signals:
    void dataChanged();

private:
    QuoteRealTimeMarket m_record;
};
