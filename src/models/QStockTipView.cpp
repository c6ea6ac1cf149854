/*
 * Paints stock tips straight from a QStockTipModel, without delegates. Each row shows a time,
 * name, tip and value, laid out in sixths of a group's width. Style 1 draws one column from the
 * top. Style 0 draws a header row and fills kFullViewGroups groups top to bottom, moving to the
 * next group when a row would pass the bottom. rowsPerGroup, rowsPerPage and indexAt repeat that
 * layout, so the owner's scrolling and hit testing match what paint draws. setStyle and
 * setRowHeight only store their values, so the owner calls update() after them.
 */
#include "models/QStockTipView.h"

#include <QPainter>

#include <algorithm>

#include "models/QStockTipModel.h"
#include "models/PaintedListPalette.h"
#include "util/ChinaTimeText.h"

namespace {
using namespace PaintedListPalette;
const QColor kName(0x00, 0xF4, 0xFF);
}  // namespace

QStockTipView::QStockTipView(QQuickItem* parent) : QQuickPaintedItem(parent) {
    m_font.setFamily(QStringLiteral("Microsoft YaHei"));
    m_font.setPointSize(11);
    m_font.setWeight(50);
    // m_time is refilled for every painted row, so its buffer is reused.
    m_time.reserve(8);
}

void QStockTipView::setModel(QStockTipModel* model) {
    // Drops every connection from the old model to this view, not only the two made below.
    if (m_model) disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (model) {
        connect(model, &QStockTipModel::dataUpdated, this, &QStockTipView::onDataUpdated);
        connect(model, &QStockTipModel::selectIndexChanged, this, &QStockTipView::onSelectIndexChanged);
    }
}

void QStockTipView::setStyle(int style) { m_style = style; }

void QStockTipView::setRowHeight(int rowHeight) { m_rowHeight = rowHeight; }

void QStockTipView::onDataUpdated(int) { update(); }

void QStockTipView::onSelectIndexChanged(int) { update(); }

int QStockTipView::rowsPerGroup() const {
    if (m_rowHeight <= 0) return 1;
    const int h = int(height());
    // Rows that fit under the header row. Example: height 200 and row height 25 give (200 - 50) /
    // 25 + 1 = 7, rows at y = 25 to 175. That is the same count paint fits before it wraps.
    return std::max(1, (h - 2 * m_rowHeight) / m_rowHeight + 1);
}

int QStockTipView::rowsPerPage() const {
    if (m_rowHeight <= 0) return 1;
    if (m_style != 0) return std::max(1, int(height()) / m_rowHeight);
    return rowsPerGroup() * kFullViewGroups;
}

int QStockTipView::indexAt(qreal x, qreal y) const {
    if (!m_model || m_rowHeight <= 0 || x < 0 || y < 0 || x >= width()) return -1;
    int index;
    if (m_style != 0) {
        index = int(y) / m_rowHeight;
    } else {
        const int w = int(width() / kFullViewGroups);
        if (y < m_rowHeight || y >= height() || w <= 0) return -1;
        // Example with group width 200, row height 25 and seven rows a group: the point (450, 80)
        // is row (80 - 25) / 25 = 2 of group 450 / 200 = 2, so it is item 2 * 7 + 2 = 16 after
        // m_first.
        const int row = (int(y) - m_rowHeight) / m_rowHeight;
        if (row >= rowsPerGroup()) return -1;
        index = (int(x) / w) * rowsPerGroup() + row;
    }
    index += m_first;
    return index < m_model->rowCount() ? index : -1;
}

// Keeps a group's time and value off the lines between the groups, so a
// value never runs into the next group's time.
constexpr int kGroupPadding = 6;

// Header texts sit where paint puts a row's cells, so each title lines up with its column.
void QStockTipView::paintHeader(QPainter* painter, int columns, int w, int s) {
    painter->setPen(kText);
    for (int k = 0; k < columns; ++k) {
        const int gx = k * w;
        painter->drawText(QRect(gx + kGroupPadding, 0, s, m_rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                          QStringLiteral("时间"));
        painter->drawText(QRect(gx + s, 0, 2 * s, m_rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                          QStringLiteral("名称"));
        painter->drawText(QRect(gx + 3 * s, 0, 2 * s, m_rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                          QStringLiteral("类型"));
        painter->drawText(QRect(gx + 5 * s - kGroupPadding, 0, s, m_rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                          QStringLiteral("值"));
    }
    painter->setPen(kGridLine);
    // Vertical lines run between the groups, and one horizontal line runs under the header.
    for (int k = 1; k < columns; ++k) painter->drawLine(k * w, 0, k * w, int(height()));
    painter->drawLine(0, m_rowHeight, int(width()), m_rowHeight);
}

void QStockTipView::paint(QPainter* painter) {
    if (!isVisible() || !m_model) return;
    const int columns = m_style == 0 ? kFullViewGroups : 1;
    const int w = int(width() / columns);
    // A sixth of a group: one for the time, two each for name and tip, one for the value.
    const int s = w / 6;
    const int count = m_model->rowCount();
    const int selected = m_model->selectIndex();
    painter->setFont(m_font);
    painter->fillRect(QRectF(0, 0, width(), height()), m_style == 0 ? kHeaderBackground : kListBackground);
    if (m_style == 0) paintHeader(painter, columns, w, s);
    // A zero row height would never let y reach the bottom edge of a single column, so nothing is
    // drawn below the background.
    if (m_rowHeight <= 0) return;
    const int h = int(height());
    int gx = 0;
    int y = m_style == 0 ? m_rowHeight : 0;
    for (int i = m_first; i < count; ++i) {
        // One column stops at the bottom edge: nothing below it is seen.
        if (m_style != 0 && y >= h) break;
        // i stays below the model's row count, so the item exists.
        const QStockTipModel::Item* item = m_model->itemAt(i);
        if (i == selected) painter->fillRect(gx, y, w, m_rowHeight, kSelected);
        ChinaTimeText::writeHourMinute(item->time, m_time);
        painter->setPen(kText);
        painter->drawText(QRect(gx + kGroupPadding, y, s, m_rowHeight), Qt::AlignLeft | Qt::AlignVCenter, m_time);
        painter->setPen(kName);
        painter->drawText(QRect(gx + s, y, 2 * s, m_rowHeight), Qt::AlignLeft | Qt::AlignVCenter, item->name);
        // text_color is a #rrggbb string made by colourOf, parsed again for each row.
        const QColor colour(item->text_color);
        painter->setPen(colour);
        painter->drawText(QRect(gx + 3 * s, y, 2 * s, m_rowHeight), Qt::AlignLeft | Qt::AlignVCenter, item->tip);
        // A value wider than its column (a narrow side list) runs into the
        // tip column's free space instead of losing its leading digits.
        painter->drawText(QRect(gx + 5 * s - kGroupPadding, y, s, m_rowHeight),
                          Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, item->val);
        y += m_rowHeight;
        // In style 0 the next row starts at the top of the next group when it would pass the
        // bottom edge.
        if (m_style == 0 && y > h - m_rowHeight) {
            gx += w;
            y = m_rowHeight;
        }
    }
}
