/*
 * Keeps one chart's figures in drawing order and turns the chart's forwarded mouse events into
 * creating, dragging, moving, hovering and context-menu actions on them. A press does one of three
 * things: it places a pending third point, grabs a handle or the body of the current figure, or
 * starts a new figure from the selected tool or the protected figure. Moves with the button held
 * then update whichever point the drag flags select. The release finishes the figure, or waits for
 * a third click when the figure has three points. A right-click hands the current figure to the
 * menu slot that setStyleCommand acts on. Files hold a JSON object whose paintArray lists each
 * figure's toJson output.
 */
#include "paint/CPaintBoard.h"

#include <QColor>
#include <QFileInfo>
#include <QFont>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "chart/CTXData.h"
#include "chart/PaneScale.h"
#include "chart/QChart.h"
#include "formula/QBaseService.h"
#include "paint/CPaintMethodBase.h"
#include "paint/IPaintTextEditor.h"
#include "util/HFileIO.h"

// Tool class gated by the permission check in setPaintBoardQChart; the right id and a display name
// are what the check receives.
const char* const CPaintBoard::kGoldenCollectClass = "CPaintGoldenCollect";
const char* const CPaintBoard::kGoldenCollectRight = "PNT-HJHJ";
const char* const CPaintBoard::kParseFailureMessage = "some problem occurred";

namespace {

// onMousePaintBoard's type value for a held left button; any other value is handled as a plain
// move.
constexpr uint kLeftButtonHeld = 1;

// Context-menu commands (setStyleCommand).
enum StyleCommand {
    // Values match setStyleCommand's a_index; 3 has no command and reaches the default, which
    // changes nothing and skips the repaint.
    kCommandColour = 0,
    kCommandDelete = 1,
    kCommandEditText = 2,
    kCommandSolid = 4,
    kCommandDotted = 5,
    kCommandWidth1 = 6,
    kCommandWidth2 = 7,
    kCommandWidth3 = 8,
};

// Default check, constructing a base service on every call.
bool defaultPermissionCheck(const QString& functionId, const QString& name) {
    return QBaseService().checkPermission(functionId, name);
}

}  // namespace

// Starts with the global registry and the default check; both setters restore these when given
// null.
CPaintBoard::CPaintBoard(QObject* parent)
    : QObject(parent), m_registry(&PaintFigureRegistry::instance()), m_permissionCheck(&defaultPermissionCheck) {}

CPaintBoard::~CPaintBoard() { destroyOwnedFigures(); }

void CPaintBoard::setChart(QChart* chart) { m_chart = chart; }

void CPaintBoard::setRegistry(const PaintFigureRegistry* registry) {
    m_registry = registry ? registry : &PaintFigureRegistry::instance();
}

void CPaintBoard::setPermissionCheck(PermissionCheck check) {
    m_permissionCheck = check ? std::move(check) : PermissionCheck(&defaultPermissionCheck);
}

// ---- helpers ------------------------------------------------------------------

QRect CPaintBoard::paneRect() const {
    // Pane 0 anchors every figure; with no chart or no pane the rectangle is empty.
    const CTXData* pane = m_chart ? m_chart->getCTXData(0) : nullptr;
    return pane ? pane->rect : QRect();
}

bool CPaintBoard::outsideFirstFigure(int x, int y) const {
    // With no figures nothing counts as outside, so the first figure's clip rectangle is the only
    // bound on where events are handled.
    return !m_figures.empty() && !m_figures.front()->rect().contains(x, y);
}

void CPaintBoard::repaint() {
    if (m_chart)
        m_chart->update();
}

void CPaintBoard::clearDragFlags() {
    m_dragStart = m_dragMid = m_dragEnd = false;
    m_overHandle = false;
    m_moving = false;
}

// Forgetting the figure also ends a wait for its third point: without a
// current figure the next click could not place it.
void CPaintBoard::forgetCurrent() {
    m_current = nullptr;
    m_awaitThird = false;
    m_drawing = false;
}

// m_current stays set, so the finished figure remains selected; only the drag flags, the drawing
// flag and the tool are dropped.
void CPaintBoard::finishCurrent() {
    clearDragFlags();
    m_drawing = false;
    CPaintMethodBase* finished = m_current;
    // Every tool draws one figure per selection.
    m_creator = nullptr;
    if (finished)
        emit paintComplete(finished);
}

