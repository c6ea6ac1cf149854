#pragma once

#include <QString>

#include "chart/PaneScale.h"
#include "voridedeze.h"

class QPainter;

// What the crosshair painter reads: the pane, the pointer in item pixels
// (y -1 when the pointer is over another panel), whether the lines are
// shown, and the pane's name and price decimals.
struct CrosshairInput {
    FmlContext* ctx = nullptr;
    QPainter* painter = nullptr;
    PaneScale scale;
    int mouseX = 0;
    int mouseY = 0;
    bool showLines = false;
    QString name;
    int decimals = 2;
};

// Crosshair lines and the value boxes in the margins. The K variant shows
// the value on both sides; the minute variant shows the change against the
// previous close on the right.
class CrosshairPainter {
public:
    enum class Variant { KLine, Minute };

    static void paint(const CrosshairInput& input, Variant variant);
};
