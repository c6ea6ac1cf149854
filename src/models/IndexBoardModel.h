#pragma once

#include <QList>
#include <QObject>
#include <QQmlListProperty>

#include "models/IndexBoard.h"
#include "quote/QuoteContext.h"
#include "vadizada.h"

// The boards of the five main indices (index mode) or of the sector
// indices of one block category ranked by change rate (sector mode): one
// IndexBoard per entry, children of the model.
//
// One context at a time: each request subscribes a fresh one (the previous
// one is released), so a reply of an earlier list never lands in the boards
// of the next. Mode 0 copies reply record i into
// board i; mode 1 copies the first and the last show-size / 2 records (with
// the list sorted by change rate: the strongest and the weakest sectors).
// The board list is created by the first request and kept afterwards, so a
// sector request after an index request shows only five sectors. GUI thread
// only; the reply slot runs while the quote engine thread waits.
class IndexBoardModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QQmlListProperty<IndexBoard> indexBoard READ indexBoard NOTIFY dataChanged)
    // How many boards the last reply filled (the others hold what an earlier
    // list left, e.g. of another category).
    Q_PROPERTY(int count READ count NOTIFY dataChanged)
public:
    static constexpr int kIndexCount = 5;
    static constexpr int kPageSize = 200;

    explicit IndexBoardModel(QObject* parent = nullptr);

    QQmlListProperty<IndexBoard> indexBoard();

    // Subscribes the five main indices (上证指数, 深证成指, 创业板指,
    // 中小板指, 沪深300) into five boards.
    Q_INVOKABLE void getIndexData();
    // Subscribes the sector indices of `category` (1014 industry, 1015
    // region, 1016 concept) ranked by change rate in `sort` order (0 largest
    // first), the first 200 of them.
    Q_INVOKABLE void getConceptData(int sort, int mode = 1, int show_size = 20, int category = QUOTE_CATEGORY_CONCEPT);
    Q_INVOKABLE void cancel();

    // Introspection for tests and benchmarks.
    quote_ctx_t* context() const { return m_ctx.get(); }
    int mode() const { return m_mode; }
    int count() const { return m_filled; }
    const QList<IndexBoard*>& boards() const { return m_boards; }

signals:
    void dataChanged();

public slots:
    void onQuotePeroidRealTime(QuoteReply* rpl);

private:
    void createBoards(int count);
    void renewContext();
    void setMarketFields();
    int copyAll(const QuoteRealTimeMarket* records, int count);
    int copyEnds(const QuoteRealTimeMarket* records, int count);

    static int boardCount(QQmlListProperty<IndexBoard>* list);
    static IndexBoard* boardAt(QQmlListProperty<IndexBoard>* list, int index);
    static void appendBoard(QQmlListProperty<IndexBoard>* list, IndexBoard* board);
    static void clearBoards(QQmlListProperty<IndexBoard>* list);

    QList<IndexBoard*> m_boards;
    QuoteContextHandle m_ctx;
    int m_mode = 0;
    int m_sort = QUOTE_SORT_DESCENDING;
    int m_showSize = 20;
    int m_filled = 0;
};
