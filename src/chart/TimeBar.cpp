/*
 * A time axis for a chart stack, painted as a Quick item. QML setters store the label timestamps,
 * cursor time and x, chart type and cycle. Only setScales and setCurScales trigger a repaint; the
 * other values wait for the next update. paint fills the background and works out the cursor box
 * first. paintLabels then drops every label that box would cover, and paintCursor draws the box on
 * top. The formats come from axisFormat and cursorFormat.
 */
#include "chart/TimeBar.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "chart/ChartPaintStyle.h"
#include "util/ChinaTimeText.h"

namespace {

// Pixels kept free at each end of the axis; labels and the cursor box centre stay inside them.
constexpr int kMargin = 60;
constexpr int kDaily = 33;
constexpr int kWeekly = 39;
constexpr int kMonthly = 40;

// Formats a Unix time with the given pattern through ChinaTimeText.
QString formatTime(const QString& format, uint time) { return ChinaTimeText::format(time, format); }

}  // namespace

TimeBar::TimeBar(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void TimeBar::setScales(QList<int> list) {
    m_scales = std::move(list);
    update();
}

void TimeBar::setCurScales(uint timestamp) {
    m_curScales = timestamp;
    update();
}

// Does not repaint by itself; the new x is used when setCurScales or another update triggers a
// paint.
void TimeBar::setCurX(int x) { m_curX = x; }

void TimeBar::setBeginEnd(int begin, int end) {
    m_begin = begin;
    m_end = end;
}

void TimeBar::setChartType(QString chart) { m_chartType = std::move(chart); }

void TimeBar::setChartCycle(int cycle) { m_chartCycle = cycle; }

QString TimeBar::axisFormat(const QString& chartType, int cycle) {
    // Any chart type other than "mline" or "kline" gets an empty format.
    if (chartType == QLatin1String("mline"))
        return QStringLiteral("HH:mm");
    if (chartType != QLatin1String("kline"))
        return QString();
    // kDaily and kWeekly show the date only, kMonthly shows year and month, and every other cycle
    // shows date and time.
    if (cycle == kDaily || cycle == kWeekly)
        return QStringLiteral("yyyy-MM-dd");
    if (cycle == kMonthly)
        return QStringLiteral("yyyy-MM");
    return QStringLiteral("yyyy-MM-dd HH:mm");
}

QString TimeBar::cursorFormat(const QString& chartType, int cycle) {
    // The minute cursor adds month and day to the time; every other type uses the axis format.
    if (chartType == QLatin1String("mline"))
        return QStringLiteral("MM-dd HH:mm");
    return axisFormat(chartType, cycle);
}

QString TimeBar::cursorText() const {
    // A cursor time of 0 means no cursor, so the text is empty.
    return m_curScales == 0 ? QString() : formatTime(cursorFormat(m_chartType, m_chartCycle), m_curScales);
}

void TimeBar::paint(QPainter* painter) {
    if (m_scales.isEmpty())
        return;
    painter->fillRect(QRectF(0, 0, width(), height()), ChartPaintStyle::background());
    QPen pen(ChartPaintStyle::flat());
    pen.setWidth(1);
    painter->setPen(pen);
    painter->setFont(ChartPaintStyle::labelFont());
    // The box is computed before the labels so that labels under it can be skipped.
    const QRect box = cursorBox(painter->fontMetrics());
    paintLabels(painter, box);
    if (!box.isNull())
        paintCursor(painter, box);
}

// Labels spread evenly over the band between the margins: the first starts
// at the left margin, the last ends at the right one. A minute axis joins
// the morning close and the afternoon open into one "11:30/13:00" label.
// A label the cursor box would cover is left out rather than drawn under it.
void TimeBar::paintLabels(QPainter* painter, const QRect& cursorBox) {
    const int n = m_scales.size();
    const bool minute = m_chartType == QLatin1String("mline");
    const int bandWidth = int(width()) - 2 * kMargin;
    // On a minute axis labels 2 and 3 share one place. With 5 scales there are 4 places and 3
    // intervals, so width 720 gives a band of 600, a step of 200, and x at 60, 260, 460 and 660.
    const int intervals = minute ? n - 2 : n - 1;
    // With no interval (a single place), every label sits at the left margin.
    const int step = intervals > 0 ? bandWidth / intervals : 0;
    const QString format = axisFormat(m_chartType, m_chartCycle);
    const QFontMetrics metrics = painter->fontMetrics();
    const int h = int(height());

    int drawn = 0;
    for (int i = 0; i < n; ++i) {
        // Scale 3 is already written into label 2, so it gets no place of its own.
        if (minute && i == 3 && n > 3)
            continue;
        QString text = formatTime(format, uint(m_scales[i]));
        if (minute && i == 2 && n > 3)
            text += QLatin1Char('/') + formatTime(format, uint(m_scales[3]));
        // Places advance by drawn labels, not by index, so the merged label leaves no gap.
        const int x = kMargin + step * drawn;
        const int w = metrics.horizontalAdvance(text);
        int left = x - w / 2;
        // The first label starts at its x, the last ends at its x, and the rest are centred on it.
        if (drawn == 0)
            left = x;
        else if (i == n - 1)
            left = x - w;
        // Counted before the overlap test, so a label hidden by the cursor still holds its place
        // and later labels do not shift.
        ++drawn;
        const QRect label(left, 0, w, h);
        if (!cursorBox.isNull() && label.intersects(cursorBox))
            continue;
        painter->drawText(label, Qt::AlignCenter, text);
    }
}

// A null rect when there is no cursor.
QRect TimeBar::cursorBox(const QFontMetrics& metrics) const {
    if (m_curScales == 0)
        return QRect();
    // The box centre is kept between the margins; the max keeps the upper bound at or above
    // kMargin, as std::clamp requires, so width 100 gives x = 60.
    const int x = std::clamp(m_curX, kMargin, std::max(kMargin, int(width()) - kMargin));
    // Adds 10 pixels of padding, 5 on each side of the text.
    const int w = metrics.horizontalAdvance(cursorText()) + 10;
    return QRect(x - w / 2, 0, w, int(height()));
}

void TimeBar::paintCursor(QPainter* painter, const QRect& box) {
    painter->fillRect(box, ChartPaintStyle::crosshairBox());
    painter->setPen(ChartPaintStyle::flat());
    painter->drawText(box, Qt::AlignCenter, cursorText());
}
