#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QVariant>

#include <vector>

#include "vadizada.h"

// Short-term alerts ("stock tips") about single securities, in arrival
// order: time, security, tip text, value text and colour. Follows a
// security data hub's stock tip subscription (MQModel::updateStockTip).
//
// The quote engine sends each batch of new tips together with the tips of
// the batch's first second it sent before, so a batch replaces every stored
// tip from that second on. The slot runs on the GUI thread while the quote
// engine thread waits; every record is copied before it returns.
class QStockTipModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int selectIndex READ selectIndex WRITE setSelectIndex NOTIFY selectIndexChanged)
    Q_PROPERTY(int count READ count NOTIFY dataUpdated)
public:
    // Fixed numbers the views read through getRole()/getItem() (they overlap
    // Qt's display roles on purpose: no view uses those).
    enum Role { TimeRole = 1, CodeRole, MarketRole, NameRole, TipRole, ValRole, TextColorRole };

    struct Item {
        uint32_t time = 0;
        QString code;
        int market = 0;
        QString name;
        QString tip;
        QString val;
        QString text_color;
    };

    explicit QStockTipModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int selectIndex() const { return m_selectIndex; }
    void setSelectIndex(int selectIndex);
    int count() const { return int(m_items.size()); }

    // Follows `obj`'s updateStockTip(QuoteReply*) signal; false when it has none.
    Q_INVOKABLE bool bindDataSignal(QObject* obj);
    Q_INVOKABLE void clearData();
    Q_INVOKABLE int getRole(QString name) const;
    Q_INVOKABLE QVariant getItem(int index, int role) const;

    // For painters: the item at `index`, null out of range.
    const Item* itemAt(int index) const;

    // Colour of a record's colour index.
    static QString colourOf(int colourIndex);

signals:
    void dataUpdated(int n);
    void selectIndexChanged(int selectIndex);

public slots:
    void onUpdateStockTip(QuoteReply* rpl);

private:
    static Item itemOf(const QuoteStockTip& record);
    static QVariant value(const Item& item, int role);
    void dropRepeatedSecond(int64_t firstTime);

    std::vector<Item> m_items;
    int m_selectIndex = -1;
};
