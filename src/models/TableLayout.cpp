/*
 * Holds one static column table per header mode, and forMode picks one. A TableLayout only points
 * into these arrays, and their static storage keeps them alive for every layout. Each entry pairs
 * a title, a cell kind and a sort field, with -1 marking a column that cannot be sorted. The flash
 * column is chosen per mode next to its table.
 */
#include "models/TableLayout.h"

namespace {

using Cell = TableLayout::Cell;
using Column = TableLayout::Column;

// Column titles and sort fields are part of what the user sees and what the
// quote library sorts by; "振幅" and "震幅" are both in use, per mode.
const Column kFullBoard[] = {
    {"序号", Cell::Sequence, -1},      {"代码", Cell::Code, 1},          {"名称", Cell::Name, -1},
    {"最新", Cell::Close, 8},          {"涨跌幅", Cell::ChangeRate, 34}, {"涨跌额", Cell::Change, 35},
    {"行业", Cell::Industry, -1},      {"地区", Cell::Region, -1},       {"概念", Cell::Concept, -1},
    {"涨速", Cell::Speed, 58},         {"成交量", Cell::Volume, 9},      {"成交额", Cell::Amount, 11},
    {"换手率", Cell::Turnover, 37},    {"现量", Cell::CurrentVolume, 10}, {"昨收", Cell::PreClose, 4},
    {"今开", Cell::Open, 5},           {"最高", Cell::High, 6},          {"最低", Cell::Low, 7},
    {"量比", Cell::VolumeRatio, 33},   {"委比", Cell::OrderRatio, 38},   {"振幅", Cell::Amplitude, 41},
    {"内盘", Cell::InnerVolume, -1},   {"外盘", Cell::OuterVolume, -1},
};

// The home watch-list has no code column and puts the rate before the close, yet the close still
// sits at index 3.
const Column kHomeWatchList[] = {
    {"序号", Cell::Sequence, -1},     {"名称", Cell::Name, -1},  {"涨跌幅", Cell::ChangeRate, 34},
    {"最新", Cell::Close, 8},         {"成交额", Cell::AmountWhite, 11}, {"量比", Cell::VolumeRatioPercent, 33},
};

const Column kBlocksOfStock[] = {
    {"序号", Cell::Sequence, -1},
    {"名称", Cell::Name, -1},
    {"涨跌幅", Cell::ChangeRate, 34},
    {"成交额", Cell::AmountWhite, 11},
};

// The ranking board drops industry, region, concept and speed, moves the amount after the low
// price and adds the PE column. Every cell it shares with the full board keeps the same sort
// field.
const Column kRanking[] = {
    {"序号", Cell::Sequence, -1},    {"代码", Cell::Code, 1},           {"名称", Cell::Name, -1},
    {"最新", Cell::Close, 8},        {"涨跌幅", Cell::ChangeRate, 34},  {"涨跌额", Cell::Change, 35},
    {"成交量", Cell::Volume, 9},     {"换手率", Cell::Turnover, 37},    {"现量", Cell::CurrentVolume, 10},
    {"昨收", Cell::PreClose, 4},     {"今开", Cell::Open, 5},           {"最高", Cell::High, 6},
    {"最低", Cell::Low, 7},          {"成交额", Cell::Amount, 11},      {"量比", Cell::VolumeRatio, 33},
    {"委比", Cell::OrderRatio, 38},  {"震幅", Cell::Amplitude, 41},     {"内盘", Cell::InnerVolume, -1},
    {"外盘", Cell::OuterVolume, -1}, {"市盈率", Cell::PeRatio, 40},
};

// The monitor lists share four columns and add one; none sorts.
const Column kMonitorChange[] = {
    {"序号", Cell::Sequence, -1}, {"代码", Cell::Code, -1}, {"名称", Cell::Name, -1}, {"最新", Cell::Close, -1},
    {"涨幅", Cell::ChangeRate, -1},
};
const Column kMonitorFiveMinute[] = {
    {"序号", Cell::Sequence, -1}, {"代码", Cell::Code, -1}, {"名称", Cell::Name, -1}, {"最新", Cell::Close, -1},
    {"涨幅", Cell::FiveMinuteChange, -1},
};
const Column kMonitorVolumeRatio[] = {
    {"序号", Cell::Sequence, -1}, {"代码", Cell::Code, -1}, {"名称", Cell::Name, -1}, {"最新", Cell::Close, -1},
    {"量比", Cell::VolumeRatio, -1},
};
const Column kMonitorAmplitude[] = {
    {"序号", Cell::Sequence, -1}, {"代码", Cell::Code, -1}, {"名称", Cell::Name, -1}, {"最新", Cell::Close, -1},
    {"振幅", Cell::AmplitudeColoured, -1},
};
const Column kMonitorOrderRatio[] = {
    {"序号", Cell::Sequence, -1}, {"代码", Cell::Code, -1}, {"名称", Cell::Name, -1}, {"最新", Cell::Close, -1},
    {"委比", Cell::OrderRatio, -1},
};
const Column kMonitorAmount[] = {
    {"序号", Cell::Sequence, -1}, {"代码", Cell::Code, -1}, {"名称", Cell::Name, -1}, {"最新", Cell::Close, -1},
    {"金额", Cell::AmountWhite, -1},
};

// The array length comes from the type at compile time, so a table's count always matches its
// entries; kBlocksOfStock gives 4.
template <int N>
constexpr int countOf(const Column (&)[N]) {
    return N;
}

constexpr int kCloseColumn = 3;  // "最新" wherever the mode has it there
// The blocks-of-stock table has no close column, so its change rate at index 2 is the one that
// flashes.
constexpr int kBlockChangeColumn = 2;

}  // namespace

TableLayout TableLayout::forMode(int mode) {
    switch (mode) {
    case 0:
    // Modes 0 and 1 share one table and flash the close column at index 3.
    case 1: return TableLayout(kFullBoard, countOf(kFullBoard), kCloseColumn);
    case 2: return TableLayout(kHomeWatchList, countOf(kHomeWatchList), kCloseColumn);
    case 3: return TableLayout(kBlocksOfStock, countOf(kBlocksOfStock), kBlockChangeColumn);
    case 4: return TableLayout(kRanking, countOf(kRanking), kCloseColumn);
    case 5: return TableLayout(kMonitorChange, countOf(kMonitorChange), kCloseColumn);
    case 6: return TableLayout(kMonitorFiveMinute, countOf(kMonitorFiveMinute), kCloseColumn);
    // The volume-ratio monitor flashes nothing, while the other monitor lists flash the close at
    // index 3.
    case 7: return TableLayout(kMonitorVolumeRatio, countOf(kMonitorVolumeRatio), -1);
    case 8: return TableLayout(kMonitorAmplitude, countOf(kMonitorAmplitude), kCloseColumn);
    case 9: return TableLayout(kMonitorOrderRatio, countOf(kMonitorOrderRatio), kCloseColumn);
    case 10: return TableLayout(kMonitorAmount, countOf(kMonitorAmount), kCloseColumn);
    // An unknown mode gets a layout with no columns, so sortField answers -1 and headerRow builds
    // an empty header.
    default: return TableLayout(nullptr, 0, -1);
    }
}

int TableLayout::sortField(int column) const {
    // The range check also covers unknown modes, whose count is 0 and whose pointer is null.
    if (column < 0 || column >= m_count) return -1;
    return m_columns[column].sortField;
}
