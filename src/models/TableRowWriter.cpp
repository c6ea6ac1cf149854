/*
 * Turns one quote record into a row of table cells. write() walks the layout's columns and calls
 * format() for each one. format() puts the cell's text into the shared m_text buffer and picks its
 * colour and alignment. flashColor() checks the flash column against the security's memo from the
 * last reply. Only fields that differ are stored, and each change is noted in a CellChanges. The
 * caller can merge these across rows to get one changed range. remember() copies a row's flash
 * text into a memo, or only its number when the text is too long.
 */
#include "models/TableRowWriter.h"

#include <cstring>

#include "models/TableColors.h"

namespace {

// Qt alignment flags as the views read them.
constexpr int kAlignCentre = 4;
constexpr int kAlignLeft = 1;
constexpr int kAlignRight = 2;

// A record's price decimals as HUtil takes them (unsigned, so a negative
// count asks for the most).
unsigned decimalsOf(const QuoteRealTimeMarket& record) { return unsigned(int(record.info.decimal)); }

// Returns null when the record has no texts. Any kind other than Industry or Region reads the
// concept text, and format() only calls this for Industry, Region and Concept.
const char* securityText(const QuoteRealTimeMarket& record, TableLayout::Cell kind) {
    if (!record.texts) return nullptr;
    switch (kind) {
    case TableLayout::Cell::Industry: return record.texts->industry;
    case TableLayout::Cell::Region: return record.texts->region;
    default: return record.texts->concept;
    }
}

// Takes `color` unless the cell already holds that colour; answers whether
// the cell's colour text changed.
bool storeColor(QString& target, const QString& color) {
    // TableColors hands out shared constants, so the same data pointer means the same colour and
    // no string compare is needed.
    if (target.constData() == color.constData()) return false;
    const bool differs = target != color;
    target = color;  // shares the constant, so the next compare is by address
    return differs;
}

}  // namespace

// firstColumn below zero marks an empty range. For example, touch(3) and then touch(1) leaves the
// range at 1..3.
void CellChanges::touch(int column) {
    if (firstColumn < 0 || column < firstColumn) firstColumn = column;
    if (column > lastColumn) lastColumn = column;
}

// The empty case must return early: touching its -1 would drag firstColumn down to -1. Merging
// 2..4 into 1..3 gives 1..4, and the flags are OR'd.
void CellChanges::merge(const CellChanges& other) {
    if (!other.any()) return;
    touch(other.firstColumn);
    touch(other.lastColumn);
    text = text || other.text;
    color = color || other.color;
    acolor = acolor || other.acolor;
    align = align || other.align;
}

// memcmp compares the whole code array, so bytes after a terminator must match too.
bool TableRowWriter::sameSecurity(const QuoteCodeInfo& info, const QuoteCodeKey& key) {
    return info.market == key.market && std::memcmp(info.code, key.code, sizeof key.code) == 0;
}

// The Close column flashes on the close price; any other flash column flashes on rf_rate.
float TableRowWriter::flashValue(const TableLayout& layout, const QuoteRealTimeMarket& record) {
    const int column = layout.flashColumn();
    if (column < 0) return 0.0f;
    return layout.column(column).cell == TableLayout::Cell::Close ? record.close : record.rf_rate;
}

void TableRowWriter::remember(FlashMemo& memo, const QuoteCodeInfo& info, float value, const QString& text) {
    std::memcpy(memo.key.code, info.code, sizeof memo.key.code);
    memo.key.market = info.market;
    memo.value = value;
    // A text too long for the memo keeps length -1. flashColor() then decides "changed" by
    // comparing numbers instead of text.
    if (text.size() > FlashMemo::kTextCapacity) {
        memo.length = -1;
        return;
    }
    memo.length = text.size();
    std::memcpy(memo.text, text.utf16(), size_t(text.size()) * sizeof(char16_t));
}

const QString& TableRowWriter::flashColor(const FlashMemo* previous, float value) const {
    if (!previous) return TableColors::noFlash();
    // With the text kept, a change is judged on the formatted text, so a move hidden by rounding
    // does not flash.
    const bool textChanged = previous->length < 0
                                 ? value != previous->value
                                 : previous->length != m_text.size() ||
                                       std::memcmp(previous->text, m_text.data(),
                                                   size_t(previous->length) * sizeof(char16_t)) != 0;
    if (!textChanged) return TableColors::noFlash();
    // The direction comes from the number. A changed text over an equal number gets no flash,
    // while 10.00 to 10.01 flashes rise.
    if (value > previous->value) return TableColors::flashRise();
    if (value < previous->value) return TableColors::flashFall();
    return TableColors::noFlash();
}

