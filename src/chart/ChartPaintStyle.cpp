/*
 * Supplies the fixed chart colours, the label font and the colour conversions the painters use.
 * Colours and the two common font sizes are function-local statics, built on first call. fromBgr
 * and fromRgbBits differ only in which byte is red.
 */
#include "chart/ChartPaintStyle.h"

#include <QFontMetrics>

#include <cstring>

const QColor& ChartPaintStyle::rising() {
    static const QColor c(0xFF, 0x3D, 0x3D);
    return c;
}

const QColor& ChartPaintStyle::falling() {
    static const QColor c(0x0F, 0xC3, 0x51);
    return c;
}

const QColor& ChartPaintStyle::flat() {
    static const QColor c(0xFF, 0xFF, 0xFF);
    return c;
}

const QColor& ChartPaintStyle::grid() {
    static const QColor c(0x2A, 0x2F, 0x36);
    return c;
}

const QColor& ChartPaintStyle::crosshairLine() {
    static const QColor c(0x96, 0x9D, 0xB3);
    return c;
}

const QColor& ChartPaintStyle::crosshairBox() {
    static const QColor c(0x46, 0x4D, 0x59);
    return c;
}

const QColor& ChartPaintStyle::background() {
    static const QColor c(0x19, 0x1B, 0x1F);
    return c;
}

namespace {

QFont makeLabelFont(int pixelSize) {
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(pixelSize);
    font.setWeight(50);
    font.setStyle(QFont::StyleNormal);
    return font;
}

}  // namespace

// The sizes the painters use are made once; painting happens on the GUI thread.
QFont ChartPaintStyle::labelFont(int pixelSize) {
    // Sizes other than 12 and 13 build a new font on every call.
    static const QFont twelve = makeLabelFont(12);
    static const QFont thirteen = makeLabelFont(13);
    if (pixelSize == 12)
        return twelve;
    if (pixelSize == 13)
        return thirteen;
    return makeLabelFont(pixelSize);
}

int ChartPaintStyle::labelColumnWidth() {
    // Measured once, with labelFont's default size, on the widest price label the column is meant
    // to hold.
    static const int width = QFontMetrics(labelFont()).horizontalAdvance(QStringLiteral("99999.99"));
    return width;
}

// Red is the low byte: 0x00FF0000 gives red 0 and blue 255.
QColor ChartPaintStyle::fromBgr(uint32_t bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QColor ChartPaintStyle::fromRgbBits(uint32_t rgb) {
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

QColor ChartPaintStyle::parameterColour(FmlContext* ctx) {
    FmlArgument* arg = ctx ? fml_get_static_argument(ctx, "_color") : nullptr;
    const float* cell = arg ? fml_argument_data_number(arg) : nullptr;
    if (!cell || fml_argument_data_count(arg) < 1)
        return flat();
    uint32_t bits = 0;
    // The first cell holds colour bits, not a number, so its bytes are copied rather than
    // converted. A missing context, argument or cell gives the flat colour.
    std::memcpy(&bits, cell, sizeof bits);
    return fromRgbBits(bits);
}
