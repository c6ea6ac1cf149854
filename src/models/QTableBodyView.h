#pragma once

#include <QBasicTimer>
#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QVector>

#include "models/TableBodyCells.h"

class QAbstractItemModel;

// The body of a quote table painted as one item: every cell of `model` (a
// table model or one of its column proxies, read by the roles text_,
// color_, acolor_, isrun_ and align_) in rows of `rowHeight` and columns of
// `columnWidths`, shifted left by `contentX`, over the background with the
// selected and the hovered row marked across the whole width.
//
// Why painted: a live board rewrites nearly every cell at each update (a
// ranking re-orders), and as a TableView of Text items that costs a scene
// node, a dirty region test and a layout per cell. Here a changed text is
// laid out once when the model announces it (TableBodyCells) and a repaint
// only draws.
//
// A cell's text is centred vertically, placed by align_ (1 left, 2 right,
// else centred) between `leftPadding` and `rightPadding`, in color_, and
// never clipped or elided. A flashing cell (see TableBodyCells) is covered
// by its acolor_ fading out over a second; the item repaints the flashing
// cells until their flashes are over.
//
// Columns without a width in `columnWidths` are not shown. The item paints
// its whole area opaquely. The model is borrowed and followed while it
// lives. GUI thread only.
class QTableBodyView : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QList<qreal> columnWidths READ columnWidths WRITE setColumnWidths NOTIFY columnWidthsChanged)
    Q_PROPERTY(qreal contentWidth READ contentWidth NOTIFY columnWidthsChanged)
    Q_PROPERTY(qreal contentX READ contentX WRITE setContentX NOTIFY contentXChanged)
    Q_PROPERTY(qreal rowHeight READ rowHeight WRITE setRowHeight NOTIFY rowHeightChanged)
    Q_PROPERTY(int selectedRow READ selectedRow WRITE setSelectedRow NOTIFY selectedRowChanged)
    Q_PROPERTY(int hoverRow READ hoverRow WRITE setHoverRow NOTIFY hoverRowChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(qreal leftPadding READ leftPadding WRITE setLeftPadding NOTIFY paddingChanged)
    Q_PROPERTY(qreal rightPadding READ rightPadding WRITE setRightPadding NOTIFY paddingChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY coloursChanged)
    Q_PROPERTY(QColor selectionColor READ selectionColor WRITE setSelectionColor NOTIFY coloursChanged)
    Q_PROPERTY(QColor hoverColor READ hoverColor WRITE setHoverColor NOTIFY coloursChanged)
public:
    explicit QTableBodyView(QQuickItem* parent = nullptr);

    QAbstractItemModel* model() const { return m_model; }
    void setModel(QAbstractItemModel* model);
    QList<qreal> columnWidths() const { return m_columnWidths; }
    void setColumnWidths(const QList<qreal>& widths);
    qreal contentWidth() const { return m_columnLefts.isEmpty() ? 0 : m_columnLefts.last(); }
    qreal contentX() const { return m_contentX; }
    void setContentX(qreal x);
    qreal rowHeight() const { return m_rowHeight; }
    void setRowHeight(qreal height);
    int selectedRow() const { return m_selectedRow; }
    void setSelectedRow(int row);
    int hoverRow() const { return m_hoverRow; }
    void setHoverRow(int row);
    QFont font() const { return m_cells.font(); }
    void setFont(const QFont& font);
    qreal leftPadding() const { return m_leftPadding; }
    void setLeftPadding(qreal padding);
    qreal rightPadding() const { return m_rightPadding; }
    void setRightPadding(qreal padding);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& colour);
    QColor selectionColor() const { return m_selectionColor; }
    void setSelectionColor(const QColor& colour);
    QColor hoverColor() const { return m_hoverColor; }
    void setHoverColor(const QColor& colour);

    const TableBodyCells& cells() const { return m_cells; }

    void paint(QPainter* painter) override;

signals:
    void modelChanged();
    void columnWidthsChanged();
    void contentXChanged();
    void rowHeightChanged();
    void selectedRowChanged();
    void hoverRowChanged();
    void fontChanged();
    void paddingChanged();
    void coloursChanged();

protected:
    // Milliseconds of a monotonic clock: when flashes start and how far they
    // have faded. Tests answer their own times.
    virtual qint64 clockMs() const;
    void timerEvent(QTimerEvent* event) override;
    void geometryChanged(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void follow(QAbstractItemModel* model);
    void updateAll();
    void reload();
    void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void followFlashes();
    QRectF rowRect(int row) const;
    QRectF cellsRect(int top, int left, int bottom, int right) const;
    void updateRows(int row, int other);
    void paintRowMarks(QPainter* painter, const QRectF& area) const;
    void paintCells(QPainter* painter, const QRectF& area, qint64 now) const;
    QPointF textOrigin(const TableBodyCells::Cell& cell, const QRectF& rect) const;

    QPointer<QAbstractItemModel> m_model;
    QVector<QMetaObject::Connection> m_modelConnections;
    TableBodyCells m_cells;
    QList<qreal> m_columnWidths;
    QVector<qreal> m_columnLefts;  // column c spans [m_columnLefts[c], m_columnLefts[c + 1]); one more than widths
    qreal m_contentX = 0;
    qreal m_rowHeight = 26;
    int m_selectedRow = -1;
    int m_hoverRow = -1;
    qreal m_leftPadding = 0;
    qreal m_rightPadding = 0;
    QColor m_backgroundColor = Qt::black;
    QColor m_selectionColor = Qt::darkBlue;
    QColor m_hoverColor = Qt::darkGray;
    QElapsedTimer m_clock;
    QBasicTimer m_flashTimer;
};
