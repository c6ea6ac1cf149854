#include "models/QPageModelSorter.h"

QPageModelSorter::QPageModelSorter(QObject* parent) : QSortFilterProxyModel(parent) {
    // A source model can only be set after construction, so there is no
    // source count to announce here.
    emit countChanged(rowCount());
}

int QPageModelSorter::count() const { return rowCount(); }

int QPageModelSorter::srcCount() const { return sourceModel() ? sourceModel()->rowCount() : rowCount(); }

void QPageModelSorter::updateShow() {
    beginResetModel();
    endResetModel();
}

// In 64 bits: a start near the int limits plus a page size must not wrap
// into a window that passes rows it should not.
bool QPageModelSorter::filterAcceptsRow(int source_row, const QModelIndex&) const {
    const qint64 row = source_row;
    return row >= m_startIndex && row < qint64(m_startIndex) + m_pageSize;
}

bool QPageModelSorter::lessThan(const QModelIndex& source_left, const QModelIndex& source_right) const {
    return QSortFilterProxyModel::lessThan(source_left, source_right);
}
