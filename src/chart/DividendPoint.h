#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "vadizada.h"

// One dividend event as the chart reads it: the quote library's 72-byte
// record, kept by copy. The chart reads the event time and the four
// per-share amounts; the rest of the record is carried along unread.
using DividendPoint = QuoteDividendPoint;

static_assert(sizeof(DividendPoint) == 72, "a dividend point is 72 bytes");
static_assert(std::is_trivially_copyable<DividendPoint>::value, "dividend points are copied as plain bytes");
static_assert(offsetof(DividendPoint, time) == 0, "event time, int64 seconds");
static_assert(offsetof(DividendPoint, bonus_shares) == 8, "bonus and transfer shares, float64");
static_assert(offsetof(DividendPoint, rights_shares) == 16, "rights-issue shares, float64");
static_assert(offsetof(DividendPoint, rights_price) == 24, "rights-issue price, float64");
static_assert(offsetof(DividendPoint, cash) == 32, "cash dividend, float64");
static_assert(std::is_same<decltype(DividendPoint::time), int64_t>::value, "event time is a 64-bit integer");
static_assert(std::is_same<decltype(DividendPoint::cash), double>::value, "amounts are float64");
