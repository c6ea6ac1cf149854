#pragma once

#include <QFont>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QString>

#include <array>
#include <memory>

#include "chart/PaneScale.h"
#include "chip/ChipProfileLayout.h"

class ChipCalculation;
class QChart;

// The chip distribution beside the main K-line chart: the holding-cost
// profile as of the bar under the chart's crosshair, on the chart's price
// axis, with the period silhouettes and their legend for chip types 1 and 2
// and a six-line text panel at the bottom.
//
// The item follows the chart it is bound to (bindSyncDataSignal): new bars
// and height changes (syncUpdateKData), crosshair moves (crosshairChange)
// and window changes (reCalcShow). A move to another bar recalculates; a
// move within the same bar only updates the crosshair price's line. The
// calculation and the profile's geometry are computed on those changes;
// paint() only draws them. Nothing is computed while the item is hidden;
// showing it computes again.
//
// GUI thread only. The chart is borrowed (it may go first: the item then
// keeps its last picture); its bars are read in place, never copied, and
// looked up again before every calculation. The calculation is owned.
class CChipDistribution : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(int chipType READ chipType NOTIFY chipTypeChanged)
    // The bar the chips are counted up to (-1 before the first bars).
    Q_PROPERTY(int referenceBar READ referenceBar NOTIFY referenceBarChanged)
public:
    explicit CChipDistribution(QQuickItem* parent = nullptr);
    ~CChipDistribution() override;

    void paint(QPainter* painter) override;

    Q_INVOKABLE void bindSyncDataSignal(QObject* obj);
    // 0 plain profile, 1 chips older than N bars, 2 chips of the last N bars.
    Q_INVOKABLE void setChipType(int type);
    int chipType() const;
    int referenceBar() const;

    const ChipCalculation& calculation() const { return *m_calculation; }
    const ChipProfileLayout& layout() const { return m_layout; }
    float crosshairPrice() const { return m_crosshairPrice; }
    // Calculations run so far (a crosshair move within a bar runs none).
    int calculationCount() const { return m_calculationCount; }

public slots:
    void onSyncUpdateKData();
    void onCrosshairChange(QChart* src, int x, int y);
    void onReCalcShow(int begin, int end, int showNumber, int x_pos);
    void onVisibleChanged();

signals:
    void chipTypeChanged();
    void referenceBarChanged();

private:
    bool followsKLine() const;
    void sync();
    void takeCountFromChart();
    void setReferenceBar(int bar);
    float priceUnderPointer() const;
    void recalculate();
    void refreshPicture();
    void refreshTexts();
    PaneScale axisInItem() const;

    void paintTitle(QPainter& painter) const;
    void paintProfile(QPainter& painter) const;
    void paintSilhouettes(QPainter& painter) const;
    void paintLegend(QPainter& painter) const;
    void paintTextPanel(QPainter& painter) const;
    void paintProfitBar(QPainter& painter, const QRect& row) const;

    float m_crosshairPrice = 0.0f;
    // The main pane's drawing rectangle (chart coordinates) and the prices
    // at its top and bottom.
    QRect m_priceArea;
    float m_axisTop = 0.0f;
    float m_axisBottom = 0.0f;
    QPointer<QChart> m_chart;
    int m_windowFirst = 0;
    int m_windowLast = 0;
    // Rows between the chart's top and the item's (0 when the item sits
    // level with the chart, as in the security view).
    int m_chartOffset = 0;
    std::unique_ptr<ChipCalculation> m_calculation;

    ChipProfileLayout m_layout;
    QFont m_font;
    int m_profitLabelWidth = 0;
    QString m_title;
    std::array<QString, 6> m_panelTexts;
    QString m_profitRatioText;
    std::array<QString, 6> m_legendTexts;
    int m_calculationCount = 0;
    int m_shownReferenceBar = -1;
};
