/*
 * Backs the quote tables with rows of formatted cells: m_rows[0] is the header and m_rows[i + 1]
 * is data row i. Parallel vectors hold the code info, block id and flash value of each data row.
 * Subscription calls set the header mode and hand a request to TableSubscription. Replies come in
 * from QuoteProxy and count only when they match the current context. Each reply first takes flash
 * memos from the shown rows, then either rewrites the rows in place under one dataChanged or
 * rebuilds them under a model reset.
 */
#include "models/TableModel.h"

#include <QVariantMap>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "models/TableColors.h"
#include "quote/QuoteContext.h"
#include "quote/QuoteContextCalls.h"
#include "quote/QuoteProxy.h"
#include "services/GroupDocument.h"
#include "services/QMyStockService.h"

namespace {

constexpr int kHeaderAlign = 4;

QString codeText(const QuoteCodeInfo& info) {
    // Code fields have a fixed size and may lack a terminator, so memchr stops at the first zero
    // or else takes the whole field.
    const void* end = std::memchr(info.code, 0, sizeof info.code);
    return QString::fromUtf8(info.code, end ? int(static_cast<const char*>(end) - info.code) : int(sizeof info.code));
}

QString fieldText(const char* field, int size) {
    const void* end = std::memchr(field, 0, size_t(size));
    return QString::fromUtf8(field, end ? int(static_cast<const char*>(end) - field) : size);
}

constexpr int kBoardFieldCount = int(std::size(TableSubscription::kBoardFields));
constexpr int kHomeFieldCount = int(std::size(TableSubscription::kHomeFields));

}  // namespace

TableModel::TableModel(QObject* parent) : TableModel(&QuoteContextCalls::library(), parent) {}

TableModel::TableModel(QuoteContextCalls* calls, QObject* parent)
    : QAbstractTableModel(parent), m_subscription(calls) {
    // With a blocking queued connection the slot runs on this model's thread while the emitting
    // thread waits until it has read the reply.
    connect(QuoteProxy::instance(), &QuoteProxy::quotePeroidRealTime, this, &TableModel::onQuotePeroidRealTime,
            Qt::BlockingQueuedConnection);
}

TableModel::~TableModel() = default;  // the subscription releases its context

// ---- model interface ----------------------------------------------------

int TableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // The header is not a data row: a header plus 20 rows gives 20, and an empty table gives 0.
    return std::max(0, int(m_rows.size()) - 1);
}

int TableModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || m_rows.empty()) return 0;
    // Columns follow the width of the header, not of each data row, and cell() checks each row's
    // width separately.
    return int(m_rows.front().size());
}

QHash<int, QByteArray> TableModel::roleNames() const {
    return {{TextRole, "text_"}, {ColorRole, "color_"}, {AnimationColorRole, "acolor_"}, {IsRunRole, "isrun_"},
            {AlignRole, "align_"}};
}

// Roles beyond the five answer nothing, as Qt's item views expect of a role
// a model does not serve (an empty text would read as a size, a font, ...).
QVariant TableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role < TextRole || role > AlignRole) return QVariant();
    const TableItemData* item = cell(index.row(), index.column());
    // IsRunRole is derived: it is true when the cell's flash colour differs from the no-flash
    // colour. A missing cell answers false, while the other roles answer an empty string.
    if (role == IsRunRole) return item ? item->acolor != TableColors::noFlash() : false;
    if (!item) return QString();
    switch (role) {
    case TextRole: return item->text;
    case ColorRole: return item->color;
    case AnimationColorRole: return item->acolor;
    default: return item->align;
    }
}

const TableItemData* TableModel::cell(int row, int column) const {
    // rowCount and columnCount bound the shape by the header, and the size check below covers data
    // rows narrower than the header.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
    const std::vector<TableItemData>& cells = m_rows[size_t(row) + 1];
    return column < int(cells.size()) ? &cells[size_t(column)] : nullptr;
}

const TableItemData* TableModel::headerCell(int column) const {
    if (m_rows.empty() || column < 0 || column >= int(m_rows.front().size())) return nullptr;
    return &m_rows.front()[size_t(column)];
}

