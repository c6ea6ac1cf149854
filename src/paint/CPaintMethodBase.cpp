/*
 * Base of the drawing figures. Each point is kept both as pane pixels and as an anchor (bar index,
 * bar time, price), mapped through the chart's main pane, so a figure can follow scrolling and
 * zooming. Setting a point stores both forms and may call update. update recomputes pixels from
 * anchors unless the figure was just moved, validates through isValid2 or isValid3, and draws only
 * with a painter and m_drawWhenUpdated set. Saving writes anchors and pen as text keys; loading
 * reads them back, relocates anchors by bar time and recomputes the pixels.
 */
#include "paint/CPaintMethodBase.h"

#include <QJsonValue>
#include <QPainter>

#include <cmath>

#include "chart/CTXData.h"
#include "chart/PaneScale.h"
#include "chart/QChart.h"
#include "voridedeze.h"

namespace {

constexpr int kHandleHalf = 3;
constexpr int kHandleSize = 6;

// Strings and numbers are both accepted, so a key saved as "12" or as 12 reads the same, and
// doubles keep 17 significant digits. Any other type, null or a missing key counts as absent.
QString jsonText(const QJsonObject& node, const char* key, bool* present) {
    const QJsonValue value = node.value(QLatin1String(key));
    *present = !value.isUndefined() && !value.isNull();
    if (value.isString())
        return value.toString().trimmed();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    *present = false;
    return QString();
}

}  // namespace

CPaintMethodBase::CPaintMethodBase() {
    // The pen starts from the member defaults, so m_color, m_width and m_style agree with it.
    m_pen.setColor(m_color);
    m_pen.setWidth(m_width);
    m_pen.setStyle(m_style);
}

CPaintMethodBase::~CPaintMethodBase() = default;

void CPaintMethodBase::setChart(QChart* chart) { m_chart = chart; }

void CPaintMethodBase::setPainter(QPainter* painter) {
    m_painter = painter;
    m_pen.setPainter(painter);
}

void CPaintMethodBase::setRect(const QRect& rect) { m_rect = rect; }

void CPaintMethodBase::setColor(uint32_t rgb) {
    m_pen.setColor(rgb);
    // Read back from the pen, so m_color holds whatever the pen made of rgb.
    m_color = m_pen.color();
}

void CPaintMethodBase::setSize(int width) {
    m_pen.setWidth(width);
    m_width = width;
}

void CPaintMethodBase::setStyle(int style) {
    m_pen.setStyle(style);
    m_style = style;
}

void CPaintMethodBase::afterPointSet(bool otherPointSet) {
    // With m_drawWhenUpdated set, update runs once the other needed point or a middle point
    // exists; without it, only an existing middle point triggers update.
    if (m_drawWhenUpdated ? otherPointSet || hasMidPoint() : hasMidPoint())
        update();
}

void CPaintMethodBase::setStartPoint(int x, int y) {
    // The previous anchor is passed so that, without a pane, the anchor stays as it was.
    m_start = anchorFromPixel(x, y, m_start);
    m_startX = x;
    m_startY = y;
    afterPointSet(hasEndPoint());
}

// Sets both pixels and both anchors without an update; m_moved makes the next update keep these
// pixels instead of recomputing them from the anchors.
void CPaintMethodBase::takeStartEndPixels(int x1, int y1, int x2, int y2) {
    m_startX = x1;
    m_startY = y1;
    m_endX = x2;
    m_endY = y2;
    m_start = anchorFromPixel(x1, y1, m_start);
    m_end = anchorFromPixel(x2, y2, m_end);
    m_moved = true;
}

void CPaintMethodBase::setMidPoint(int x, int y) {
    m_mid = anchorFromPixel(x, y, m_mid);
    m_midX = x;
    m_midY = y;
    afterPointSet(hasStartPoint());
}

void CPaintMethodBase::setEndPoint(int x, int y) {
    takeEndPixel(x, y);
    afterPointSet(hasStartPoint());
}

