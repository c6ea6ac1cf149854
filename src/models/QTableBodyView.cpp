/*
 * Paints a table model's cells through a TableBodyCells cache that holds each cell's laid-out
 * text, colours, alignment and flash. follow connects to the model. Structural signals reload the
 * whole cache and repaint everything, while dataChanged refreshes just the changed block and
 * repaints its rectangle. When either reports a flash, a timer repaints the flashing span every
 * kFlashFrameMs until the cache reports none. Geometry and colour setters repaint the whole item;
 * row marks repaint only the rows involved. paint works on the clipped area: background, hover and
 * selection marks, flash fills, then texts.
 */
#include "models/QTableBodyView.h"

#include <QAbstractItemModel>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

namespace {

// A fade repaints the flashing cells about sixty times a second.
constexpr int kFlashFrameMs = 16;

constexpr int kAlignLeft = 1;
constexpr int kAlignRight = 2;

}  // namespace

QTableBodyView::QTableBodyView(QQuickItem* parent) : QQuickPaintedItem(parent) {
    // Tells the scene graph the item is opaque, so paint fills its whole area with the background
    // before anything else.
    setOpaquePainting(true);
    m_clock.start();
}

qint64 QTableBodyView::clockMs() const { return m_clock.elapsed(); }

void QTableBodyView::setModel(QAbstractItemModel* model) {
    if (model == m_model) return;
    follow(model);
}

// Also when the model goes, after which m_model already reads null.
void QTableBodyView::follow(QAbstractItemModel* model) {
    // Only the connections made here are dropped, so other links between the model and this item
    // stay.
    for (const QMetaObject::Connection& connection : m_modelConnections) disconnect(connection);
    m_modelConnections.clear();
    m_model = model;
    if (model) {
        m_modelConnections = {
            connect(model, &QAbstractItemModel::dataChanged, this, &QTableBodyView::onDataChanged),
            connect(model, &QAbstractItemModel::modelReset, this, &QTableBodyView::reload),
            connect(model, &QAbstractItemModel::layoutChanged, this, &QTableBodyView::reload),
            connect(model, &QAbstractItemModel::rowsInserted, this, &QTableBodyView::reload),
            connect(model, &QAbstractItemModel::rowsRemoved, this, &QTableBodyView::reload),
            connect(model, &QAbstractItemModel::rowsMoved, this, &QTableBodyView::reload),
            connect(model, &QAbstractItemModel::columnsInserted, this, &QTableBodyView::reload),
            connect(model, &QAbstractItemModel::columnsRemoved, this, &QTableBodyView::reload),
            connect(model, &QAbstractItemModel::columnsMoved, this, &QTableBodyView::reload),
            connect(model, &QObject::destroyed, this, [this] { follow(nullptr); }),
        };
    }
    reload();
    emit modelChanged();
}

void QTableBodyView::setColumnWidths(const QList<qreal>& widths) {
    if (widths == m_columnWidths) return;
    m_columnWidths = widths;
    m_columnLefts.resize(widths.size() + 1);
    m_columnLefts[0] = 0;
    // Negative widths count as 0. Example: widths 80, -5 and 120 give lefts 0, 80, 80 and 200, a
    // contentWidth of 200 and an empty second column.
    for (int c = 0; c < widths.size(); ++c) m_columnLefts[c + 1] = m_columnLefts[c] + std::max<qreal>(0, widths[c]);
    updateAll();
    emit columnWidthsChanged();
}

void QTableBodyView::setContentX(qreal x) {
    if (x == m_contentX) return;
    m_contentX = x;
    updateAll();
    emit contentXChanged();
}

void QTableBodyView::setRowHeight(qreal height) {
    // A zero or negative height is ignored, so paintCells never divides by it.
    if (height == m_rowHeight || height <= 0) return;
    m_rowHeight = height;
    updateAll();
    emit rowHeightChanged();
}

void QTableBodyView::setSelectedRow(int row) {
    if (row == m_selectedRow) return;
    // Only the old and the new row are repainted; updateRows skips -1 on either side.
    updateRows(m_selectedRow, row);
    m_selectedRow = row;
    emit selectedRowChanged();
}

void QTableBodyView::setHoverRow(int row) {
    if (row == m_hoverRow) return;
    updateRows(m_hoverRow, row);
    m_hoverRow = row;
    emit hoverRowChanged();
}

