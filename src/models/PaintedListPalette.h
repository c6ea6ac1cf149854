#pragma once

#include <QColor>

// The colours and layout shared by the painted lists (the tick list and the
// stock tips), so both look like one family.
namespace PaintedListPalette {

inline const QColor kHeaderBackground(42, 47, 54);
inline const QColor kListBackground(25, 27, 31);
inline const QColor kGridLine(38, 43, 50);
inline const QColor kSelected(34, 50, 79);
inline const QColor kText(255, 255, 255);
// Column groups side by side in a full view.
constexpr int kFullViewGroups = 4;

}  // namespace PaintedListPalette
