#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QString>

class QDetailedModel;
class QPageModelSorter;

// The tick-by-tick trade list of one security, painted: time, price, volume
// and the buy/sell flag of each trade, as one column (style 1, the side list)
// or as four column groups under a header row (style 0, the full view).
//
// It holds no data: the window of rows (startIndex, pageSize) and the
// selected row come from a QPageModelSorter, the rows themselves from the
// sorter's source model (the tick detail model). Setting the model, style or
// row height does not repaint; the owner calls update() when the window or
// the data changed. Input is the owner's: indexAt() maps a point to a row.
//
// Times are China time. Painting reuses its text buffers, so it makes no
// allocation of its own per row. GUI thread only; the sorter is borrowed
// (a model deleted before the view leaves the view without a model).
class QFlowListView : public QQuickPaintedItem {
    Q_OBJECT
public:
    explicit QFlowListView(QQuickItem* parent = nullptr);

    Q_INVOKABLE void setModel(QPageModelSorter* model);
    Q_INVOKABLE void setStyle(int style);
    Q_INVOKABLE void setRowHeight(int rowHeight);
    Q_INVOKABLE int getRowHeight() const { return m_rowHeight; }
    // Rows one column group holds at the item's height (at least 1).
    Q_INVOKABLE int rowsPerGroup() const;
    // Rows the whole item shows: rowsPerGroup() times the column groups.
    Q_INVOKABLE int rowsPerPage() const;
    // The source row painted at (x, y) for the sorter's window now; -1 for
    // the header, outside the rows or without a model.
    Q_INVOKABLE int indexAt(qreal x, qreal y) const;

    void paint(QPainter* painter) override;

    // Texts as painted (for tests and the benchmarks' checks).
    static void writeVolume(double volume, QString& out);
    static void writePrice(float price, int decimals, QString& out);

private:
    struct Geometry {
        int columns;
        int groupWidth;
        int firstRowY;
    };
    struct Cell;

    Geometry geometry() const;
    void paintHeader(QPainter* painter, const Geometry& g);
    void paintRow(QPainter* painter, const Cell& cell, int gx, int y, int w, bool showTime);
    bool readRow(int index, Cell& cell) const;
    int sourceDecimals() const;
    float sourcePreClose() const;

    QPointer<QPageModelSorter> m_model;
    int m_style = 0;
    int m_rowHeight = 25;
    QFont m_font;
    float m_preClose = 0;
    // Reused text buffers of the row being painted.
    QString m_time;
    QString m_price;
    QString m_volume;
    QString m_flag;
};
