#pragma once

#include <QJsonObject>
#include <QPoint>
#include <QRect>

#include <cstdint>

#include "chart/KData.h"
#include "paint/PaintAnchor.h"
#include "paint/PaintPen.h"

class QChart;
class QPainter;
class IPaintTextEditor;
struct CTXData;

// Base of every drawing figure. A figure has up to three defining points
// (start, end and, for three-point figures, middle). Each point is held
// twice: as pixels of the main pane and as an anchor (bar index, bar time,
// price) through pane 0 of the chart's pane set 0. Anchors are the truth;
// update() recomputes the pixels from them so a figure stays on its bars and
// prices while the window scrolls and zooms.
//
// The paint board owns the figures and drives them: it sets the chart and
// the pane rectangle, feeds points from the mouse, and during each paint
// gives the figure the painter and calls update(). A figure's painter is
// only valid during that paint.
//
// The virtual operations below are declared in a fixed order that derived
// figures rely on; new virtual operations of derived classes come after the
// last one here (afterLoad).
class CPaintMethodBase {
public:
    CPaintMethodBase();
    virtual ~CPaintMethodBase();

    CPaintMethodBase(const CPaintMethodBase&) = delete;
    CPaintMethodBase& operator=(const CPaintMethodBase&) = delete;

    virtual void setChart(QChart* chart);
    // Stores the painter in the figure and in its pen.
    virtual void setPainter(QPainter* painter);
    // The pane rectangle the figure is drawn in and clipped to.
    virtual void setRect(const QRect& rect);
    // Colour as 0xRRGGBB.
    virtual void setColor(uint32_t rgb);
    virtual void setSize(int width);
    // A Qt pen style number: 1 solid, 3 dotted.
    virtual void setStyle(int style);

    // Each stores the pixels and the anchor converted from them, then calls
    // update() when the figure can draw (see setPointUpdates).
    virtual void setStartPoint(int x, int y);
    virtual void setMidPoint(int x, int y);
    virtual void setEndPoint(int x, int y);
    // Moves every set point by (dx, dy) pixels, re-anchors it and marks the
    // pixels as newer than the anchors until the next update().
    virtual void moveBy(int dx, int dy);

    // Is (x, y) on the figure's body? x, y are raw mouse pixels.
    virtual bool hitTest(int x, int y) = 0;
    // Start handle, else end handle, else middle handle.
    virtual bool hitHandle(int x, int y);
    virtual bool hitStartHandle(int x, int y);
    virtual bool hitEndHandle(int x, int y);
    virtual bool hitMidHandle(int x, int y);

    // The saved form of the figure. The base writes nothing; figures build
    // their object with "type" and the key helpers below.
    virtual QJsonObject toJson() const;
    // Reads every common key present in node, then completes the load
    // (anchors re-found by time, afterLoad(), pixels recomputed). Figures
    // with keys of their own read those first and then call this.
    virtual void fromJson(const QJsonObject& node);

    // Unless the pixels were moved directly, recomputes every set point's
    // pixels from its anchor; validates; draws when valid, painted and
    // allowed to draw on update.
    virtual void update();
    // Unsets all three points.
    virtual void reset();
    // Draws shape, annotation (when shown) and handles (when hovered) once
    // the start point and the end or middle point are set.
    virtual void draw();
    // The text editor of a figure that holds text; null otherwise.
    virtual IPaintTextEditor* textEditor();

    virtual void drawShape(int x1, int y1, int x2, int y2) = 0;
    virtual void drawAnnotation(int x1, int y1, int x2, int y2) = 0;
    // A 6 x 6 square in the handle colour centred on each set point.
    virtual void drawHandles(int x1, int y1, int x2, int y2);
    // Validity of the current points; line figures compute their slopes and
    // intercepts in isValid2.
    virtual bool isValid3(int x1, int y1, int xm, int ym, int x2, int y2);
    virtual bool isValid2(int x1, int y1, int x2, int y2);
    // Called after the hover flag changed.
    virtual void onHover();
    // True when (x, y) lies in the 6 x 6 square with top-left (px - 3, py - 3).
    virtual bool inHandle(int x, int y, int px, int py);
    // Called while loading, after the keys were read and the anchors
    // re-found, before the pixels are recomputed.
    virtual void afterLoad();

    // ---- state readers and setters used by the board and the figures ----
    QChart* chart() const { return m_chart; }
    QPainter* painter() const { return m_painter; }
    const QRect& rect() const { return m_rect; }
    PaintPen& pen() { return m_pen; }
    const PaintPen& pen() const { return m_pen; }
    uint32_t color() const { return m_color; }
    int size() const { return m_width; }
    int style() const { return m_style; }

    bool drawWhenUpdated() const { return m_drawWhenUpdated; }
    void setDrawWhenUpdated(bool on) { m_drawWhenUpdated = on; }
    bool isThreePoint() const { return m_threePoint; }
    bool isMoved() const { return m_moved; }
    bool isHovered() const { return m_hover; }
    // Changes the hover flag and calls onHover() when it changed.
    void setHovered(bool hover);
    int showAnnotation() const { return m_showAnnotation; }
    void setShowAnnotation(int show) { m_showAnnotation = show; }

