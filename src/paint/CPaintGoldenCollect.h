#pragma once

#include <QJsonObject>

#include <array>

#include "paint/CPaintFibonacci.h"
#include "paint/CPaintGannLine.h"
#include "paint/CPaintGoldenSplit.h"
#include "paint/CPaintMethodBase.h"

// "黄金汇聚": a Gann fan, golden split lines and Fibonacci lines over the same
// two points, each part in its own fixed colour. The figure passes its
// chart, painter, pane, points and moves on to the parts (the middle point
// to the fan and the split only) and draws them in that order; of its own
// it draws only its handles. Only the fan follows the hover flag. Colour and
// width commands leave it unchanged.
class CPaintGoldenCollect : public CPaintMethodBase {
public:
    static constexpr uint32_t kGannColor = 0x8900FFu;       // (137, 0, 255)
    static constexpr int kGannWidth = 2;
    static constexpr uint32_t kGoldenColor = 0x00FF00u;     // (0, 255, 0)
    static constexpr uint32_t kFibonacciColor = 0xD66B6Bu;  // (214, 107, 107)

    CPaintGoldenCollect();

    void setChart(QChart* chart) override;
    void setPainter(QPainter* painter) override;
    void setRect(const QRect& rect) override;
    void setColor(uint32_t rgb) override;
    void setSize(int width) override;
    void setStartPoint(int x, int y) override;
    void setMidPoint(int x, int y) override;
    void setEndPoint(int x, int y) override;
    void moveBy(int dx, int dy) override;
    // The fan, the split, then the Fibonacci lines.
    bool hitTest(int x, int y) override;
    // Common keys, then "gann", "golden" and "fibonacci": the parts' own
    // saved forms.
    QJsonObject toJson() const override;
    // A part missing from the file is placed on the figure's points.
    void fromJson(const QJsonObject& node) override;
    void reset() override;
    // Drawn clipped to the pane.
    void draw() override;
    void drawShape(int x1, int y1, int x2, int y2) override;
    void drawAnnotation(int x1, int y1, int x2, int y2) override;
    void onHover() override;

    const CPaintGannLine& gann() const { return m_gann; }
    const CPaintGoldenSplit& golden() const { return m_golden; }
    const CPaintFibonacci& fibonacci() const { return m_fibonacci; }

private:
    // Places a part on the figure's current pixels.
    void placePart(CPaintMethodBase& part);
    // The parts update with the figure when points are set, so their pixels
    // stay those of the figure; they draw only when the figure draws them.
    void matchPartsToFigure();
    std::array<CPaintMethodBase*, 3> parts() { return {&m_gann, &m_golden, &m_fibonacci}; }

    CPaintGannLine m_gann;
    CPaintGoldenSplit m_golden;
    CPaintFibonacci m_fibonacci;
};