// No update here: CPaintFibonacci uses this to place the end point before the base start setter
// runs.
void CPaintMethodBase::takeEndPixel(int x, int y) {
    m_end = anchorFromPixel(x, y, m_end);
    m_endX = x;
    m_endY = y;
}

// Only points that are set move, so an unset point stays unset.
void CPaintMethodBase::moveBy(int dx, int dy) {
    if (hasStartPoint()) {
        m_startX += dx;
        m_startY += dy;
        m_start = anchorFromPixel(m_startX, m_startY, m_start);
    }
    if (hasEndPoint()) {
        m_endX += dx;
        m_endY += dy;
        m_end = anchorFromPixel(m_endX, m_endY, m_end);
    }
    if (hasMidPoint()) {
        m_midX += dx;
        m_midY += dy;
        m_mid = anchorFromPixel(m_midX, m_midY, m_mid);
    }
    // m_moved keeps the moved pixels through the next update, so they do not snap back to the
    // anchors' bar centres right away.
    m_moved = true;
    validateAndDraw();
}

bool CPaintMethodBase::hitHandle(int x, int y) {
    return hitStartHandle(x, y) || hitEndHandle(x, y) || hitMidHandle(x, y);
}

// An unset point has no handle: (-1, -1) is not a place on the pane.
bool CPaintMethodBase::hitStartHandle(int x, int y) { return hasStartPoint() && inHandle(x, y, m_startX, m_startY); }

bool CPaintMethodBase::hitEndHandle(int x, int y) { return hasEndPoint() && inHandle(x, y, m_endX, m_endY); }

bool CPaintMethodBase::hitMidHandle(int x, int y) { return hasMidPoint() && inHandle(x, y, m_midX, m_midY); }

QJsonObject CPaintMethodBase::toJson() const { return QJsonObject(); }

// CPaintEllipse and CPaintLine read their own keys before calling this, so completeLoad runs after
// every key is in.
void CPaintMethodBase::fromJson(const QJsonObject& node) {
    readCommonKeys(node);
    completeLoad();
}

void CPaintMethodBase::update() {
    // Moved pixels are kept once; after that, each update snaps the pixels back to the anchors.
    if (!m_moved)
        pixelsFromAnchors();
    m_moved = false;
    validateAndDraw();
}

void CPaintMethodBase::reset() {
    // (-1, -1) marks a point unset; the anchors are left as they were.
    m_startX = m_startY = -1;
    m_endX = m_endY = -1;
    m_midX = m_midY = -1;
}

void CPaintMethodBase::draw() {
    // Nothing is drawn until the start point and either the end or the middle point exist.
    if (!hasStartPoint() || !(hasEndPoint() || hasMidPoint()))
        return;
    drawShape(m_startX, m_startY, m_endX, m_endY);
    if (m_showAnnotation != 0)
        drawAnnotation(m_startX, m_startY, m_endX, m_endY);
    if (m_hover)
        drawHandles(m_startX, m_startY, m_endX, m_endY);
}

// Figures without text editing answer null.
IPaintTextEditor* CPaintMethodBase::textEditor() { return nullptr; }

void CPaintMethodBase::drawHandles(int, int, int, int) {
    if (!m_painter)
        return;
    // m_handleColor is 0xRRGGBB: 0x00FF00 gives (0, 255, 0).
    const QColor color(int((m_handleColor >> 16) & 0xFF), int((m_handleColor >> 8) & 0xFF), int(m_handleColor & 0xFF));
    auto square = [&](int px, int py) {
        // A 6 by 6 square from px - 3 to px + 2; inHandle tests the same square, so a handle is
        // hit where it is drawn.
        m_painter->fillRect(QRect(px - kHandleHalf, py - kHandleHalf, kHandleSize, kHandleSize), color);
    };
    if (hasStartPoint())
        square(m_startX, m_startY);
    if (hasEndPoint())
        square(m_endX, m_endY);
    if (hasMidPoint())
        square(m_midX, m_midY);
}