QStringList TableModel::fixedRow() const {
    QStringList codes;
    codes.reserve(int(m_codeInfos.size()));
    for (const QuoteCodeInfo& info : m_codeInfos) codes.append(codeText(info));
    return codes;
}

QStringList TableModel::fixedHead() const {
    QStringList texts;
    if (m_rows.empty()) return texts;
    const std::vector<TableItemData>& header = m_rows.front();
    // The count is capped at the header width, so a fixed count larger than the table gives every
    // title.
    const size_t n = std::min<size_t>(m_fixedColumnCount, header.size());
    for (size_t i = 0; i < n; ++i) texts.append(header[i].text);
    return texts;
}

// ---- header -------------------------------------------------------------

std::vector<TableItemData> TableModel::headerRow(int mode) {
    const TableLayout layout = TableLayout::forMode(mode);
    std::vector<TableItemData> header(size_t(layout.columnCount()));
    for (int c = 0; c < layout.columnCount(); ++c) {
        header[size_t(c)] = {QString::fromUtf8(layout.column(c).title), TableColors::header(), TableColors::noFlash(),
                             kHeaderAlign};
    }
    return header;
}

// A header with another number of cells changes the column count, which
// views only follow through a reset.
void TableModel::replaceHeader(std::vector<TableItemData> header) {
    // Only a change of width resets; a header of equal width replaces the titles without notifying
    // views, as when mode 0 follows mode 1.
    const bool reshapes = m_rows.empty() || m_rows.front().size() != header.size();
    if (reshapes) beginResetModel();
    if (m_rows.empty()) {
        m_rows.push_back(std::move(header));
    } else {
        m_rows.front() = std::move(header);
    }
    if (reshapes) endResetModel();
}

void TableModel::initHeader(int mode_type) {
    m_modeType = mode_type;
    replaceHeader(headerRow(mode_type));
}

void TableModel::setFixedColumn(uint n) {
    beginResetModel();
    m_fixedColumnCount = n;
    endResetModel();
    emit fixedRowChanged();
}

int TableModel::fixedColumnCount() const { return int(m_fixedColumnCount); }

void TableModel::setHeadersData(std::vector<TableItemData>& data) {
    if (m_rows.empty()) return;
    beginResetModel();
    // Copies the caller's vector. A width that differs from the data rows is tolerated, because
    // cell() checks each row's size.
    m_rows.front() = data;
    endResetModel();
}

void TableModel::setHeadersData(int column, QString text, QString color) {
    if (m_rows.empty() || column < 0 || column >= int(m_rows.front().size())) return;
    beginResetModel();
    TableItemData& item = m_rows.front()[size_t(column)];
    item.text = text;
    item.color = color;
    endResetModel();
}

QString TableModel::getHeaderData(int column) const {
    const TableItemData* item = headerCell(column);
    return item ? item->text : QString();
}

// The two-argument forms count columns from the end of the fixed part: column 2 with fixed 3 reads
// header cell 5.
QString TableModel::getHeaderData(int column, int fixed) const { return getHeaderData(column + fixed); }

QString TableModel::getHeaderColor(int column) const {
    const TableItemData* item = headerCell(column);
    // A missing header cell answers the no-flash colour.
    return item ? item->color : TableColors::noFlash();
}

QString TableModel::getHeaderColor(int column, int fixed) const { return getHeaderColor(column + fixed); }

int TableModel::getSortField(int column) const { return TableLayout::forMode(m_modeType).sortField(column); }

// ---- getters ------------------------------------------------------------

qint32 TableModel::blockIdOf(int row) const {
    // The scan runs from the end, so the last row with the same market and code supplies the block
    // id. The row passed always matches itself, but it must lie inside m_codeInfos.
    const QuoteCodeInfo& info = m_codeInfos[size_t(row)];
    for (size_t i = m_codeInfos.size(); i-- > 0;) {
        const QuoteCodeInfo& other = m_codeInfos[i];
        if (other.market == info.market && std::memcmp(other.code, info.code, sizeof info.code) == 0)
            return m_blockIds[i];
    }
    return 0;
}

