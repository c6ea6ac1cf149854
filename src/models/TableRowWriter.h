#pragma once

#include <vector>

#include "models/CellText.h"
#include "models/TableItemData.h"
#include "models/TableLayout.h"
#include "vadizada.h"

// What the last reply showed in a row's flash column, kept while the row's
// cells are rewritten, so a security's new text can be compared with its old
// one wherever the security now stands.
struct FlashMemo {
    static constexpr int kTextCapacity = 24;

    QuoteCodeKey key;
    float value;  // the number behind the text
    int length;   // -1: the text was longer than the capacity
    char16_t text[kTextCapacity];
};

// The cells a write changed: a column range and the fields touched.
struct CellChanges {
    int firstColumn = -1;
    int lastColumn = -1;
    bool text = false;
    bool color = false;
    bool acolor = false;
    bool align = false;

    bool any() const { return firstColumn >= 0; }
    void touch(int column);
    void merge(const CellChanges& other);
};

// Turns one real-time record into the cells of a table row, by the rules of
// each cell kind (TableLayout::Cell), writing only what differs from what the
// row holds: once a row exists, rewriting it allocates nothing unless a text
// grows past its storage.
//
// Flash: the layout's flash column of a security whose text there changed
// since the last reply gets a translucent rise or fall background by the
// direction of the number behind it; every other cell gets none.
class TableRowWriter {
public:
    // Rewrites `cells` (resized to the layout) for `record`; `sequence` is the
    // number shown in the "序号" column; `previous` is the security's memo
    // from the last reply, null when it was not shown.
    CellChanges write(std::vector<TableItemData>& cells, const TableLayout& layout, const QuoteRealTimeMarket& record,
                      int sequence, const FlashMemo* previous);

    // The number behind the flash column's text (0 without a flash column).
    static float flashValue(const TableLayout& layout, const QuoteRealTimeMarket& record);
    static void remember(FlashMemo& memo, const QuoteCodeInfo& info, float value, const QString& text);
    static bool sameSecurity(const QuoteCodeInfo& info, const QuoteCodeKey& key);

private:
    // Formats cell `kind` of `record` into m_text; answers its colour and alignment.
    void format(TableLayout::Cell kind, const QuoteRealTimeMarket& record, int sequence, const QString** color,
                int* align);
    const QString& flashColor(const FlashMemo* previous, float value) const;

    CellText m_text;
};
