/*
 * A Quick item showing the cost ("chip") distribution of the security on a chart's K-line pane. It
 * connects to a QChart's signals. Each handler first checks followsKLine, then copies pane 0's
 * bars, window, price area and axis range (sync). It sets how many bars ChipCalculation uses,
 * which makes the last of them the reference bar, and it recalculates only while the item is
 * visible. refreshPicture then lays out the profile against the axis moved into item coordinates,
 * rebuilds the texts and schedules a paint. paint draws the title, then either the plain profile
 * or period silhouettes with a legend, and finally the six-row text panel at the bottom.
 */
#include "chip/CChipDistribution.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include <cmath>
#include <cstring>

#include "chart/CTXData.h"
#include "chart/QChart.h"
#include "chip/ChipCalculation.h"
#include "util/ChinaTimeText.h"

namespace {

const QColor kBackground(0, 0, 0);
const QColor kTitle(255, 255, 0);
const QColor kPanel(255, 255, 255);
const QColor kAverageCost(84, 255, 255);
const QColor kBelowClose(255, 255, 0);
const QColor kAtOrAboveClose(255, 255, 255);
const QColor kLegendText(0, 0, 0);
const QColor kLegendTextOnDark(255, 255, 255);

// Six rows of 20 pixels make the 120-pixel text panel.
constexpr int kRowHeight = 20;
constexpr int kPanelRows = 6;
// The text panel fills the item's last 120 rows, the legend the 120 above them.
constexpr int kPanelTop = 120;
constexpr int kLegendTop = 240;
// The legend is a 128-pixel-wide column against the item's right edge.
constexpr int kLegendWidth = 128;
constexpr int kTextInset = 2;

// Stops at the first NUL or at capacity, whichever comes first, so a full fixed-size field is not
// read past its end.
QString textOf(const char* bytes, size_t capacity) { return QString::fromUtf8(bytes, int(strnlen(bytes, capacity))); }

}  // namespace

CChipDistribution::CChipDistribution(QQuickItem* parent)
    : QQuickPaintedItem(parent), m_calculation(std::make_unique<ChipCalculation>()) {
    m_font = QGuiApplication::font();
    m_font.setPixelSize(12);
    m_font.setWeight(QFont::Normal);
    m_font.setItalic(false);
    // Measured once with the panel font; the profit bar in panel row 1 starts this many pixels
    // after the row's left edge.
    m_profitLabelWidth = QFontMetrics(m_font).horizontalAdvance(QStringLiteral("获利比例: "));
    // Becoming visible triggers a full sync and recalculation, and a resize triggers a new layout.
    connect(this, &QQuickItem::visibleChanged, this, &CChipDistribution::onVisibleChanged);
    connect(this, &QQuickItem::widthChanged, this, &CChipDistribution::refreshPicture);
    connect(this, &QQuickItem::heightChanged, this, &CChipDistribution::refreshPicture);
}

CChipDistribution::~CChipDistribution() = default;

void CChipDistribution::bindSyncDataSignal(QObject* obj) {
    QChart* chart = qobject_cast<QChart*>(obj);
    // Anything that is not a QChart, or the chart already bound, is ignored, so binding twice
    // never doubles the connections.
    if (!chart || chart == m_chart)
        return;
    // Drops every connection from the old chart to this item before connecting the new one.
    if (m_chart)
        disconnect(m_chart, nullptr, this, nullptr);
    m_chart = chart;
    connect(chart, &QChart::syncUpdateKData, this, &CChipDistribution::onSyncUpdateKData);
    connect(chart, &QChart::crosshairChange, this, &CChipDistribution::onCrosshairChange);
    connect(chart, &QChart::reCalcShow, this, &CChipDistribution::onReCalcShow);
}

int CChipDistribution::chipType() const { return m_calculation->chipType(); }

// Gives -1 while no bars are counted.
int CChipDistribution::referenceBar() const { return m_calculation->count() - 1; }

void CChipDistribution::setChipType(int type) {
    if (type == m_calculation->chipType())
        return;
    m_calculation->setChipType(type);
    // A hidden item skips the work; onVisibleChanged recalculates when it is shown again. The
    // picture and signal are refreshed either way.
    if (isVisible())
        recalculate();
    refreshPicture();
    emit chipTypeChanged();
}

