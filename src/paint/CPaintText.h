#pragma once

#include <QColor>
#include <QFont>
#include <QJsonObject>
#include <QRect>
#include <QString>

#include "paint/CPaintMethodBase.h"
#include "paint/IPaintTextEditor.h"

// A text in its own font and the figure's colour, in a box whose top-left
// corner is the point: as wide as the whole text and the font's line
// spacing times the number of lines high. The box is the figure's hit area.
// Placed with one click (setting the start point puts the end point there
// too); edited through the text dialog by way of its IPaintTextEditor.
class CPaintText : public CPaintMethodBase, public IPaintTextEditor {
public:
    static const QString& initialText();  // "请输入文字"
    // The font a new text starts with: the chart's label font.
    static QFont initialFont();

    CPaintText();

    void setStartPoint(int x, int y) override;
    bool hitTest(int x, int y) override;
    // Drawn clipped to the pane.
    void draw() override;
    // "text", "font" (a Qt font description) and the common keys.
    QJsonObject toJson() const override;
    void fromJson(const QJsonObject& node) override;
    IPaintTextEditor* textEditor() override { return this; }
    bool isValid2(int x1, int y1, int x2, int y2) override;
    void drawShape(int x1, int y1, int x2, int y2) override;
    void drawAnnotation(int x1, int y1, int x2, int y2) override;

    // IPaintTextEditor: the colour is the figure's colour.
    void setText(const QString& text) override;
    QString text() const override { return m_text; }
    void setFont(const QFont& font) override;
    QFont font() const override { return m_font; }
    void setTextColor(const QColor& color) override;
    QColor textColor() const override { return m_pen.qcolor(); }

    // The box of the last layout (empty before the point is set).
    const QRect& box() const { return m_box; }

private:
    // Lays the box out at (x, y) with metrics for the given paint device
    // (null: the screen).
    void layoutBox(int x, int y, const QPaintDevice* device);

    QString m_text;
    QFont m_font;
    QRect m_box;
};