QVariant TableModel::getCodeInfo(int row) const {
    // The fields are copied into a map, so the caller holds a snapshot that later replies do not
    // change.
    if (row < 0 || row >= rowCount() || row >= int(m_codeInfos.size())) return QVariant();
    const QuoteCodeInfo& info = m_codeInfos[size_t(row)];
    QVariantMap object;
    object.insert(QStringLiteral("code"), codeText(info));
    object.insert(QStringLiteral("name"), fieldText(info.name, int(sizeof info.name)));
    object.insert(QStringLiteral("pinyin"), fieldText(info.pinyin, int(sizeof info.pinyin)));
    object.insert(QStringLiteral("market"), int(info.market));
    object.insert(QStringLiteral("decimal"), int(info.decimal));
    object.insert(QStringLiteral("type"), int(info.type));
    object.insert(QStringLiteral("block_id"), int(blockIdOf(row)));
    return object;
}

qint64 TableModel::getBlockId(QString acode, int market) const {
    const QuoteCodeKey key = QuoteContext::makeKey(acode, unsigned(market));
    // Answers from the quote library's block index, not from this table's rows.
    return quote_block_index_block_id1(&key);
}

QString TableModel::getRowColumnData(int row, int column) const {
    const TableItemData* item = cell(row, column);
    return item ? item->text : QString();
}

QString TableModel::getTextColor(int row, int column) const {
    const TableItemData* item = cell(row, column);
    return item ? item->color : TableColors::outOfRange();
}

QString TableModel::getTextAnimationColor(int row, int column) const {
    const TableItemData* item = cell(row, column);
    return item ? item->acolor : TableColors::noFlash();
}

// ---- subscriptions ------------------------------------------------------

void TableModel::getQuotePeroidRealTime(uint block_id, int field, uint mode, uint page_size) {
    // A block subscription keeps the mode chosen by initHeader and replaces only the unset value
    // -1 with the full board.
    if (m_modeType == -1) m_modeType = 0;
    m_subscription.subscribeBlock(block_id, field, mode, page_size);
}

void TableModel::subscribeGroup(const QJsonObject& document, int index, int field, uint mode, int pageFirst,
                                uint pageSize, const uint16_t* fields, int fieldCount) {
    const auto keys = GroupDocument::groupKeys(document, index);
    // A group that does not exist makes the call do nothing and leaves the current subscription
    // running.
    if (!keys) return;
    if (keys->empty()) {
        // A page of the previous list may already be on its way; on a fresh
        // context it cannot fill the cleared table again.
        m_subscription.cancel();
        m_subscription.renew();
        // After this the table shows its header and no rows.
        clear();
        return;
    }
    // pageFirst is passed on as given: group boards start at 0 and my-stock pages at page_index.
    m_subscription.subscribeList(*keys, field, mode, pageFirst, pageSize, fields, fieldCount);
}

void TableModel::getGroupStockRealTime(int index, int field, uint mode, uint page_size) {
    m_modeType = 1;
    subscribeGroup(GroupDocument::cloudStock(), index, field, mode, 0, page_size, TableSubscription::kBoardFields,
                   kBoardFieldCount);
}

void TableModel::getStockPoolRealTime(int index, int field, uint mode, uint page_size) {
    m_modeType = 1;
    subscribeGroup(GroupDocument::stockPool(), index, field, mode, 0, page_size, TableSubscription::kBoardFields,
                   kBoardFieldCount);
}

void TableModel::getMyStockRealTime(int index, int field, uint mode, uint page_size, uint page_index) {
    m_modeType = 1;
    subscribeGroup(QMyStockService::document(), index, field, mode, int(page_index), page_size,
                   TableSubscription::kBoardFields, kBoardFieldCount);
}

void TableModel::getMyStockRealTime2(int index, int field, uint mode, uint page_size, uint page_index) {
    m_modeType = 2;
    const QJsonObject& document = QMyStockService::document();
    if (!GroupDocument::groupKeys(document, index)) return;  // `index` only has to name a group
    // The subscription is always for group 0 with the home field set, whichever group index names.
    subscribeGroup(document, 0, field, mode, int(page_index), page_size, TableSubscription::kHomeFields,
                   kHomeFieldCount);
}

