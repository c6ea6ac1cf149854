#pragma once

#include <QColor>
#include <QString>

#include "chart/CTXData.h"
#include "voridedeze.h"

class QPainter;

// The seam between the chart core and its painters. The chart and its
// FChart layers look painters up here by name or operation type; the
// painter implementations register themselves once at start-up. A name or
// type without a painter draws nothing.
class ChartPainters {
public:
    // Grid, value labels and borders of a pane; may write a symmetric range
    // back into the pane (the minute scale).
    using ScalePainter = void (*)(FmlContext* ctx, QPainter* painter, int levels, CTXData& pane, int begin, int end,
                                  int kShowNumber, const QString& name, const QuoteCodeInfo& codeInfo);
    // Crosshair lines and value boxes; last is end + 1 of the window.
    using CrosshairPainter = void (*)(FmlContext* ctx, QPainter* painter, const CTXData& pane, int mouseX, int mouseY,
                                      int begin, int last, bool showLines, const QString& name,
                                      const QuoteCodeInfo& codeInfo);
    // One drawing operation of a formula run over bars first .. last - 1.
    using OutputRenderer = void (*)(FmlContext* ctx, QPainter* painter, const CTXData& pane, int first, int last,
                                    FmlOp op);

    static constexpr int kOperationTypes = 12;

    static void registerScalePainter(const QString& name, ScalePainter painter);
    static void registerCrosshairPainter(const QString& name, CrosshairPainter painter);
    static void registerOutputRenderer(int type, OutputRenderer renderer);

    static ScalePainter scalePainter(const QString& name);
    static CrosshairPainter crosshairPainter(const QString& name);
    static OutputRenderer outputRenderer(int type);

    // The 7-colour palette of uncoloured outputs, with one process-wide
    // position: FChart resets it before each pane.
    static void resetPalette();
    static QColor nextPaletteColour();
    static int palettePosition();
};
