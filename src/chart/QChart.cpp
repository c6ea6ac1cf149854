/*
 * A QML painted item that keeps the chart's data sets and formula panes, runs the formulas, and
 * paints the main pane's scales, crosshair and drawings. Quote replies come in through the intake
 * slots, where KDataMerger converts them and merges them into m_dataSets, and overlaid sets are
 * aligned to set 0. Each change ends in recalculate, which runs every pane's formula on its set,
 * lays out ranges and bar geometry, unifies overlay scales and hands the panes to the FChart
 * layers. The window m_begin..m_end and the crosshair index refer to set 0 and are moved by
 * replies, input or windows relayed from other panels. Interval statistics and drawing tools are
 * delegated to the paint board.
 */
#include "chart/QChart.h"

#include <QGuiApplication>
#include <QJSValue>
#include <QJsonArray>
#include <QPainter>
#include <QQmlListReference>
#include <QScreen>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "chart/ChartPaintStyle.h"
#include "chart/ChartPainters.h"
#include "chart/DividendMarks.h"
#include "chart/FChart.h"
#include "chart/IntervalStatistics.h"
#include "chart/PaneDataSource.h"
#include "chart/QDividendProcesser.h"
#include "chart/ScalePainters.h"
#include "chart/ValueText.h"
#include "formula/FormulaService.h"
#include "paint/CPaintBoard.h"
#include "paint/CPaintFullRect.h"
#include "util/ChinaTimeText.h"

namespace {

// Left and right margin, and top margin, of every pane rectangle.
constexpr int kMarginX = 60;
constexpr int kMarginTop = 20;

bool isValid(float v) { return v != FMLInvalidValue; }

// Element i of a named series of a context, FMLInvalidValue when absent.
float seriesValue(FmlContext* ctx, const char* name, int i) {
    // Negative indexes and indexes past the series' count give FMLInvalidValue instead of a read.
    if (!ctx || i < 0)
        return FMLInvalidValue;
    FmlArgument* arg = fml_get_argument(ctx, name);
    if (!arg)
        return FMLInvalidValue;
    const float* data = fml_argument_data_number(arg);
    if (!data || i >= fml_argument_data_count(arg))
        return FMLInvalidValue;
    return data[i];
}

QString fixed(float v, int decimals) { return ValueText::fixed(double(v), decimals); }

}  // namespace

QChart::QChart(QQuickItem* parent) : QQuickPaintedItem(parent) {
    m_vm = fml_vm_create();
    // DYNAINFO receives the address of m_currentData, so it sees whichever set runFormulas points
    // it at.
    fml_vm_reg_fn(m_vm, &m_currentData, "DYNAINFO", &PaneDataSource::dynaInfo, 1);
    // A missing plug-in leaves the chart working without its functions.
    fml_vm_load_ext_dll(m_vm, "formula-plugin.dll", 1);
    fml_vm_load_ext_dll(m_vm, "cl.dll", 3);
    m_paintBoard = std::make_unique<CPaintBoard>();
    m_paintBoard->setChart(this);
    m_intervalRect = std::make_unique<CPaintFullRect>();
    m_intervalRect->setChart(this);
    // Completed figures come back through paintComplete; only the interval rect's completion is
    // acted on.
    connect(m_paintBoard.get(), &CPaintBoard::paintComplete, this, &QChart::onPaintComplete);
    m_dividendProcesser = std::make_unique<QDividendProcesser>();
    connect(m_dividendProcesser.get(), &QDividendProcesser::processerQuoteKPoint, this,
            &QChart::onProcesserQuoteKPoint);
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::AllButtons);
    setFlag(ItemAcceptsInputMethod, true);
    connect(this, &QQuickItem::widthChanged, this, &QChart::onWidthChanged);
    connect(this, &QQuickItem::heightChanged, this, &QChart::onHeightChanged);
}

// Engine contexts must die before the vm they were created with, so the
// formula instances go first.
QChart::~QChart() {
    m_paintBoard.reset();
    m_intervalRect.reset();
    m_dividendProcesser.reset();
    // Panes hold raw context pointers, so these are nulled before the instances that own the
    // contexts are cleared.
    for (auto& panes : m_paneSets)
        for (CTXData& pane : *panes)
            pane.ctx = nullptr;
    m_formulas.clear();
    fml_vm_release(m_vm);
    m_dataSets.clear();
    m_dividends.clear();
    m_paneSets.clear();
}

// ---- data -------------------------------------------------------------------

int QChart::getKLineCount() const { return int(m_dataSets.size()); }

int QChart::getFirstKLineSize() const { return m_dataSets.empty() ? 0 : int(m_dataSets[0]->size()); }

std::vector<KData>* QChart::getKData(uint index) {
    return index < m_dataSets.size() ? m_dataSets[index].get() : nullptr;
}

// Indexes only the panes of pane set 0.
CTXData* QChart::getCTXData(uint index) {
    if (m_paneSets.empty() || index >= m_paneSets[0]->size())
        return nullptr;
    return &(*m_paneSets[0])[index];
}

PaneSet* QChart::paneSet(int index) const {
    return index >= 0 && index < int(m_paneSets.size()) ? m_paneSets[size_t(index)].get() : nullptr;
}

int QChart::getPointCount(int index) const {
    return index >= 0 && index < int(m_dataSets.size()) ? int(m_dataSets[size_t(index)]->size()) : 0;
}

const KDataSet* QChart::firstSet() const { return m_dataSets.empty() ? nullptr : m_dataSets[0].get(); }

bool QChart::hasBars() const { return firstSet() && !firstSet()->empty(); }

// Returns 0 both for a one-bar set and for no bars.
int QChart::lastBarOfFirstSet() const { return hasBars() ? int(firstSet()->size()) - 1 : 0; }

const CTXData* QChart::mainPane() const {
    return m_paneSets.empty() || m_paneSets[0]->empty() ? nullptr : &m_paneSets[0]->front();
}

const KData* QChart::posKData(int pos) const {
    const KDataSet* set = firstSet();
    if (!set || pos < 0 || pos >= int(set->size()))
        return nullptr;
    return &(*set)[size_t(pos)];
}

KData* QChart::getPosKData(int pos) { return const_cast<KData*>(posKData(pos)); }

void QChart::setKData(QChart* aChart, uint index) {
    if (!aChart || aChart->m_dataSets.empty())
        return;
    // An index past the end appends one set, so index 7 on a chart with two sets fills set 2.
    if (index >= m_dataSets.size()) {
        m_dataSets.push_back(std::make_unique<KDataSet>());
        index = uint(m_dataSets.size() - 1);
    }
    *m_dataSets[index] = *aChart->m_dataSets[0];
    // Only set 0 drives the window: with 100 bars and m_kShowNumber 60 it becomes 40..99 and the
    // crosshair moves to 99.
    if (index == 0) {
        const int count = int(m_dataSets[0]->size());
        m_begin = qMax(0, count - m_kShowNumber);
        m_end = qMax(0, count - 1);
        m_crosshair = qMax(0, count - 1);
    }
    recalculate();
    updateTitleBarCTXData(m_crosshair);
    update();
}

