#include "paint/PaintFigureRegistry.h"

#include "paint/CPaintArcEllipse.h"
#include "paint/CPaintEllipse.h"
#include "paint/CPaintGannLine.h"
#include "paint/CPaintLine.h"
#include "paint/CPaintLinerRegression.h"
#include "paint/CPaintLinerRegressionBand.h"
#include "paint/CPaintRect.h"
#include "paint/CPaintRegressionChannel.h"
#include "paint/CPaintSegment.h"
#include "paint/CPaintSpeedBlock.h"
#include "paint/CPaintThreePoint.h"
#include "paint/CPaintBandLine.h"
#include "paint/CPaintCycleLine.h"
#include "paint/CPaintDownArrow.h"
#include "paint/CPaintFibonacci.h"
#include "paint/CPaintFullRect.h"
#include "paint/CPaintGoldenCollect.h"
#include "paint/CPaintGoldenPrice.h"
#include "paint/CPaintGoldenSplit.h"
#include "paint/CPaintPercentage.h"
#include "paint/CPaintText.h"
#include "paint/CPaintTrendLine.h"
#include "paint/CPaintUpArrow.h"

// Every drawing figure, one line each, grouped by header. An entry has the
// form
//     registry.add<CPaintSegment>("CPaintSegment", "PaintSegment");
// (tool class name as the drawing-tool panel selects it, type name of the
// saved form). Figures the panel does not offer register with an empty
// class name:
//     registry.add<CPaintFullRect>(QString(), "PaintFullRect");

// Each engineer of a figure adds its header include above and its line below.

void fillPaintFigureTable(PaintFigureRegistry& registry) {
    registry.add<CPaintGoldenSplit>("CPaintGoldenSplit", "PaintGoldenSplit");
    registry.add<CPaintGoldenPrice>("CPaintGoldenPrice", "PaintGoldenPrice");
    registry.add<CPaintBandLine>("CPaintBandLine", "PaintBandLine");
    registry.add<CPaintPercentage>("CPaintPercentage", "PaintPercentage");
    registry.add<CPaintCycleLine>("CPaintCycleLine", "PaintCycleLine");
    registry.add<CPaintFibonacci>("CPaintFibonacci", "PaintFibonacci");
    registry.add<CPaintText>("CPaintText", "PaintText");
    registry.add<CPaintUpArrow>("CPaintUpArrow", "PaintUpArrow");
    registry.add<CPaintDownArrow>("CPaintDownArrow", "PaintDownArrow");
    registry.add<CPaintFullRect>(QString(), "PaintFullRect");
    registry.add<CPaintTrendLine>("CPaintTrendLine", "PaintTrendLine");
    registry.add<CPaintGoldenCollect>("CPaintGoldenCollect", "PaintGoldenCollect");
    registry.add<CPaintSegment>("CPaintSegment", "PaintSegment");
    registry.add<CPaintLine>("CPaintLine", "PaintLine");
    registry.add<CPaintSpeedBlock>("CPaintSpeedBlock", "PaintSpeedBlock");
    registry.add<CPaintGannLine>("CPaintGannLine", "PaintGannLine");
    registry.add<CPaintThreePoint>(QString(), "PaintThreePoint");
    registry.add<CPaintRect>("CPaintRect", "PaintRect");
    registry.add<CPaintEllipse>("CPaintEllipse", "PaintEllipse");
    registry.add<CPaintArcEllipse>("CPaintArcEllipse", "PaintArcEllipse");
    registry.add<CPaintLinerRegression>("CPaintLinerRegression", "PaintLinerRegression");
    registry.add<CPaintLinerRegressionBand>("CPaintLinerRegressionBand", "PaintLinerRegressionBand");
    registry.add<CPaintRegressionChannel>("CPaintRegressionChannel", "PaintRegressionChannel");
}
