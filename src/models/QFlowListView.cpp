/*
 * Paints the visible window of a tick list straight from the model rows, without delegates.
 * paint() takes the start index, page size and selection from the QPageModelSorter, and the
 * decimals and previous close from its source model. It then reads each row into a Cell, formats
 * time, price, volume and flag into the reused text buffers, and draws them. In style 0, rows fill
 * four column groups under a header and wrap to the next group near the bottom; rowsPerGroup and
 * indexAt repeat that wrap rule, so hit tests match what is drawn. Reading goes directly through
 * QDetailedModel when the source is one, and through roles otherwise.
 */
#include "models/QFlowListView.h"

#include <QPainter>

#include <algorithm>
#include <cstdio>

#include "chart/ChartPaintStyle.h"
#include "models/QDetailedModel.h"
#include "models/QPageModelSorter.h"
#include "models/PaintedListPalette.h"
#include "util/ChinaTimeText.h"

namespace {

using namespace PaintedListPalette;
const QColor kVolume(255, 128, 0);

// The rules of HUtil::getPriceColor and getWindColor, in the chart colours.
const QColor& priceColour(float price, float preClose) {
    // With a previous close of 10: 10.5 is rising, 9.8 is falling, and 10 or 0 (no price) is flat.
    // With a previous close of 0, any positive price counts as rising.
    if (price > preClose) return ChartPaintStyle::rising();
    if (price != preClose && price != 0.0f) return ChartPaintStyle::falling();
    return ChartPaintStyle::flat();
}

const QColor& flagColour(char flag) {
    if (flag == 'B') return ChartPaintStyle::rising();
    if (flag == 'S') return ChartPaintStyle::falling();
    return ChartPaintStyle::flat();
}

// Writes `length` ASCII bytes and an optional suffix into `out`, reusing its
// buffer.
void assignAscii(QString& out, const char* text, int length, QChar suffix = QChar()) {
    // Each byte becomes one Latin-1 character, and the string is resized rather than rebuilt, so a
    // buffer that is large enough is reused. No terminator is needed.
    const int total = length + (suffix.isNull() ? 0 : 1);
    out.resize(total);
    QChar* d = out.data();
    for (int i = 0; i < length; ++i) d[i] = QLatin1Char(text[i]);
    if (!suffix.isNull()) d[length] = suffix;
}

}  // namespace

struct QFlowListView::Cell {
    uint32_t time = 0;
    float price = 0;
    double volume = 0;
    char flag = 0;
};

QFlowListView::QFlowListView(QQuickItem* parent)
    : QQuickPaintedItem(parent), m_font(ChartPaintStyle::labelFont(12)) {
    // The capacities cover the usual "HH:mm", number and flag texts, so painting does not grow the
    // buffers.
    m_time.reserve(8);
    m_price.reserve(32);
    m_volume.reserve(32);
    m_flag.reserve(4);
}

// None of the three setters repaints; the owner calls update().
void QFlowListView::setModel(QPageModelSorter* model) { m_model = model; }

void QFlowListView::setStyle(int style) { m_style = style; }

void QFlowListView::setRowHeight(int rowHeight) { m_rowHeight = rowHeight; }

QFlowListView::Geometry QFlowListView::geometry() const {
    Geometry g;
    // For style 0 at width 800: 4 groups of 200 pixels each, with rows starting one row height
    // down, below the header. Style 1 uses one group across the full width, starting at 0.
    g.columns = m_style == 0 ? kFullViewGroups : 1;
    g.groupWidth = int(width() / g.columns);
    g.firstRowY = m_style == 0 ? m_rowHeight : 0;
    return g;
}

int QFlowListView::rowsPerGroup() const {
    // A row height of 0 or less would divide by zero, so the result is pinned at 1.
    if (m_rowHeight <= 0) return 1;
    const int h = int(height());
    if (m_style != 0) return std::max(1, h / m_rowHeight);
    // A row moves to the next group once the next row top passes
    // height - row height (see paint()).
    const int top = m_rowHeight;
    // At height 300 with rows of 25: (300 - 25 - 25) / 25 + 1 = 11. paint() draws rows at y = 25
    // through 275 before wrapping, which is 11 rows. Style 1 would give 300 / 25 = 12.
    return std::max(1, (h - m_rowHeight - top) / m_rowHeight + 1);
}

int QFlowListView::rowsPerPage() const {
    return rowsPerGroup() * (m_style == 0 ? kFullViewGroups : 1);
}

