#pragma once

#include <QImage>

#include "chart/RenderTarget.h"

// Icon outputs (operation type 7): the image ":/images/icon_fml/<n>.png"
// at every bar with a price, 16 × 16, hanging from the price's row and
// lifted so that it never leaves the pane at the bottom.
class IconRenderer {
public:
    static constexpr int kSize = 16;

    static void render(const RenderTarget& target, FmlOp op);
    // The icon image, loaded once; a null image for an unknown number.
    static const QImage& icon(int number);
};