void TableModel::getBlockIndex(QString acode, int market, int field, uint mode) {
    m_modeType = 3;
    // Mode 3 lists the blocks that own this security and flashes their change rate.
    m_subscription.subscribeOwnerBlocks(QuoteContext::makeKey(acode, unsigned(market)), field, mode);
}

void TableModel::pageUp() { m_subscription.pageUp(); }

void TableModel::pageDown() { m_subscription.pageDown(); }

void TableModel::cancel() { m_subscription.cancel(); }

void TableModel::update() { m_subscription.update(); }

void TableModel::resubscribe(QString str) {
    m_subscription.resubscribe(str.toUtf8());  // an unreadable text keeps the old context
}

QString TableModel::getCtx() { return QString::fromUtf8(m_subscription.describe()); }

void TableModel::clear() {
    beginResetModel();
    // The header row stays, so the column count survives a clear.
    if (m_rows.size() > 1) m_rows.resize(1);
    m_codeInfos.clear();
    m_blockIds.clear();
    m_flashValues.clear();
    endResetModel();
    emit fixedRowChanged();
    emit dataChange();
}

// ---- reply intake -------------------------------------------------------

void TableModel::rememberFlashTexts(const TableLayout& layout) {
    const int column = layout.flashColumn();
    const int rows = rowCount();
    // Memos are taken only when the shown rows were written in the current mode and every row has
    // its code info and flash value. Otherwise the memos are dropped, and no row compares with an
    // earlier text.
    const bool comparable = column >= 0 && m_rowsMode == m_modeType && int(m_codeInfos.size()) >= rows &&
                            int(m_flashValues.size()) >= rows;
    m_flashMemos.resize(comparable ? size_t(rows) : 0);
    if (!comparable) return;
    for (int i = 0; i < rows; ++i) {
        // A row narrower than the flash column remembers an empty text.
        static const QString none;
        const std::vector<TableItemData>& cells = m_rows[size_t(i) + 1];
        const QString& text = column < int(cells.size()) ? cells[size_t(column)].text : none;
        TableRowWriter::remember(m_flashMemos[size_t(i)], m_codeInfos[size_t(i)], m_flashValues[size_t(i)], text);
    }
}

// The memo of the same security: first at the row it held, else anywhere.
const FlashMemo* TableModel::previousOf(const QuoteCodeInfo& info, int hint) const {
    // A security that keeps its place costs one comparison; a reordered ranking falls back to the
    // linear scan.
    if (hint < int(m_flashMemos.size()) && TableRowWriter::sameSecurity(info, m_flashMemos[size_t(hint)].key))
        return &m_flashMemos[size_t(hint)];
    for (const FlashMemo& memo : m_flashMemos) {
        if (TableRowWriter::sameSecurity(info, memo.key)) return &memo;
    }
    return nullptr;
}

// A page of as many rows as are shown, in the same layout, is written over
// the shown rows whichever securities it holds: a ranking re-orders its page
// at almost every update, and a reset would make the views rebuild every
// cell. The rows are places on the board ("序号"), not securities.
bool TableModel::keepsShape(int count) const {
    // A ranking page of 20 over 20 shown rows updates in place even if every security moved, while
    // 19 or 21 rows rebuild. The code-info check keeps writeRow inside its vectors.
    return count == rowCount() && m_rowsMode == m_modeType && count <= int(m_codeInfos.size());
}

void TableModel::writeRow(int i, const QuoteRealTimeMarket& record, int sequence, const TableLayout& layout,
                          CellChanges* changes) {
    // The row's identity is replaced first, so a row reused for another security takes that
    // security's code and block id.
    std::memcpy(&m_codeInfos[size_t(i)], &record.info, sizeof(QuoteCodeInfo));
    m_blockIds[size_t(i)] = static_cast<qint32>(record.block_id);  // its low 32 bits
    // The memo passed belongs to the same security wherever it stood, so the comparison follows
    // the security, not the place.
    const FlashMemo* previous = previousOf(record.info, i);
    const CellChanges written = m_writer.write(m_rows[size_t(i) + 1], layout, record, sequence, previous);
    m_flashValues[size_t(i)] = TableRowWriter::flashValue(layout, record);
    if (changes) changes->merge(written);
}