void QChart::resetBeginEndState(bool b) { m_resetWindow = b; }

void QChart::resetBeginEndState() { resetBeginEndState(true); }

float QChart::getPosDataF(int x_pos, QString tag) const {
    const KData* bar = posKData(x_pos);
    // Positions outside set 0 and unknown tags give FMLInvalidValue.
    if (!bar)
        return FMLInvalidValue;
    if (tag == "open") return bar->open;
    if (tag == "high") return bar->high;
    if (tag == "low") return bar->low;
    if (tag == "close") return bar->close;
    if (tag == "sum") return bar->sum;
    if (tag == "vol") return bar->vol;
    if (tag == "p_close") return bar->p_close;
    if (tag == "avg_price") return bar->avg_price;
    return FMLInvalidValue;
}

float QChart::getPosDataF(QString tag) const { return getPosDataF(m_crosshair, tag); }

QString QChart::getPosDataS(int x_pos, QString tag) const {
    const KData* bar = posKData(x_pos);
    // The text needs a main pane for its decimal count.
    if (!bar || !mainPane())
        return QString();
    if (tag == "date" || tag == "time")
        return ChinaTimeText::format(bar->time, QStringLiteral("yyyy-MM-dd dddd HH:mm:ss"));
    if (tag == "open" || tag == "high" || tag == "low" || tag == "close" || tag == "p_close")
        return fixed(getPosDataF(x_pos, tag), getDecimal());
    // Amount and volume are formatted with two decimals whatever the security's decimals.
    if (tag == "sum" || tag == "vol")
        return fixed(getPosDataF(x_pos, tag), 2);
    return QString();
}

QString QChart::getPosDataS(QString tag) const { return getPosDataS(m_crosshair, tag); }

void QChart::bindDataSignal(QObject* obj, int maxIndex) {
    // Stored even when obj is null; while positive, intakeIndex drops replies for sets above it.
    m_maxIndex = maxIndex;
    if (!obj)
        return;
    // String-based connections need only signals with these signatures on obj; UniqueConnection
    // lets binding repeat without duplicate deliveries.
    connect(obj, SIGNAL(updateKLine(QuoteKPoints*, int)), this, SLOT(onUpdateKLine(QuoteKPoints*, int)),
            Qt::UniqueConnection);
    connect(obj, SIGNAL(updateMinute(QuoteMinPoints*, int)), this, SLOT(onUpdateMinute(QuoteMinPoints*, int)),
            Qt::UniqueConnection);
    connect(obj, SIGNAL(updateDividend(QuoteDividendPoints*)), this, SLOT(onUpdateDividend(QuoteDividendPoints*)),
            Qt::UniqueConnection);
}

void QChart::bindSyncDataSignal(QObject* obj, int maxIndex) {
    m_maxIndex = maxIndex;
    // The sync signals are the ones onUpdateKLine and onUpdateMinute emit for set 0. The onSync
    // slots do not re-emit, so a relayed reply goes no further.
    if (!obj || obj == this)
        return;
    connect(obj, SIGNAL(syncUpdateKLine(QuoteKPoints*, int)), this, SLOT(onSyncUpdateKLine(QuoteKPoints*, int)),
            Qt::UniqueConnection);
    connect(obj, SIGNAL(syncUpdateMinute(QuoteMinPoints*, int)), this,
            SLOT(onSyncUpdateMinute(QuoteMinPoints*, int)), Qt::UniqueConnection);
}

void QChart::setCycle(int cycle) { m_cycle = cycle; }
int QChart::getCycle() const { return m_cycle; }
void QChart::setLineType(QString type) { m_lineType = type; }
QString QChart::getLineType() const { return m_lineType; }

int QChart::getDecimal() const {
    const CTXData* pane = mainPane();
    // Without a main pane 2 decimals are used; otherwise the code's decimal count, clamped to
    // 0..10.
    if (!pane)
        return 2;
    return qBound(0, int(pane->code_info.decimal), 10);
}

// ---- intake -----------------------------------------------------------------

void QChart::onWidthChanged() {
    recalculate();
    update();
}

void QChart::onHeightChanged() {
    recalculate();
    // Height changes also tell synced panels through syncUpdateKData; width changes do not.
    emit syncUpdateKData();
    update();
}

void QChart::onUpdateMinute(QuoteMinPoints* m, int index) {
    // A minute reply is handled as a sync reply first and, for set 0, relayed afterwards.
    onSyncUpdateMinute(m, index);
    if (index == 0) {
        emit syncUpdateMinute(m, 0);
        emit dataUpdate();
    }
}

void QChart::onUpdateKLine(QuoteKPoints* k, int index) {
    // Empty K-line replies are dropped before any relay.
    if (!k || k->count == 0)
        return;
    onSyncUpdateKLine(k, index);
    if (index == 0) {
        // Drawings are reloaded for the main pane's security, which attachSetToPanes may just have
        // taken from the reply.
        loadPaintDataOfMainPane();
        emit syncUpdateKLine(k, 0);
        emit dataUpdate();
        emit syncUpdateKData();
    }
}

// The set a reply goes into: -1 when the reply is ignored; a new set is
// appended when the index lies beyond the sets.
int QChart::intakeIndex(int index) {
    // Example: m_maxIndex 2 rejects index 3, and 0 lifts the upper bound. Index 5 on a chart with
    // two sets appends one set and returns 2.
    if (index < 0 || (m_maxIndex > 0 && index > m_maxIndex))
        return -1;
    if (index >= int(m_dataSets.size())) {
        m_dataSets.push_back(std::make_unique<KDataSet>());
        index = int(m_dataSets.size()) - 1;
    }
    return index;
}

void QChart::onSyncUpdateKLine(QuoteKPoints* k, int index) {
    if (!k)
        return;
    index = intakeIndex(index);
    if (index < 0 || k->count == 0 || !k->points)
        return;
    // m_incoming is a reused member buffer, converted afresh on each reply.
    m_merger.convert(*k, m_incoming);
    KDataSet& set = *m_dataSets[size_t(index)];
    // The count before the merge; moveWindowAfterKLine slides the window by the number of bars
    // added.
    const int oldCount = int(set.size());
    m_merger.merge(set, m_incoming);
    // Merged bars take their previous close from the bar now in front of them.
    KDataMerger::recomputePrevClose(set);
    attachSetToPanes(index, k->info);
    if (index == 0)
        moveWindowAfterKLine(oldCount, int(set.size()));
    recalculate();
    updateTitleBarCTXData(m_crosshair);
    update();
}

