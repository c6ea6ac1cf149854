/*
 * Creates chart panels through a QML engine, paints them off-screen into images, and supplies
 * quote replies that are either generated from seeded random walks or copied from a simulated
 * exchange. Every PanelStack constructor calls registerChartFormulas first, so the QML types and
 * builtin formulas exist before addPanel creates a component. The stack owns the panels it creates
 * and deletes them before its engine. paint walks the item tree recursively and places each item's
 * own painting among its children by z. SimulatedReplies keeps point vectors and body structs
 * whose points fields point into them, so a body is valid only while its vector is not resized or
 * reassigned.
 */
#include "PanelImages.h"

#include <QPainter>
#include <QQuickItem>
#include <QQuickPaintedItem>

#include <algorithm>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QVariant>

#include <QDateTime>

#include <cmath>
#include <cstring>
#include <random>

#include "DailyBars.h"
#include "app/QmlTypes.h"
#include "chart/FChart.h"
#include "chart/QChart.h"
#include "chart/TitleBar.h"
#include "formula/FormulaService.h"
#include "formula/FormulaSetUp.h"
#include "models/MQModel.h"
#include "QuoteTestSupport.h"

namespace painttest {

void registerChartFormulas() {
    // The static flag makes every call after the first return at once. The KLINE lookup skips
    // builtin registration when the shared registry already knows the builtins.
    static bool done = false;
    if (done)
        return;
    done = true;
    registerQmlTypes();
    formula::FormulaService& registry = formula::FormulaService::instance();
    if (!registry.find("KLINE"))
        formula::registerBuiltinFormulas(registry);
}

// Registering here means each stack's engine sees the types before any panel component is loaded.
PanelStack::PanelStack() : m_engine(std::make_unique<QQmlEngine>()) { registerChartFormulas(); }

PanelStack::~PanelStack() {
    // This deletes the panels, which the engine created, before the engine itself. Member
    // destruction would use the same order, since m_panels is declared last.
    m_panels.clear();
    m_engine.reset();
}

QChart* PanelStack::addPanel(int width, int height) {
    // The panel definition is loaded afresh for every call. On a load error the message is
    // printed, and null comes back.
    QQmlComponent component(m_engine.get(), QUrl("qrc:/qml/chart/QChartPanel.qml"));
    QObject* object = component.create();
    if (!object)
        qWarning("%s", qPrintable(component.errorString()));
    auto* chart = qobject_cast<QChart*>(object);
    if (!chart)
        return nullptr;
    // The stack takes ownership only after the cast succeeds, so the unique_ptr deletes the panel
    // together with the stack.
    m_panels.emplace_back(object);
    chart->setWidth(width);
    chart->setHeight(height);
    auto* title = new TitleBar(chart);
    // The title bar gets a QObject parent so it is deleted with the chart, and a visual parent so
    // paintItem finds it among the chart's childItems.
    title->setParent(chart);
    title->setParentItem(chart);
    title->setWidth(width);
    title->setHeight(20);
    return chart;
}

void PanelStack::addFormula(QChart* chart, const char* name, const char* scales, const char* crosshair) {
    QVariant ignored;
    // This invokes the QML-side method by name through the meta-object system, so every argument
    // travels as a QVariant. The return value is discarded, and a failed invoke is not reported.
    QMetaObject::invokeMethod(chart, "addFormula", Q_RETURN_ARG(QVariant, ignored), Q_ARG(QVariant, name),
                              Q_ARG(QVariant, scales), Q_ARG(QVariant, crosshair), Q_ARG(QVariant, 0));
}

namespace {

// Paints an item and its children the way the scene graph stacks them:
// children with negative z under their parent, the others over it, each
// group ordered by z and then by declaration. Painted items draw their fill
// colour and then paint themselves; rectangles fill with their colour.
void paintItem(QQuickItem* item, QPainter* painter) {
    // A hidden item hides its whole subtree, because children are reached only through this
    // recursion.
    if (!item->isVisible())
        return;
    QList<QQuickItem*> children = item->childItems();
    // The sort is stable, so children with equal z keep their declaration order.
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
    // This is the item's top-left in scene coordinates. paint has shifted the painter by the
    // panel's scene origin, so it lands in image coordinates. Only translation is applied; item
    // scale and rotation are ignored.
    const QRectF bounds(item->mapToScene(QPointF(0, 0)), QSizeF(item->width(), item->height()));
    auto paintSelf = [&] {
        // save and restore keep this item's translation from reaching its siblings and children.
        painter->save();
        painter->translate(bounds.topLeft());
        if (auto* painted = qobject_cast<QQuickPaintedItem*>(item)) {
            // A fully transparent fill is skipped, so whatever lies underneath shows through.
            if (painted->fillColor().alpha() > 0)
                painter->fillRect(QRectF(0, 0, bounds.width(), bounds.height()), painted->fillColor());
            painted->paint(painter);
        } else if (item->inherits("QQuickRectangle")) {
            painter->fillRect(QRectF(0, 0, bounds.width(), bounds.height()), item->property("color").value<QColor>());
        }
        painter->restore();
    };
    // The item paints itself just before its first child with z ≥ 0. For example, children at z
    // −1, 0 and 2 paint in the order child(−1), self, child(0), child(2).
    bool selfPainted = false;
    for (QQuickItem* child : children) {
        if (!selfPainted && child->z() >= 0) {
            paintSelf();
            selfPainted = true;
        }
        paintItem(child, painter);
    }
    // With no child at z ≥ 0, including the case of no children at all, the item paints after all
    // of them.
    if (!selfPainted)
        paintSelf();
}

}  // namespace

QImage PanelStack::paint(QChart* chart) {
    // The image takes the chart's size, so any child reaching beyond the chart is cut off.
    QImage image(int(chart->width()), int(chart->height()), QImage::Format_ARGB32);
    image.fill(Qt::black);  // anything the panel leaves unpainted shows
    QPainter painter(&image);
    // Shifting by the chart's scene position puts its top-left at (0, 0) in the image.
    painter.translate(-chart->mapToScene(QPointF(0, 0)));
    paintItem(chart, &painter);
    return image;
}

// Daily bars of the seeded random walk of the formula tests (a simulated
// year with volatility clusters, gaps and volume spikes) and a simulated
// trading day of minutes, laid out as the quote library delivers them.
bool SimulatedReplies::load() {
    std::strncpy(info.code, "600000", sizeof info.code);
    // The name copy stops one byte short, so the last byte of the zero-initialised info stays a
    // terminator.
    std::strncpy(info.name, "浦发银行", sizeof info.name - 1);
    info.market = 1;
    info.decimal = 2;
    info.type = QUOTE_SECURITY_STOCK;

    const std::vector<formulatest::Bar> year = formulatest::simulatedYear(11, 250);
    days.resize(year.size());
    for (size_t i = 0; i < year.size(); ++i) {
        QuoteKPoint& p = days[i];
        // Each point is reset first, so fields not set below stay zero.
        p = QuoteKPoint{};
        p.time = year[i].time;
        p.open = year[i].open;
        p.high = year[i].high;
        p.low = year[i].low;
        p.close = year[i].close;
        p.vol = uint64_t(year[i].vol);
        p.sum = uint64_t(year[i].amount);
        p.turnover = 1.0f;
    }
    dayBody = QuoteKPoints{};
    dayBody.period = QUOTE_PERIOD_DAY;
    dayBody.count = uint32_t(days.size());
    // dayBody points into days; resizing days afterwards would leave this pointer dangling.
    dayBody.points = days.data();
    dayBody.info = info;

    const float preClose = year.back().close;
    const QDateTime morning(QDate(2026, 12, 11), QTime(9, 30));
    // A fixed seed gives the same minute path on every run.
    std::mt19937 random(7);
    std::normal_distribution<double> step(0.0, 0.0012);
    // The minute day continues from the last daily close and opens 0.4% above it.
    double price = preClose * 1.004, amount = 0, volume = 0;
    // There are 241 minutes: indices 0 to 120 span the morning, 121 to 240 the afternoon.
    minutes.resize(241);
    for (int i = 0; i < 241; ++i) {
        // Worked offsets: i = 120 gives 7200 s (11:30), i = 121 gives 60 + 12600 = 12660 s
        // (13:01), and i = 240 gives 19800 s (15:00).
        const int offset = i <= 120 ? i * 60 : (i - 120) * 60 + 12600;  // 11:30 → 13:00
        // Before minute 150 the price drifts down 0.01% per minute; after it, up 0.04%.
        price *= 1.0 + step(random) + (i > 150 ? 0.0004 : -0.0001);
        // step is drawn a second time here, so the volume noise is independent of the price move.
        // The first ten minutes get an extra 300000 in volume.
        const double vol = 20000 + std::abs(step(random)) * 4e7 + (i < 10 ? 300000 : 0);
        volume += vol;
        amount += vol * price;
        QuoteMinPoint& p = minutes[size_t(i)];
        p = QuoteMinPoint{};
        p.time = uint32_t(morning.toSecsSinceEpoch() + offset);
        p.minute = uint32_t(i);
        // The price is rounded to cents. avg_price divides cumulative amount by cumulative volume
        // and uses unrounded prices, while sum holds this minute's amount only.
        p.price = float(std::round(price * 100) / 100);
        p.avg_price = float(amount / volume);
        p.vol = uint64_t(vol);
        p.sum = uint64_t(vol * price);
    }
    minuteBody = QuoteMinPoints{};
    minuteBody.pre_close = preClose;
    // update is set to 0, the same value fetchFromExchange requires of a minute reply.
    minuteBody.update = 0;
    minuteBody.count = uint32_t(minutes.size());
    minuteBody.points = minutes.data();
    minuteBody.info = info;
    return true;
}

bool SimulatedReplies::fetchFromExchange(const QString& code, int market, const char* clock, int dayCount) {
    quotetest::SimSession session(quotetest::manualSimUrl(clock));
    // When the session is not ready, this returns false before any member is touched.
    if (!session.ready())
        return false;
    MQModel hub;
    bool haveDays = false, haveMinutes = false;
    // The reply records belong to the library during the emission only.
    QObject::connect(&hub, &MQModel::updateKLine, &hub, [&](QuoteKPoints* k, int index) {
        // Only the first non-empty daily reply for request 0 is kept. Later emissions and other
        // periods are ignored.
        if (index != 0 || haveDays || !k || k->period != QUOTE_PERIOD_DAY || k->count == 0)
            return;
        days.assign(k->points, k->points + k->count);
        dayBody = *k;
        haveDays = true;
    });
    QObject::connect(&hub, &MQModel::updateMinute, &hub, [&](QuoteMinPoints* m, int index) {
        // A minute reply is taken only when it belongs to request 0, has update 0 and is not
        // empty, and only the first such reply is kept.
        if (index != 0 || haveMinutes || !m || m->update != 0 || m->count == 0)
            return;
        minutes.assign(m->points, m->points + m->count);
        minuteBody = *m;
        haveMinutes = true;
    });
    hub.getKLineData(code, uint(market), uint(dayCount), QUOTE_PERIOD_DAY, 0);
    hub.getMinuteData(code, uint(market), 0);
    // On failure the members may hold one of the two replies; the hub and its connections end at
    // scope exit.
    if (!quotetest::waitUntil([&] { return haveDays && haveMinutes; }))
        return false;
    // The subscriptions are cancelled so that no further reply reaches the lambdas, which capture
    // locals by reference.
    hub.cancelKLine(0);
    hub.cancelMinute(0);
    // The copied bodies still point at the library's records, so they are repointed at the vectors
    // copied above.
    dayBody.points = days.data();
    minuteBody.points = minutes.data();
    // info comes from the daily reply, so the stored code and name match the fetched security.
    info = dayBody.info;
    return true;
}

}  // namespace painttest