// Both default validators accept any points; subclasses override them to compute their geometry.
bool CPaintMethodBase::isValid3(int, int, int, int, int, int) { return true; }

bool CPaintMethodBase::isValid2(int, int, int, int) { return true; }

void CPaintMethodBase::onHover() {}

bool CPaintMethodBase::inHandle(int x, int y, int px, int py) {
    return QRect(px - kHandleHalf, py - kHandleHalf, kHandleSize, kHandleSize).contains(x, y);
}

void CPaintMethodBase::afterLoad() {}

void CPaintMethodBase::setHovered(bool hover) {
    // onHover runs only when the flag actually changes.
    if (m_hover == hover)
        return;
    m_hover = hover;
    onHover();
}

// ---- mapping ----------------------------------------------------------------

const CTXData* CPaintMethodBase::mainPane() const { return m_chart ? m_chart->getCTXData(0) : nullptr; }

const KDataSet* CPaintMethodBase::bars() const { return m_chart ? m_chart->getKData(0) : nullptr; }

// With pane left 100, pitch 8 and begin 50, x = 117 gives slot 2 and index 52, and x = 95 floors
// to slot -1 and index 49. The index is held between 0 and getEnd. The time changes only when that
// bar exists in the set; otherwise the previous time stays.
PaintAnchor CPaintMethodBase::anchorFromPixel(int x, int y, const PaintAnchor& previous) const {
    const CTXData* pane = mainPane();
    if (!pane)
        return previous;
    PaintAnchor anchor = previous;
    const float pitch = pane->pitch();
    // Floor, not truncation: a point left of the pane (a figure moved past
    // the first visible bar) belongs to the bar whose slot holds it.
    const int slot = pitch > 0.0f ? int(std::floor(float(x - pane->rect.left()) / pitch)) : 0;
    int index = m_chart->getBegin() + slot;
    index = qMin(index, m_chart->getEnd());
    anchor.index = qMax(index, 0);
    const KDataSet* set = bars();
    if (set && anchor.index < int(set->size()))
        anchor.time = (*set)[size_t(anchor.index)].time;
    anchor.price = PaneScale::of(*pane).valueAt(float(y));
    return anchor;
}

QPoint CPaintMethodBase::pixelFromAnchor(const PaintAnchor& anchor, const QPoint& fallback) const {
    const CTXData* pane = mainPane();
    if (!pane)
        return fallback;
    const PaneScale scale = PaneScale::of(*pane);
    // x is the centre of the anchor's bar slot, counted from the first visible bar; y is the
    // price's row passed through pixelRow.
    return QPoint(scale.centre(anchor.index - m_chart->getBegin()), pixelRow(scale.row(anchor.price)));
}

// A price read back from a row lands a rounding error above or below it; the
// small bias keeps truncation on the row the point was set on. Far-off values
// (a saved price of 1e30) are held to a range an int and the painter take.
int CPaintMethodBase::pixelRow(float value) {
    constexpr float kRowBias = 1.0e-3f;
    constexpr float kFarOff = 1.0e7f;
    // NaN compares unequal to itself and maps to row 0.
    if (!(value == value))
        return 0;
    // Truncation runs toward zero; the bias points away from zero.
    const float biased = value < 0.0f ? value - kRowBias : value + kRowBias;
    return int(std::trunc(qBound(-kFarOff, biased, kFarOff)));
}

float CPaintMethodBase::priceAtY(int y) const {
    const CTXData* pane = mainPane();
    if (!pane)
        return FMLInvalidValue;
    return PaneScale::of(*pane).valueAt(float(y));
}

int CPaintMethodBase::yOfPrice(double price) const {
    const CTXData* pane = mainPane();
    if (!pane)
        return 0;
    // A price equal to the pane maximum lands on the top row, and each price unit below adds
    // valueFactor pixels: max 100, factor 2 and top 10 put price 90 on row 30.
    return int(std::trunc((double(pane->max) - price) * double(pane->valueFactor()) + pane->rect.top()));
}

