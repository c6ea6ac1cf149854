#pragma once

#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QString>

class QChart;
struct CTXData;

// The mark strip along the bottom of a main chart: groups of event marks
// (dividends, reports, anything the view supplies), each a short text or a
// small icon above the bar it belongs to. When the pointer rests on a bar
// with marks that carry details, activeTip hands those marks to the view.
//
// Group: { "name": key, "data": [ mark ] }. Mark: "time" (Unix seconds),
// "type" ("text" or "image"), "color", "content" (text, or icon name),
// "detailed" (tip text), "url"; painting adds "xpos", the window slot the
// mark sits on (absent while the mark is not shown).
class QChartExtend : public QQuickPaintedItem {
    Q_OBJECT
public:
    explicit QChartExtend(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    Q_INVOKABLE void setQChart(QChart* chart);
    Q_INVOKABLE void appendExtendData(QJsonObject json);
    Q_INVOKABLE void removeExtendData(QString name);
    // Pointer at (x, y) in the chart's coordinates. True when a mark sits on
    // the slot under the pointer, so the chart's own pointer handling is
    // skipped.
    Q_INVOKABLE bool mouseMove(int x, int y);

    QJsonArray groups() const { return m_groups; }
    QChart* chart() const { return m_chart; }

signals:
    void activeTip(int x, int y, QJsonArray array);

public slots:
    void onDataUpdate();
    void onReCalcShow(int begin, int end, int showNumber, int x_pos);

private:
    // What the marks' slots depend on: the bars, the window and the pane's
    // geometry.
    struct Placement {
        const void* set = nullptr;
        int count = 0;
        uint32_t firstTime = 0;
        uint32_t lastTime = 0;
        int begin = 0;
        int left = 0;
        int right = 0;
        float pitch = 0.0f;
        float barWidth = 0.0f;
        bool operator==(const Placement& o) const;
    };
    Placement currentPlacement(const CTXData& pane) const;

    const CTXData* mainPane() const;
    // Window slot of the bar an event at time t belongs to (the first bar
    // at or after t, never bar 0), -1 when none is shown.
    int slotOfTime(qint64 t, const CTXData& pane) const;
    // Sets or clears "xpos" of every mark for the chart's current window;
    // true when any mark moved.
    bool placeMarks();
    void paintMark(QPainter* painter, const QJsonObject& item, int x);
    void paintText(QPainter* painter, const QJsonObject& item, int x);
    void paintImage(QPainter* painter, const QJsonObject& item, int x);
    const QImage& icon(const QString& name);

    QPointer<QChart> m_chart;
    QJsonArray m_groups;
    int m_activeSlot = -1;

    QHash<QString, QImage> m_icons;  // by icon name; a null image for a missing icon
    // The placement the marks' slots were last computed for; unset after the
    // groups change.
    Placement m_placedFor;
    bool m_placed = false;
};