void TableRowWriter::format(TableLayout::Cell kind, const QuoteRealTimeMarket& r, int sequence, const QString** color,
                            int* align) {
    using Cell = TableLayout::Cell;
    using namespace TableColors;
    // Computed once for the price cells below. Every case sets its own colour, and alignment stays
    // right unless the case overrides it.
    const unsigned dec = decimalsOf(r);
    *align = kAlignRight;
    switch (kind) {
    case Cell::Sequence:
        m_text.setInteger(sequence);
        *color = &yellow();
        *align = kAlignCentre;
        return;
    case Cell::Code:
        m_text.setUtf8(r.info.code, int(sizeof r.info.code));
        *color = &yellow();
        *align = kAlignLeft;
        return;
    case Cell::Name:
        m_text.setUtf8(r.info.name, int(sizeof r.info.name));
        *color = &yellow();
        *align = kAlignLeft;
        return;
    case Cell::Close:
        m_text.setPrice(r.close, dec);
        *color = &priceColor(r.close, r.pre_close);
        return;
    case Cell::ChangeRate:
        // rf_rate is a fraction. For example, 0.0123 shows as 1.23 with two decimals, and its
        // colour comes from the raw sign.
        m_text.setRate(r.rf_rate * 100, 2, r.close);
        *color = &priceColor(r.rf_rate, 0);
        return;
    case Cell::Change:
        m_text.setPrice(r.rf_value, 2);
        *color = &priceColor(r.rf_value, 0);
        return;
    case Cell::Industry:
    case Cell::Region:
    case Cell::Concept: {
        const char* text = securityText(r, kind);
        m_text.setUtf8(text, text ? int(std::strlen(text)) : 0);
        *color = &cyan();
        return;
    }
    case Cell::Speed:
        m_text.setPrice(r.speed * 100, 2);
        *color = &priceColor(r.speed, 0);
        return;
    case Cell::Volume:
        m_text.setVolume(float(r.vol));
        *color = &yellow();
        return;
    case Cell::Amount:
        m_text.setVolume(float(r.sum));
        *color = &yellow();
        return;
    case Cell::Turnover:
        m_text.setRate(r.swap * 100, 2, r.close);
        *color = &yellow();
        return;
    case Cell::CurrentVolume:
        m_text.setVolume(float(r.cur_vol));
        *color = &yellow();
        return;
    case Cell::PreClose:
        m_text.setPrice(r.pre_close, dec);
        *color = &priceColor(r.pre_close, r.pre_close);
        return;
    case Cell::Open:
        m_text.setPrice(r.open, dec);
        *color = &priceColor(r.open, r.pre_close);
        return;
    case Cell::High:
        m_text.setPrice(r.high, dec);
        *color = &priceColor(r.high, r.pre_close);
        return;
    case Cell::Low:
        m_text.setPrice(r.low, dec);
        *color = &priceColor(r.low, r.pre_close);
        return;
    case Cell::VolumeRatio: {
        const float ratio = r.vol_rate / 100;  // the record holds the ratio x 100
        m_text.setPrice(ratio, 2);
        *color = &priceColor(ratio, 1.0f);
        return;
    }
    case Cell::OrderRatio:
        // Unlike ChangeRate, the colour is taken from the scaled value, which has the same sign as
        // the raw one.
        m_text.setRate(r.committee * 100, 2, r.close);
        *color = &priceColor(r.committee * 100, 0);
        return;
    case Cell::Amplitude:
        m_text.setRate(r.amplitude * 100, 2, r.close);
        *color = &yellow();
        return;
    case Cell::InnerVolume:
        m_text.setVolume(float(r.green_vol));
        *color = &fall();
        return;
    case Cell::OuterVolume:
        m_text.setVolume(float(r.red_vol));
        *color = &rise();
        return;
    case Cell::PeRatio:
        m_text.setPrice(r.pe, 2);
        *color = &yellow();
        return;
    case Cell::AmountWhite:
        m_text.setVolume(float(r.sum));
        *color = &flat();
        return;
    case Cell::VolumeRatioPercent:
        // The home page shows the raw ratio as a percentage.
        m_text.setRate(r.vol_rate, 2, r.close);
        *color = &flat();
        return;
    case Cell::FiveMinuteChange:
        m_text.setRate(r.m5_rf_rate * 100, 2, r.close);
        *color = &priceColor(r.m5_rf_rate, 0);
        return;
    case Cell::AmplitudeColoured:
        m_text.setRate(r.amplitude * 100, 2, r.close);
        *color = &priceColor(r.amplitude, 0);
        return;
    }
}

CellChanges TableRowWriter::write(std::vector<TableItemData>& cells, const TableLayout& layout,
                                  const QuoteRealTimeMarket& record, int sequence, const FlashMemo* previous) {
    CellChanges changes;
    const int count = layout.columnCount();
    // The row is resized only when the column count changes, so a reused row keeps its strings and
    // their storage.
    if (int(cells.size()) != count) cells.resize(size_t(count));
    for (int c = 0; c < count; ++c) {
        TableItemData& cell = cells[size_t(c)];
        const QString* color = nullptr;
        int align = 0;
        format(layout.column(c).cell, record, sequence, &color, &align);
        // Only the layout's flash column can get a flash colour; every other cell is reset to
        // noFlash.
        const QString& acolor =
            c == layout.flashColumn() ? flashColor(previous, flashValue(layout, record)) : TableColors::noFlash();
        bool touched = false;
        // storeInto answers whether the text changed. The chained assignment sets both the row
        // flag and this cell's flag.
        if (m_text.storeInto(cell.text)) touched = changes.text = true;
        if (storeColor(cell.color, *color)) touched = changes.color = true;
        if (storeColor(cell.acolor, acolor)) touched = changes.acolor = true;
        if (cell.align != align) {
            cell.align = align;
            touched = changes.align = true;
        }
        // A column enters the range only when one of its fields changed, so the caller's
        // dataChanged covers just those columns.
        if (touched) changes.touch(c);
    }
    return changes;
}
