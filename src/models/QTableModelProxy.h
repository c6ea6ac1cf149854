#pragma once

#include <QSortFilterProxyModel>

// Passes on the columns `startColumn` to `endColumn` (inclusive) of a quote
// table, so a table can be drawn as a fixed left part and a scrolling right
// part over one model. It never sorts and never filters rows.
//
// style 0 is a body proxy: its rows are the source's rows.
// style 1 is a header proxy: it has one row per column it passes on, so a
// Repeater over it makes one header cell per shown column. Row i of a header
// proxy stands for source column startColumn + i; a view takes the cell's
// text from the table model itself, model.getHeaderData(startColumn + i)
// (and getHeaderColor likewise), not from the proxy's data. The proxy's row
// signals are still those of the source's rows, so a header proxy expects
// its source to change rows by resets, as the quote table model does; and
// index(i, c) is valid only while the source has at least i + 1 rows.
//
// Writing a property only stores the value (the notify signals are never
// emitted by the proxy). The column window in force is the one the proxy
// held when it last filtered its source: after a reset of the source model,
// or at once when the view calls updateShow(). GUI thread only.
class QTableModelProxy : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(int startColumn READ startColumn WRITE setStartColumn NOTIFY startColumnChanged)
    Q_PROPERTY(int endColumn READ endColumn WRITE setEndColumn NOTIFY endColumnChanged)
    Q_PROPERTY(int style READ style WRITE setStyle NOTIFY styleChanged)
public:
    enum Style { BodyStyle = 0, HeaderStyle = 1 };

    explicit QTableModelProxy(QObject* parent = nullptr);

    int startColumn() const { return m_startColumn; }
    void setStartColumn(int startColumn) { m_startColumn = startColumn; }
    int endColumn() const { return m_endColumn; }
    void setEndColumn(int endColumn) { m_endColumn = endColumn; }
    int style() const { return m_style; }
    void setStyle(int style) { m_style = style; }

    // Header style: the number of columns passed on; body style: the
    // source's row count.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;

    // Resets the proxy, so the column window and style written since the
    // last reset take effect now and attached views reload. For a view that
    // sets the window after the table model has built its header and holds
    // rows already.
    Q_INVOKABLE void updateShow();

signals:
    void startColumnChanged(int startColumn);
    void endColumnChanged(int endColumn);
    void styleChanged(int style);

protected:
    bool filterAcceptsColumn(int source_column, const QModelIndex& source_parent) const override;

private:
    int m_startColumn = 0;
    int m_endColumn = 0;
    int m_style = BodyStyle;
};