void QChart::onSyncUpdateMinute(QuoteMinPoints* m, int index) {
    if (!m)
        return;
    index = intakeIndex(index);
    if (index < 0 || m->count == 0 || !m->points)
        return;
    m_merger.convert(*m, m_incoming);
    KDataSet& set = *m_dataSets[size_t(index)];
    // An empty set, or a reply whose update field is 0, is replaced wholesale; otherwise the reply
    // is merged in. Previous closes are not recomputed here, so bar 0 keeps the day's previous
    // close from the reply.
    if (set.empty() || m->update == 0)
        set = m_incoming;
    else
        m_merger.merge(set, m_incoming);
    attachSetToPanes(index, m->info);
    if (index == 0) {
        // The window covers the last m_kShowNumber minutes. The crosshair follows the last bar
        // unless the crosshair line is shown on a bar.
        const int n = int(set.size());
        m_begin = qMax(0, n - m_kShowNumber);
        m_end = qMax(0, n - 1);
        if (!m_showCrosshairLine || m_crosshair == -1)
            m_crosshair = m_end;
    }
    recalculate();
    updateTitleBarCTXData(m_crosshair);
    update();
}

// Alignment of the overlaid sets and the panes' view of the merged set.
void QChart::attachSetToPanes(int index, const QuoteCodeInfo& info) {
    // Overlays are aligned before the panes take the set.
    alignOverlays(index);
    // A data set can exist before its pane set; then only the alignment happens.
    if (index >= int(m_paneSets.size()))
        return;
    const KDataSet* set = m_dataSets[size_t(index)].get();
    for (CTXData& pane : *m_paneSets[size_t(index)]) {
        pane.kdata = set;
        // A reply with an empty code keeps the pane's existing security info.
        if (info.code[0] != '\0')
            pane.code_info = info;
    }
}

void QChart::alignOverlays(int index) {
    const KDataSet& base = *m_dataSets[0];
    // A change to set 0, or a chart with one set, realigns every overlay to set 0; a change to
    // overlay j realigns only j.
    if (index == 0 || m_dataSets.size() == 1) {
        for (size_t j = 1; j < m_dataSets.size(); ++j)
            m_merger.align(base, *m_dataSets[j]);
    } else {
        m_merger.align(base, *m_dataSets[size_t(index)]);
    }
}

void QChart::moveWindowAfterKLine(int oldCount, int newCount) {
    // After resetBeginEndState the window jumps once to the newest bars; the flag is cleared on
    // every K-line reply to set 0.
    if (m_resetWindow) {
        m_begin = qMax(0, newCount - m_kShowNumber);
        m_end = qMax(0, newCount - 1);
        m_crosshair = m_end;
    } else if (newCount > oldCount) {
        const int d = newCount - oldCount;
        m_begin = qMax(0, m_begin + d);
        m_end = qBound(0, m_end + d, newCount - 1);
        m_crosshair = qBound(m_begin, m_crosshair + d, qMax(m_begin, m_end));
    }
    m_resetWindow = false;
}

// ---- dividends ------------------------------------------------------------------

// The reply is the library's and lives only during this call: the events are
// copied. A body without points (the all-zero record, or a count without a
// point list) is a reply without events and clears the marks.
void QChart::onUpdateDividend(QuoteDividendPoints* div) {
    m_dividends.clear();
    if (div && div->points && div->count > 0)
        m_dividends.assign(div->points, div->points + div->count);
    // Marks are regrouped and sent even when the list was cleared, so the view receives an empty
    // grouping.
    emit syncUpdateDividend(DividendMarks::group(m_dividends.data(), m_dividends.size()));
}

// Adjusted bars handed over by the dividend processor go the way of a set-0
// K-line reply, under the processor's security.
void QChart::onProcesserQuoteKPoint(QuoteCodeInfo* codeInfo, QuoteKPoint* kpoint, int length) {
    // Ignored until a main pane exists.
    if (!mainPane() || !kpoint || length <= 0)
        return;
    QuoteKPoints body{};
    body.count = uint32_t(length);
    body.points = kpoint;
    // Without codeInfo the zeroed info has an empty code, so the panes keep their security info.
    if (codeInfo)
        std::memcpy(&body.info, codeInfo, sizeof body.info);
    // Goes through onUpdateKLine, so the bars are merged into set 0 and relayed like a reply.
    onUpdateKLine(&body, 0);
}

// The adjustment itself is the data source's business; the chart only keeps
// the command the view chose.
void QChart::setDividendCmd(QString cmd) { m_dividendCommand = cmd; }

// ---- interval statistics ----------------------------------------------------------

// The interval rect is the board's tool only while a selection is open: a
// press on the board then starts it (the board starts its protected figure
// while that has no end), and the pending drawing tool is dropped.
void QChart::startIS() {
    m_paintBoard->clearCreator();
    m_paintBoard->setProtectedFigure(m_intervalRect.get());
    m_intervalRect->reset();
    m_paintBoard->setPaintBoardActive(true);
    update();
}

// Outside a selection the rect is off the board, so presses while drawing
// figures never start one.
void QChart::clearIS() {
    m_paintBoard->clearCreator();
    m_paintBoard->setProtectedFigure(nullptr);
    m_intervalRect->reset();
    update();
}

void QChart::onPaintComplete(void* p) {
    CPaintMethodBase* figure = m_intervalRect.get();
    // Completions of other figures, or of an unfinished rect, are ignored.
    if (p != static_cast<void*>(figure) || !m_intervalRect->isComplete())
        return;
    setISStartEndIndex(m_intervalRect->startIndex(), m_intervalRect->endIndex());
}

void QChart::setISStartEndIndex(int anStart, int anEnd) {
    const KDataSet* set = firstSet();
    if (!set || !mainPane())
        return;
    int start = anStart, end = anEnd;
    // The range is clamped or rejected by IntervalStatistics::limitRange; a rejected range keeps
    // the previous selection.
    if (!IntervalStatistics::limitRange(int(set->size()), start, end))
        return;
    m_isStartIndex = start;
    m_isEndIndex = end;
    // The bar before the start, or the start bar itself when the selection begins at bar 0.
    m_isBeforeBar = &(*set)[size_t(start > 0 ? start - 1 : 0)];
    m_isStartBar = &(*set)[size_t(start)];
    m_isEndBar = &(*set)[size_t(end)];
    m_isStartTime = m_isStartBar->time;
    m_isEndTime = m_isEndBar->time;
    emit showIntervalStatistics(IntervalStatistics::compute(*set, start, end, getDecimal()));
}

