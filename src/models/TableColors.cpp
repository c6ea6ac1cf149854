/*
 * Hands out each table colour as a function-local static string that is built on first call and
 * then shared. Rise, fall and flat come from the HUtil constants.
 */
#include "models/TableColors.h"

#include "util/HUtil.h"

namespace TableColors {

const QString& yellow() {
    static const QString color = QStringLiteral("#F5BE4A");
    return color;
}

const QString& cyan() {
    static const QString color = QStringLiteral("#00F4FF");
    return color;
}

const QString& rise() {
    // fromLatin1 turns the constant's bytes into the shared string once, on the first call.
    static const QString color = QString::fromLatin1(HUtil::kRiseColor);
    return color;
}

const QString& fall() {
    static const QString color = QString::fromLatin1(HUtil::kFallColor);
    return color;
}

const QString& flat() {
    static const QString color = QString::fromLatin1(HUtil::kFlatColor);
    return color;
}

const QString& header() {
    static const QString color = QStringLiteral("#93979D");
    return color;
}

const QString& noFlash() {
    static const QString color = QStringLiteral("#00000000");
    return color;
}

const QString& flashRise() {
    static const QString color = QStringLiteral("#40FF3D3D");
    return color;
}

const QString& flashFall() {
    static const QString color = QStringLiteral("#400FC351");
    return color;
}

const QString& outOfRange() {
    static const QString color = QStringLiteral("#FFFFFFFF");
    return color;
}

const QString& priceColor(float value, float reference) {
    if (value > reference) return rise();
    // A zero value is treated as no price and shows flat, and equal values also show flat: (0,
    // 5.2) and (5.2, 5.2) both give flat, while (5.1, 5.2) gives fall.
    if (value != reference && value != 0.0f) return fall();
    return flat();
}

}  // namespace TableColors