// ---- following the chart ------------------------------------------------------------

bool CChipDistribution::followsKLine() const { return m_chart && m_chart->getLineType() == QLatin1String("kline"); }

// Takes the chart's bars, price axis, security and window. The number of
// bars to use is the caller's business.
void CChipDistribution::sync() {
    m_calculation->setBars(m_chart->getKData(0));
    m_windowFirst = m_chart->getBegin();
    m_windowLast = m_chart->getEnd();
    // Without pane 0 or its context, the previous price area, axis range and security stay in
    // place.
    if (const CTXData* pane = m_chart->getCTXData(0); pane && pane->ctx) {
        m_priceArea = pane->draw_rect;
        m_axisTop = pane->max;
        m_axisBottom = pane->min;
        m_calculation->setCodeInfo(pane->code_info);
    }
    // The chart's origin in this item's coordinates; axisInItem shifts the chart's price area by
    // it.
    m_chartOffset = int(std::lround(mapFromItem(m_chart, QPointF(0, 0)).y()));
}

// The first bars put the reference bar at the newest; later ones keep it
// under the crosshair.
void CChipDistribution::takeCountFromChart() {
    const KDataSet* bars = m_calculation->bars();
    const int count = bars ? int(bars->size()) : 0;
    // The first call uses every bar (500 bars make bar 499 the reference); later calls use the
    // crosshair bar plus one.
    m_calculation->setCount(m_calculation->count() == 0 ? count : m_chart->getCrosshairPos() + 1);
}

void CChipDistribution::onSyncUpdateKData() {
    if (!followsKLine())
        return;
    sync();
    takeCountFromChart();
    if (isVisible())
        recalculate();
    // Read after the count is set, so the fallback close comes from the new reference bar.
    m_crosshairPrice = priceUnderPointer();
    refreshPicture();
}

void CChipDistribution::onVisibleChanged() {
    // Nothing is done while hidden; the chart is read again when the item is shown.
    if (!isVisible() || !followsKLine())
        return;
    sync();
    takeCountFromChart();
    recalculate();
    m_crosshairPrice = priceUnderPointer();
    refreshPicture();
}

void CChipDistribution::onCrosshairChange(QChart*, int x, int) {
    if (!followsKLine() || !m_chart->getCTXData(0))
        return;
    setReferenceBar(x);
}

// The window moved, and the price axis with it.
void CChipDistribution::onReCalcShow(int, int, int, int x_pos) {
    if (!followsKLine() || !m_chart->getCTXData(0))
        return;
    sync();
    setReferenceBar(x_pos);
}

void CChipDistribution::setReferenceBar(int bar) {
    m_calculation->setBars(m_chart->getKData(0));
    // A count of 0 means no bars have been taken yet, and a negative bar is ignored; in both cases
    // nothing changes.
    if (m_calculation->count() == 0 || bar < 0)
        return;
    const int previous = m_calculation->count();
    m_calculation->setCount(bar + 1);
    m_crosshairPrice = priceUnderPointer();
    // Moving within the same bar skips the recalculation, but the price and picture are still
    // refreshed.
    if (m_calculation->count() != previous && isVisible())
        recalculate();
    refreshPicture();
}

// The price at the pointer's row on the main pane, on the security's price
// grid (the panel shows it with its decimals, and the share below it must be
// the share below the price shown); the reference bar's close when the
// pointer is not over that pane (over a sub-chart, or the crosshair was
// moved by key).
float CChipDistribution::priceUnderPointer() const {
    const int y = m_chart->getMousePosY();
    PaneScale axis;
    axis.max = m_axisTop;
    axis.min = m_axisBottom;
    axis.rect = m_priceArea;
    // The pointer row is compared with the untranslated price area, from its top down to the
    // axis's bottom edge.
    if (axis.usable() && y >= m_priceArea.top() && y <= axis.bottomEdge()) {
        const double scale = std::pow(10.0, m_calculation->decimals());
        // Rounds to the security's decimals: with 2 decimals, 10.2367 becomes 1023.67, rounds to
        // 1024, and gives 10.24.
        return float(std::round(double(axis.valueAt(float(y))) * scale) / scale);
    }
    const KData* bar = m_calculation->referenceBar();
    // Without a reference bar, the previously shown price is kept.
    return bar ? bar->close : m_crosshairPrice;
}

