#pragma once

#include <QQuickPaintedItem>

#include <vector>

#include "chart/CTXData.h"

// The line at the top of a chart panel that lists the values of pane set
// 0's formula outputs at the crosshair bar, each in its output's colour;
// "-" stands for an output without a value there. Beyond the last bar the
// last bar's values are shown.
class TitleBar : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(int leftPadding READ leftPadding WRITE setLeftPadding NOTIFY leftPaddingChanged)
public:
    explicit TitleBar(QQuickItem* parent = nullptr);

    // Not owned: the chart keeps its pane set alive while it feeds this bar,
    // and passes null when its last pane goes away.
    Q_INVOKABLE void setCTXData(std::vector<CTXData>* vctx);
    Q_INVOKABLE void setCurX(int x);

    int leftPadding() const { return m_leftPadding; }
    void setLeftPadding(int leftPadding);
    int curX() const { return m_curX; }
    std::vector<CTXData>* paneSet() const { return m_paneSet; }

    // The entry text: "MA5: 10.25", or "MA5: -" without a value.
    static QString entryText(const FmlOutputEntry& entry);

    void paint(QPainter* painter) override;

signals:
    void leftPaddingChanged(int leftPadding);

private:
    std::vector<CTXData>* m_paneSet = nullptr;
    int m_curX = 0;
    int m_leftPadding = 60;
};
