/*
 * Counts how many members of one market board fall into each of twelve rise/fall bands and shows
 * them to QML as list rows. The constructor builds the fixed rows and subscribes one reused
 * context; setBlock retargets that same context at another board and resubscribes it. Each
 * realtime reply whose context is this model's is recounted by RiseFallCounter, and only a change
 * in the counts or the flat total notifies views. Every row reads the one shared board name, and
 * getCurRatio scales a row's count against the largest count.
 */
#include "models/IndexSectionCountModel.h"

#include <QDebug>

#include <algorithm>
#include <array>

#include "quote/QuoteProxy.h"

namespace {

// close, rise_limit, fall_limit, suspended, rf_rate: what the count reads.
const std::array<uint16_t, 5> kCountFields = {8, 15, 16, 31, 34};

}  // namespace

IndexSectionCountModel::IndexSectionCountModel(QObject* parent)
    : QAbstractListModel(parent), m_name(boardName(QUOTE_BLOCK_ALL_A)), m_ctx(QuoteContext::create()) {
    // One label per bucket, read by the loop below, so the array must hold at least kBuckets
    // labels; rows 0 to 5 get type 1 (up) and the rest type -1 (down).
    const char* sections[] = {"涨停", ">8%", "6-8%", "4-6%", "2-4%", "0-2%",
                              "0-2%", "2-4%", "4-6%", "6-8%", ">8%", "跌停"};
    for (int i = 0; i < RiseFallCounter::kBuckets; ++i)
        m_rows.append(Row{QString::fromUtf8(sections[i]), i < 6 ? 1 : -1});
    // Blocking, so the engine thread waits while the slot counts the reply and rpl->body stays
    // valid for the whole count.
    connect(QuoteProxy::instance(), &QuoteProxy::quotePeroidRealTime, this,
            &IndexSectionCountModel::onQuotePeroidRealTime, Qt::BlockingQueuedConnection);
    subscribe();
}

IndexSectionCountModel::~IndexSectionCountModel() { qDebug() << "\n~IndexSectionCountModel()"; }

QString IndexSectionCountModel::boardName(int block) {
    switch (block) {
    case QUOTE_BLOCK_ALL_A: return QStringLiteral("沪深");
    case QUOTE_BLOCK_SH_A: return QStringLiteral("上证");
    case QUOTE_BLOCK_SZ_A: return QStringLiteral("深证");
    case QUOTE_BLOCK_CHINEXT: return QStringLiteral("创业板");
    default: return QString();
    }
}

// Sets every parameter each time, so setBlock only has to change m_block and call this again on
// the same context.
void IndexSectionCountModel::subscribe() {
    quote_ctx_t* ctx = m_ctx.get();
    quote_ctx_set_type(ctx, QUOTE_TYPE_MARKET);
    quote_ctx_set_peroid(ctx, QUOTE_PERIOD_REALTIME);
    quote_ctx_set_option(ctx, QUOTE_OPTION_BLOCK);
    quote_ctx_set_block(ctx, m_block, 0);
    quote_ctx_set_page(ctx, 0, 0);  // every member in one page
    // A sort field is named, but QUOTE_SORT_NONE leaves the members unsorted; the count does not
    // depend on their order.
    quote_ctx_set_sort(ctx, 34, QUOTE_SORT_NONE);
    quote_ctx_set_market_field(ctx, kCountFields.data(), int(kCountFields.size()));
    quote_ctx_subscribe(ctx);
}

void IndexSectionCountModel::setBlock(int block) {
    // Re-selecting the current board does nothing, so there is no resubscribe and no signal.
    if (block == m_block) return;
    // boardName also acts as the list of accepted boards: any block it has no name for is refused
    // here.
    if (boardName(block).isEmpty()) {
        qWarning("IndexSectionCountModel: no distribution for board %d; keeping %d", block, m_block);
        return;
    }
    m_block = block;
    renameRows();
    subscribe();
    emit blockChanged();
}

void IndexSectionCountModel::renameRows() {
    // All rows share m_name, so each row's name role changes at once.
    m_name = boardName(m_block);
    if (!m_rows.isEmpty()) emit dataChanged(index(0), index(m_rows.size() - 1), {NameRole});
}

int IndexSectionCountModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant IndexSectionCountModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size()) return {};
    const Row& row = m_rows[index.row()];
    switch (role) {
    case NameRole: return m_name;
    case SectionRole: return row.section;
    case CountRole: return m_counts[size_t(index.row())];
    case TypeRole: return row.type;
    default: return {};
    }
}

QHash<int, QByteArray> IndexSectionCountModel::roleNames() const {
    return {{NameRole, "name"}, {SectionRole, "section"}, {CountRole, "count"}, {TypeRole, "type"}};
}

uint IndexSectionCountModel::getMaxCount() const {
    // With twelve rows and counts {0, 3, 40, ...}, this returns 40.
    return m_rows.isEmpty() ? 0u : *std::max_element(m_counts.begin(), m_counts.end());
}

QVariant IndexSectionCountModel::getCurRatio(uint index) const {
    const uint max = getMaxCount();
    // Example: a row count of 10 with a largest count of 40 gives 0.25; with every count 0 the
    // result is 0, which avoids a division by zero.
    if (index >= uint(m_rows.size()) || max == 0) return QVariant(0);
    return QVariant(float(m_counts[index]) / float(max));
}

void IndexSectionCountModel::onQuotePeroidRealTime(QuoteReply* rpl) {
    // Other models' replies arrive through the same proxy signal; only this model's context is
    // counted.
    if (!rpl || rpl->ctx != m_ctx.get()) return;
    RiseFallCounter::Counts counts;
    const RiseFallCounter::Totals totals =
        RiseFallCounter::count(static_cast<const QuoteRealTimeMarket*>(rpl->body), rpl->count, counts);
    // Only the bucket counts and the flat total are compared; the stored values are replaced
    // anyway, but an unchanged update emits nothing.
    const bool changed = counts != m_counts || totals.flat != m_totals.flat;
    m_counts = counts;
    m_totals = totals;
    if (!changed) return;
    // Every ratio depends on the largest count: all rows change together.
    emit dataChanged(index(0), index(m_rows.size() - 1), {CountRole});
    emit countsChanged();
}