// For style 0 at 800 by 300 with rows of 25 and startIndex 100, the point (450, 80) gives group 2
// and row 2, so index 100 + 2 * 11 + 2 = 124. A result at or past the window's end gives -1.
int QFlowListView::indexAt(qreal x, qreal y) const {
    if (!m_model || !m_model->sourceModel() || m_rowHeight <= 0 || x < 0 || y < 0 || x >= width() || y >= height())
        return -1;
    const Geometry g = geometry();
    if (y < g.firstRowY || g.groupWidth <= 0) return -1;
    const int group = int(x) / g.groupWidth;
    if (group >= g.columns) return -1;
    const int row = (int(y) - g.firstRowY) / m_rowHeight;
    const int perGroup = rowsPerGroup();
    // Style 0 stops rows at the wrap point. Style 1 has a single group, so a row below the last
    // full one still maps to an index and is then checked against the window's end.
    if (m_style == 0 && row >= perGroup) return -1;
    const qint64 first = std::max(0, m_model->startIndex());
    const qint64 end = std::min<qint64>(qint64(m_model->startIndex()) + m_model->pageSize(),
                                        m_model->sourceModel()->rowCount());
    const qint64 index = first + qint64(group) * perGroup + row;
    return index < end ? int(index) : -1;
}

// Callers have already checked that m_model is set. For a source other than QDetailedModel,
// getDecimal is invoked by name, and the result falls back to 2 when that call fails.
int QFlowListView::sourceDecimals() const {
    QAbstractItemModel* source = m_model->sourceModel();
    if (auto* detail = qobject_cast<QDetailedModel*>(source)) return detail->getDecimal();
    int decimals = 2;
    if (source && !QMetaObject::invokeMethod(source, "getDecimal", Q_RETURN_ARG(int, decimals))) decimals = 2;
    return decimals;
}

float QFlowListView::sourcePreClose() const {
    QAbstractItemModel* source = m_model->sourceModel();
    if (!source || source->rowCount() == 0) return 0.0f;
    if (auto* detail = qobject_cast<QDetailedModel*>(source)) return detail->preClose();
    // For a source other than QDetailedModel, the previous close comes from row 0's pre_close
    // role. An empty source gives 0.
    return source->data(source->index(0, 0), QDetailedModel::PreCloseRole).toFloat();
}

bool QFlowListView::readRow(int index, Cell& cell) const {
    QAbstractItemModel* source = m_model->sourceModel();
    // The QDetailedModel path copies the row without building variants. Other sources go through
    // the roles.
    if (auto* detail = qobject_cast<QDetailedModel*>(source)) {
        QDetailedModel::Tick tick;
        if (!detail->tickAt(index, tick)) return false;
        cell.time = tick.time;
        cell.price = tick.price;
        cell.volume = tick.vol;
        cell.flag = tick.wind;
        return true;
    }
    const QModelIndex at = source->index(index, 0);
    if (!at.isValid()) return false;
    cell.time = at.data(QDetailedModel::TimeRole).toUInt();
    cell.price = at.data(QDetailedModel::PriceRole).toFloat();
    cell.volume = at.data(QDetailedModel::VolRole).toDouble();
    const QString flag = at.data(QDetailedModel::WindRole).toString();
    // Only a one-character ASCII wind text becomes a flag; anything else, including empty text,
    // gives 0.
    cell.flag = flag.size() == 1 && flag.at(0).unicode() < 0x80 ? char(flag.at(0).unicode()) : 0;
    return true;
}

void QFlowListView::writeVolume(double volume, QString& out) {
    // Volumes are shown in single precision, as everywhere else in the terminal.
    const float v = float(volume);
    char buffer[48];
    int n;
    QChar suffix;
    // The thresholds are strict. 250000000 gives "2.50亿", 123456 gives "12.35万", and exactly
    // 100000000 falls to the 万 branch as "10000.00万". 10000 itself prints as "10000".
    if (v > 100000000.0f) {
        n = std::snprintf(buffer, sizeof buffer, "%.2f", double(v) / 100000000.0);
        suffix = QChar(0x4EBF);  // 亿
    } else if (v > 10000.0f) {
        n = std::snprintf(buffer, sizeof buffer, "%.2f", double(v) / 10000.0);
        suffix = QChar(0x4E07);  // 万
    } else {
        n = std::snprintf(buffer, sizeof buffer, "%.0f", double(v));
    }
    // snprintf returns a negative value on error or the full length when the text is cut, so the
    // clamp keeps the copy inside the buffer.
    assignAscii(out, buffer, std::clamp(n, 0, int(sizeof buffer) - 1), suffix);
}

void QFlowListView::writePrice(float price, int decimals, QString& out) {
    char buffer[48];
    // Decimals are clamped to 0 through 6. Price 12.3456 with 2 decimals gives "12.35", and a
    // request for 9 decimals prints 6.
    const int n = std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(decimals, 0, 6), double(price));
    assignAscii(out, buffer, std::clamp(n, 0, int(sizeof buffer) - 1));
}

