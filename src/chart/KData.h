#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

// One bar of a chart data set. Plain 44-byte record: sets are copied and
// merged with block moves, and the layout is the one every chart reader
// (formula data, statistics, chip distribution) indexes into.
struct KData {
    int32_t date;       // K-line: ((year - 1900) * 100 + month) * 100 + day, local time; minute: = time
    uint32_t time;      // seconds since 1970-01-01 UTC
    float open;
    float high;
    float low;
    float close;
    float sum;          // traded amount
    float vol;          // volume
    float p_close;      // previous close
    float avg_price;    // minute data: average price (FMLInvalidValue when the server sends 0); K-line: 0
    float turnover;     // K-line: turnover rate in percent; minute data: 0

    // The filler bar used where an overlaid set has no counterpart of a set-0 bar.
    static KData missing();
    bool isMissing() const { return time == 0 && date == 0; }
};

static_assert(sizeof(KData) == 44, "KData is 44 bytes");
static_assert(std::is_trivially_copyable<KData>::value, "KData is moved with block copies");
static_assert(offsetof(KData, time) == 4 && offsetof(KData, open) == 8 && offsetof(KData, close) == 20,
              "KData field offsets");
static_assert(offsetof(KData, p_close) == 32 && offsetof(KData, turnover) == 40, "KData field offsets");

using KDataSet = std::vector<KData>;
