// The program builder names a member "emit"; it must be parsed before Qt defines that word.
#include "voridedeze_builder.hpp"

#include "PaintTestSupport.h"

#include <QPainter>
#include <QQuickPaintedItem>
#include <QTextItem>

namespace painttest {

// A builder error leaves m_ctx null, and run() then returns false without touching the VM.
SeriesProgram::SeriesProgram(int bars, const Build& build) : m_bars(bars) {
    m_vm = fml_vm_create();
    voridedeze::ProgramBuilder builder(m_vm);
    build(builder);
    if (builder.ok())
        m_ctx = builder.take();
}

// The context is released before the VM that created it.
SeriesProgram::~SeriesProgram() {
    if (m_ctx)
        fml_ctx_release(m_ctx);
    fml_vm_release(m_vm);
}

// Each run first cleans the context and sets its length to m_bars. It then routes names the
// program does not define to miss, with this as the user pointer. Only a return of 1 counts as
// success.
bool SeriesProgram::run() {
    if (!m_ctx)
        return false;
    fml_ctx_clean(m_ctx);
    fml_ctx_data_length(m_ctx, m_bars);
    fml_ctx_miss_callback(m_ctx, this, &SeriesProgram::miss);
    return fml_vm_run(m_vm, m_ctx) == 1;
}

std::string SeriesProgram::error() const { return m_ctx ? fml_ctx_error_text(m_ctx) : "no context"; }

// Supplies unknown names from m_series, and returns 0 for names not found there. A single value
// becomes a literal. Longer lists fill m_bars slots, padded with FMLInvalidValue: two values over
// four bars give v0, v1, invalid, invalid.
int SeriesProgram::miss(void* user, FmlContext*, FmlArgument* arg, const char* name) {
    auto* self = static_cast<SeriesProgram*>(user);
    auto it = self->m_series.find(name);
    if (it == self->m_series.end())
        return 0;
    const std::vector<float>& values = it->second;
    if (values.size() == 1) {
        fml_argument_literal(arg, 1);
        fml_argument_data(arg, 1)[0] = values[0];
        return 1;
    }
    fml_argument_literal(arg, 0);
    float* data = fml_argument_data(arg, self->m_bars);
    for (int i = 0; i < self->m_bars; ++i)
        data[i] = i < int(values.size()) ? values[size_t(i)] : FMLInvalidValue;
    return 1;
}

// Canvas starts filled with kBackground, so counts of other colours only see what was painted.
Canvas::Canvas(int width, int height) : image(width, height, QImage::Format_ARGB32) { image.fill(kBackground); }

// The range runs from x0 to x1 inclusive, on row y.
int Canvas::countInRow(int y, int x0, int x1, const QColor& colour) const {
    int n = 0;
    for (int x = x0; x <= x1; ++x)
        n += image.pixelColor(x, y) == colour ? 1 : 0;
    return n;
}

PaneScale scaleOf(QRect rect, float max, float min, float barWidth, float barGap) {
    PaneScale s;
    s.rect = rect;
    s.max = max;
    s.min = min;
    s.bar_width = barWidth;
    s.bar_gap = barGap;
    return s;
}

// A paint engine that draws nothing. It records each text item with the pen colour and transform
// current at that moment, which it tracks through the dirty flags in updateState. Pixmaps, paths
// and polygons are dropped.
class TextRecorder::Engine : public QPaintEngine {
public:
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & QPaintEngine::DirtyPen)
            pen = state.pen();
        if (state.state() & QPaintEngine::DirtyTransform)
            transform = state.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        // The point is mapped through the transform, so texts drawn by a translated painter are
        // recorded in device coordinates.
        texts.push_back({item.text(), pen.color(), transform.map(p)});
    }
    Type type() const override { return QPaintEngine::User; }

    QPen pen;
    QTransform transform;
    std::vector<RecordedText> texts;
};

TextRecorder::TextRecorder(int width, int height)
    : m_engine(std::make_unique<Engine>()), m_width(width), m_height(height) {}

TextRecorder::~TextRecorder() = default;

// The texts live in the engine and not the painter, so they are still there after the painter
// ends.
QPaintEngine* TextRecorder::paintEngine() const { return m_engine.get(); }

const std::vector<RecordedText>& TextRecorder::texts() const { return m_engine->texts; }

const RecordedText* TextRecorder::find(const QString& text) const {
    for (const RecordedText& t : m_engine->texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

// Reports 96 dpi, so sizes in millimetres are pixels * 254 / 960; 600 pixels gives 158 by integer
// division.
int TextRecorder::metric(PaintDeviceMetric metric) const {
    switch (metric) {
    case PdmWidth: return m_width;
    case PdmHeight: return m_height;
    case PdmWidthMM: return m_width * 254 / 960;
    case PdmHeightMM: return m_height * 254 / 960;
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return 96;
    case PdmDevicePixelRatio: return 1;
    // For a pixel ratio of 1, the scaled ratio is the scale factor itself.
    case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    default: return 0;
    }
}

// The size is set first so the item paints for the requested area. The black fill is the
// background under it.
QImage paintItem(QQuickPaintedItem& item, int width, int height) {
    item.setSize(QSizeF(width, height));
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    item.paint(&painter);
    return image;
}

std::vector<RecordedText> recordItem(QQuickPaintedItem& item, int width, int height) {
    item.setSize(QSizeF(width, height));
    TextRecorder recorder(width, height);
    QPainter painter(&recorder);
    item.paint(&painter);
    // Ending the painter before reading ensures every text has reached the engine.
    painter.end();
    return recorder.texts();
}

}  // namespace painttest