void CPaintMethodBase::pixelsFromAnchors() {
    if (hasStartPoint()) {
        // The current pixel is the fallback used when there is no pane.
        const QPoint p = pixelFromAnchor(m_start, startPoint());
        m_startX = p.x();
        m_startY = p.y();
    }
    if (hasEndPoint()) {
        const QPoint p = pixelFromAnchor(m_end, endPoint());
        m_endX = p.x();
        m_endY = p.y();
    }
    if (hasMidPoint()) {
        const QPoint p = pixelFromAnchor(m_mid, midPoint());
        m_midX = p.x();
        m_midY = p.y();
    }
}

void CPaintMethodBase::validateAndDraw() {
    // m_threePoint chooses the validator; three-point figures also pass the middle point.
    const bool valid = m_threePoint ? isValid3(m_startX, m_startY, m_midX, m_midY, m_endX, m_endY)
                                    : isValid2(m_startX, m_startY, m_endX, m_endY);
    if (valid && m_painter && m_drawWhenUpdated)
        draw();
}

// ---- loading ------------------------------------------------------------------

PaintAnchor CPaintMethodBase::relocated(const PaintAnchor& anchor, const KDataSet& set) const {
    PaintAnchor result = anchor;
    // Fast path: the saved index still holds the saved time. Otherwise the first bar with that
    // time wins, and if no bar matches the anchor is returned unchanged.
    if (anchor.index >= 0 && size_t(anchor.index) < set.size() && set[size_t(anchor.index)].time == anchor.time)
        return result;
    for (size_t i = 0; i < set.size(); ++i) {
        if (set[i].time == anchor.time) {
            result.index = int(i);
            return result;
        }
    }
    return result;
}

void CPaintMethodBase::relocateAnchors() {
    const KDataSet* set = bars();
    // Without bars the anchors keep their saved indices.
    if (!set)
        return;
    m_start = relocated(m_start, *set);
    m_end = relocated(m_end, *set);
    m_mid = relocated(m_mid, *set);
}

void CPaintMethodBase::completeLoad() {
    // Anchors are relocated before afterLoad and before the pixel recomputation, so both work with
    // the bars the saved times now refer to; clearing m_moved lets the next update snap to the
    // anchors.
    relocateAnchors();
    afterLoad();
    pixelsFromAnchors();
    m_moved = false;
}

// ---- saved form ---------------------------------------------------------------

QString CPaintMethodBase::formatPrice(float price) { return QString::asprintf("%.2f", double(price)); }

// Fourteen decimals keep doubles such as a line's slope close to their value when read back.
QString CPaintMethodBase::formatDouble(double value) { return QString::asprintf("%.14lf", value); }

void CPaintMethodBase::writeStartKeys(QJsonObject& node) const {
    // Times are written as decimal text, which readUInt reads back.
    node.insert(QStringLiteral("kstart_time"), QString::number(m_start.time));
    node.insert(QStringLiteral("kstart_price"), formatPrice(m_start.price));
}

void CPaintMethodBase::writeEndKeys(QJsonObject& node) const {
    node.insert(QStringLiteral("kend_time"), QString::number(m_end.time));
    node.insert(QStringLiteral("kend_price"), formatPrice(m_end.price));
}

void CPaintMethodBase::writeMidKeys(QJsonObject& node) const {
    node.insert(QStringLiteral("kmid_time"), QString::number(m_mid.time));
    node.insert(QStringLiteral("kmid_price"), formatPrice(m_mid.price));
}

void CPaintMethodBase::writePenKeys(QJsonObject& node) const {
    // Colour is written as hex without a prefix, which readHex reads back; size and style are
    // written in decimal.
    node.insert(QStringLiteral("m_color"), QString::number(m_pen.color(), 16));
    node.insert(QStringLiteral("m_size"), QString::number(m_pen.width()));
    node.insert(QStringLiteral("m_style"), QString::number(m_pen.style()));
}

void CPaintMethodBase::writeCommonKeys(QJsonObject& node) const {
    writeStartKeys(node);
    writeEndKeys(node);
    writeMidKeys(node);
    writePenKeys(node);
}

