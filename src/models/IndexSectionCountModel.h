#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QVariant>
#include <QVector>

#include "models/RiseFallCounter.h"
#include "quote/QuoteContext.h"
#include "vadizada.h"

// The rise/fall distribution of one market board: twelve rows (涨停, >8%,
// 6-8%, 4-6%, 2-4%, 0-2% up, then the same down to 跌停) counted from the
// live market. The model subscribes the board's members with only the five
// fields the count reads, unsorted and whole (one page), and recounts at
// every update of that board.
//
// Boards: 1101 沪深A股 (the default), 1102 上证A股, 1103 深证A股, 1106 创业板;
// the rows' name is the board's short name. GUI thread only; the reply slot
// runs while the quote engine thread waits.
class IndexSectionCountModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int block READ block WRITE setBlock NOTIFY blockChanged)
    Q_PROPERTY(int riseCount READ riseCount NOTIFY countsChanged)
    Q_PROPERTY(int flatCount READ flatCount NOTIFY countsChanged)
    Q_PROPERTY(int fallCount READ fallCount NOTIFY countsChanged)
public:
    enum Roles { NameRole = 1, SectionRole = 2, CountRole = 3, TypeRole = 4 };

    explicit IndexSectionCountModel(QObject* parent = nullptr);
    ~IndexSectionCountModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The largest count of all rows (0 when there are none).
    Q_INVOKABLE uint getMaxCount() const;
    // The row's count over the largest count; the integer 0 for a row
    // outside the list or when every count is 0.
    Q_INVOKABLE QVariant getCurRatio(uint index) const;

    int block() const { return m_block; }
    // Subscribes another board (one of the four above; others are refused
    // with a warning). The counts stay until its first reply.
    void setBlock(int block);
    int riseCount() const { return int(m_totals.rise); }
    int flatCount() const { return int(m_totals.flat); }
    int fallCount() const { return int(m_totals.fall); }

    // Introspection for tests.
    quote_ctx_t* context() const { return m_ctx.get(); }
    // The board's short name: "沪深", "上证", "深证", "创业板"; empty for
    // another board.
    static QString boardName(int block);

signals:
    void blockChanged();
    void countsChanged();

public slots:
    void onQuotePeroidRealTime(QuoteReply* rpl);

private:
    struct Row {
        QString section;
        int type;
    };

    void subscribe();
    void renameRows();

    QVector<Row> m_rows;
    QString m_name;
    RiseFallCounter::Counts m_counts{};
    RiseFallCounter::Totals m_totals;
    QuoteContextHandle m_ctx;
    int m_block = QUOTE_BLOCK_ALL_A;
};
