// Records of the simulated history.
#pragma once

#include <cstdint>

namespace vadizada {

// One trading day of one security, unadjusted.
struct DayBar {
    int32_t date = 0;      // yyyymmdd
    float open = 0;
    float high = 0;
    float low = 0;
    float close = 0;
    float preClose = 0;    // reference close of the day before (ex-right on an ex-date)
    int64_t vol = 0;       // shares
    double sum = 0;        // yuan
};

// One minute of one trading day.
struct MinuteBar {
    float open = 0;
    float high = 0;
    float low = 0;
    float close = 0;
    int64_t vol = 0;
    double sum = 0;
};

// A dividend, bonus or rights event.
struct DividendEvent {
    int32_t date = 0;         // ex-date yyyymmdd
    int32_t recordDate = 0;
    double bonusShares = 0;   // per share
    double rightsShares = 0;  // per share
    double rightsPrice = 0;
    double cash = 0;          // per share
    double preClose = 0;      // close of the day before the ex-date
    double refPrice = 0;      // ex-right reference price
    double factor() const { return refPrice > 0 ? preClose / refPrice : 1.0; }
};

}  // namespace vadizada
