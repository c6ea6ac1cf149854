/*
 * Implements the column window: header style turns the accepted columns into rows, and the empty
 * reset in updateShow makes stored window values apply.
 */
#include "models/QTableModelProxy.h"

QTableModelProxy::QTableModelProxy(QObject* parent) : QSortFilterProxyModel(parent) {}

int QTableModelProxy::rowCount(const QModelIndex& parent) const {
    if (m_style != HeaderStyle) return QSortFilterProxyModel::rowCount(parent);
    if (parent.isValid()) return 0;
    // A window of 2..5 over a source of at least six columns gives four header rows.
    return QSortFilterProxyModel::columnCount(parent);
}

void QTableModelProxy::updateShow() {
    beginResetModel();
    endResetModel();
}

bool QTableModelProxy::filterAcceptsColumn(int source_column, const QModelIndex&) const {
    return source_column >= m_startColumn && source_column <= m_endColumn;
}
