#pragma once

#include <QColor>
#include <QFont>
#include <QJsonObject>
#include <QRect>
#include <QString>

#include <vector>

#include "paint/CPaintMethodBase.h"
#include "paint/IPaintTextEditor.h"
#include "paint/PaintFigureRegistry.h"

namespace painttest {

// What a test figure was asked to draw.
struct DrawCall {
    int x1, y1, x2, y2;
};

// A two-point figure: its body is the box spanned by its points; it records
// its shapes and fills that box with its pen colour so pictures show it.
class BoxFigure : public CPaintMethodBase {
public:
    bool hitTest(int x, int y) override;
    void drawShape(int x1, int y1, int x2, int y2) override;
    void drawAnnotation(int x1, int y1, int x2, int y2) override;
    bool isValid2(int x1, int y1, int x2, int y2) override;
    void onHover() override { ++hoverChanges; }
    void afterLoad() override { ++afterLoads; }
    QJsonObject toJson() const override;

    std::vector<DrawCall> shapes;
    std::vector<DrawCall> annotations;
    int validations = 0;
    int hoverChanges = 0;
    int afterLoads = 0;
    bool valid = true;
};

// Completes on one click: the end point follows the start point.
class OneClickFigure : public BoxFigure {
public:
    void setStartPoint(int x, int y) override;
    QJsonObject toJson() const override;
};

// Press-drag for start and middle, then a click for the end point.
class ThreePointFigure : public BoxFigure {
public:
    ThreePointFigure() { m_threePoint = true; }
    bool isValid3(int x1, int y1, int xm, int ym, int x2, int y2) override;
    QJsonObject toJson() const override;
};

// A one-click figure with a text editor.
class TextFigure : public OneClickFigure, public IPaintTextEditor {
public:
    IPaintTextEditor* textEditor() override { return this; }
    void setText(const QString& text) override { m_text = text; }
    QString text() const override { return m_text; }
    void setFont(const QFont& font) override { m_font = font; }
    QFont font() const override { return m_font; }
    void setTextColor(const QColor& color) override { setColor(color.rgb() & 0xFFFFFFu); }
    QColor textColor() const override { return pen().qcolor(); }
    QJsonObject toJson() const override;
    void fromJson(const QJsonObject& node) override;

private:
    QString m_text = QStringLiteral("请输入文字");
    QFont m_font;
};

// The test figures under the class names "TestBox", "TestOneClick",
// "TestThreePoint", "TestText" and the type names without "Test" prefix
// ("Box", ...); "CPaintGoldenCollect" maps to a box for the permission check.
const PaintFigureRegistry& testRegistry();

}  // namespace painttest