// Dates come from the dialog's pickers as "yyyy-MM-dd". The start is the
// last bar of the start date, the end the first bar of the end date; the walk
// ends at the end date, so an end before the start selects nothing.
void QChart::setISStartEnd(QString asStart, QString asEnd) {
    const KDataSet* set = firstSet();
    int s = -1, e = -1;
    // When the start and end dates are the same day, the walk stops at that day's first bar, so s
    // and e both point there.
    for (int i = 0; set && i < int(set->size()); ++i) {
        const QString date = IntervalStatistics::dateText((*set)[size_t(i)]);
        if (date == asStart)
            s = i;
        if (date == asEnd) {
            e = i;
            break;
        }
    }
    if (s >= 0 && e >= 0) {
        m_intervalRect->placeOnBars(s, e);
        setISStartEndIndex(s, e);
    }
    update();
}

// ---- panes and formula runs ---------------------------------------------------

formula::FormulaPtr QChart::createInstance(const QString& name, uint32_t* type) const {
    // Returns null for an unknown name or for an instance without a context; type is written only
    // on success.
    formula::FormulaFactoryPtr factory = formula::FormulaService::instance().find(name.toStdString());
    if (!factory)
        return nullptr;
    formula::FormulaPtr instance = factory->create(m_vm);
    if (!instance || !instance->context())
        return nullptr;
    if (type)
        *type = factory->type();
    return instance;
}

void QChart::appendFormula(uint index, QString name, QString scales, QString crosshair, uint make_color) {
    uint32_t type = 0;
    formula::FormulaPtr instance = createInstance(name, &type);
    if (!instance)
        return;
    // The colour goes in as a formula parameter named _color, added before the title is made and
    // the parameters are applied.
    instance->params().push_back(formula::FormulaParam::withBits("_color", make_color));
    instance->makeTitle();
    instance->applyParams();
    // An index past the end appends a new pane set.
    if (index >= m_paneSets.size()) {
        m_paneSets.push_back(std::make_unique<PaneSet>());
        index = uint(m_paneSets.size() - 1);
    }
    CTXData pane;
    pane.ctx = instance->context();
    // An initial rectangle; recalculate lays it out again.
    pane.rect = pane.draw_rect = QRect(kMarginX, kMarginTop, int(width()) - 2 * kMarginX, int(height()) - 21);
    pane.scales = scales;
    pane.crosshair = crosshair;
    pane.name = name;
    // The base is shown for every formula type except 2.
    pane.show_base = type != 2;
    pane.chart = this;
    m_paneSets[index]->push_back(pane);
    // The chart keeps the instance alive, and the pane holds only its raw context.
    m_formulas.push_back(instance);
    recalculate();
    updateTitleBarCTXData(m_crosshair);
}

bool QChart::replacePaneInstance(CTXData& pane, const QString& name) {
    formula::FormulaPtr instance = createInstance(name, nullptr);
    if (!instance)
        return false;
    // The instance is found by its context. A pane whose context is not in m_formulas is left as
    // it is and false is returned.
    for (formula::FormulaPtr& entry : m_formulas) {
        if (entry->context() == pane.ctx) {
            entry = instance;
            pane.ctx = instance->context();
            return true;
        }
    }
    return false;
}

void QChart::replaceFormula(QString oName, QString nName) {
    // Every pane with the old name, in any pane set, is replaced; its name changes only when the
    // new instance could be made.
    for (auto& panes : m_paneSets)
        for (CTXData& pane : *panes)
            if (pane.name == oName && replacePaneInstance(pane, nName))
                pane.name = nName;
    recalculate();
    updateTitleBarCTXData(m_crosshair);
    // The scale labels are the chart's own painting: without a repaint the
    // old formula's scale would stay until the next reply.
    update();
}

void QChart::replaceFormula(QString nName) {
    if (const CTXData* pane = mainPane())
        replaceFormula(pane->name, nName);
}

void QChart::reLoadFormula() {
    for (auto& panes : m_paneSets)
        for (CTXData& pane : *panes)
            replacePaneInstance(pane, pane.name);
    recalculate();
    updateTitleBarCTXData(m_crosshair);
    update();
}

void QChart::dropInstance(FmlContext* ctx) {
    for (auto it = m_formulas.begin(); it != m_formulas.end(); ++it) {
        if ((*it)->context() == ctx) {
            // Returning right after the erase keeps the iterator valid, and only the first
            // instance with the context is removed.
            m_formulas.erase(it);
            return;
        }
    }
}

void QChart::removeDataSet(int index) {
    // Synced panels are told that the set count changed; once the last set is gone, the dividend
    // marks go too.
    if (index < int(m_dataSets.size())) {
        m_dataSets.erase(m_dataSets.begin() + index);
        emit syncUpdateKData();
        if (m_dataSets.empty())
            m_dividends.clear();
    }
}

bool QChart::removeFormula(int vIndex, int aIndex) {
    const int sets = int(m_paneSets.size());
    // Negative indexes count from the end: with 3 pane sets, -1 means set 2. An index still
    // negative after that fails, and one past the end only recalculates and succeeds.
    if (vIndex < 0)
        vIndex += sets;
    if (vIndex < 0)
        return false;
    if (vIndex >= sets) {
        recalculate();
        return true;
    }
    PaneSet& panes = *m_paneSets[size_t(vIndex)];
    if (aIndex < 0)
        aIndex += int(panes.size());
    if (aIndex < 0)
        return false;
    if (aIndex >= int(panes.size())) {
        recalculate();
        return true;
    }
    // The instance is dropped while the pane and its context pointer still exist.
    dropInstance(panes[size_t(aIndex)].ctx);
    panes.erase(panes.begin() + aIndex);
    // Data sets and pane sets share indexes, so a set's last pane takes its data set, its FChart
    // layer (destroyed through destroyFChart by object name) and then the pane set with it.
    if (panes.empty()) {
        removeDataSet(vIndex);
        // The layers are read before the pane set is erased, so vIndex still names the matching
        // layer.
        const QList<QObject*> children = layers();
        if (vIndex < children.size() && children[vIndex])
            QMetaObject::invokeMethod(this, "destroyFChart", Qt::DirectConnection,
                                      Q_ARG(QVariant, children[vIndex]->objectName()));
        m_paneSets.erase(m_paneSets.begin() + vIndex);
    }
    recalculate();
    return true;
}

