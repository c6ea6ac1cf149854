#pragma once

// The columns of each header mode of the quote tables: title, what the cell
// shows, the quote field a click on the title sorts by, and the column whose
// changes flash.
//
// Modes: 0 and 1 the full board, 2 the home watch-list, 3 the blocks of a
// stock, 4 the ranking board, 5 to 10 the monitor lists; any other mode has
// no columns.
class TableLayout {
public:
    // What a cell shows; the rules are in TableRowWriter.
    enum class Cell {
        Sequence,
        Code,
        Name,
        Close,
        ChangeRate,
        Change,
        Industry,
        Region,
        Concept,
        Speed,
        Volume,
        Amount,
        Turnover,
        CurrentVolume,
        PreClose,
        Open,
        High,
        Low,
        VolumeRatio,
        OrderRatio,
        Amplitude,
        InnerVolume,
        OuterVolume,
        PeRatio,
        // Mode-specific forms.
        AmountWhite,         // the turnover in white
        VolumeRatioPercent,  // the raw volume ratio shown as a percentage, in white
        FiveMinuteChange,    // the 5-minute change rate, coloured by its sign
        AmplitudeColoured,   // the amplitude coloured by its sign
    };

    struct Column {
        const char* title;  // UTF-8
        Cell cell;
        int sortField;  // -1: not sortable
    };

    static TableLayout forMode(int mode);

    int columnCount() const { return m_count; }
    const Column& column(int i) const { return m_columns[i]; }
    // The quote field of column i, -1 when it cannot be sorted or is out of range.
    int sortField(int column) const;
    // The column whose text changes flash, -1 for none.
    int flashColumn() const { return m_flashColumn; }

private:
    TableLayout(const Column* columns, int count, int flashColumn)
        : m_columns(columns), m_count(count), m_flashColumn(flashColumn) {}

    const Column* m_columns;
    int m_count;
    int m_flashColumn;
};
