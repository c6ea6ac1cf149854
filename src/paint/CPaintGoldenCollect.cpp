/*
 * Combines a Gann fan, a golden split and Fibonacci lines into one figure. Every point setter and
 * move first calls matchPartsToFigure, which takes the painter away from the parts so their own
 * updates only recompute, then forwards to the parts before the base class. The parts draw only in
 * drawShape, which lends each part the painter, lets it update and draw, then takes the painter
 * back. Saving nests each part's own form under its key. Loading restores the base first, then
 * each part, either from its nested form or from the figure's pixels.
 */
#include "paint/CPaintGoldenCollect.h"

#include <QJsonValue>

#include "paint/PaintPaneClip.h"

// Only the fan gets a width and follows hover; the split and Fibonacci lines are held unhovered,
// so their handles do not show.
CPaintGoldenCollect::CPaintGoldenCollect() {
    m_gann.setColor(kGannColor);
    m_gann.setSize(kGannWidth);
    m_golden.setColor(kGoldenColor);
    m_fibonacci.setColor(kFibonacciColor);
    m_gann.setHovered(m_hover);
    m_golden.setHovered(false);
    m_fibonacci.setHovered(false);
}

void CPaintGoldenCollect::setChart(QChart* chart) {
    CPaintMethodBase::setChart(chart);
    m_gann.setChart(chart);
    m_golden.setChart(chart);
    m_fibonacci.setChart(chart);
}

void CPaintGoldenCollect::setPainter(QPainter* painter) {
    CPaintMethodBase::setPainter(painter);
    m_gann.setPainter(painter);
    m_golden.setPainter(painter);
    m_fibonacci.setPainter(painter);
}

void CPaintGoldenCollect::setRect(const QRect& rect) {
    CPaintMethodBase::setRect(rect);
    m_gann.setRect(rect);
    m_golden.setRect(rect);
    m_fibonacci.setRect(rect);
}

// Colour and width commands are dropped, so each part keeps the fixed colour set in the
// constructor.
void CPaintGoldenCollect::setColor(uint32_t) {}

void CPaintGoldenCollect::setSize(int) {}

void CPaintGoldenCollect::matchPartsToFigure() {
    for (CPaintMethodBase* part : parts()) {
        part->setDrawWhenUpdated(m_drawWhenUpdated);
        // Without a painter, validateAndDraw in each part skips draw, so the parts appear only
        // when the figure draws them.
        part->setPainter(nullptr);
    }
}

void CPaintGoldenCollect::setStartPoint(int x, int y) {
    matchPartsToFigure();
    m_gann.setStartPoint(x, y);
    m_golden.setStartPoint(x, y);
    // Only the fan and the split receive the middle point in setMidPoint; the Fibonacci part's
    // setStartPoint also takes the end pixel.
    m_fibonacci.setStartPoint(x, y);
    CPaintMethodBase::setStartPoint(x, y);
}

void CPaintGoldenCollect::setMidPoint(int x, int y) {
    matchPartsToFigure();
    m_gann.setMidPoint(x, y);
    m_golden.setMidPoint(x, y);
    CPaintMethodBase::setMidPoint(x, y);
}

void CPaintGoldenCollect::setEndPoint(int x, int y) {
    matchPartsToFigure();
    m_gann.setEndPoint(x, y);
    m_golden.setEndPoint(x, y);
    m_fibonacci.setEndPoint(x, y);
    // The parts get the point before the base call, so if the base update draws, drawShape already
    // works with parts on the new point.
    CPaintMethodBase::setEndPoint(x, y);
}

void CPaintGoldenCollect::moveBy(int dx, int dy) {
    matchPartsToFigure();
    m_gann.moveBy(dx, dy);
    m_golden.moveBy(dx, dy);
    m_fibonacci.moveBy(dx, dy);
    CPaintMethodBase::moveBy(dx, dy);
}

void CPaintGoldenCollect::reset() {
    m_gann.reset();
    m_golden.reset();
    m_fibonacci.reset();
    CPaintMethodBase::reset();
}

bool CPaintGoldenCollect::hitTest(int x, int y) {
    // Stops at the first part that is hit; the figure's own handles are not tested here.
    return m_gann.hitTest(x, y) || m_golden.hitTest(x, y) || m_fibonacci.hitTest(x, y);
}

void CPaintGoldenCollect::draw() {
    PaintPaneClip clip(m_painter, m_rect);
    CPaintMethodBase::draw();
}

// Each part follows its anchors (the window may have moved) and draws.
void CPaintGoldenCollect::drawShape(int, int, int, int) {
    for (CPaintMethodBase* part : parts()) {
        // Each part draws with the figure's painter, and its update snaps its pixels back to its
        // anchors unless it was just moved, so the parts follow a scrolled window.
        part->setPainter(m_painter);
        part->setDrawWhenUpdated(true);
        part->update();
    }
    // Restores the no-painter state, so later point changes do not draw the parts outside this
    // call.
    matchPartsToFigure();
}

void CPaintGoldenCollect::drawAnnotation(int, int, int, int) {}

void CPaintGoldenCollect::onHover() { m_gann.setHovered(m_hover); }

QJsonObject CPaintGoldenCollect::toJson() const {
    QJsonObject node;
    node.insert(QStringLiteral("type"), QStringLiteral("PaintGoldenCollect"));
    writeCommonKeys(node);
    node.insert(QStringLiteral("gann"), m_gann.toJson());
    node.insert(QStringLiteral("golden"), m_golden.toJson());
    node.insert(QStringLiteral("fibonacci"), m_fibonacci.toJson());
    return node;
}

void CPaintGoldenCollect::placePart(CPaintMethodBase& part) {
    // reset marks every point unset first, so any point the figure lacks stays unset in the part
    // too.
    part.reset();
    if (hasStartPoint())
        part.setStartPoint(m_startX, m_startY);
    if (hasEndPoint())
        part.setEndPoint(m_endX, m_endY);
}

void CPaintGoldenCollect::fromJson(const QJsonObject& node) {
    // The base load runs first, so placePart sees the figure's recomputed pixels.
    CPaintMethodBase::fromJson(node);
    struct Part {
        const char* key;
        CPaintMethodBase* figure;
    };
    const Part parts[] = {{"gann", &m_gann}, {"golden", &m_golden}, {"fibonacci", &m_fibonacci}};
    for (const Part& p : parts) {
        const QJsonValue nested = node.value(QLatin1String(p.key));
        if (nested.isObject())
            p.figure->fromJson(nested.toObject());
        else
            placePart(*p.figure);
    }
}