void QChart::clearFormula(bool bSaveFirst) {
    if (bSaveFirst && m_paneSets.size() == 1)
        return;
    // Removes the last pane of the last set again and again. removeFormula(-1, -1) fails once no
    // pane set is left; with bSaveFirst, set 0 keeps all its panes.
    while (removeFormula(-1, -1) && !m_paneSets.empty()) {
        if (bSaveFirst && m_paneSets.size() == 1)
            break;
    }
    // With everything removed, the title bars get no panes and the board drops its security and
    // figures.
    if (m_paneSets.empty()) {
        notifyTitleBars(nullptr, 0, false);
        m_paintBoard->resetSecurity();
        m_paintBoard->clear();
    }
}

void QChart::clearFormula(QString name) {
    // Only pane set 0 is searched, and only the first pane with the name is removed.
    if (m_paneSets.empty())
        return;
    const PaneSet& panes = *m_paneSets[0];
    for (size_t i = 0; i < panes.size(); ++i)
        if (panes[i].name == name) {
            removeFormula(0, int(i));
            return;
        }
}

void QChart::clearFormulaOther(QString name) {
    if (m_paneSets.empty())
        return;
    const PaneSet& panes = *m_paneSets[0];
    for (size_t i = 0; i < panes.size(); ++i) {
        const QString& paneName = panes[i].name;
        // Removes the first pane of set 0 that is neither name nor MLINE nor KLINE; one call
        // removes at most one pane.
        if (paneName != name && paneName != "MLINE" && paneName != "KLINE") {
            removeFormula(0, int(i));
            return;
        }
    }
}

QVariant QChart::getFormulas() const {
    // The names of pane set 0 in order, as a JSON array.
    QJsonArray names;
    if (!m_paneSets.empty())
        for (const CTXData& pane : *m_paneSets[0])
            names.append(pane.name);
    return QVariant(names);
}

QString QChart::getMainName() const {
    const CTXData* pane = mainPane();
    return pane ? pane->name : QString();
}

QString QChart::getPosTitle(int x) const {
    const CTXData* pane = mainPane();
    if (!pane || !pane->ctx)
        return QString();
    FmlOutputEntry entries[5];
    // At most five output values of the main pane at bar x; invalid values print as "-".
    const int filled = fml_ctx_output_selected_value(pane->ctx, x, entries, 5);
    QStringList parts;
    for (int i = 0; i < filled; ++i) {
        const QString name = QString::fromUtf8(entries[i].name ? entries[i].name : "");
        parts << (isValid(entries[i].value) ? QString("%1: %2").arg(name, fixed(entries[i].value, 2))
                                            : QString("%1: -").arg(name));
    }
    return parts.join("  ");
}

// Pane set i runs on data set i; runs stop at the first empty set or the
// first set without panes. The host function reads the current set.
void QChart::runFormulas() {
    for (size_t i = 0; i < m_dataSets.size() && i < m_paneSets.size(); ++i) {
        const KDataSet& set = *m_dataSets[i];
        if (set.empty())
            break;
        for (CTXData& pane : *m_paneSets[i]) {
            // kdata is set even for panes without a context, so painters and the miss callback see
            // the set.
            pane.kdata = &set;
            if (!pane.ctx)
                continue;
            // Each run starts from a cleaned context sized to the set. m_currentData is set just
            // before the run, so DYNAINFO reads this pane's set.
            fml_ctx_clean(pane.ctx);
            fml_ctx_data_length(pane.ctx, int(set.size()));
            fml_ctx_miss_callback(pane.ctx, &pane, &PaneDataSource::missCallback);
            m_currentData = &set;
            if (!fml_vm_run(m_vm, pane.ctx)) {
                std::fputs("index cacls error:\n", stdout);
                std::fflush(stdout);
            }
        }
    }
    // Outside a run, DYNAINFO finds no set and fails.
    m_currentData = nullptr;
}

// ---- recalculation ------------------------------------------------------------

void QChart::recalculate() {
    runFormulas();
    // An inverted or negative window stops after the runs, and ranges and layers keep their last
    // layout.
    if (m_begin < 0 || m_end < m_begin)
        return;
    const QRect rect(kMarginX, kMarginTop, int(width()) - 2 * kMarginX, int(height()) - 21);
    for (size_t s = 0; s < m_paneSets.size(); ++s)
        for (CTXData& pane : *m_paneSets[s])
            layoutPane(pane, rect, int(s));
    unifyOverlayScales();
    feedLayers();
}

void QChart::layoutPane(CTXData& pane, const QRect& rect, int setIndex) {
    pane.rect = pane.draw_rect = rect;
    const int rectWidth = rect.width();
    // Slots follow m_kShowNumber, or the window length when it is 0. Example: width 600 and 120
    // slots give (600 - 120) / 120 = 4, so width 4 with gap 1.
    const int slotCount = qMax(1, m_kShowNumber != 0 ? m_kShowNumber : m_end - m_begin + 1);
    pane.bar_gap = 1.0f;
    const float w = float(rectWidth - slotCount) / float(slotCount);
    if (w >= 1.0f) {
        pane.bar_width = w;
    } else {
        pane.bar_gap = 0.0f;
        pane.bar_width = float(rectWidth) / float(slotCount);
    }
    // Same cap as BarGeometry::forSlots: an eighth of the width, minus the gap.
    pane.bar_width = qMin(pane.bar_width, float(rectWidth / 8) - pane.bar_gap);

    pane.max = CTXData::kEmptyMax;
    pane.min = CTXData::kEmptyMin;
    if (pane.ctx)
        fml_ctx_output_maxmin(pane.ctx, m_begin, m_end - m_begin + 1, &pane.max, &pane.min);
    // A pane without values keeps the empty extremes: widening them would
    // only produce infinities.
    if (!pane.hasScale())
        return;
    if (pane.name == "KLINE") {
        // Widens the range by 10 rows above and below, counted in whole rows. Example: 100..110 on
        // 200 rows (k = 20) becomes 99.5..110.5.
        const float k = pane.valueFactor();
        const float top = float(rect.top());
        const float max = pane.max, min = pane.min;
        pane.max = max - (std::trunc(top - 10.0f) - top) / k;
        pane.min = max - (std::trunc((max - min) * k + top + 10.0f) - top) / k;
    } else if (pane.scales == "MSCALES" && setIndex < int(m_dataSets.size()) &&
               !m_dataSets[size_t(setIndex)]->empty()) {
        // Minute-style scales are symmetric around the first bar's previous close.
        const float base = m_dataSets[size_t(setIndex)]->front().p_close;
        const int levels = pane.name == "MLINE" ? 5 : 1;
        ScalePainters::makeSymmetric(
            pane.max, pane.min, base,
            ScalePainters::minimumHalfRange(pane.name, ValueText::decimalsOf(pane.code_info), levels));
        keepExtremesInside(pane, base);
    }
    // A flat range is widened by one percent each way; a flat range at 0 stays flat.
    if (pane.max == pane.min) {
        pane.max *= 1.01f;
        pane.min *= 0.99f;
    }
}