void CChipDistribution::recalculate() {
    if (!followsKLine())
        return;
    // The chart may have replaced its bars since they were last taken.
    m_calculation->setBars(m_chart->getKData(0));
    m_calculation->recalculate();
    ++m_calculationCount;
}

PaneScale CChipDistribution::axisInItem() const {
    PaneScale axis;
    axis.max = m_axisTop;
    axis.min = m_axisBottom;
    // Shifting by the chart offset lines the profile rows up with the chart's price rows as seen
    // from this item.
    axis.rect = m_priceArea.translated(0, m_chartOffset);
    return axis;
}

void CChipDistribution::refreshPicture() {
    // Layout first, then the texts that read the calculation, then a repaint. referenceBarChanged
    // is emitted only when the bar actually changed.
    m_layout.compute(*m_calculation, axisInItem(), int(width()));
    refreshTexts();
    update();
    if (referenceBar() != m_shownReferenceBar) {
        m_shownReferenceBar = referenceBar();
        emit referenceBarChanged();
    }
}

void CChipDistribution::refreshTexts() {
    const ChipCalculation& calc = *m_calculation;
    const QuoteCodeInfo& info = calc.codeInfo();
    m_title = QStringLiteral("%1 %2").arg(textOf(info.code, sizeof info.code), textOf(info.name, sizeof info.name));
    const double total = calc.total();
    // A zero or negative total gives 0% instead of dividing by it.
    const auto percentOf = [total](double part) { return total > 0.0 ? part / total * 100.0 : 0.0; };
    m_panelTexts[0] = QStringLiteral("成本分布 日期: ") +
                      ChinaTimeText::format(int64_t(calc.referenceTime()), QStringLiteral("yyyy-MM-dd"));
    m_panelTexts[1] = QStringLiteral("获利比例: ");
    m_profitRatioText = QString::asprintf("%.2f%%", percentOf(double(float(calc.profit()))));
    m_panelTexts[2] = QString::asprintf("%.2f处获利盘: %.2f%%", double(m_crosshairPrice),
                                        calc.profitRatioAt(double(m_crosshairPrice)) * 100.0);
    m_panelTexts[3] = QString::asprintf("平均成本: %.2f元", double(calc.averageCost()));
    m_panelTexts[4] = QString::asprintf("90%%成本%.2f-%.2f集中%.1f%%", double(calc.p05()), double(calc.p95()),
                                        double(calc.concentration90()) * 100.0);
    m_panelTexts[5] = QString::asprintf("70%%成本%.2f-%.2f集中%.1f%%", double(calc.p15()), double(calc.p85()),
                                        double(calc.concentration70()) * 100.0);
    const ChipPeriodTable* table = calc.activeTable();
    // The legend wording depends on whether the chip type is Within.
    const char* kind = calc.chipType() == ChipCalculation::Within ? "内" : "前";
    for (size_t i = 0; i < m_legendTexts.size(); ++i) {
        // Every row is cleared first, so rows past the table's size stay empty.
        m_legendTexts[i].clear();
        if (table && i < table->size())
            m_legendTexts[i] = QString::asprintf("%d周期%s成本%.1f%%", (*table)[i].period, kind,
                                                 percentOf((*table)[i].sum));
    }
}

// ---- painting --------------------------------------------------------------------

void CChipDistribution::paint(QPainter* painter) {
    painter->fillRect(QRectF(0, 0, width(), height()), kBackground);
    // With no bars counted only the black background is painted.
    if (m_calculation->count() == 0)
        return;
    painter->setFont(m_font);
    paintTitle(*painter);
    // Plain draws the profile split at the close; every other type draws silhouettes and the
    // period legend.
    if (m_calculation->chipType() == ChipCalculation::Plain) {
        paintProfile(*painter);
    } else {
        paintSilhouettes(*painter);
        paintLegend(*painter);
    }
    paintTextPanel(*painter);
}