void QFlowListView::paintHeader(QPainter* painter, const Geometry& g) {
    const int w = g.groupWidth;
    // Each group is split into fifths. Time and price share the first three fifths, volume takes
    // the next two fifths less 20 pixels, and paintRow puts the flag in the last 20 pixels.
    const int part = w / 5;
    painter->setPen(kText);
    for (int k = 0; k < g.columns; ++k) {
        const int gx = k * w;
        const QRect a(gx + 5, 0, 3 * part - 5, m_rowHeight);
        const QRect b(gx + 3 * part, 0, 2 * part - 20, m_rowHeight);
        painter->drawText(a, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("时间"));
        painter->drawText(a, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("价格"));
        painter->drawText(b, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("成交量"));
    }
    painter->setPen(kGridLine);
    const int h = int(height());
    // Vertical lines separate the groups over the whole height; one horizontal line closes the
    // header row.
    for (int k = 1; k < g.columns; ++k) painter->drawLine(k * w, 0, k * w, h);
    painter->drawLine(0, m_rowHeight, int(width()), m_rowHeight);
}

void QFlowListView::paintRow(QPainter* painter, const Cell& cell, int gx, int y, int w, bool showTime) {
    const int part = w / 5;
    const QRect a(gx + 5, y, 3 * part - 5, m_rowHeight);
    const QRect b(gx + 3 * part, y, 2 * part - 20, m_rowHeight);
    const QRect c(gx + w - 20, y, 20, m_rowHeight);
    if (showTime) {
        painter->setPen(kText);
        painter->drawText(a, Qt::AlignLeft | Qt::AlignVCenter, m_time);
    }
    painter->setPen(priceColour(cell.price, m_preClose));
    painter->drawText(a, Qt::AlignRight | Qt::AlignVCenter, m_price);
    painter->setPen(kVolume);
    painter->drawText(b, Qt::AlignRight | Qt::AlignVCenter, m_volume);
    painter->setPen(flagColour(cell.flag));
    painter->drawText(c, Qt::AlignCenter, m_flag);
}

void QFlowListView::paint(QPainter* painter) {
    if (!isVisible() || !m_model) return;
    const Geometry g = geometry();
    painter->setFont(m_font);
    // Style 0 fills the whole item with the header colour; style 1 uses the list colour.
    painter->fillRect(QRectF(0, 0, width(), height()), m_style == 0 ? kHeaderBackground : kListBackground);
    if (m_style == 0) paintHeader(painter, g);
    QAbstractItemModel* source = m_model->sourceModel();
    if (!source || m_rowHeight <= 0) return;

    const int decimals = sourceDecimals();
    // Read once per paint, so every row's price colour compares against the same previous close.
    m_preClose = sourcePreClose();
    const int first = std::max(0, m_model->startIndex());
    const int end = int(std::min<qint64>(qint64(m_model->startIndex()) + m_model->pageSize(), source->rowCount()));
    const int selected = m_model->selectIndex();
    const int w = g.groupWidth;
    const int h = int(height());
    int gx = 0;
    int y = g.firstRowY;
    // Style 1 shows the time only on the first row of each minute. Style 0 shows it on every row,
    // because a column break would otherwise hide which minute a row belongs to.
    int lastMinute = -1;  // the "HH:mm" of the previous row drawn, as minutes
    Cell cell;
    for (int i = first; i < end; ++i) {
        // A row that cannot be read ends the page instead of leaving a gap.
        if (!readRow(i, cell)) break;
        // selectIndex is a source row index, compared against i directly.
        if (i == selected) painter->fillRect(gx, y, w, m_rowHeight, kSelected);
        ChinaTimeText::writeHourMinute(cell.time, m_time);
        const int minute = ChinaTimeText::minuteOfDay(cell.time);
        const bool showTime = m_style == 0 || minute != lastMinute;
        lastMinute = minute;
        writePrice(cell.price, decimals, m_price);
        writeVolume(cell.volume, m_volume);
        // Only printable ASCII from 1 to 0x7E is drawn as a flag; any other byte leaves the flag
        // cell empty.
        if (cell.flag > 0 && cell.flag < 0x7F) assignAscii(m_flag, &cell.flag, 1);
        else m_flag.resize(0);
        paintRow(painter, cell, gx, y, w, showTime);
        y += m_rowHeight;
        // Same rule as rowsPerGroup: once the next row's top passes height minus one row, painting
        // moves to the next group just below the header.
        if (m_style == 0 && y > h - m_rowHeight) {
            gx += w;
            y = m_rowHeight;
        }
    }
}
