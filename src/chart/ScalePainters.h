#pragma once

#include <QString>

#include "chart/PaneScale.h"
#include "voridedeze.h"

class QPainter;

// What a scale painter reads: the pane's context and scale, the window and
// the pane's name and price decimals.
struct ScaleInput {
    FmlContext* ctx = nullptr;
    QPainter* painter = nullptr;
    PaneScale scale;
    int levels = 1;
    int begin = 0;
    int end = 0;
    int kShowNumber = 0;
    QString name;
    int decimals = 2;
};

// The two scale painters: "KSCALES" (grid, labels on both sides, borders
// and, on a K-line pane, the highest-high and lowest-low marks) and
// "MSCALES" (a range symmetric around the previous close with percentages
// on the right and a vertical grid).
class ScalePainters {
public:
    static void paintKScale(const ScaleInput& input);
    // Returns the symmetric scale it painted, which the chart keeps.
    static PaneScale paintMScale(const ScaleInput& input);

    // The base of a minute pane: element 0 of "_CC" when present, valid and
    // not 0, else the middle of the range.
    static float minuteBase(FmlContext* ctx, const PaneScale& scale);
    // Widens max and min to the same distance from base, at least
    // minimumHalf: the range then covers every value it covered before.
    static void makeSymmetric(float& max, float& min, float base, float minimumHalf);
    // The least distance from base to the edges of a minute pane of that
    // name, decimals and grid levels (0 for panes that are not prices).
    static float minimumHalfRange(const QString& paneName, int decimals, int levels);

private:
    static void paintExtremeMarks(const ScaleInput& input);
};