void TableModel::updateInPlace(const QuoteRealTimeMarket* records, int count, int first, const TableLayout& layout) {
    CellChanges changed;
    int firstRow = -1, lastRow = -1;
    for (int i = 0; i < count; ++i) {
        CellChanges row;
        writeRow(i, records[i], first + i, layout, &row);
        // A row with no changed cell widens neither the row range nor the column range.
        if (!row.any()) continue;
        if (firstRow < 0) firstRow = i;
        lastRow = i;
        changed.merge(row);
    }
    // A header set by hand may be narrower than the rows.
    const int lastColumn = std::min(changed.lastColumn, columnCount() - 1);
    // Nothing is announced when no row changed or when every changed column lies beyond the
    // header.
    if (firstRow < 0 || changed.firstColumn > lastColumn) return;
    m_changedRoles.resize(0);  // keeps the storage
    if (changed.text) m_changedRoles.append(TextRole);
    if (changed.color) m_changedRoles.append(ColorRole);
    // The flash colour and IsRunRole change together, because data() derives IsRunRole from
    // acolor.
    if (changed.acolor) {
        m_changedRoles.append(AnimationColorRole);
        m_changedRoles.append(IsRunRole);
    }
    if (changed.align) m_changedRoles.append(AlignRole);
    // The rows run from the first to the last changed row, unchanged rows between them included;
    // the columns and roles come from the merged changes.
    emit dataChanged(index(firstRow, changed.firstColumn), index(lastRow, lastColumn), m_changedRoles);
}

void TableModel::rebuild(const QuoteRealTimeMarket* records, int count, int first, const TableLayout& layout) {
    beginResetModel();
    // Without a header, the first record would become it: give the table the
    // header of its mode first.
    if (m_rows.empty()) m_rows.push_back(headerRow(m_modeType));
    // With no records, the code infos and block ids keep their old contents; keepsShape only needs
    // them to be at least as long as the rows.
    if (count > 0) {
        m_codeInfos.resize(size_t(count));
        m_blockIds.resize(size_t(count));
    }
    m_flashValues.resize(size_t(count));
    // The +1 keeps the header, and new data rows start empty until writeRow fills them.
    m_rows.resize(size_t(count) + 1);
    for (int i = 0; i < count; ++i) writeRow(i, records[i], first + i, layout, nullptr);
    // Records which mode wrote the rows, so the next reply can tell whether in-place updates and
    // flash comparisons apply.
    m_rowsMode = m_modeType;
    endResetModel();
}

void TableModel::onQuotePeroidRealTime(QuoteReply* rpl) {
    // Null replies, other reply types and replies for an older context are ignored, so a late page
    // cannot overwrite a newer subscription.
    if (!rpl || rpl->ctx != m_subscription.context() || rpl->type != QUOTE_REPLY_REALTIME) return;
    const auto* records = static_cast<const QuoteRealTimeMarket*>(rpl->body);
    // The count is clamped to INT32_MAX for int indexing, and a null body counts as zero records.
    const int count = records ? int(std::min<uint32_t>(rpl->count, INT32_MAX)) : 0;
    // Sequence numbers start one past the page's first index: a pageFirstNo of 40 numbers the rows
    // 41, 42 and on.
    const int first = m_subscription.pageFirstNo() + 1;
    const TableLayout layout = TableLayout::forMode(m_modeType);
    // Memos have to be taken before either path overwrites the rows they read.
    rememberFlashTexts(layout);
    if (keepsShape(count)) {
        updateInPlace(records, count, first, layout);
    } else {
        rebuild(records, count, first, layout);
    }
    // Both signals fire after every accepted reply, whichever path ran.
    emit fixedRowChanged();
    emit dataChange();
}