// The value at an edge of the range maps onto the pane's border row or,
// at the bottom, one row past the pane, where the line drawn there vanishes
// under the border and the next panel: a day that closes at its low would
// lose its last hours. The symmetric range is widened so that the farther
// extreme lies a few rows inside.
void QChart::keepExtremesInside(CTXData& pane, float base) {
    constexpr int kInsideRows = 4;
    const int rows = pane.rect.height();
    // Panes of 16 rows or fewer keep their range.
    if (rows <= 4 * kInsideRows)
        return;
    // Example: 200 rows, base 10 and max 10.96 give d = 0.96 * 200 / 192 = 1, so the range becomes
    // 9..11.
    const float d = (pane.max - base) * float(rows) / float(rows - 2 * kInsideRows);
    pane.max = base + d;
    pane.min = base - d;
}

// Every pane set whose first formula has the reference series shares one
// percentage range around its own reference value, so overlaid securities
// compare in relative terms.
void QChart::unifyOverlayScales() {
    // mline charts take the reference from _CC, and all others from _OO.
    const char* key = m_lineType == "mline" ? "_CC" : "_OO";
    float up = FMLInvalidValue, down = FMLInvalidValue;
    std::vector<float>& refs = m_overlayRefs;
    refs.assign(m_paneSets.size(), FMLInvalidValue);
    for (size_t s = 0; s < m_paneSets.size(); ++s) {
        PaneSet& panes = *m_paneSets[s];
        if (panes.empty())
            continue;
        FmlContext* ctx = panes.front().ctx;
        // The reference is the key series at the first window bar where _OO is valid; if there is
        // none, it stays at the key's value at m_begin.
        float ref = seriesValue(ctx, key, m_begin);
        for (int i = m_begin; i < m_end; ++i) {
            if (isValid(seriesValue(ctx, "_OO", i))) {
                ref = seriesValue(ctx, key, i);
                break;
            }
        }
        // A pane set without a valid, nonzero reference keeps its own scale.
        if (!isValid(ref) || ref == 0.0f)
            continue;
        refs[s] = ref;
        for (const CTXData& pane : panes) {
            if (!pane.hasScale())
                continue;
            // Up and down are fractions of the reference: a pane at 95..110 with ref 100 gives
            // 0.10 and 0.05. The largest of each over all panes is kept.
            float u = (pane.max - ref) / ref;
            float d = std::fabs(ref - pane.min) / ref;
            if (isValid(up)) {
                u = qMax(u, up);
                d = qMax(d, down);
            }
            up = u;
            down = d;
        }
    }
    if (!isValid(up))
        return;
    for (size_t s = 0; s < m_paneSets.size(); ++s) {
        const float ref = refs[s];
        if (!isValid(ref))
            continue;
        for (CTXData& pane : *m_paneSets[s]) {
            // Each set maps the shared fractions back to prices around its own reference: up 0.10,
            // down 0.05 and ref 20 give 19..22.
            pane.max = ref * up + ref;
            pane.min = ref - ref * down;
        }
    }
}

// The FChart children in pane-set order, from the QML property "subFChart"
// (a JavaScript array or a list property).
QList<QObject*> QChart::layers() const {
    QList<QObject*> result;
    const QVariant value = property("subFChart");
    if (!value.isValid())
        return result;
    QVariantList items;
    // A JavaScript array arrives wrapped in a QJSValue and is unwrapped to a list.
    if (value.userType() == qMetaTypeId<QJSValue>())
        items = value.value<QJSValue>().toVariant().toList();
    else if (value.canConvert<QQmlListReference>()) {
        const QQmlListReference list = value.value<QQmlListReference>();
        for (int i = 0; i < list.count(); ++i)
            result << list.at(i);
        return result;
    } else
        items = value.toList();
    for (const QVariant& item : items)
        result << item.value<QObject*>();
    return result;
}

void QChart::feedLayers() {
    const QList<QObject*> children = layers();
    for (int k = 0; k < children.size() && k < int(m_paneSets.size()); ++k) {
        // Entries that are not FChart are skipped; layer k gets pane set k and the current window.
        if (FChart* layer = qobject_cast<FChart*>(children[k])) {
            layer->setBeginEnd(m_begin, m_end);
            layer->setCTXData(m_paneSets[size_t(k)].get());
        }
    }
}

// ---- mapping, crosshair and window -----------------------------------------------

void QChart::changeShowCrosshairLine() { m_showCrosshairLine = !m_showCrosshairLine; }

void QChart::setShowCrosshairLine(bool show) {
    m_showCrosshairLine = show;
    update();
}

bool QChart::getShowCrosshairLine() const { return m_showCrosshairLine; }

int QChart::getXPoint(double x) const {
    const CTXData* pane = mainPane();
    if (!pane)
        return 0;
    const float pitch = pane->pitch();
    // Example: left 60, pitch 5 and x 87.6 truncate to 87, and (87 - 60) / 5 = 5 gives bar m_begin
    // + 5, clamped to the window.
    const int i = pitch > 0.0f ? int((std::trunc(x) - pane->rect.left()) / pitch) : 0;
    return qBound(m_begin, m_begin + i, qMax(m_begin, m_end));
}

int QChart::getPointX(double i) const {
    const CTXData* pane = mainPane();
    if (!pane)
        return 0;
    // The inverse of getXPoint for a window slot i rather than a bar index; it lands on the bar's
    // centre column.
    return int(pane->rect.left() + i * pane->pitch() + pane->bar_width / 2.0);
}

float QChart::getYPoint(int y) const {
    const CTXData* pane = mainPane();
    if (!pane)
        return FMLInvalidValue;
    return pane->max - float(y - pane->rect.top()) / pane->valueFactor();
}

int QChart::getPointY(double v) const {
    const CTXData* pane = mainPane();
    if (!pane)
        return 0;
    return int((pane->max - v) * pane->valueFactor() + pane->rect.top());
}

void QChart::updateMousePoint(QChart* src, double x, double y) {
    if (m_dataSets.empty() || m_paneSets.empty())
        return;
    m_mouseX = int(x);
    // Only the chart under the mouse keeps a row; positions relayed from other charts get -1.
    m_mouseY = src == this ? int(y) : -1;
    const CTXData* pane = mainPane();
    if (pane && pane->ctx && hasBars()) {
        const float pitch = pane->pitch();
        const int slot = pitch > 0.0f ? int((m_mouseX - pane->rect.left()) / pitch) : 0;
        m_crosshair = qBound(m_begin, m_begin + slot, qMax(m_begin, m_end));
        // Only the source chart emits, so relayed positions are not sent on again.
        if (src == this)
            emit crosshairChange(this, m_crosshair,
                                 int(pane->max - (std::trunc(y) - pane->rect.top()) / pane->valueFactor()));
    }
    updateTitleBarCTXData(m_crosshair);
    update();
}