// Only unlinks the figure and clears references to it; deleting it is left to the caller.
void CPaintBoard::removeFigure(CPaintMethodBase* figure) {
    m_figures.erase(std::remove(m_figures.begin(), m_figures.end(), figure), m_figures.end());
    if (m_current == figure)
        forgetCurrent();
    if (m_menuFigure == figure)
        m_menuFigure = nullptr;
}

// The list is swapped out first so it is already empty while deleting; the protected figure is
// skipped because the chart owns it. Drawing and third-point flags are left for callers such as
// clear to reset.
void CPaintBoard::destroyOwnedFigures() {
    std::vector<CPaintMethodBase*> figures;
    figures.swap(m_figures);
    for (CPaintMethodBase* figure : figures)
        if (figure != m_protected)
            delete figure;
    m_current = nullptr;
    m_menuFigure = nullptr;
}

// parsePaintData calls this even when the security is unchanged, so figures follow the current
// chart and pane rectangle.
void CPaintBoard::bindFigures() {
    const QRect rect = paneRect();
    for (CPaintMethodBase* figure : m_figures) {
        figure->setChart(m_chart);
        figure->setRect(rect);
    }
}

// Raw values are stored before any early return so hit tests always see the true pointer. Example:
// pane left 100, pitch 8, x 125 gives slot trunc(25 / 8) = 3, and x becomes slot 3's centre; x 95
// gives trunc(-0.625) = 0, so slot 0.
QPoint CPaintBoard::mapMousePoint(int x, int y) {
    m_rawX = x;
    m_rawY = y;
    const CTXData* pane = m_chart ? m_chart->getCTXData(0) : nullptr;
    if (!pane || pane->pitch() <= 0.0f)
        return QPoint(x, y);
    const int slot = int(std::trunc((float(x) - float(pane->rect.left())) / pane->pitch()));
    return QPoint(PaneScale::of(*pane).centre(slot), y);
}

// ---- tool selection -------------------------------------------------------------

void CPaintBoard::setPaintBoardQChart(const QString& className) {
    // Permission is asked only when a creator exists for the gated class; on refusal the
    // previously selected tool stays.
    const PaintFigureRegistry::Creator creator = m_registry->creatorForClass(className);
    if (creator) {
        if (className == QLatin1String(kGoldenCollectClass) &&
            !m_permissionCheck(QLatin1String(kGoldenCollectRight), QStringLiteral("黄金汇聚")))
            return;
        m_creator = creator;
        return;
    }
    // "clear" is recognised only when no creator is registered under that name.
    if (className == QLatin1String("clear"))
        clear();
}

void CPaintBoard::setPaintBoardActive(bool b) {
    m_active = b;
    repaint();
}

// ---- mouse ------------------------------------------------------------------------

// A figure is started at (x, y): it becomes current and, unless it is
// complete after its first point, follows the drag with its next point.
bool CPaintBoard::startFigure(CPaintMethodBase* figure, int x, int y) {
    // The protected figure can be started again; it is never appended twice.
    if (std::find(m_figures.begin(), m_figures.end(), figure) == m_figures.end())
        m_figures.push_back(figure);
    if (m_current && m_current != figure)
        m_current->setHovered(false);
    m_current = figure;
    figure->setChart(m_chart);
    figure->setDrawWhenUpdated(false);
    figure->setRect(paneRect());
    figure->setStartPoint(x, y);
    // A one-click figure is complete right after its start point, so it finishes on the press
    // itself.
    if (figure->hasEndPoint()) {
        finishCurrent();
        m_completedOnPress = true;
        return true;
    }
    m_drawing = true;
    // Three-point figures drag their middle point first; the end point follows the moves before
    // the third click.
    if (figure->isThreePoint())
        m_dragMid = true;
    else
        m_dragEnd = true;
    m_overHandle = true;
    return true;
}

bool CPaintBoard::onLButtonDown(uint nFlags, int x, int y) {
    // Remembered so onLButtonLeave can complete a press the board took.
    m_pressTaken = takeLButtonDown(nFlags, x, y);
    return m_pressTaken;
}

