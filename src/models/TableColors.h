#pragma once

#include <QString>

// The colours of the quote tables, each one shared string made once, so
// that a cell takes a colour by reference count and never copies text.
namespace TableColors {

const QString& yellow();      // "#F5BE4A": codes, names, volumes
const QString& cyan();        // "#00F4FF": industry, region, concept
const QString& rise();        // "#FF3D3D"
const QString& fall();        // "#0FC351"
const QString& flat();        // "#FFFFFF"
const QString& header();      // "#93979D"
const QString& noFlash();     // "#00000000"
const QString& flashRise();   // "#40FF3D3D": translucent rise
const QString& flashFall();   // "#400FC351": translucent fall
const QString& outOfRange();  // "#FFFFFFFF": the text colour asked of a cell that does not exist

// HUtil::getPriceColor: rise above `reference`, fall below it unless the
// value is 0, flat otherwise.
const QString& priceColor(float value, float reference);

}  // namespace TableColors
