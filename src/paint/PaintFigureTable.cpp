#include "paint/PaintFigureRegistry.h"

// Every drawing figure, one line each, grouped by header. An entry has the
// form
//     registry.add<CPaintSegment>("CPaintSegment", "PaintSegment");
// (tool class name as the drawing-tool panel selects it, type name of the
// saved form). Figures the panel does not offer register with an empty
// class name:
//     registry.add<CPaintFullRect>(QString(), "PaintFullRect");

// Each engineer of a figure adds its header include above and its line below.

void fillPaintFigureTable(PaintFigureRegistry& registry) {
    (void)registry;
}