bool CPaintBoard::takeLButtonDown(uint, int x, int y) {
    if (!m_active || outsideFirstFigure(x, y))
        return false;
    m_completedOnPress = false;
    // This press fixes the third point that the moves have been tracking; the press point becomes
    // -1 so a following drag starts where it begins.
    if (m_current && m_current->isThreePoint() && !m_drawing && m_awaitThird) {
        m_awaitThird = false;
        m_pressX = m_pressY = -1;
        return true;
    }
    m_pressX = x;
    m_pressY = y;
    clearDragFlags();
    if (m_current) {
        // Handle tests use the raw position kept by mapMousePoint, not the bar-snapped (x, y).
        if (m_current->hitStartHandle(m_rawX, m_rawY))
            m_dragStart = true;
        else if (m_current->hitEndHandle(m_rawX, m_rawY))
            m_dragEnd = true;
        else if (m_current->hitMidHandle(m_rawX, m_rawY))
            m_dragMid = true;
        m_overHandle = m_dragStart || m_dragEnd || m_dragMid;
        // A press off every handle makes later drags move the whole figure.
        m_moving = !m_overHandle;
        return true;
    }
    // Figures need the main pane to anchor their points.
    if (!m_chart || !m_chart->getCTXData(0))
        return false;
    // No new figure is created while a menu figure is waiting for a command.
    if (m_creator && !m_menuFigure) {
        std::unique_ptr<CPaintMethodBase> figure = m_creator();
        if (!figure)
            return false;
        // startFigure takes ownership into m_figures and always answers true.
        return startFigure(figure.release(), x, y);
    }
    // With no tool, the protected figure is started again while it lacks an end point.
    if (m_protected && !m_protected->hasEndPoint())
        return startFigure(m_protected, x, y);
    return false;
}

bool CPaintBoard::onMousePaintBoard(uint type, int x, int y) {
    if (!m_active || m_figures.empty() || outsideFirstFigure(x, y))
        return false;
    // The flag set at the press picks the point to follow; otherwise the figure moves by the delta
    // since the last position. Example: press at (50, 80), drag to (53, 78) moves it by (3, -2),
    // and (53, 78) becomes the new base.
    if (type == kLeftButtonHeld && m_current) {
        if (m_dragStart)
            m_current->setStartPoint(x, y);
        else if (m_dragEnd)
            m_current->setEndPoint(x, y);
        else if (m_dragMid)
            m_current->setMidPoint(x, y);
        else if (m_pressX != -1 || m_pressY != -1) {
            m_current->moveBy(x - m_pressX, y - m_pressY);
            m_pressX = x;
            m_pressY = y;
        } else {
            // A press that placed a third point has no press point: the drag
            // starts here rather than jumping from (-1, -1).
            m_pressX = x;
            m_pressY = y;
        }
        repaint();
        return true;
    }
    // Between the release after the first drag and the third click, plain moves track the end
    // point.
    if (type != kLeftButtonHeld && m_current && m_awaitThird) {
        m_current->setEndPoint(x, y);
        repaint();
        return true;
    }
    // Hover pass: handle hits win over body hits, the first match in list order wins, and the
    // answer is false.
    if (m_current)
        m_current->setHovered(false);
    m_current = nullptr;
    for (CPaintMethodBase* figure : m_figures)
        if (figure->hitHandle(m_rawX, m_rawY)) {
            m_current = figure;
            break;
        }
    if (!m_current)
        for (CPaintMethodBase* figure : m_figures)
            if (figure->hitTest(m_rawX, m_rawY)) {
                m_current = figure;
                break;
            }
    if (m_current)
        m_current->setHovered(true);
    repaint();
    return false;
}

bool CPaintBoard::onLButtonUp(uint, int x, int y) {
    if (!m_active || outsideFirstFigure(x, y))
        return false;
    // A release outside the current figure's clip rectangle changes nothing, m_pressTaken
    // included.
    if (!m_current || !m_current->rect().contains(x, y))
        return false;
    m_pressTaken = false;
    clearDragFlags();
    // Either the press already finished the figure, or a three-point figure ends its first drag
    // and waits for the third click, or the figure is finished now.
    if (m_completedOnPress) {
        m_completedOnPress = false;
    } else if (m_current->isThreePoint() && m_drawing) {
        m_drawing = false;
        m_awaitThird = true;
    } else {
        finishCurrent();
    }
    repaint();
    return false;
}

// Leaving ends a press the board took as its release would; a pointer that
// merely passed over a figure finishes nothing.
bool CPaintBoard::onLButtonLeave(uint nFlags, int x, int y) {
    if (!m_active || outsideFirstFigure(x, y))
        return false;
    if (m_pressTaken)
        onLButtonUp(nFlags, x, y);
    m_pressTaken = false;
    if (m_current)
        m_current->setHovered(false);
    // This also drops a pending third point; the figure stays in the list unfinished.
    forgetCurrent();
    repaint();
    return false;
}

