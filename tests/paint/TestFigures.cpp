/*
 * Test figures built on CPaintMethodBase that record what they were asked to draw, count
 * validation calls, and return a settable validity flag. OneClickFigure derives its end point from
 * its start, so one click completes it. ThreePointFigure counts three-point validations, and
 * TextFigure also saves its text and font. testRegistry builds, on first use, one registry that
 * maps class and type names onto these figures.
 */
#include "TestFigures.h"

#include <QPainter>

#include <algorithm>

namespace painttest {

// Hit only once both points exist; normalising lets either drag direction give the same box.
bool BoxFigure::hitTest(int x, int y) {
    if (!hasStartPoint() || !hasEndPoint())
        return false;
    const QRect box = QRect(startPoint(), endPoint()).normalized();
    return box.contains(x, y);
}

// The call is recorded even without a painter, so shapes can be checked without drawing; the box
// is drawn only when a painter is set.
void BoxFigure::drawShape(int x1, int y1, int x2, int y2) {
    shapes.push_back({x1, y1, x2, y2});
    if (painter())
        pen().drawRect(QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized(), true);
}

void BoxFigure::drawAnnotation(int x1, int y1, int x2, int y2) { annotations.push_back({x1, y1, x2, y2}); }

bool BoxFigure::isValid2(int, int, int, int) {
    ++validations;
    return valid;
}

QJsonObject BoxFigure::toJson() const {
    QJsonObject node{{"type", "Box"}};
    writeStartEndPenKeys(node);
    return node;
}

void OneClickFigure::setStartPoint(int x, int y) {
    BoxFigure::setStartPoint(x, y);
    // The end lands 4 pixels right of and below the start, so one click completes the figure.
    setEndPoint(x + 4, y + 4);
}

QJsonObject OneClickFigure::toJson() const {
    QJsonObject node{{"type", "OneClick"}};
    writeCommonKeys(node);
    return node;
}

bool ThreePointFigure::isValid3(int, int, int, int, int, int) {
    ++validations;
    return valid;
}

QJsonObject ThreePointFigure::toJson() const {
    QJsonObject node{{"type", "ThreePoint"}};
    writeCommonKeys(node);
    return node;
}

QJsonObject TextFigure::toJson() const {
    QJsonObject node{{"type", "Text"}, {"text", m_text}, {"font", m_font.toString()}};
    writeCommonKeys(node);
    return node;
}

void TextFigure::fromJson(const QJsonObject& node) {
    // Only string values replace the text or font; anything else keeps the current ones. The base
    // class reads the common keys afterwards.
    if (node.value("text").isString())
        m_text = node.value("text").toString();
    if (node.value("font").isString())
        m_font.fromString(node.value("font").toString());
    CPaintMethodBase::fromJson(node);
}

const PaintFigureRegistry& testRegistry() {
    // Built once by a static local initialiser, then shared by every test that asks for it.
    static const PaintFigureRegistry registry = [] {
        PaintFigureRegistry r;
        r.add<BoxFigure>("TestBox", "Box");
        r.add<OneClickFigure>("TestOneClick", "OneClick");
        r.add<ThreePointFigure>("TestThreePoint", "ThreePoint");
        r.add<TextFigure>("TestText", "Text");
        r.add<BoxFigure>("CPaintGoldenCollect", "GoldenBox");
        return r;
    }();
    return registry;
}

}  // namespace painttest
