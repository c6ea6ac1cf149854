#pragma once

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <initializer_list>

#include "paint/CPaintMethodBase.h"

// Lines at fixed ratios of the distance between the two points: across the
// pane at prices (horizontal) or over its full height at bar positions
// (vertical). A ratio r puts its line at trunc(span * r + base), where span
// is end - start in pixels along the measured axis and base is the start's
// coordinate (or the end's when not measured from the start). A repeating
// figure draws the lines of its first ratio at every multiple of the span
// across the pane, each on the centre of its bar.
class CPaintProportion : public CPaintMethodBase {
public:
    static constexpr int kMaxRatios = 11;

    bool hitTest(int x, int y) override;
    // Drawn clipped to the pane.
    void draw() override;
    void drawShape(int x1, int y1, int x2, int y2) override;
    // Plain ratio figures have no labels; see drawRatioLabels().
    void drawAnnotation(int x1, int y1, int x2, int y2) override;
    bool isValid2(int x1, int y1, int x2, int y2) override;

    bool isHorizontal() const { return m_horizontal; }
    bool isRepeating() const { return m_repeating; }
    int count() const { return m_count; }
    double ratio(int i) const { return m_ratios[i]; }
    // The pen style of ratio i's line: its own, or the figure's for 0.
    int lineStyle(int i) const;
    int span() const { return m_span; }
    // Coordinate (y when horizontal, x otherwise) of ratio i's line for the
    // points last validated or drawn.
    int linePosition(int i) const;
    // The label of ratio i's line: "%3.1f%%,  %3.2f" (ratio in percent,
    // price at the line) with a chart pane, "%3.1f%%" without.
    QString ratioLabel(int i) const;
    // Pixel x of each line of a repeating figure, in drawing order, up to
    // capacity of them; answers how many were written.
    int repeatingLines(int* xs, int capacity) const;

    // ---- as a part of another figure ----
    // No handles and no drawing of its own on update: the owner draws it.
    void becomePart();
    // Takes the pixels as they are, newer than any anchor (the owner's
    // points may lie outside the window or the price range).
    void placePixels(int x1, int y1, int x2, int y2);
    // Draws the lines between the given pixels for one paint of the owner,
    // with the owner's chart, painter and pane; the painter is dropped after.
    void drawFor(const CPaintMethodBase& owner, int x1, int y1, int x2, int y2);

protected:
    // styles: one per ratio, 0 = the figure's style.
    CPaintProportion(bool horizontal, bool fromStart, bool repeating, std::initializer_list<double> ratios,
                     std::initializer_list<int> styles);

    // One text per ratio at the left end of a horizontal line (the bottom end
    // of a vertical one): the ratio in percent and the price at the line.
    // Nothing when the table has a single ratio.
    void drawRatioLabels();
    // Pixel x moved to the centre of the bar slot under it (pane 0 geometry);
    // unchanged without a pane. Slots left of the pane count down from it,
    // so lines of bars scrolled out to the left keep their bars.
    int barCentre(int x) const;
    // The saved form: "type" and the common keys.
    QJsonObject commonJson(const QString& type) const;

private:
    void measure(int x1, int y1, int x2, int y2);
    void drawLineAt(int position, int style);
    // Calls visit(x) for every line of a repeating figure, in drawing order.
    template <typename Visit>
    void forEachRepeatingLine(Visit visit) const;

    bool m_horizontal;
    bool m_fromStart;
    bool m_repeating;
    double m_ratios[kMaxRatios] = {};
    int32_t m_styles[kMaxRatios] = {};
    int32_t m_count = 0;
    int32_t m_span = 0;
    int32_t m_base = 0;  // coordinate the ratios are measured from
};
