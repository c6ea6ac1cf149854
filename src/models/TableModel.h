#pragma once

#include <QAbstractTableModel>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <vector>

#include "models/TableItemData.h"
#include "models/TableLayout.h"
#include "models/TableRowWriter.h"
#include "models/TableSubscription.h"
#include "vadizada.h"

class QuoteContextCalls;

// The model behind every quote board: it owns one subscription context,
// subscribes a block, a group of securities or the blocks of a stock with a
// sort field and a page, and turns each real-time reply into rows of
// formatted, coloured cells laid out by the header mode (TableLayout).
//
// Rows: stored row 0 is the header, data row r of the model is stored row
// r + 1. The identities of the securities shown (code infos) and their block
// ids follow the last reply that carried records.
//
// Updates: a reply of as many records as there are rows, in the same header
// mode, rewrites the cells in place (whichever securities it holds: rows are
// places on the board) and announces one dataChanged over the rows, columns
// and roles that changed; a reply of another length resets the model.
// Rows, cells and their strings are reused from reply to reply. The latest
// price of a security whose text changed flashes (TableRowWriter).
//
// Threads: replies arrive from the quote engine thread over a blocking
// queued connection, so everything here runs on the GUI thread while the
// engine waits; a reply is read during the call only and what is kept is
// copied.
class TableModel : public QAbstractTableModel {
    Q_OBJECT
    Q_PROPERTY(QStringList fixedRow READ fixedRow NOTIFY fixedRowChanged)
    Q_PROPERTY(QStringList fixedHead READ fixedHead NOTIFY fixedRowChanged)
public:
    // The role numbers are a fixed contract with the table views, which use
    // them by name and by number. They overlap Qt's own roles 0..4
    // (DisplayRole .. StatusTipRole), so moving them to Qt::UserRole would
    // break the views.
    enum Role { TextRole = 0, ColorRole = 1, AnimationColorRole = 2, IsRunRole = 3, AlignRole = 4 };

    explicit TableModel(QObject* parent = nullptr);
    // Makes its quote context calls through `calls`, which it borrows: it must
    // outlive the model.
    explicit TableModel(QuoteContextCalls* calls, QObject* parent = nullptr);
    ~TableModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The codes of the securities shown, in row order.
    QStringList fixedRow() const;
    // The texts of the first header cells, as many as the fixed column count.
    QStringList fixedHead() const;

    // Stores the mode and builds its header row (TableLayout); resets the
    // model when that changes the number of columns.
    Q_INVOKABLE void initHeader(int mode_type);
    Q_INVOKABLE void setFixedColumn(uint n);
    Q_INVOKABLE int fixedColumnCount() const;
    // Replace the header row, or one header cell's text and colour, when a
    // header exists.
    Q_INVOKABLE void setHeadersData(std::vector<TableItemData>& data);
    Q_INVOKABLE void setHeadersData(int column, QString text, QString color);
    // Header cell `column` (+ `fixed`): "" and "#00000000" when it does not exist.
    Q_INVOKABLE QString getHeaderData(int column) const;
    Q_INVOKABLE QString getHeaderData(int column, int fixed) const;
    Q_INVOKABLE QString getHeaderColor(int column) const;
    Q_INVOKABLE QString getHeaderColor(int column, int fixed) const;
    // The quote field that column sorts by in the current mode, -1 for none.
    Q_INVOKABLE int getSortField(int column) const;
    // {code, name, pinyin, market, decimal, type, block_id} of a data row; an
    // invalid value outside the rows.
    Q_INVOKABLE QVariant getCodeInfo(int row) const;
    // The block an index security stands for, 0 for any other security.
    Q_INVOKABLE qint64 getBlockId(QString acode, int market) const;
    // A data cell's text, colour and flash colour; "", "#FFFFFFFF" and
    // "#00000000" outside the cells.
    Q_INVOKABLE QString getRowColumnData(int row, int column) const;
    Q_INVOKABLE QString getTextColor(int row, int column) const;
    Q_INVOKABLE QString getTextAnimationColor(int row, int column) const;

    // Subscriptions. `field` is the quote field to sort by (negative: no
    // sort), `mode` the order (0 descending, 1 ascending).
    Q_INVOKABLE void getQuotePeroidRealTime(uint block_id, int field, uint mode, uint page_size);
    // Group `index` of the cloud-stock, stock-pool and watch-list documents.
    // An index outside the groups changes nothing; a group without
    // securities cancels and clears.
    Q_INVOKABLE void getGroupStockRealTime(int index, int field, uint mode, uint page_size);
    Q_INVOKABLE void getStockPoolRealTime(int index, int field, uint mode, uint page_size);
    Q_INVOKABLE void getMyStockRealTime(int index, int field, uint mode, uint page_size, uint page_index = 0);
    // The home page's table: always the first watch-list group, as long as
    // `index` names a group.
    Q_INVOKABLE void getMyStockRealTime2(int index, int field, uint mode, uint page_size, uint page_index = 0);
    // The blocks the stock belongs to.
    Q_INVOKABLE void getBlockIndex(QString acode, int market, int field, uint mode);

    Q_INVOKABLE void pageUp();
    Q_INVOKABLE void pageDown();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void update();
    // Makes the context described by `str` (a getCtx() text) the model's and
    // subscribes it; a text the library cannot read changes nothing.
    Q_INVOKABLE void resubscribe(QString str);
    // The library's description of the context (JSON text).
    Q_INVOKABLE QString getCtx();
    // Drops every data row, code info and block id; the header stays.
    Q_INVOKABLE void clear();

    int modeType() const { return m_modeType; }
    quote_ctx_t* context() const { return m_subscription.context(); }

signals:
    // Declared for the views; the model does not emit it.
    void textChange(int row, int column, QString sColor);
    void fixedRowChanged();
    void dataChange();

public slots:
    void onQuotePeroidRealTime(QuoteReply* rpl);

private:
    const TableItemData* cell(int row, int column) const;
    const TableItemData* headerCell(int column) const;
    static std::vector<TableItemData> headerRow(int mode);
    void replaceHeader(std::vector<TableItemData> header);

    void subscribeGroup(const QJsonObject& document, int index, int field, uint mode, int pageFirst, uint pageSize,
                        const uint16_t* fields, int fieldCount);

    void rememberFlashTexts(const TableLayout& layout);
    const FlashMemo* previousOf(const QuoteCodeInfo& info, int hint) const;
    qint32 blockIdOf(int row) const;
    bool keepsShape(int count) const;
    void writeRow(int i, const QuoteRealTimeMarket& record, int sequence, const TableLayout& layout,
                  CellChanges* changes);
    void updateInPlace(const QuoteRealTimeMarket* records, int count, int first, const TableLayout& layout);
    void rebuild(const QuoteRealTimeMarket* records, int count, int first, const TableLayout& layout);

    TableSubscription m_subscription;
    std::vector<std::vector<TableItemData>> m_rows;
    std::vector<QuoteCodeInfo> m_codeInfos;
    // Per code info: the low 32 bits of its record's block id. Kept by row
    // rather than in a map keyed by market and code so that intake allocates
    // nothing; blockIdOf answers as such a map would (the last record of a
    // security wins).
    std::vector<qint32> m_blockIds;
    std::vector<float> m_flashValues;  // per data row: the number behind its flash cell
    uint m_fixedColumnCount = 2;
    int m_modeType = 0;
    int m_rowsMode = -2;  // the mode the data rows were built in (-2: none yet; -1 is a mode)

    TableRowWriter m_writer;
    std::vector<FlashMemo> m_flashMemos;  // reused by every reply
    QVector<int> m_changedRoles;          // reused by every reply
};
