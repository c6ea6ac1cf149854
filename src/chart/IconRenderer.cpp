/*
 * Draws icon outputs. It reads the op's icon record from the formula context, resolves its output
 * style, and draws the cached icon image centred on each visible bar's slot at that bar's price
 * row. Images are loaded from resources on first request and kept for the life of the process.
 */
#include "chart/IconRenderer.h"

#include <QHash>
#include <QPainter>

#include "chart/OutputStyle.h"

const QImage& IconRenderer::icon(int number) {
    // An unknown number is cached as a null image as well, so a missing resource is looked up only
    // once.
    static QHash<int, QImage> cache;
    auto it = cache.find(number);
    if (it == cache.end())
        it = cache.insert(number, QImage(QStringLiteral(":/images/icon_fml/%1.png").arg(number)));
    return it.value();
}

void IconRenderer::render(const RenderTarget& target, FmlOp op) {
    FmlOpIcon record{};
    if (!fml_ctx_op_icon(target.ctx, &record, op))
        return;
    OutputStyle::resolve(record.head);
    const PaneScale& scale = target.scale;
    const QImage& image = icon(record.icon);
    if (!scale.usable() || !record.prices || image.isNull())
        return;
    // This is the lowest top edge that keeps the 16-pixel icon inside the pane: for a bottom of
    // 299 it is 284, so the icon spans rows 284 to 299.
    const int lowest = scale.rect.bottom() + 1 - kSize;
    const int end = target.visitEnd(record.head.bars);
    for (int bar = target.visitBegin(); bar < end; ++bar) {
        const float price = record.prices[bar];
        // A bar holding the invalid marker gets no icon.
        if (price == FMLInvalidValue)
            continue;
        const int y = std::min(int(scale.row(price)), lowest);
        target.painter->drawImage(QRect(scale.centre(target.slot(bar)) - kSize / 2, y, kSize, kSize), image);
    }
}
