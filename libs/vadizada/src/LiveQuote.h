// The trading state of one security on the current trading day: what a
// real-time snapshot reports.
#pragma once

#include <cstdint>

namespace vadizada {

struct LiveQuote {
    int64_t timestampMs = 0;  // time of the last change
    float preClose = 0;
    float open = 0;
    float high = 0;
    float low = 0;
    float close = 0;
    float riseLimit = 0;
    float fallLimit = 0;
    int64_t vol = 0;
    int64_t curVol = 0;
    double sum = 0;
    int64_t redVol = 0;
    int64_t greenVol = 0;
    float buyPrice[5] = {0, 0, 0, 0, 0};
    float sellPrice[5] = {0, 0, 0, 0, 0};
    int64_t buyVol[5] = {0, 0, 0, 0, 0};
    int64_t sellVol[5] = {0, 0, 0, 0, 0};
    float m5Rate = 0;        // change over the last 5 minutes
    int64_t d5AvgVol = 0;    // average shares per minute over the last 5 days
    double d5Close = 0;      // close 5 trading days before today
    double yearClose = 0;    // last close of the previous year
    int16_t rise = 0, flat = 0, fall = 0, all = 0;
    int8_t limitState = 0;
    int8_t suspended = 0;
    uint32_t version = 0;    // bumped on every change
};

}  // namespace vadizada
