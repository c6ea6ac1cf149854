/*
 * Keeps the tick-by-tick trades of one security as a flat list model. onUpdateDetail receives each
 * reply from an MQModel's updateDetail signal. It either clears the list or continues it, drops a
 * repeated second, and then appends the reply's ticks with insert notifications. The reply header
 * is kept in m_header, which supplies pre_close and the decimals to every row and to painters.
 * Rows are read through the roles, through the JSON helpers, or without variants through tickAt.
 */
#include "models/QDetailedModel.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cstring>

// The zeroed header makes getDecimal return 2 and preClose return 0 until the first reply.
QDetailedModel::QDetailedModel(QObject* parent) : QAbstractListModel(parent) {
    std::memset(&m_header, 0, sizeof m_header);
}

int QDetailedModel::rowCount(const QModelIndex& parent) const {
    // A flat list: any valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QHash<int, QByteArray> QDetailedModel::roleNames() const {
    return {{TimeRole, "time"}, {PriceRole, "price"}, {VolRole, "vol"}, {WindRole, "wind"}, {PreCloseRole, "pre_close"}};
}

QString QDetailedModel::windText(char wind) {
    if (wind == 0) return QString();
    // One byte read as UTF-8: anything outside ASCII is no character of its own.
    return QString(static_cast<unsigned char>(wind) < 0x80 ? QChar(QLatin1Char(wind)) : QChar(QChar::ReplacementCharacter));
}

// The pre_close role reads the header, so every row gives the same value from the last reply.
QVariant QDetailedModel::value(const Row& row, int role) const {
    switch (role) {
    case TimeRole: return QVariant(uint(row.time));
    case PriceRole: return QVariant(row.price);
    case VolRole: return QVariant(row.vol);
    case WindRole: return QVariant(windText(row.wind));
    case PreCloseRole: return QVariant(m_header.pre_close);
    default: return QVariant();
    }
}

QVariant QDetailedModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= int(m_rows.size())) return QVariant();
    return value(m_rows[size_t(index.row())], role);
}

QVariant QDetailedModel::getItem(int index, int role) const {
    if (index < 0 || index >= int(m_rows.size())) return QVariant();
    return value(m_rows[size_t(index)], role);
}

bool QDetailedModel::tickAt(int index, Tick& out) const {
    if (index < 0 || index >= int(m_rows.size())) return false;
    const Row& row = m_rows[size_t(index)];
    out.time = row.time;
    out.price = row.price;
    out.vol = row.vol;
    out.wind = row.wind;
    return true;
}

QVariant QDetailedModel::getItemJson(int index) const {
    if (index < 0 || index >= int(m_rows.size())) return QVariant();
    const Row& row = m_rows[size_t(index)];
    QJsonObject item;
    item.insert(QStringLiteral("time"), qint64(row.time));
    item.insert(QStringLiteral("price"), double(row.price));
    item.insert(QStringLiteral("vol"), row.vol);
    item.insert(QStringLiteral("wind"), windText(row.wind));
    item.insert(QStringLiteral("pre_close"), double(m_header.pre_close));
    return item;
}

// With 10 rows: getJson(0, 4) gives rows 0 to 3, getJson(0, 20) or getJson(0, -1) gives all 10,
// and getJson(2, 5) gives an empty array.
QVariant QDetailedModel::getJson(int sIndex, int eIndex) const {
    QJsonArray rows;
    if (sIndex != 0) return rows;
    const int end = (eIndex < 0 || eIndex > int(m_rows.size())) ? int(m_rows.size()) : eIndex;
    for (int i = 0; i < end; ++i) rows.append(getItemJson(i).toJsonObject());
    return rows;
}

// Compares whole minutes of the time value. For times 570 and 599, both divide to 9, so the result
// is true. Row 0 and any out-of-range index give false.
bool QDetailedModel::isPreMinute(int index) const {
    if (index <= 0 || index >= int(m_rows.size())) return false;
    return m_rows[size_t(index)].time / 60 == m_rows[size_t(index) - 1].time / 60;
}

int QDetailedModel::getDecimal() const { return m_header.decimal == 0 ? 2 : m_header.decimal; }

bool QDetailedModel::bindDataSignal(QObject* obj) {
    if (!obj) return false;
    return connect(obj, SIGNAL(updateDetail(QuoteDetailPoints&)), this, SLOT(onUpdateDetail(QuoteDetailPoints&)));
}

// Resets only pre_close. The decimals and other header fields keep the last reply's values.
void QDetailedModel::clearData() {
    beginResetModel();
    m_rows.clear();
    m_header.pre_close = 0;
    endResetModel();
}

// A reply that begins with the first trade of a second already stored sends
// that whole second again: drop every stored trade from the first one of
// that second on (the latest stored run of it), so none is listed twice.
void QDetailedModel::dropFromRepeatedSecond(const QuoteDetailPoint& first) {
    // For stored times [100, 100, 101, 101, 102] and a first time of 101: the first loop stops at
    // i = 4, the second moves back to i = 3, and from = 2. Rows 2 to 4 are removed, leaving [100,
    // 100]. A time not stored leaves i at 0 and nothing is removed.
    size_t i = m_rows.size();
    while (i > 0 && m_rows[i - 1].time != first.time) --i;
    if (i == 0) return;
    while (i > 1 && m_rows[i - 2].time == first.time) --i;
    const size_t from = i - 1;
    beginRemoveRows(QModelIndex(), int(from), int(m_rows.size()) - 1);
    m_rows.resize(from);
    endRemoveRows();
}

void QDetailedModel::onUpdateDetail(QuoteDetailPoints& dp) {
    // The header is copied from the reply. count becomes 0 when the reply has no points array, so
    // nothing is appended.
    std::memcpy(&m_header, &dp, sizeof m_header);
    m_header.points = nullptr;  // belongs to the reply
    const int count = dp.points ? int(dp.count) : 0;
    m_header.count = uint32_t(count);

    // A first_no of 0, or one below the stored row count, means the reply starts over rather than
    // continuing. With 50 rows stored, first_no 50 appends to the list, while first_no 30 clears
    // it first.
    if (m_header.first_no == 0 || m_header.first_no < m_rows.size()) {
        if (!m_rows.empty()) {
            beginResetModel();
            m_rows.clear();
            endResetModel();
        }
    }
    // Only a tick with second_seq 0 can begin a second already stored. This runs after the clear,
    // so it acts only on a list being continued.
    if (count > 0 && dp.points[0].second_seq == 0) dropFromRepeatedSecond(dp.points[0]);

    const int n = int(m_rows.size());
    if (count > 0) {
        beginInsertRows(QModelIndex(), n, n + count - 1);
        for (int i = 0; i < count; ++i) {
            const QuoteDetailPoint& p = dp.points[i];
            m_rows.push_back(Row{p.time, p.price, double(p.vol), float(p.trades), p.direction});
        }
        endInsertRows();
    }
    // n is the row count before the append, counted after any clear or drop. The signal is emitted
    // even when the reply carried no ticks.
    emit dataUpdated(n);
}