void QTableBodyView::setFont(const QFont& font) {
    if (font == m_cells.font()) return;
    m_cells.setFont(font);
    updateAll();
    emit fontChanged();
}

void QTableBodyView::setLeftPadding(qreal padding) {
    if (padding == m_leftPadding) return;
    m_leftPadding = padding;
    updateAll();
    emit paddingChanged();
}

void QTableBodyView::setRightPadding(qreal padding) {
    if (padding == m_rightPadding) return;
    m_rightPadding = padding;
    updateAll();
    emit paddingChanged();
}

void QTableBodyView::setBackgroundColor(const QColor& colour) {
    if (colour == m_backgroundColor) return;
    m_backgroundColor = colour;
    updateAll();
    emit coloursChanged();
}

void QTableBodyView::setSelectionColor(const QColor& colour) {
    if (colour == m_selectionColor) return;
    m_selectionColor = colour;
    updateAll();
    emit coloursChanged();
}

void QTableBodyView::setHoverColor(const QColor& colour) {
    if (colour == m_hoverColor) return;
    m_hoverColor = colour;
    updateAll();
    emit coloursChanged();
}

// ---- following the model ------------------------------------------------

void QTableBodyView::reload() {
    const bool flashes = m_cells.reload(m_model, clockMs());
    updateAll();
    // reload reports whether any cell is flashing; only then is the timer needed.
    if (flashes) followFlashes();
}

void QTableBodyView::onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
    if (!m_model || !topLeft.isValid() || !bottomRight.isValid()) return;
    const bool flashes = m_cells.refresh(*m_model, topLeft.row(), topLeft.column(), bottomRight.row(),
                                         bottomRight.column(), clockMs());
    // Only the changed block is repainted, clipped to the shown columns and to the item.
    update(cellsRect(topLeft.row(), topLeft.column(), bottomRight.row(), bottomRight.column()).toAlignedRect());
    if (flashes) followFlashes();
}

void QTableBodyView::followFlashes() {
    // Starting a running QBasicTimer restarts it and postpones its tick. Without this check,
    // updates that arrive faster than a frame would keep the fade from ever being drawn.
    if (!m_flashTimer.isActive()) m_flashTimer.start(kFlashFrameMs, this);
}

void QTableBodyView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_flashTimer.timerId()) {
        QQuickPaintedItem::timerEvent(event);
        return;
    }
    const TableBodyCells::Span span = m_cells.takeFlashSpan(clockMs());
    // With no flash left, the timer stops until a reload or a refresh starts another one.
    if (span.empty()) {
        m_flashTimer.stop();
        return;
    }
    update(cellsRect(span.top, span.left, span.bottom, span.right).toAlignedRect());
}

// ---- geometry -----------------------------------------------------------

// QQuickPaintedItem::update() with no rectangle stands for all of the item
// only until a rectangle is asked for in the same frame, which then is all
// that is repainted; this asks for all of it as a rectangle.
void QTableBodyView::updateAll() { update(boundingRect().toAlignedRect()); }

void QTableBodyView::geometryChanged(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChanged(newGeometry, oldGeometry);
    // A move alone keeps the picture; only a size change repaints.
    if (newGeometry.size() != oldGeometry.size()) updateAll();
}

QRectF QTableBodyView::rowRect(int row) const { return QRectF(0, row * m_rowHeight, width(), m_rowHeight); }

QRectF QTableBodyView::cellsRect(int top, int left, int bottom, int right) const {
    const int shown = m_columnWidths.size();
    // Columns are clamped to the widths known. Example with three widths: left 2 and right 5
    // become 2 to 2, while left 5 becomes 3 against right 2, which gives an empty rectangle. With
    // no widths, right is -1 and m_columnLefts is never indexed.
    left = std::max(0, std::min(left, shown));
    right = std::max(-1, std::min(right, shown - 1));
    if (right < left || bottom < top) return QRectF();
    const qreal x0 = m_columnLefts[left] - m_contentX;
    const qreal x1 = m_columnLefts[right + 1] - m_contentX;
    // Rows are not clamped here; the intersection drops any part outside the item.
    return QRectF(x0, top * m_rowHeight, x1 - x0, (bottom - top + 1) * m_rowHeight).intersected(boundingRect());
}

void QTableBodyView::updateRows(int row, int other) {
    if (row >= 0) update(rowRect(row).toAlignedRect());
    if (other >= 0) update(rowRect(other).toAlignedRect());
}

