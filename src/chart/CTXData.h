#pragma once

#include <QRect>
#include <QString>

#include <vector>

#include "chart/KData.h"
#include "vadizada.h"
#include "voridedeze.h"

class QChart;

// One formula pane of a chart: a running formula instance, the data set it
// ran on, its vertical scale and the names of the painters that frame it.
// Field order is the one the chart's painters and layers read.
struct CTXData {
    static constexpr float kEmptyMax = -3.4028235e38f;
    static constexpr float kEmptyMin = 3.4028235e38f;

    FmlContext* ctx = nullptr;     // engine context of the pane's formula instance; null = none
    float max = kEmptyMax;         // value at rect.top
    float min = kEmptyMin;         // value at rect.bottom
    QRect rect;                    // scale rectangle
    float bar_width = 0.0f;        // width of one bar body in pixels
    float bar_gap = 0.0f;          // gap after each bar: 1 or 0
    QRect draw_rect;               // equal to rect after every recalculation
    QString scales;                // "KSCALES", "MSCALES" or anything else for none
    QString crosshair;             // "KCROSSHAIR", "MCROSSHAIR" or anything else for none
    QString name;                  // formula name
    QuoteCodeInfo code_info{};     // security of the pane's data set
    const KDataSet* kdata = nullptr;  // data set the formula last ran on
    bool show_base = true;         // false when the formula's registry type is exactly 2
    QChart* chart = nullptr;       // owning chart

    float pitch() const { return bar_width + bar_gap; }
    // Rows per value unit; 1 when the scale is flat.
    float valueFactor() const;
    bool hasScale() const { return max != kEmptyMax && min != kEmptyMin; }
};

static_assert(sizeof(QuoteCodeInfo) == 90, "QuoteCodeInfo is 90 bytes");

using PaneSet = std::vector<CTXData>;