void CPaintMethodBase::writeStartEndPenKeys(QJsonObject& node) const {
    writeStartKeys(node);
    writeEndKeys(node);
    writePenKeys(node);
}

// A point counts as set when the file names it; its pixels are placeholders
// (0, 0) until completeLoad() recomputes them from the anchor.
void CPaintMethodBase::readCommonKeys(const QJsonObject& node) {
    struct PointKeys {
        const char* time;
        const char* price;
        PaintAnchor* anchor;
        int32_t* x;
        int32_t* y;
    };
    const PointKeys points[] = {
        {"kstart_time", "kstart_price", &m_start, &m_startX, &m_startY},
        {"kend_time", "kend_price", &m_end, &m_endX, &m_endY},
        {"kmid_time", "kmid_price", &m_mid, &m_midX, &m_midY},
    };
    for (const PointKeys& p : points) {
        // Every figure writes the middle keys; only a three-point figure has
        // a middle point to read back (else a stray handle would sit at bar 0).
        if (p.anchor == &m_mid && !m_threePoint)
            continue;
        const bool hasTime = readUInt(node, p.time, p.anchor->time);
        const bool hasPrice = readFloat(node, p.price, p.anchor->price);
        // Either key alone marks the point set; a point whose pixels are already set keeps them.
        if ((hasTime || hasPrice) && !isSet(*p.x, *p.y)) {
            *p.x = 0;
            *p.y = 0;
        }
    }
    // The pen is set directly: figures may override the setters to ignore
    // menu commands, but a saved pen is always restored.
    uint32_t color = 0;
    if (readHex(node, "m_color", color)) {
        m_pen.setColor(color);
        m_color = m_pen.color();
    }
    int number = 0;
    // number is shared by size and style; each is applied only when its own read succeeds.
    if (readInt(node, "m_size", number)) {
        m_pen.setWidth(number);
        m_width = number;
    }
    if (readInt(node, "m_style", number)) {
        m_pen.setStyle(number);
        m_style = number;
    }
}

bool CPaintMethodBase::readUInt(const QJsonObject& node, const char* key, uint32_t& out) {
    bool present = false;
    const QString text = jsonText(node, key, &present);
    if (!present)
        return false;
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok, 10);
    // Values beyond 32 bits are refused, not wrapped.
    if (!ok || value > 0xFFFFFFFFull)
        return false;
    out = uint32_t(value);
    return true;
}

bool CPaintMethodBase::readInt(const QJsonObject& node, const char* key, int& out) {
    bool present = false;
    const QString text = jsonText(node, key, &present);
    if (!present)
        return false;
    bool ok = false;
    // toInt reports failure on a value outside int's range, and out is then left untouched.
    const int value = text.toInt(&ok, 10);
    if (!ok)
        return false;
    out = value;
    return true;
}

bool CPaintMethodBase::readDouble(const QJsonObject& node, const char* key, double& out) {
    bool present = false;
    const QString text = jsonText(node, key, &present);
    if (!present)
        return false;
    bool ok = false;
    const double value = text.toDouble(&ok);
    // NaN and infinity are refused, even when the text parses.
    if (!ok || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

bool CPaintMethodBase::readFloat(const QJsonObject& node, const char* key, float& out) {
    double value = 0.0;
    // Values beyond roughly float's largest finite value are refused instead of being converted.
    if (!readDouble(node, key, value) || std::fabs(value) > 3.4028234e38)
        return false;
    out = float(value);
    return true;
}

bool CPaintMethodBase::readHex(const QJsonObject& node, const char* key, uint32_t& out) {
    bool present = false;
    const QString text = jsonText(node, key, &present);
    if (!present)
        return false;
    bool ok = false;
    // Base 16: "ff00" reads as 0xFF00.
    const qulonglong value = text.toULongLong(&ok, 16);
    if (!ok || value > 0xFFFFFFFFull)
        return false;
    out = uint32_t(value);
    return true;
}