// ---- painting -----------------------------------------------------------

void QTableBodyView::paint(QPainter* painter) {
    // A partial update comes with a clip, and only that area is filled and drawn.
    const QRectF area = painter->hasClipping() ? painter->clipBoundingRect() : boundingRect();
    painter->fillRect(area, m_backgroundColor);
    paintRowMarks(painter, area);
    paintCells(painter, area, clockMs());
}

void QTableBodyView::paintRowMarks(QPainter* painter, const QRectF& area) const {
    // Hover is not drawn on the selected row, whose mark would cover it anyway.
    if (m_hoverRow >= 0 && m_hoverRow != m_selectedRow) painter->fillRect(rowRect(m_hoverRow) & area, m_hoverColor);
    if (m_selectedRow >= 0 && m_selectedRow < m_cells.rows())
        painter->fillRect(rowRect(m_selectedRow) & area, m_selectionColor);
}

void QTableBodyView::paintCells(QPainter* painter, const QRectF& area, qint64 now) const {
    const int columns = std::min(m_cells.columns(), m_columnWidths.size());
    if (columns == 0 || m_cells.rows() == 0) return;
    const int firstRow = std::max(0, int(std::floor(area.top() / m_rowHeight)));
    // Example with row height 26 and an area from y 30 to 80: firstRow is 1 and lastRow is
    // ceil(3.08) - 1 = 3, so rows 1 to 3 cover y 26 to 104.
    const int lastRow = std::min(m_cells.rows() - 1, int(std::ceil(area.bottom() / m_rowHeight)) - 1);
    int firstColumn = 0;
    while (firstColumn < columns && m_columnLefts[firstColumn + 1] - m_contentX <= area.left()) ++firstColumn;
    int lastColumn = firstColumn;
    while (lastColumn + 1 < columns && m_columnLefts[lastColumn + 1] - m_contentX < area.right()) ++lastColumn;
    if (firstColumn >= columns) return;

    // Flashes first, then every text over them.
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstColumn; c <= lastColumn; ++c) {
            const TableBodyCells::Cell& cell = m_cells.at(r, c);
            const qreal level = TableBodyCells::flashLevel(cell, now);
            if (level <= 0 || cell.flashColor.alpha() == 0) continue;
            QColor colour = cell.flashColor;
            // The flash colour's alpha is scaled by level, so the fill fades as level falls.
            colour.setAlphaF(colour.alphaF() * level);
            painter->fillRect(QRectF(m_columnLefts[c] - m_contentX, r * m_rowHeight, m_columnWidths[c], m_rowHeight),
                              colour);
        }
    }
    // Texts are never clipped and can reach into a neighbouring cell, so a single pass would let
    // that neighbour's flash paint over them.
    painter->setFont(m_cells.font());
    QRgb pen = 0;
    bool penSet = false;
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstColumn; c <= lastColumn; ++c) {
            const TableBodyCells::Cell& cell = m_cells.at(r, c);
            if (cell.text.isEmpty()) continue;
            // setPen is called only when the colour differs from the previous text's; penSet
            // covers the first text.
            if (!penSet || cell.color.rgba() != pen) {
                pen = cell.color.rgba();
                penSet = true;
                painter->setPen(cell.color);
            }
            const QRectF rect(m_columnLefts[c] - m_contentX, r * m_rowHeight, m_columnWidths[c], m_rowHeight);
            painter->drawStaticText(textOrigin(cell, rect), cell.layout);
        }
    }
}

// Where a cell's laid out text starts (its top left corner) in `rect`.
QPointF QTableBodyView::textOrigin(const TableBodyCells::Cell& cell, const QRectF& rect) const {
    const QSizeF size = cell.layout.size();
    const qreal left = rect.left() + m_leftPadding;
    const qreal room = rect.width() - m_leftPadding - m_rightPadding;
    // Example: a cell at x 100, 80 wide, with paddings of 4 and 4 and text 30 wide. The room is
    // 72, so centred x = 104 + 21 = 125, left x = 104 and right x = 146. A text wider than the
    // room starts left of the padding and is not clipped.
    qreal x = left + (room - size.width()) / 2;
    if (cell.align == kAlignLeft) x = left;
    else if (cell.align == kAlignRight) x = left + room - size.width();
    const qreal y = rect.top() + (rect.height() - size.height()) / 2;
    return QPointF(x, y);
}