    bool hasStartPoint() const { return isSet(m_startX, m_startY); }
    bool hasEndPoint() const { return isSet(m_endX, m_endY); }
    bool hasMidPoint() const { return isSet(m_midX, m_midY); }
    QPoint startPoint() const { return QPoint(m_startX, m_startY); }
    QPoint endPoint() const { return QPoint(m_endX, m_endY); }
    QPoint midPoint() const { return QPoint(m_midX, m_midY); }
    const PaintAnchor& startAnchor() const { return m_start; }
    const PaintAnchor& endAnchor() const { return m_end; }
    const PaintAnchor& midAnchor() const { return m_mid; }

    // ---- mapping through pane 0 of the chart's pane set 0 ----
    // Null when the figure has no chart or the chart has no pane.
    const CTXData* mainPane() const;
    // Data set 0 of the chart, null when there is none.
    const KDataSet* bars() const;
    // The anchor of pixel (x, y): the bar under x (limited to 0..getEnd()),
    // its time (kept from `previous` when the bar does not exist) and the
    // price at y. Without a pane the previous anchor is returned unchanged.
    PaintAnchor anchorFromPixel(int x, int y, const PaintAnchor& previous = PaintAnchor()) const;
    // The pixels of an anchor: x at the centre of its bar slot, y at its
    // price. Without a pane, fallback is returned.
    QPoint pixelFromAnchor(const PaintAnchor& anchor, const QPoint& fallback = QPoint(-1, -1)) const;
    // Price at pixel row y and row of a price in the main pane; FMLInvalidValue
    // and 0 without a pane.
    float priceAtY(int y) const;
    int yOfPrice(double price) const;

protected:
    static bool isSet(int x, int y) { return x != -1 || y != -1; }

    // Validates the current points as the figure's kind requires (three
    // points or two) and draws when valid, painted and drawing on update.
    void validateAndDraw();
    // Recomputes the pixels of every set point from its anchor.
    void pixelsFromAnchors();
    // Re-finds each anchor's bar index by its time in data set 0: its own
    // index when that bar still has the time, else the first bar with the
    // time, else the index is kept.
    void relocateAnchors();
    // The end of a load: relocateAnchors(), afterLoad(), pixelsFromAnchors().
    void completeLoad();
    // Takes a start and an end pixel as they are, marked newer than their
    // anchors (which follow them where the pane allows). Nothing is drawn.
    void takeStartEndPixels(int x1, int y1, int x2, int y2);
    // Takes (x, y) as the end point, its anchor included, without drawing:
    // one-click figures put their end point where their start point goes.
    void takeEndPixel(int x, int y);

    // Saved-form helpers. "common" is the start, end and middle anchors and
    // the pen; "start, end, pen" leaves out the middle keys. Prices are
    // written "%.2f", times and pen numbers as decimal, the colour as
    // lower-case hexadecimal; every value is a JSON string.
    void writeCommonKeys(QJsonObject& node) const;
    void writeStartEndPenKeys(QJsonObject& node) const;
    void writeStartKeys(QJsonObject& node) const;
    void writeEndKeys(QJsonObject& node) const;
    void writeMidKeys(QJsonObject& node) const;
    void writePenKeys(QJsonObject& node) const;
    // Reads every common key present; a point whose time or price key is
    // present counts as set (its pixels are recomputed by completeLoad()).
    void readCommonKeys(const QJsonObject& node);

    // Value readers for the saved form: strings (and, leniently, numbers).
    // Each leaves `out` unchanged and answers false when the key is absent
    // or does not convert.
    static bool readUInt(const QJsonObject& node, const char* key, uint32_t& out);
    static bool readInt(const QJsonObject& node, const char* key, int& out);
    static bool readDouble(const QJsonObject& node, const char* key, double& out);
    static bool readFloat(const QJsonObject& node, const char* key, float& out);
    static bool readHex(const QJsonObject& node, const char* key, uint32_t& out);
    static QString formatPrice(float price);
    // "%.14lf", the form of the figures' own floating-point keys.
    static QString formatDouble(double value);

    // Fields, in this order.
    bool m_drawWhenUpdated = true;
    bool m_threePoint = false;     // the figure has a middle point
    bool m_moved = false;          // pixels changed directly; newer than the anchors
    bool m_hover = true;           // the mouse is over the figure: handles shown
    int32_t m_showAnnotation = 1;
    int32_t m_startX = -1;
    int32_t m_startY = -1;
    PaintAnchor m_start;
    int32_t m_endX = -1;
    int32_t m_endY = -1;
    PaintAnchor m_end;
    int32_t m_midX = -1;
    int32_t m_midY = -1;
    PaintAnchor m_mid;
    PaintPen m_pen;
    QChart* m_chart = nullptr;
    QRect m_rect{0, 0, 0, 0};
    QPainter* m_painter = nullptr;
    uint32_t m_color = 0xFFFFFFu;  // copies of the pen's values
    int32_t m_width = 1;
    int32_t m_style = PaintPen::kSolid;
    uint32_t m_handleColor = 0xFFFF00u;

private:
    static int pixelRow(float value);
    // Which other point makes setting this one worth an update().
    void afterPointSet(bool otherPointSet);
    PaintAnchor relocated(const PaintAnchor& anchor, const KDataSet& set) const;
};
