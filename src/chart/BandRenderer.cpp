/*
 * Paints a two-series band into a chart pane by building paths and composing them in off-screen
 * images. render reads the band record from the formula context. It walks the visible bars forward
 * along series 1 and backward along series 2, then draws the composed image at the painter's
 * device pixel ratio.
 */
#include "chart/BandRenderer.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "chart/ChartPaintStyle.h"
#include "chart/OutputStyle.h"

namespace {

// FMLInvalidValue marks a bar that has no value.
bool valid(float v) { return v != FMLInvalidValue; }

QImage blankImage(const QSize& logical, qreal ratio, const QColor& fill) {
    QImage image(QSize(int(logical.width() * ratio), int(logical.height() * ratio)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(fill);
    return image;
}

}  // namespace

// The band outline (series 1 forward, series 2 back) is filled with colour
// 2 and the area under series 1 with colour 1 on top; masking the result
// with the outline leaves colour 1 exactly where series 1 is the upper edge.
void BandRenderer::render(const RenderTarget& target, FmlOp op) {
    FmlOpBand record{};
    // Without a band record for this operation nothing is drawn.
    if (!fml_ctx_op_band(target.ctx, &record, op))
        return;
    OutputStyle::resolve(record.head);
    const PaneScale& scale = target.scale;
    if (!scale.usable() || !record.values1 || !record.values2)
        return;

    QPainterPath outline, under;
    qreal firstX = 0, lastX = 0;
    int points = 0;
    const int end = target.visitEnd(record.head.bars);
    for (int bar = target.visitBegin(); bar < end; ++bar) {
        const float v1 = record.values1[bar];
        // A bar is skipped unless both series are valid. The backward walk applies the same test,
        // so the outline pairs the two edges bar for bar.
        if (!valid(v1) || !valid(record.values2[bar]))
            continue;
        const QPointF p(scale.centre(target.slot(bar)), scale.row(v1));
        if (points == 0) {
            outline.moveTo(p);
            under.moveTo(p);
            firstX = p.x();
        } else {
            outline.lineTo(p);
            under.lineTo(p);
        }
        lastX = p.x();
        ++points;
    }
    // With fewer than two points there is no area to fill.
    if (points < 2)
        return;
    for (int bar = end - 1; bar >= target.visitBegin(); --bar) {
        const float v2 = record.values2[bar];
        if (valid(v2) && valid(record.values1[bar]))
            outline.lineTo(QPointF(scale.centre(target.slot(bar)), scale.row(v2)));
    }
    outline.closeSubpath();
    under.lineTo(QPointF(lastX, scale.bottomEdge()));
    under.lineTo(QPointF(firstX, scale.bottomEdge()));
    under.closeSubpath();

    const QRect& rect = scale.rect;
    // The image reaches from the origin to the pane's bottom-right, so the paths apply in pane
    // coordinates unchanged. For example, rect (10,20,100×50) has right 109 and bottom 69, which
    // gives a 110×70 image.
    const QSize logical(rect.right() + 1, rect.bottom() + 1);
    const qreal ratio = target.painter->device() ? target.painter->device()->devicePixelRatioF() : 1.0;
    QImage band = blankImage(logical, ratio, Qt::black);
    QImage mask = blankImage(logical, ratio, Qt::transparent);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(outline, Qt::black);
    }
    {
        QPainter p(&band);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(outline, ChartPaintStyle::fromBgr(record.color2));
        p.fillPath(under, ChartPaintStyle::fromBgr(record.color1));
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(QPointF(0, 0), mask);
    }
    // The source rectangle is in image pixels. At ratio 2, the pane above is read from (20,40)
    // with size 200×100.
    const QRectF source(rect.left() * ratio, rect.top() * ratio, rect.width() * ratio, rect.height() * ratio);
    target.painter->drawImage(QRectF(rect), band, source);
}
