/*
 * Keeps the mark groups as JSON, gives each mark an "xpos" slot found from its time against bar
 * set 0 of the attached chart, and then paints and hit-tests by that slot. placeMarks remembers
 * the Placement it last ran for, so repeated paints and pointer moves rewrite the groups only when
 * the bars, the window start or the pane geometry changed. Changing the groups or the chart clears
 * m_placed, which forces a fresh pass. Both paint and mouseMove run placeMarks first. The chart's
 * dataUpdate and reCalcShow signals only schedule a repaint.
 */
#include "chart/QChartExtend.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "chart/CTXData.h"
#include "chart/PaneScale.h"
#include "chart/ChartPaintStyle.h"
#include "chart/KData.h"
#include "chart/QChart.h"

namespace {

const QString kData = QStringLiteral("data");
const QString kName = QStringLiteral("name");
const QString kTime = QStringLiteral("time");
const QString kType = QStringLiteral("type");
const QString kColor = QStringLiteral("color");
const QString kContent = QStringLiteral("content");
const QString kDetailed = QStringLiteral("detailed");
const QString kXPos = QStringLiteral("xpos");

constexpr int kIconSize = 16;

}  // namespace

QChartExtend::QChartExtend(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void QChartExtend::setQChart(QChart* chart) {
    // Clearing the flag forces the next placeMarks to recompute, even when the new chart's
    // placement happens to compare equal to the cached one.
    m_placed = false;
    // Drops every connection from the previous chart to this strip, so its signals stop scheduling
    // repaints here.
    if (m_chart)
        disconnect(m_chart, nullptr, this, nullptr);
    m_chart = chart;
    if (chart) {
        connect(chart, &QChart::dataUpdate, this, &QChartExtend::onDataUpdate);
        connect(chart, &QChart::reCalcShow, this, &QChartExtend::onReCalcShow);
    }
    update();
}

void QChartExtend::onDataUpdate() { update(); }

void QChartExtend::onReCalcShow(int, int, int, int) { update(); }

void QChartExtend::appendExtendData(QJsonObject json) {
    m_groups.append(json);
    m_placed = false;
    update();
}

void QChartExtend::removeExtendData(QString name) {
    for (int i = 0; i < m_groups.size(); ++i) {
        if (m_groups.at(i).toObject().value(kName).toString() == name) {
            m_groups.removeAt(i);
            m_placed = false;
            update();
            return;
        }
    }
}

// Null when there is no chart or it has no bar sets; paint and mouseMove then do nothing.
const CTXData* QChartExtend::mainPane() const {
    if (!m_chart || m_chart->getKLineCount() == 0)
        return nullptr;
    return m_chart->getCTXData(0);
}

int QChartExtend::slotOfTime(qint64 t, const CTXData& pane) const {
    const KDataSet* set = m_chart->getKData(0);
    if (!set)
        return -1;
    // Binary search for the first bar with time >= t, assuming bars ascend in time. Example: times
    // 100, 200, 300 give k = 1 for t = 150, k = 2 for t = 300, and k = 3 (past the end, so -1) for
    // t = 350.
    const auto at = std::lower_bound(set->begin(), set->end(), t,
                                     [](const KData& bar, qint64 time) { return qint64(bar.time) < time; });
    const int k = int(at - set->begin());
    if (k == 0 || k >= int(set->size()))
        return -1;
    // Bars left of the window start give a negative slot, and so no slot.
    const int j = k - m_chart->getBegin();
    if (j < 0)
        return -1;
    const int x = PaneScale::of(pane).centre(j);
    // The bar counts only while its centre lies inside the pane, so bars past the window's right
    // edge also give -1.
    return x >= pane.rect.left() && x <= pane.rect.right() ? j : -1;
}

// The set pointer is compared too, so a replaced set with equal size and end times still forces a
// new placement.
bool QChartExtend::Placement::operator==(const Placement& o) const {
    return set == o.set && count == o.count && firstTime == o.firstTime && lastTime == o.lastTime &&
           begin == o.begin && left == o.left && right == o.right && pitch == o.pitch && barWidth == o.barWidth;
}

QChartExtend::Placement QChartExtend::currentPlacement(const CTXData& pane) const {
    Placement p;
    const KDataSet* set = m_chart->getKData(0);
    p.set = set;
    if (set && !set->empty()) {
        p.count = int(set->size());
        p.firstTime = set->front().time;
        p.lastTime = set->back().time;
    }
    p.begin = m_chart->getBegin();
    p.left = pane.rect.left();
    p.right = pane.rect.right();
    p.pitch = pane.pitch();
    p.barWidth = pane.bar_width;
    return p;
}

bool QChartExtend::placeMarks() {
    const CTXData* pane = mainPane();
    if (!pane)
        return false;
    const Placement placement = currentPlacement(*pane);
    if (m_placed && placement == m_placedFor)
        return false;
    m_placedFor = placement;
    m_placed = true;
    bool moved = false;
    for (int g = 0; g < m_groups.size(); ++g) {
        // These are copies. A group is written back only when one of its marks changed slot, so
        // unchanged groups are not rewritten.
        QJsonObject group = m_groups.at(g).toObject();
        QJsonArray items = group.value(kData).toArray();
        bool groupMoved = false;
        for (int i = 0; i < items.size(); ++i) {
            QJsonObject item = items.at(i).toObject();
            const int slot = slotOfTime(item.value(kTime).toVariant().toLongLong(), *pane);
            const QJsonValue old = item.value(kXPos);
            // Skips a mark already sitting on its slot and, in the next check, a hidden mark that
            // stays hidden.
            if (slot >= 0 && old.isDouble() && old.toInt() == slot)
                continue;
            if (slot < 0 && old.isUndefined())
                continue;
            // A mark that left the window loses its slot, so the tip never
            // answers for a slot where nothing is drawn.
            if (slot >= 0)
                item.insert(kXPos, slot);
            else
                item.remove(kXPos);
            items[i] = item;
            groupMoved = true;
        }
        if (groupMoved) {
            group.insert(kData, items);
            m_groups[g] = group;
            moved = true;
        }
    }
    return moved;
}

void QChartExtend::paint(QPainter* painter) {
    const CTXData* pane = mainPane();
    if (!pane)
        return;
    // The result is ignored because this pass is already painting.
    placeMarks();
    for (const QJsonValue group : qAsConst(m_groups)) {
        const QJsonArray items = group.toObject().value(kData).toArray();
        for (const QJsonValue value : items) {
            const QJsonObject item = value.toObject();
            const QJsonValue slot = item.value(kXPos);
            // Only marks that got a numeric slot are drawn, at the centre of that slot.
            if (slot.isDouble())
                paintMark(painter, item, PaneScale::of(*pane).centre(slot.toInt()));
        }
    }
}

void QChartExtend::paintMark(QPainter* painter, const QJsonObject& item, int x) {
    const QString type = item.value(kType).toString();
    if (type == QLatin1String("text"))
        paintText(painter, item, x);
    else if (type == QLatin1String("image"))
        paintImage(painter, item, x);
}

void QChartExtend::paintText(QPainter* painter, const QJsonObject& item, int x) {
    const QString text = item.value(kContent).toString();
    const QFont font = ChartPaintStyle::labelFont(12);
    // Two pixels of padding. The box spans the full strip height and is centred on x.
    const int w = QFontMetrics(font).horizontalAdvance(text) + 2;
    QColor colour(item.value(kColor).toString());
    // A missing or unparsable colour falls back to the flat colour.
    if (!colour.isValid())
        colour = ChartPaintStyle::flat();
    painter->setFont(font);
    painter->setPen(colour);
    painter->drawText(QRectF(x - w / 2.0, 0.0, w, height()), Qt::AlignCenter, text);
}

void QChartExtend::paintImage(QPainter* painter, const QJsonObject& item, int x) {
    const QImage& image = icon(item.value(kContent).toString());
    if (image.isNull())
        return;
    // The icon is centred vertically; with kIconSize 16 it covers x - 8 to x + 7.
    const int top = int((height() - kIconSize) / 2);
    painter->drawImage(QRect(x - kIconSize / 2, top, kIconSize, kIconSize), image);
}

// Null images are cached as well, so a missing icon file is tried only once.
const QImage& QChartExtend::icon(const QString& name) {
    auto it = m_icons.find(name);
    if (it == m_icons.end())
        it = m_icons.insert(name, QImage(QStringLiteral(":/images/icon_fml/%1.ico").arg(name)));
    return *it;
}

bool QChartExtend::mouseMove(int x, int y) {
    const CTXData* pane = mainPane();
    if (!pane)
        return false;
    // The strip's top in the chart's coordinates. A pointer outside the strip's band clears the
    // active slot.
    const qreal top = mapToItem(m_chart, QPointF(0, 0)).y();
    if (y < top || y > top + height()) {
        m_activeSlot = -1;
        return false;
    }
    // The chart's window may have moved without telling the strip (a window
    // adopted from another panel): the marks follow it before the hit test.
    if (placeMarks())
        update();
    const float pitch = pane->pitch();
    // Slot under the pointer is floor((x - left) / pitch). Example: left 50, pitch 8, x 75 gives
    // 25 / 8 = 3.125, so slot 3.
    const int slot = pitch > 0.0f && x >= pane->rect.left() ? int((x - pane->rect.left()) / pitch) : -1;
    bool onMark = false;
    QJsonArray tips;
    for (const QJsonValue group : qAsConst(m_groups)) {
        const QJsonArray items = group.toObject().value(kData).toArray();
        for (const QJsonValue value : items) {
            const QJsonObject item = value.toObject();
            const QJsonValue at = item.value(kXPos);
            if (slot < 0 || !at.isDouble() || at.toInt() != slot)
                continue;
            onMark = true;
            const QJsonValue detailed = item.value(kDetailed);
            // A mark without detail text still makes onMark true but adds no tip.
            if (detailed.isString() && !detailed.toString().isEmpty())
                tips.append(item);
        }
    }
    // Emits only on arriving at a new slot with tips; moving within the same slot does not emit
    // again.
    if (!tips.isEmpty() && slot != m_activeSlot)
        emit activeTip(x, y, tips);
    // Resetting to -1 when there are no tips makes a later return to a slot with tips emit again.
    m_activeSlot = tips.isEmpty() ? -1 : slot;
    return onMark;
}