void QChart::updateCrosshairPos(int x_pos) {
    const CTXData* pane = mainPane();
    if (!hasBars() || !pane || !pane->ctx)
        return;
    const int last = lastBarOfFirstSet();
    int c = x_pos;
    if (pane->name == "MLINE" || pane->name == "MVOL")
        c = qMin(qMax(c, 0), m_kShowNumber);
    int b = m_begin, e = m_end;
    // A negative position shows the first m_kShowNumber bars, and a position left of the window
    // starts the window there. Right of the window but before the last bar, the window ends there
    // and keeps its length: 40..99 with c 105 gives 46..105. At or past the last bar, the window
    // ends on it, and for K-lines its start moves by the overshoot.
    if (c < m_begin && c < 0) {
        b = 0;
        e = m_kShowNumber - 1;
    } else if (c < m_begin) {
        b = c;
        e = m_kShowNumber <= m_end - c ? m_end - m_begin + c : m_end;
    } else if (c > m_end && c < last) {
        b = m_begin - m_end + c;
        e = c;
    } else if (c > m_end) {
        e = last;
        b = m_lineType == "kline" ? qMin(m_begin + (c - last), last) : m_begin;
    }
    b = qMax(b, 0);
    e = qMin(e, last);
    c = qBound(b, c, qMax(b, e));
    m_crosshair = c;
    // Recalculation and the relay happen only when the window moved.
    if (b != m_begin || e != m_end) {
        m_begin = b;
        m_end = e;
        recalculate();
        emit reCalcShow(m_begin, m_end, m_kShowNumber, m_crosshair);
    }
    const CTXData& main = *mainPane();
    // The mouse point moves to the crosshair bar's centre column and to the row of its close, as a
    // mouse there would have set it.
    m_mouseX = int(main.pitch() * (m_crosshair - m_begin) + main.rect.left() + main.bar_width / 2.0f);
    const KData* bar = posKData(m_crosshair);
    if (bar)
        m_mouseY = int((main.max - bar->close) * main.valueFactor() + main.rect.top());
    updateTitleBarCTXData(m_crosshair);
    emit crosshairChange(this, m_crosshair, m_mouseY);
    update();
}

void QChart::setkShowNumber(int n, bool reset) {
    const int shown = qMax(n, 1);
    m_kShowNumber = shown;
    if (!reset || !hasBars())
        return;
    const int count = int(firstSet()->size());
    const int last = qMax(count - 1, 0);
    // With the crosshair shown, the new window is centred on it; otherwise it ends at the last
    // bar. Example: 300 bars, crosshair 100 and 80 shown give anchor 140 and window 61..140.
    const int anchor = m_showCrosshairLine ? m_crosshair + shown / 2 : last;
    int e = qMax(qMin(last, anchor), 0);
    int b = qMax(e - shown + 1, 0);
    // Asking for more bars than exist shows them all and lowers m_kShowNumber to the count.
    if (shown > count) {
        e = last;
        b = 0;
        m_kShowNumber = count;
    } else if (e - b + 1 < shown) {
        m_kShowNumber = e - b + 1;
    }
    m_kShowNumber = qMax(m_kShowNumber, 1);
    m_begin = b;
    m_end = e;
    m_crosshair = qMax(m_crosshair, b);
    recalculate();
    updateCrosshairPos(m_crosshair);
    emit reCalcShow(m_begin, m_end, m_kShowNumber, m_crosshair);
}

void QChart::setkShowNumber(int n) { setkShowNumber(n, true); }

// Adopts a window relayed from another panel. Raises no signal, so panels
// relaying windows to each other never loop.
void QChart::updateReCalcShow(int begin, int end, int showNumber, int x_pos) {
    if (!hasBars())
        return;
    m_begin = qMax(begin, 0);
    // end is clamped to set 0's last bar; showNumber and x_pos are taken as given.
    m_end = qMax(qMin(end, int(firstSet()->size()) - 1), 0);
    m_kShowNumber = showNumber;
    m_crosshair = x_pos;
    recalculate();
    updateTitleBarCTXData(m_crosshair);
    update();
}

uint QChart::getPosTime(int x) const {
    const CTXData* pane = mainPane();
    if (!pane || !pane->ctx)
        return 0;
    // x is clamped into the window and to 0 or more.
    x = qMax(qBound(m_begin, x, qMax(m_begin, m_end)), 0);
    const float cell = seriesValue(pane->ctx, "_TS", x);
    if (!fml_get_argument(pane->ctx, "_TS"))
        return 0;
    uint32_t time = 0;
    std::memcpy(&time, &cell, sizeof time);  // the series carries the time's bits
    // The time is 0 when the cell is missing.
    return cell == FMLInvalidValue ? 0 : time;
}

uint QChart::getCurPosTime() const { return getPosTime(m_crosshair); }

QVariantList QChart::getTimeBarTime(int n) const {
    QVariantList times;
    if (!hasBars())
        return times;
    const CTXData* pane = mainPane();
    if (pane && pane->name == "MLINE") {
        // The quote library stamps a minute with its end (09:31 for the
        // first); the axis starts at the session's open, the half hour.
        const uint first = getPosTime(0);
        // t is the first time rounded down to a multiple of 1800 seconds, and the offsets are
        // added to it as given.
        const uint t = first - first % 1800u;
        for (uint offset : {0u, 3600u, 7200u, 12600u, 16200u, 19800u})
            times << (t + offset);
        return times;
    }
    if (n <= 1) {
        times << getPosTime(m_begin);
        return times;
    }
    // n labels spread evenly over the window: window 0..99 with n 4 gives step 33 and bars 0, 33,
    // 66 and 99.
    const float step = float(m_end - m_begin) / float(n - 1);
    for (int i = 0; i < n; ++i)
        times << getPosTime(int(float(i) * step + float(m_begin)));
    return times;
}

void QChart::updateTitleBarCTXData(int x) {
    if (m_paneSets.empty())
        return;
    const int count = getFirstKLineSize();
    int pos = x;
    // -1, or a position past set 0, falls back to the last bar.
    if (x == -1 || x >= count)
        pos = qMax(count - 1, 0);
    notifyTitleBars(m_paneSets[0].get(), pos, true);
}

