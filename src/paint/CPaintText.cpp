/*
 * Places a text figure at one point. The box is laid out from font metrics whenever the point,
 * text or font changes. It is laid out again at each paint with the painter's device metrics, so
 * the hit area matches what was drawn. The text is drawn in the figure's own font, which is
 * swapped onto the shared painter and then restored. The colour is the pen colour.
 */
#include "paint/CPaintText.h"

#include <QFontMetrics>
#include <QJsonValue>
#include <QPainter>

#include "chart/ChartPaintStyle.h"
#include "paint/PaintPaneClip.h"

const QString& CPaintText::initialText() {
    static const QString text = QStringLiteral("请输入文字");
    return text;
}

QFont CPaintText::initialFont() { return ChartPaintStyle::labelFont(); }

CPaintText::CPaintText() : m_text(initialText()), m_font(initialFont()) {}

void CPaintText::setStartPoint(int x, int y) {
    // The end pixel is put on the same point, so a single click completes the figure.
    takeEndPixel(x, y);
    layoutBox(x, y, nullptr);
    CPaintMethodBase::setStartPoint(x, y);
}

void CPaintText::layoutBox(int x, int y, const QPaintDevice* device) {
    // With no device, QFontMetrics uses the default (screen) metrics.
    const QFontMetrics metrics = device ? QFontMetrics(m_font, device) : QFontMetrics(m_font);
    // The line count is the number of newlines plus one: "a\nb" gives two lines of height.
    const int lines = m_text.count(QLatin1Char('\n')) + 1;
    m_box = QRect(x, y, metrics.horizontalAdvance(m_text), metrics.lineSpacing() * lines);
}

bool CPaintText::isValid2(int x1, int y1, int, int) {
    if (hasStartPoint())
        layoutBox(x1, y1, m_painter ? m_painter->device() : nullptr);
    return true;
}

void CPaintText::drawShape(int x1, int y1, int, int) {
    // The layout runs even without a painter, so the box and hit area stay current.
    layoutBox(x1, y1, m_painter ? m_painter->device() : nullptr);
    if (!m_painter)
        return;
    // The painter's font is restored afterwards, so later figures sharing the painter are
    // unaffected.
    const QFont saved = m_painter->font();
    m_painter->setFont(m_font);
    m_pen.drawText(m_box, Qt::AlignLeft | Qt::AlignVCenter, m_text);
    m_painter->setFont(saved);
}

void CPaintText::drawAnnotation(int, int, int, int) {}

bool CPaintText::hitTest(int x, int y) { return hasStartPoint() && m_box.contains(x, y); }

void CPaintText::setText(const QString& text) {
    m_text = text;
    if (hasStartPoint())
        layoutBox(m_startX, m_startY, nullptr);
}

void CPaintText::setFont(const QFont& font) {
    m_font = font;
    if (hasStartPoint())
        layoutBox(m_startX, m_startY, nullptr);
}

void CPaintText::setTextColor(const QColor& color) {
    if (color.isValid())
        setColor(uint32_t(color.rgb()) & 0xFFFFFFu);
}

QJsonObject CPaintText::toJson() const {
    QJsonObject node;
    node.insert(QStringLiteral("type"), QStringLiteral("PaintText"));
    node.insert(QStringLiteral("text"), m_text);
    node.insert(QStringLiteral("font"), m_font.toString());
    writeCommonKeys(node);
    return node;
}

// A font description that does not parse keeps the current font; a text
// that is not a string keeps the current text.
void CPaintText::fromJson(const QJsonObject& node) {
    const QJsonValue text = node.value(QStringLiteral("text"));
    if (text.isString())
        m_text = text.toString();
    const QJsonValue font = node.value(QStringLiteral("font"));
    if (font.isString()) {
        QFont parsed;
        if (parsed.fromString(font.toString()))
            m_font = parsed;
    }
    // The base restores the points after the text and font are read, so the layout below uses all
    // three.
    CPaintMethodBase::fromJson(node);
    if (hasStartPoint())
        layoutBox(m_startX, m_startY, nullptr);
}

void CPaintText::draw() {
    // The clip covers the pane while the base draw runs.
    PaintPaneClip clip(m_painter, m_rect);
    CPaintMethodBase::draw();
}
