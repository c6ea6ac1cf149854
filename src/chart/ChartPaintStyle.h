#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <cstdint>

#include "voridedeze.h"

// Colours, font and measures shared by the chart's painters.
class ChartPaintStyle {
public:
    static const QColor& rising();       // #FF3D3D
    static const QColor& falling();      // #0FC351
    static const QColor& flat();         // #FFFFFF
    static const QColor& grid();         // #2A2F36
    static const QColor& crosshairLine(); // #969DB3
    static const QColor& crosshairBox(); // #464D59
    static const QColor& background();   // #191B1F

    // The label font ("Microsoft YaHei", weight 50, normal style) at a pixel size.
    static QFont labelFont(int pixelSize = 12);
    // Width of a label column: the advance of "99999.99" in the label font.
    static int labelColumnWidth();

    // A record colour 0x00BBGGRR as an opaque colour.
    static QColor fromBgr(uint32_t bgr);
    // A colour parameter holding 0xAARRGGBB bits; the alpha is ignored.
    static QColor fromRgbBits(uint32_t rgb);
    // The colour kept in the context's "_color" parameter (raw 32 bits);
    // white when the parameter is missing.
    static QColor parameterColour(FmlContext* ctx);
};
