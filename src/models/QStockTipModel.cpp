/*
 * Keeps the stock tips in a vector in arrival order and serves them to QML by role number or role
 * name, and to painters by pointer. Batches come in through onUpdateStockTip. It first removes the
 * stored tips from the batch's first second onwards, then copies each record of the batch into an
 * Item and appends them all as one row insertion. dataUpdated carries the first new row, or 0
 * after clearData, and it is also the notify signal of the count property.
 */
#include "models/QStockTipModel.h"

#include <cstring>

QStockTipModel::QStockTipModel(QObject* parent) : QAbstractListModel(parent) {}

int QStockTipModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_items.size());
}

QHash<int, QByteArray> QStockTipModel::roleNames() const {
    return {{TimeRole, "time"}, {CodeRole, "code"},   {MarketRole, "market"},        {NameRole, "name"},
            {TipRole, "tip"},   {ValRole, "val"},     {TextColorRole, "text_color"}};
}

QVariant QStockTipModel::value(const Item& item, int role) {
    switch (role) {
    // Converted to uint so QML sees a plain number; the stored value is already only the low 32
    // bits of the record time.
    case TimeRole: return QVariant(uint(item.time));
    case CodeRole: return item.code;
    case MarketRole: return item.market;
    case NameRole: return item.name;
    case TipRole: return item.tip;
    case ValRole: return item.val;
    case TextColorRole: return item.text_color;
    default: return QVariant();
    }
}

QVariant QStockTipModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return QVariant();
    return getItem(index.row(), role);
}

QVariant QStockTipModel::getItem(int index, int role) const {
    const Item* item = itemAt(index);
    return item ? value(*item, role) : QVariant();
}

const QStockTipModel::Item* QStockTipModel::itemAt(int index) const {
    // The pointer stays valid only until m_items next changes: an append may reallocate and a
    // batch may erase the tail.
    if (index < 0 || index >= int(m_items.size())) return nullptr;
    return &m_items[size_t(index)];
}

// Linear search over the role table; an unknown name gives -1, which getItem then answers with an
// invalid QVariant.
int QStockTipModel::getRole(QString name) const {
    const QHash<int, QByteArray> roles = roleNames();
    const QByteArray wanted = name.toUtf8();
    for (auto it = roles.cbegin(); it != roles.cend(); ++it)
        if (it.value() == wanted) return it.key();
    return -1;
}

void QStockTipModel::setSelectIndex(int selectIndex) {
    m_selectIndex = selectIndex;
    emit selectIndexChanged(selectIndex);
}

bool QStockTipModel::bindDataSignal(QObject* obj) {
    if (!obj) return false;
    return bool(connect(obj, SIGNAL(updateStockTip(QuoteReply*)), this, SLOT(onUpdateStockTip(QuoteReply*))));
}

void QStockTipModel::clearData() {
    beginResetModel();
    m_items.clear();
    endResetModel();
    emit dataUpdated(0);
}

QString QStockTipModel::colourOf(int colourIndex) {
    switch (colourIndex) {
    case 1: return QStringLiteral("#FF3D3D");
    case 2: return QStringLiteral("#0FC351");
    case 3: return QStringLiteral("#006AFF");
    case 4: return QStringLiteral("#008080");
    default: return QStringLiteral("#ffffff");
    }
}

namespace {
// A fixed-size text field: it need not be terminated when full.
QString fieldText(const char* field, size_t size) {
    // strnlen stops at the field's size, so a full field without a terminator is read to its end
    // and no further.
    return QString::fromUtf8(field, int(strnlen(field, size)));
}
}  // namespace

QStockTipModel::Item QStockTipModel::itemOf(const QuoteStockTip& record) {
    Item item;
    // Only the low 32 bits are kept, and dropRepeatedSecond compares against these.
    item.time = uint32_t(uint64_t(record.time) & 0xFFFFFFFFu);
    item.code = fieldText(record.info.code, sizeof record.info.code);
    item.market = record.info.market;
    item.name = fieldText(record.info.name, sizeof record.info.name);
    // The tip is a terminated pointer, not a fixed field; a null one gives a null QString.
    item.tip = record.tip ? QString::fromUtf8(record.tip) : QString();
    item.val = fieldText(record.value, sizeof record.value);
    item.text_color = colourOf(record.color);
    return item;
}

// Stored tips are in time order, so every tip of the repeated second sits at
// the end: drop the whole run of them, not only the newest, or the older
// ones of that second would be stored twice.
void QStockTipModel::dropRepeatedSecond(int64_t firstTime) {
    // A time that does not fit in 32 bits, negative ones included, cannot equal a stored time, so
    // nothing is dropped.
    if (uint64_t(firstTime) >> 32) return;
    const uint32_t t = uint32_t(firstTime);
    // Example: stored times 5, 6, 6, 7 and t = 6. The first loop stops at k = 3 and the second
    // moves it to k = 2, so from = 1 and rows 1 to 3 go, including the later time-7 tip.
    size_t k = m_items.size();
    while (k > 0 && m_items[k - 1].time != t) --k;
    if (k == 0) return;
    while (k > 1 && m_items[k - 2].time == t) --k;
    const size_t from = k - 1;
    beginRemoveRows(QModelIndex(), int(from), int(m_items.size()) - 1);
    m_items.erase(m_items.begin() + long(from), m_items.end());
    endRemoveRows();
}

void QStockTipModel::onUpdateStockTip(QuoteReply* rpl) {
    if (!rpl || rpl->type != QUOTE_REPLY_STOCK_TIP || rpl->count == 0 || !rpl->body) return;
    const auto* records = static_cast<const QuoteStockTip*>(rpl->body);
    dropRepeatedSecond(records[0].time);
    const int n = int(m_items.size());
    // The insertion covers rows n to n + count - 1 and is announced before the appends. Reserving
    // once keeps the loop from reallocating.
    beginInsertRows(QModelIndex(), n, n + int(rpl->count) - 1);
    m_items.reserve(m_items.size() + rpl->count);
    for (uint32_t i = 0; i < rpl->count; ++i) m_items.push_back(itemOf(records[i]));
    endInsertRows();
    emit dataUpdated(n);
}
