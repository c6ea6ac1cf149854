#pragma once

#include <QList>
#include <QQuickPaintedItem>
#include <QString>

// The time axis under a stack of chart panels: a few time labels along the
// bars and, while the pointer is over a chart, a highlighted label with the
// time of the crosshair bar. The formats follow the chart type and cycle.
class TimeBar : public QQuickPaintedItem {
    Q_OBJECT
public:
    explicit TimeBar(QQuickItem* parent = nullptr);

    Q_INVOKABLE void setScales(QList<int> list);
    Q_INVOKABLE void setCurScales(uint timestamp);
    Q_INVOKABLE void setCurX(int x);
    Q_INVOKABLE void setBeginEnd(int begin, int end);
    Q_INVOKABLE void setChartType(QString chart);
    Q_INVOKABLE void setChartCycle(int cycle);
    // The cursor label as painted (empty without a cursor), and its time.
    Q_INVOKABLE QString cursorText() const;
    Q_INVOKABLE uint getCurScales() const { return m_curScales; }
    Q_INVOKABLE int getCurX() const { return m_curX; }

    // Axis and cursor formats of a chart type and cycle (empty: no labels).
    static QString axisFormat(const QString& chartType, int cycle);
    static QString cursorFormat(const QString& chartType, int cycle);

    void paint(QPainter* painter) override;

private:
    void paintLabels(QPainter* painter, const QRect& cursorBox);
    QRect cursorBox(const QFontMetrics& metrics) const;
    void paintCursor(QPainter* painter, const QRect& box);

    QList<int> m_scales;
    int m_curX = 0;
    uint m_curScales = 0;
    int m_begin = 0;
    int m_end = 0;
    QString m_chartType = QStringLiteral("mline");
    int m_chartCycle = 33;
};
