#pragma once

#include <QAbstractListModel>
#include <QVariant>

#include <vector>

#include "vadizada.h"

// The tick-by-tick trade list of one security. Follows an MQModel's tick
// subscription: a reply either starts the list anew or continues it, and a
// reply whose first tick repeats a stored second replaces the stored ticks
// from that second on.
class QDetailedModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { TimeRole = 1, PriceRole = 2, VolRole = 3, WindRole = 4, PreCloseRole = 5 };

    // One row as painters read it, without variants or texts.
    struct Tick {
        uint32_t time = 0;
        float price = 0;
        double vol = 0;
        char wind = 0;
    };

    explicit QDetailedModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Follows `obj`'s updateDetail(QuoteDetailPoints&) signal (an MQModel).
    // Every call adds one more connection; false when obj has no such signal.
    Q_INVOKABLE bool bindDataSignal(QObject* obj);
    Q_INVOKABLE void clearData();
    Q_INVOKABLE QVariant getItem(int index, int role) const;
    Q_INVOKABLE QVariant getItemJson(int index) const;
    // Rows [0, eIndex) (all rows for a negative or too large eIndex). A start
    // other than 0 gives an empty array.
    Q_INVOKABLE QVariant getJson(int sIndex = 0, int eIndex = -1) const;
    // True when the row and the one before it fall into the same minute.
    Q_INVOKABLE bool isPreMinute(int index) const;
    // The price decimals of the last reply, 2 when it gave none.
    Q_INVOKABLE int getDecimal() const;

    // The row at `index` for painters; false out of range.
    bool tickAt(int index, Tick& out) const;
    float preClose() const { return m_header.pre_close; }

signals:
    // After every update: the first row the update appended.
    void dataUpdated(int n);

public slots:
    void onUpdateDetail(QuoteDetailPoints& dp);

private:
    struct Row {
        uint32_t time;
        float price;
        double vol;
        float trades;  // kept from the tick, not shown
        char wind;     // the trade direction mark, one byte
    };

    static QString windText(char wind);
    QVariant value(const Row& row, int role) const;
    void dropFromRepeatedSecond(const QuoteDetailPoint& first);

    QuoteDetailPoints m_header;
    std::vector<Row> m_rows;
};