bool CPaintBoard::onRButtonDown(uint, int x, int y) {
    if (!m_active || outsideFirstFigure(x, y))
        return false;
    // The protected figure never reaches the menu; a figure with a text editor gets the text menu.
    if (m_current && m_current != m_protected) {
        m_menuFigure = m_current;
        forgetCurrent();
        clearDragFlags();
        const QString kind = m_menuFigure->textEditor() ? QStringLiteral("text") : QStringLiteral("line");
        if (m_chart)
            emit m_chart->showPaintBoardMenu(m_chart, kind, m_rawX, m_rawY);
        return true;
    }
    // With no figure under the pointer, a right-click cancels the selected tool.
    if (m_creator) {
        m_creator = nullptr;
        return true;
    }
    return false;
}

// ---- menu commands and text edits -------------------------------------------------

void CPaintBoard::setStyleCommand(int a_index, int c) {
    // Commands act on the figure captured by the last right-click; only colour and delete release
    // it.
    CPaintMethodBase* figure = m_menuFigure;
    if (!figure)
        return;
    switch (a_index) {
    case kCommandColour:
        // Only the low 24 bits are kept.
        figure->setColor(uint32_t(c) & 0xFFFFFFu);
        m_menuFigure = nullptr;
        break;
    case kCommandDelete:
        // It is unlinked before deletion so no pointer to it survives; the protected figure is
        // only unlinked.
        removeFigure(figure);
        if (figure != m_protected)
            delete figure;
        break;
    case kCommandEditText: {
        IPaintTextEditor* editor = figure->textEditor();
        if (!editor)
            return;
        if (m_chart)
            emit m_chart->showTextDlg(m_chart, QVariant(uint(editor->editorHandle())), QVariant(editor->text()),
                                      QVariant(editor->textColor().name()), QVariant(editor->font().toString()));
        break;
    }
    case kCommandSolid:
        figure->setStyle(1);
        break;
    case kCommandDotted:
        figure->setStyle(3);
        break;
    case kCommandWidth1:
    case kCommandWidth2:
    case kCommandWidth3:
        // Commands 6, 7 and 8 give widths 1, 2 and 3.
        figure->setSize(a_index - kCommandWidth1 + 1);
        break;
    default:
        return;
    }
    repaint();
}

// Only the first figure whose editor handle matches is changed; an empty or unreadable font and an
// invalid colour leave those settings as they were.
void CPaintBoard::setPaintBoardEditText(uint editP, const QString& text, const QString& color, const QString& font) {
    if (!m_active)
        return;
    for (CPaintMethodBase* figure : m_figures) {
        IPaintTextEditor* editor = figure->textEditor();
        if (!editor || editor->editorHandle() != editP)
            continue;
        editor->setText(text);
        QFont parsed = editor->font();
        if (!font.isEmpty() && parsed.fromString(font))
            editor->setFont(parsed);
        const QColor colour(color);
        if (colour.isValid())
            editor->setTextColor(colour);
        break;
    }
    repaint();
}

// ---- clearing -----------------------------------------------------------------------

void CPaintBoard::clear() {
    // Whether the protected figure was in the list decides whether it is put back.
    const bool protectedShown =
        m_protected && std::find(m_figures.begin(), m_figures.end(), m_protected) != m_figures.end();
    destroyOwnedFigures();
    forgetCurrent();
    clearDragFlags();
    m_completedOnPress = false;
    // It is made current only so that finishCurrent emits paintComplete for it; m_current is
    // cleared afterwards.
    if (protectedShown) {
        m_figures.push_back(m_protected);
        m_protected->setChart(m_chart);
        m_current = m_protected;
    }
    // This also drops the selected tool, even when there is no protected figure.
    finishCurrent();
    m_current = nullptr;
    repaint();
}

void CPaintBoard::setProtectedFigure(CPaintMethodBase* figure) {
    // The previous figure is unlinked but never deleted; the new one is not added to the list
    // here.
    if (m_protected == figure)
        return;
    if (m_protected)
        removeFigure(m_protected);
    m_protected = figure;
}

void CPaintBoard::resetSecurity() {
    // parsePaintData skips reloading an unchanged security, so clearing these forces the next call
    // to load.
    m_code.clear();
    m_market = 0;
    m_cycle = 0;
}

// ---- persistence ----------------------------------------------------------------------

