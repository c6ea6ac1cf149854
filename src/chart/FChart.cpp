#include "chart/FChart.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "chart/ChartPainters.h"

FChart::FChart(QQuickItem* parent) : QQuickPaintedItem(parent) {
    connect(this, &QQuickItem::widthChanged, this, &FChart::onWidthChanged);
    connect(this, &QQuickItem::heightChanged, this, &FChart::onHeightChanged);
}

void FChart::setCTXData(PaneSet* paneSet) {
    m_paneSet = paneSet;
    render();
    update();
}

void FChart::setBeginEnd(int begin, int end) {
    m_begin = begin;
    m_end = end;
}

void FChart::setGray(uint color) { m_gray = color; }

void FChart::onWidthChanged() { render(); }

void FChart::onHeightChanged() { render(); }

void FChart::paint(QPainter* painter) {
    if (!m_paintedOnce) {
        m_paintedOnce = true;
        render();
    }
    if (!m_paneSet || m_paneSet->empty())
        m_image.fill(Qt::transparent);
    if (!m_image.isNull())
        painter->drawImage(QPointF(0, 0), m_image);
}

// Nothing before the first paint: the item may not have its final size yet.
void FChart::render() {
    if (!m_paintedOnce)
        return;
    if (!m_paneSet || m_paneSet->empty()) {
        m_image.fill(Qt::transparent);
        return;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    const QSize size(qMax(1, int(width() * ratio)), qMax(1, int(height() * ratio)));
    if (m_image.size() != size)
        m_image = QImage(size, QImage::Format_ARGB32);
    m_image.setDevicePixelRatio(ratio);
    m_image.fill(Qt::transparent);
    ++m_renderCount;

    QPainter painter(&m_image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // A formula that draws its own candles hides the set's first pane, the
    // base K-line under it. It never hides itself: alone in a sub-chart it
    // is the first pane, and hiding it would leave the sub-chart empty.
    bool showAll = true;
    for (size_t k = 1; k < m_paneSet->size(); ++k)
        showAll = showAll && (*m_paneSet)[k].show_base;
    for (size_t k = 0; k < m_paneSet->size(); ++k) {
        const CTXData& pane = (*m_paneSet)[k];
        if ((k == 0 && !showAll) || !pane.ctx)
            continue;
        painter.save();
        renderPane(painter, pane);
        painter.restore();
    }
}

void FChart::renderPane(QPainter& painter, const CTXData& pane) {
    ChartPainters::resetPalette();
    const int count = fml_ctx_op_count(pane.ctx, -1);
    for (int i = 0; i < count; ++i) {
        int type = 0;
        FmlOp op = nullptr;
        if (!fml_ctx_op_seq_get(pane.ctx, i, &type, &op))
            continue;
        if (ChartPainters::OutputRenderer renderer = ChartPainters::outputRenderer(type))
            renderer(pane.ctx, &painter, pane, m_begin, m_end + 1, op);
    }
}
