#pragma once

#include <QFont>
#include <QImage>
#include <QQuickPaintedItem>

#include "chart/CTXData.h"

// The transparent layer that paints the formula outputs of one pane set of
// a QChart. The chart feeds it its window and pane set after every
// recalculation; the outputs are rendered once into a cached image, so
// ordinary repaints (crosshair moves, drawings) never re-run the renderers.
class FChart : public QQuickPaintedItem {
    Q_OBJECT
public:
    explicit FChart(QQuickItem* parent = nullptr);

    // Not owned; the chart keeps the pane set alive while it feeds this layer.
    void setCTXData(PaneSet* paneSet);
    void setBeginEnd(int begin, int end);
    Q_INVOKABLE void setGray(uint color);

    const PaneSet* paneSet() const { return m_paneSet; }
    int begin() const { return m_begin; }
    int end() const { return m_end; }
    uint gray() const { return m_gray; }
    const QImage& image() const { return m_image; }
    int renderCount() const { return m_renderCount; }

    void paint(QPainter* painter) override;

public slots:
    void onWidthChanged();
    void onHeightChanged();

signals:
    void parentMouseMoveEvent(int x, int y);
    void crosshairChange(int x, float y);

private:
    void render();
    void renderPane(QPainter& painter, const CTXData& pane);

    PaneSet* m_paneSet = nullptr;
    QImage m_image;
    QFont m_font;
    int m_begin = 0;
    int m_end = 0;
    uint m_gray = 0;
    bool m_paintedOnce = false;
    int m_renderCount = 0;
};
