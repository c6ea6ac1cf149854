/*
 * Lists formula output values at the crosshair bar across the top of a chart. setCTXData stores a
 * pane-set pointer that this item does not own, and setCurX stores the bar and repaints. paint
 * walks every pane in the set that has bars and a context. For each, it asks
 * fml_ctx_output_selected_value for up to ten entries at m_curX and draws them left to right in
 * their own colours. The running x carries over from one pane to the next.
 */
#include "chart/TitleBar.h"

#include <QPainter>

#include <algorithm>

#include "chart/ChartPaintStyle.h"
#include "chart/ValueText.h"

namespace {

constexpr int kEntryCapacity = 10;
constexpr int kEntrySpacing = 5;

}  // namespace

TitleBar::TitleBar(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void TitleBar::setCTXData(std::vector<CTXData>* vctx) { m_paneSet = vctx; }

void TitleBar::setCurX(int x) {
    m_curX = x;
    update();
}

void TitleBar::setLeftPadding(int leftPadding) {
    m_leftPadding = leftPadding;
    emit leftPaddingChanged(leftPadding);
}

QString TitleBar::entryText(const FmlOutputEntry& entry) {
    // A null name is treated as empty, giving ": -" or ": 10.25".
    const QString name = QString::fromUtf8(entry.name ? entry.name : "");
    if (entry.value == FMLInvalidValue)
        return name + QStringLiteral(": -");
    return name + QStringLiteral(": ") + ValueText::fixed(double(entry.value), 2);
}

void TitleBar::paint(QPainter* painter) {
    if (!m_paneSet)
        return;
    // Only the left edge and height of this rect are used below.
    const QRect rect(m_leftPadding, 0, int(width()) - 2 * m_leftPadding, int(height()));
    QFont font = ChartPaintStyle::labelFont(13);
    font.setStyleStrategy(QFont::NoAntialias);
    painter->setFont(font);
    const QFontMetrics metrics = painter->fontMetrics();
    FmlOutputEntry entries[kEntryCapacity];

    int x = rect.left();
    for (const CTXData& pane : *m_paneSet) {
        if (!pane.kdata || pane.kdata->empty())
            continue;
        const int count = int(pane.kdata->size());
        // The clamp is stored back into m_curX, so later panes and later paints use it: 100 bars
        // and x 130 give 99.
        if (m_curX >= count)
            m_curX = std::max(count - 1, 0);
        if (m_curX < 0 || !pane.ctx)
            continue;
        // A negative return draws nothing, and a larger one never reads past the ten-entry buffer.
        const int filled = std::clamp(fml_ctx_output_selected_value(pane.ctx, m_curX, entries, kEntryCapacity), 0,
                                      kEntryCapacity);
        for (int i = 0; i < filled; ++i) {
            const QString text = entryText(entries[i]);
            const QRect box(x, 0, metrics.horizontalAdvance(text), rect.height());
            painter->setPen(ChartPaintStyle::fromBgr(entries[i].color));
            painter->drawText(box, Qt::AlignCenter, text);
            // box.right() is the box's last pixel column, so the next entry starts w + 4 pixels
            // after this one's start.
            x = box.right() + kEntrySpacing;
        }
    }
}