// A code from a reply or the view names a file inside the data directory
// only; anything that could leave it, or no code at all, names none.
QString CPaintBoard::fileNameOf(const QString& code, int market, int cycle) {
    // Separators, colons and NUL are rejected. Example: code AB, market 1, cycle 5 gives
    // AB-1-5.json.
    if (code.isEmpty() || code.contains(QLatin1Char('/')) || code.contains(QLatin1Char('\\')) ||
        code.contains(QLatin1Char(':')) || code.contains(QChar(0)))
        return QString();
    return QStringLiteral("%1-%2-%3.json").arg(code).arg(market).arg(cycle);
}

void CPaintBoard::parsePaintData(const QString& code, int market, int cycle) {
    // Rebinding always runs; only a change of code, market or cycle clears and reloads.
    bindFigures();
    if (code == m_code && market == m_market && cycle == m_cycle)
        return;
    // The new key is stored before loading, so a failed load is not retried for the same security
    // until resetSecurity.
    m_code = code;
    m_market = market;
    m_cycle = cycle;
    // Clearing comes before reading, so after a failure only the protected figure can remain.
    clear();
    const QString fileName = fileNameOf(code, market, cycle);
    // The size is checked before reading; empty text is not a failure, and the board simply starts
    // empty.
    const bool tooLarge = !fileName.isEmpty() && QFileInfo(HFileIO().defaultPathOf(fileName)).size() > kMaxFileBytes;
    const QString text = fileName.isEmpty() || tooLarge ? QString() : HFileIO().readFileDefaultPath(fileName);
    // On failure the tool and the active state are left unchanged.
    if (tooLarge || (!text.isEmpty() && !loadFigures(text.toUtf8()))) {
        std::fprintf(stdout, "%s\n", kParseFailureMessage);
        std::fflush(stdout);
        return;
    }
    // A successful load, including an empty one, drops the tool and activates the board.
    m_creator = nullptr;
    m_active = true;
    repaint();
}

// Appends the figures of a saved file; false when the text is not a JSON
// object. Elements that are not objects or name no known type are skipped.
bool CPaintBoard::loadFigures(const QByteArray& text) {
    QJsonParseError error{};
    // The whole text is parsed before any figure is made, so a parse failure adds nothing.
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    // A missing or non-array paintArray gives an empty array, and the load still succeeds.
    const QJsonArray figures = document.object().value(QStringLiteral("paintArray")).toArray();
    const QRect rect = paneRect();
    int loaded = 0;
    for (const QJsonValue& value : figures) {
        // Elements past kMaxFigures are ignored, which does not count as a failure.
        if (loaded >= kMaxFigures)
            break;
        if (!value.isObject())
            continue;
        const QJsonObject node = value.toObject();
        std::unique_ptr<CPaintMethodBase> figure = m_registry->createByType(node.value(QStringLiteral("type")).toString());
        if (!figure)
            continue;
        figure->setChart(m_chart);
        figure->setRect(rect);
        figure->fromJson(node);
        // Loaded figures are not under the mouse: no handles until hovered.
        figure->setHovered(false);
        m_figures.push_back(figure.release());
        ++loaded;
    }
    return true;
}

bool CPaintBoard::savePaintData(const QString& code, int market, int cycle) {
    const QString fileName = fileNameOf(code, market, cycle);
    if (fileName.isEmpty())
        return false;
    QJsonArray figures;
    // Any protected figure in the list is written too, in list order.
    for (const CPaintMethodBase* figure : m_figures)
        figures.append(figure->toJson());
    const QJsonObject root{{QStringLiteral("paintArray"), figures}};
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Compact);
    return HFileIO().writedFileDefaultPath(fileName, QString::fromUtf8(bytes));
}

// ---- painting -------------------------------------------------------------------------

// Figures being created keep drawing-on-update off so that mouse handling
// never draws; a paint is where they draw, so it is switched on for it.
void CPaintBoard::paint(QPainter* painter, const QRect& rect) {
    // Each figure holds the painter only for its update call; it is reset to null afterwards.
    for (CPaintMethodBase* figure : m_figures) {
        figure->setPainter(painter);
        figure->setRect(rect);
        const bool drawsOnUpdate = figure->drawWhenUpdated();
        figure->setDrawWhenUpdated(true);
        figure->update();
        figure->setDrawWhenUpdated(drawsOnUpdate);
        figure->setPainter(nullptr);
    }
}