void CChipDistribution::paintTitle(QPainter& painter) const {
    painter.setPen(kTitle);
    painter.drawText(QRect(kTextInset, 0, int(width()) - kTextInset, kRowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     m_title);
}

void CChipDistribution::paintProfile(QPainter& painter) const {
    const std::vector<QRect>& below = m_layout.belowClose();
    const std::vector<QRect>& above = m_layout.atOrAboveClose();
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBelowClose);
    // Rows below the close and rows at or above it get different brushes, and the average-cost
    // line goes over both.
    painter.drawRects(below.data(), int(below.size()));
    painter.setBrush(kAtOrAboveClose);
    painter.drawRects(above.data(), int(above.size()));
    if (m_layout.hasAverageLine())
        painter.fillRect(m_layout.averageLine(), kAverageCost);
    painter.setBrush(Qt::NoBrush);
}

void CChipDistribution::paintSilhouettes(QPainter& painter) const {
    const std::vector<QRect>& all = m_layout.atOrAboveClose();
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPanel);
    // The atOrAboveClose rows are painted in the panel colour as a base, and each silhouette's
    // rows are drawn over them.
    painter.drawRects(all.data(), int(all.size()));
    for (const ChipProfileLayout::Silhouette& s : m_layout.silhouettes()) {
        // QColor built from a QRgb ignores the alpha byte, so every silhouette is opaque.
        painter.setBrush(QColor(QRgb(s.colour)));
        painter.drawRects(s.rows.data(), int(s.rows.size()));
    }
    painter.setBrush(Qt::NoBrush);
}

void CChipDistribution::paintLegend(QPainter& painter) const {
    const ChipPeriodTable* table = m_calculation->activeTable();
    if (!table)
        return;
    const int right = int(width()) - 1;
    const int left = right - kLegendWidth;
    // The legend starts 240 pixels above the bottom, so six rows exactly fill the band above the
    // text panel.
    const int top = int(height()) - kLegendTop;
    for (size_t i = 0; i < table->size() && i < m_legendTexts.size(); ++i) {
        const QRect row(left, top + int(i) * kRowHeight, right - left + 1, kRowHeight);
        const QColor colour(QRgb((*table)[i].colour));
        painter.fillRect(row, colour);
        // Black is unreadable on the two dark blues of the within table.
        const double luminance = 0.299 * colour.redF() + 0.587 * colour.greenF() + 0.114 * colour.blueF();
        painter.setPen(luminance < 0.3 ? kLegendTextOnDark : kLegendText);
        painter.drawText(row.adjusted(kTextInset, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, m_legendTexts[i]);
    }
}

void CChipDistribution::paintTextPanel(QPainter& painter) const {
    // Six 20-pixel rows starting 120 pixels above the bottom reach exactly to the item's bottom
    // edge.
    const int top = int(height()) - kPanelTop;
    painter.setPen(kPanel);
    for (int i = 0; i < kPanelRows; ++i) {
        const QRect row(kTextInset, top + i * kRowHeight, int(width()) - kTextInset, kRowHeight);
        painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, m_panelTexts[size_t(i)]);
        if (i == 1)
            paintProfitBar(painter, row);
    }
}

// From the end of the label to the row's right edge: a frame with the profit
// ratio in it, and over it a bar as long as that ratio of the frame.
void CChipDistribution::paintProfitBar(QPainter& painter, const QRect& row) const {
    const int left = row.left() + m_profitLabelWidth;
    // The frame stops 2 pixels short of the item's right edge; when the label leaves no room,
    // nothing is drawn.
    const int right = int(width()) - 2;
    if (right <= left)
        return;
    const QRect frame(left, row.top() + 2, right - left, row.height() - 4);
    painter.setPen(kPanel);
    // Shrunk by one pixel because a one-pixel outline from drawRect covers width + 1 columns.
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    // Truncated to whole pixels: a ratio of 0.375 on a 200-pixel frame gives 75.
    const int filled = int(m_calculation->profitRatio() * frame.width());
    if (filled > 0) {
        painter.setPen(kBelowClose);
        painter.drawRect(QRect(frame.left(), frame.top(), filled, frame.height()).adjusted(0, 0, -1, -1));
    }
    // The ratio last, so the bar's end never cuts through its digits.
    painter.setPen(kPanel);
    painter.drawText(frame, Qt::AlignCenter, m_profitRatioText);
}
