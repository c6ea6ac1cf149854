/*
 * Keeps a flat row-major cache of painted cells that mirrors a table model. reload resizes the
 * cache, carries over cells at surviving places and reads every cell. refresh reads a clamped
 * block. read lays out text and parses colours only on change, and it starts flashes.
 * takeFlashSpan gives the owner the block to repaint and retires finished flashes. Role numbers
 * are looked up by name in reload, so refresh and read rely on an earlier reload.
 */
#include "models/TableBodyCells.h"

#include <QAbstractItemModel>
#include <QTextOption>
#include <QTransform>

#include <algorithm>

void TableBodyCells::setFont(const QFont& font) {
    // An equal font skips laying out every cell again.
    if (font == m_font) return;
    m_font = font;
    for (Cell& cell : m_cells) layOut(cell);
}

TableBodyCells::Roles TableBodyCells::rolesOf(const QAbstractItemModel& model) {
    Roles roles;
    const QHash<int, QByteArray> names = model.roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.value() == "text_") roles.text = it.key();
        else if (it.value() == "color_") roles.color = it.key();
        else if (it.value() == "acolor_") roles.flashColor = it.key();
        else if (it.value() == "isrun_") roles.running = it.key();
        else if (it.value() == "align_") roles.align = it.key();
    }
    return roles;
}

bool TableBodyCells::reload(const QAbstractItemModel* model, qint64 now) {
    const int rows = model ? model->rowCount() : 0;
    const int columns = model ? model->columnCount() : 0;
    if (rows != m_rows || columns != m_columns) {
        // Cells keep their places (row, column), so what was shown there is
        // what a new text compares with.
        std::vector<Cell> cells(size_t(rows) * size_t(columns));
        // Only the overlap of the old and new shapes is carried over: going from 3x4 to 2x5 keeps
        // rows 0-1 and columns 0-3, and every other cell starts empty.
        for (int r = 0; r < std::min(rows, m_rows); ++r) {
            for (int c = 0; c < std::min(columns, m_columns); ++c)
                cells[size_t(r) * size_t(columns) + size_t(c)] = std::move(m_cells[size_t(r) * size_t(m_columns) + size_t(c)]);
        }
        m_cells = std::move(cells);
        m_rows = rows;
        m_columns = columns;
    }
    // A null model has already emptied the cache above and answers that nothing flashed.
    if (!model) return false;
    m_roles = rolesOf(*model);
    // With zero rows or columns the range is empty, so nothing is read.
    return refresh(*model, 0, 0, rows - 1, columns - 1, now);
}

bool TableBodyCells::refresh(const QAbstractItemModel& model, int top, int left, int bottom, int right, qint64 now) {
    top = std::max(top, 0);
    left = std::max(left, 0);
    // Clamping to the held shape keeps requests inside m_cells, and a block lying wholly outside
    // reads nothing.
    bottom = std::min(bottom, m_rows - 1);
    right = std::min(right, m_columns - 1);
    bool flashes = false;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) flashes |= read(model, r, c, now);
    }
    return flashes;
}

bool TableBodyCells::read(const QAbstractItemModel& model, int row, int column, qint64 now) {
    Cell& cell = m_cells[size_t(row) * size_t(m_columns) + size_t(column)];
    const QModelIndex index = model.index(row, column);
    const QString text = model.data(index, m_roles.text).toString();
    const bool running = model.data(index, m_roles.running).toBool();
    // The key is taken before cell.text is overwritten below, and a change to colour or alignment
    // alone never flashes.
    const bool keyChanged = running != cell.running || text != cell.text;
    if (text != cell.text) {
        cell.text = text;
        layOut(cell);
    }
    const QString colorName = model.data(index, m_roles.color).toString();
    if (colorName != cell.colorName) {
        cell.colorName = colorName;
        cell.color = QColor(colorName);
    }
    const QString flashColorName = model.data(index, m_roles.flashColor).toString();
    if (flashColorName != cell.flashColorName) {
        cell.flashColorName = flashColorName;
        cell.flashColor = QColor(flashColorName);
    }
    cell.align = model.data(index, m_roles.align).toInt();
    cell.running = running;
    // A cell that stops running updates its fields but starts no flash. A running cell with a new
    // text restarts its fade from full strength at now.
    if (!keyChanged || !running) return false;
    cell.flashed = true;
    cell.flashStart = now;
    return true;
}

// Plain text with the fractional advances Qt Quick's Text uses, so a
// painted cell reads as a Text item would.
void TableBodyCells::layOut(Cell& cell) {
    ++m_layoutCount;
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setWrapMode(QTextOption::NoWrap);
    cell.layout.setTextFormat(Qt::PlainText);
    cell.layout.setTextOption(option);
    cell.layout.setText(cell.text);
    cell.layout.prepare(QTransform(), m_font);
}

qreal TableBodyCells::flashLevel(const Cell& cell, qint64 now) {
    if (!cell.flashed) return 0;
    const qint64 age = now - cell.flashStart;
    // A start later than now reads as full strength; at an age of 250 of 1000 ms the level is
    // 0.75.
    if (age < 0) return 1;
    if (age >= kFlashMs) return 0;
    return 1.0 - qreal(age) / qreal(kFlashMs);
}

TableBodyCells::Span TableBodyCells::takeFlashSpan(qint64 now) {
    Span span;
    span.top = m_rows;
    span.left = m_columns;
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            Cell& cell = m_cells[size_t(r) * size_t(m_columns) + size_t(c)];
            if (!cell.flashed) continue;
            // An expired cell still joins the span this once, so its last faded frame gets
            // repainted; later calls skip it.
            if (now - cell.flashStart >= kFlashMs) cell.flashed = false;
            span.top = std::min(span.top, r);
            span.bottom = std::max(span.bottom, r);
            span.left = std::min(span.left, c);
            span.right = std::max(span.right, c);
        }
    }
    return span;
}