// Title bars are the chart's children of class TitleBar; they are reached
// through their invokables so this item does not depend on their painting.
void QChart::notifyTitleBars(PaneSet* paneSet, int pos, bool withPos) {
    // findChildren searches all descendants, not only direct children.
    const QList<QObject*> children = findChildren<QObject*>();
    for (QObject* child : children) {
        if (!child->inherits("TitleBar"))
            continue;
        QMetaObject::invokeMethod(child, "setCTXData", Qt::DirectConnection,
                                  Q_ARG(std::vector<CTXData>*, paneSet));
        if (withPos)
            QMetaObject::invokeMethod(child, "setCurX", Qt::DirectConnection, Q_ARG(int, pos));
    }
}

// ---- painting -----------------------------------------------------------------

void QChart::paint(QPainter* painter) {
    // Nothing is painted without data sets or a pane in set 0.
    if (m_dataSets.empty() || m_paneSets.empty() || m_paneSets[0]->empty())
        return;
    CTXData& pane = m_paneSets[0]->front();
    if (ChartPainters::ScalePainter scales = ChartPainters::scalePainter(pane.scales)) {
        // Scale levels: 3 for KLINE, 5 for MLINE and 1 otherwise.
        const int levels = pane.name == "KLINE" ? 3 : (pane.name == "MLINE" ? 5 : 1);
        scales(pane.ctx, painter, levels, pane, m_begin, m_end, m_kShowNumber, pane.name, pane.code_info);
    }
    if (pane.ctx)
        if (ChartPainters::CrosshairPainter crosshair = ChartPainters::crosshairPainter(pane.crosshair))
            crosshair(pane.ctx, painter, pane, m_mouseX, m_mouseY, m_begin, m_end + 1, m_showCrosshairLine,
                      pane.name, pane.code_info);
    paintDrawingLayer(painter, pane.rect);
    // The note appears only when set 0 has bars but no pane of set 0 has a range.
    if (hasBars() && !paneSetHasValues(*m_paneSets[0]))
        paintNoOutputsNote(painter, pane.rect);
}

bool QChart::paneSetHasValues(const PaneSet& panes) {
    for (const CTXData& pane : panes)
        if (pane.hasScale())
            return true;
    return false;
}

// A formula without a value on the bars shown would leave a blank pane that
// looks like a fault of the chart; the pane says why it is empty.
void QChart::paintNoOutputsNote(QPainter* painter, const QRect& paneRect) {
    painter->save();
    painter->setFont(ChartPaintStyle::labelFont(13));
    painter->setPen(ChartPaintStyle::crosshairLine());
    painter->drawText(paneRect, Qt::AlignCenter, QStringLiteral("该指标在当前数据上没有输出"));
    painter->restore();
}

// The figures paint into a transparent layer at the screen's pixel density,
// drawn over the item; the layer is reused while the item keeps its size.
void QChart::paintDrawingLayer(QPainter* painter, const QRect& paneRect) {
    if (m_paintBoard->figures().empty())
        return;
    // Without a primary screen the ratio is 1.
    const qreal ratio = qApp->primaryScreen() ? qApp->primaryScreen()->devicePixelRatio() : 1.0;
    // The item size in device pixels, rounded up and at least 1 by 1.
    const QSize size(qMax(1, int(std::ceil(width() * ratio))), qMax(1, int(std::ceil(height() * ratio))));
    // Reallocated only when the size changes, but cleared on every paint.
    if (m_paintLayer.size() != size)
        m_paintLayer = QImage(size, QImage::Format_ARGB32_Premultiplied);
    m_paintLayer.setDevicePixelRatio(ratio);
    m_paintLayer.fill(Qt::transparent);
    {
        // Scoped so that the layer's painter ends before the image is drawn.
        QPainter layer(&m_paintLayer);
        layer.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        // Figures draw on whole pixels; on an antialiased painter a one-pixel
        // line through whole coordinates would smear over two rows. Shifting
        // by half a pixel puts it on one row, sharp, as the grid is.
        layer.translate(0.5, 0.5);
        m_paintBoard->paint(&layer, paneRect);
    }
    painter->drawImage(QPointF(0, 0), m_paintLayer);
}

// ---- drawing tools ------------------------------------------------------------

// The drawings of pane (0, 0)'s security at this chart's cycle.
void QChart::loadPaintDataOfMainPane() {
    const CTXData* pane = mainPane();
    if (!pane)
        return;
    const QuoteCodeInfo& info = pane->code_info;
    // The code field need not be null-terminated, so strnlen bounds its length by the field size.
    const QString code = QString::fromUtf8(info.code, int(strnlen(info.code, sizeof info.code)));
    parsePaintData(code, info.market, m_cycle);
}

void QChart::parsePaintData(QString code, int market, int cycle) { m_paintBoard->parsePaintData(code, market, cycle); }

bool QChart::savePaintData(QString code, int market, int cycle) {
    return m_paintBoard->savePaintData(code, market, cycle);
}

void QChart::setPaintBoardQChart(QString className) { m_paintBoard->setPaintBoardQChart(className); }

// The board gets the position moved to the centre of the bar under it and
// keeps the unmoved one for hit tests.
bool QChart::forwardToPaintBoard(PaintBoardHandler handler, uint flags, int x, int y, bool repaintWhenTaken) {
    const QPoint p = m_paintBoard->mapMousePoint(x, y);
    // handler is a CPaintBoard member-function pointer, called on the board.
    const bool taken = (m_paintBoard.get()->*handler)(flags, p.x(), p.y());
    if (taken && repaintWhenTaken)
        update();
    return taken;
}

bool QChart::onLButtonDown(uint nFlags, int x, int y) {
    return forwardToPaintBoard(&CPaintBoard::onLButtonDown, nFlags, x, y, true);
}

bool QChart::onLButtonUp(uint nFlags, int x, int y) {
    return forwardToPaintBoard(&CPaintBoard::onLButtonUp, nFlags, x, y, true);
}

bool QChart::onLButtonLeave(uint nFlags, int x, int y) {
    return forwardToPaintBoard(&CPaintBoard::onLButtonLeave, nFlags, x, y, true);
}

bool QChart::onRButtonDown(uint nFlags, int x, int y) {
    // Right-button presses do not repaint here, even when the board takes them.
    return forwardToPaintBoard(&CPaintBoard::onRButtonDown, nFlags, x, y, false);
}

bool QChart::onMousePaintBoard(uint type, int x, int y) {
    return forwardToPaintBoard(&CPaintBoard::onMousePaintBoard, type, x, y, true);
}

void QChart::setPaintBoardEditText(uint editP, QString text, QString color, QString font) {
    m_paintBoard->setPaintBoardEditText(editP, text, color, font);
}

void QChart::setStyleCommand(int a_index, int c) { m_paintBoard->setStyleCommand(a_index, c); }

void QChart::setPaintBoardActive(bool b) { m_paintBoard->setPaintBoardActive(b); }
