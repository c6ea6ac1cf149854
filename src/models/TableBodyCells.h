#pragma once

#include <QColor>
#include <QFont>
#include <QStaticText>
#include <QString>

#include <vector>

class QAbstractItemModel;

// The cells of a quote table body shaped for painting: for every cell of a
// table model (rows × columns, read by the role names text_, color_, acolor_,
// isrun_ and align_) its text already laid out in the font, its colours
// parsed, its alignment, and when its flash began.
//
// A text is laid out when it changes and only then, so a repaint costs no
// layout and an update lays out only the texts that changed. Colours are
// parsed only when their name changes.
//
// Flash: a cell whose flash key (its text and whether it runs) changes while
// isrun_ is true starts to flash: its acolor_ covers the cell at full
// strength and fades out linearly over kFlashMs. A cell that keeps its text
// does not flash again, so a price flashes at each move.
//
// Times are milliseconds of one monotonic clock the owner reads; GUI thread
// only, like the model it reads.
class TableBodyCells {
public:
    static constexpr qint64 kFlashMs = 1000;

    struct Cell {
        QString text;
        QString colorName;
        QString flashColorName;
        QColor color;
        QColor flashColor;
        QStaticText layout;
        int align = 0;  // as the model gives it: 1 left, 2 right, anything else centred
        bool running = false;
        bool flashed = false;  // flashStart holds a start
        qint64 flashStart = 0;
    };

    // Lays every text out again in `font`.
    void setFont(const QFont& font);
    const QFont& font() const { return m_font; }

    // Takes every cell of `model` (null: none) after a reset or a change of
    // shape. A cell at a place the table had before compares with what was
    // there, so a reload flashes as an update would. Answers whether a
    // cell started to flash.
    bool reload(const QAbstractItemModel* model, qint64 now);
    // Takes the cells of rows top..bottom, columns left..right (inclusive,
    // clamped to the cells held). Answers whether a cell started to flash.
    bool refresh(const QAbstractItemModel& model, int top, int left, int bottom, int right, qint64 now);

    // How many texts have been laid out so far (tests show what an update
    // costs with it).
    int layoutCount() const { return m_layoutCount; }

    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    const Cell& at(int row, int column) const { return m_cells[size_t(row) * size_t(m_columns) + size_t(column)]; }

    // How strongly a cell's flash shows at `now`: 1 when it starts, falling
    // to 0 at kFlashMs; 0 for a cell that is not flashing.
    static qreal flashLevel(const Cell& cell, qint64 now);
    // Rows top..bottom and columns left..right of a block of cells; empty
    // when bottom < top.
    struct Span {
        int top = 0;
        int left = 0;
        int bottom = -1;
        int right = -1;
        bool empty() const { return bottom < top || right < left; }
    };
    // The cells to repaint for the flashes at `now`: those still flashing and
    // those whose flash ended since the last call, which count as flashing
    // no more from then on.
    Span takeFlashSpan(qint64 now);

private:
    struct Roles {
        int text = -1;
        int color = -1;
        int flashColor = -1;
        int running = -1;
        int align = -1;
    };

    static Roles rolesOf(const QAbstractItemModel& model);
    bool read(const QAbstractItemModel& model, int row, int column, qint64 now);
    void layOut(Cell& cell);

    QFont m_font;
    Roles m_roles;
    std::vector<Cell> m_cells;  // row after row
    int m_rows = 0;
    int m_columns = 0;
    int m_layoutCount = 0;
};
