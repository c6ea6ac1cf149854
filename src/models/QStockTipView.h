#pragma once

#include <QFont>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QString>

class QStockTipModel;

// A painted list of stock tips: time, name, tip and value per row, as one
// column (style 1) or as four column groups under a header (style 0). It
// repaints when its model reports new tips or a new selection. Input is the
// owner's: a row is y div getRowHeight() (indexAt() for both styles). A
// long list is scrolled by its owner through setFirstIndex(): in arrival
// order the newest tips come last, and a list that always began with the
// first tip of the day would hide every new one. GUI thread only; the model
// is borrowed.
// Times are China time.
class QStockTipView : public QQuickPaintedItem {
    Q_OBJECT
public:
    explicit QStockTipView(QQuickItem* parent = nullptr);

    Q_INVOKABLE void setModel(QStockTipModel* model);
    Q_INVOKABLE void setStyle(int style);
    Q_INVOKABLE void setRowHeight(int rowHeight);
    Q_INVOKABLE int getRowHeight() const { return m_rowHeight; }
    // First item painted (0 at construction): the owner scrolls a long
    // list with it. Stores only; the owner calls update().
    Q_INVOKABLE void setFirstIndex(int first) { m_first = first < 0 ? 0 : first; }
    Q_INVOKABLE int getFirstIndex() const { return m_first; }
    // Items the view shows whole at its size.
    Q_INVOKABLE int rowsPerPage() const;
    // The item painted at (x, y); -1 for the header or outside the items.
    Q_INVOKABLE int indexAt(qreal x, qreal y) const;

    void paint(QPainter* painter) override;

public slots:
    void onDataUpdated(int n);
    void onSelectIndexChanged(int selectIndex);

private:
    int rowsPerGroup() const;
    void paintHeader(QPainter* painter, int columns, int w, int s);

    QPointer<QStockTipModel> m_model;
    int m_style = 1;
    int m_rowHeight = 25;
    int m_first = 0;
    QFont m_font;
    QString m_time;
};
