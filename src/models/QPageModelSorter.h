#pragma once

#include <QSortFilterProxyModel>

// Passes on one page of a longer list: the source rows from `startIndex`, at
// most `pageSize` of them. It never sorts.
//
// Writing a property only stores the value: no notify signal, no
// re-filtering. The row window in force is the one the proxy held when it
// last filtered its source, which it does after a reset of the source or of
// itself (updateShow()). Painted views such as the tick list read
// startIndex, pageSize and selectIndex and take the rows from the source
// model directly, so they do not wait for a re-filter.
//
// The notify signals are emitted only by the constructor (countChanged), so
// QML bindings on these properties are not re-evaluated: a view reads them
// when it draws. GUI thread only.
class QPageModelSorter : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(int startIndex READ startIndex WRITE setStartIndex NOTIFY startIndexChanged)
    Q_PROPERTY(int pageSize READ pageSize WRITE setPageSize NOTIFY pageSizeChanged)
    Q_PROPERTY(int selectIndex READ selectIndex WRITE setSelectIndex NOTIFY selectIndexChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int srcCount READ srcCount NOTIFY srcCountChanged)
public:
    explicit QPageModelSorter(QObject* parent = nullptr);

    int startIndex() const { return m_startIndex; }
    void setStartIndex(int startIndex) { m_startIndex = startIndex; }
    int pageSize() const { return m_pageSize; }
    void setPageSize(int pageSize) { m_pageSize = pageSize; }
    // The selected source row, kept for the view; the proxy does not use it.
    int selectIndex() const { return m_selectIndex; }
    void setSelectIndex(int selectIndex) { m_selectIndex = selectIndex; }

    // The proxy's own row count.
    int count() const;
    // The source's row count; the proxy's own when there is no source.
    int srcCount() const;

    // Resets the proxy, so attached views reload and the row window in
    // force becomes the one the properties hold now.
    Q_INVOKABLE void updateShow();

signals:
    void startIndexChanged(int startIndex);
    void pageSizeChanged(int pageSize);
    void countChanged(int count);
    void srcCountChanged(int count);
    void selectIndexChanged(int selectIndex);

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
    bool lessThan(const QModelIndex& source_left, const QModelIndex& source_right) const override;

private:
    int m_startIndex = 0;
    int m_pageSize = 0;
    int m_selectIndex = -1;
};
