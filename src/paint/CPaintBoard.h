#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

#include "paint/PaintFigureRegistry.h"

class CPaintMethodBase;
class QChart;
class QPainter;

// The drawings of one chart: the figures in drawing order, the tool picked
// for the next figure, the creation and editing state machine driven by the
// chart's mouse events, the context-menu commands and the figure files of
// each security and cycle ("<code>-<market>-<cycle>.json" in the data
// directory).
//
// Positions: the chart passes every mouse position through mapMousePoint(),
// which keeps the raw position for hit tests and answers the position moved
// to the centre of the bar under it, from which points are set. Every
// positional operation first checks that the position lies in the clip
// rectangle of the first figure (when there is one) and otherwise answers
// false without any change.
//
// The board owns its figures, except the protected figure (the chart's
// interval selection), which the chart owns: clearing keeps it, and the
// board never destroys it.
//
// GUI thread only.
class CPaintBoard : public QObject {
    Q_OBJECT
public:
    static const char* const kGoldenCollectClass;   // "CPaintGoldenCollect"
    static const char* const kGoldenCollectRight;   // "PNT-HJHJ"
    static const char* const kParseFailureMessage;  // "some problem occurred"
    // A saved drawing file larger than this is not read (a failure, as a
    // damaged one); of a file's figures, the first kMaxFigures are loaded.
    static constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;
    static constexpr int kMaxFigures = 5000;

    // Answers whether the user may use a right; may tell the user why not.
    using PermissionCheck = std::function<bool(const QString& functionId, const QString& name)>;

    explicit CPaintBoard(QObject* parent = nullptr);
    ~CPaintBoard() override;

    void setChart(QChart* chart);
    QChart* chart() const { return m_chart; }

    // The figure table the board creates from; the program's own by default.
    void setRegistry(const PaintFigureRegistry* registry);
    // The permission test of restricted tools; the base service's by default.
    void setPermissionCheck(PermissionCheck check);

    // ---- operations the chart forwards ----
    // Selects the tool class for the next press; "clear" clears the board;
    // any other name changes nothing.
    Q_INVOKABLE void setPaintBoardQChart(const QString& className);
    Q_INVOKABLE void setPaintBoardActive(bool b);
    Q_INVOKABLE bool onLButtonDown(uint nFlags, int x, int y);
    Q_INVOKABLE bool onLButtonUp(uint nFlags, int x, int y);
    Q_INVOKABLE bool onLButtonLeave(uint nFlags, int x, int y);
    Q_INVOKABLE bool onRButtonDown(uint nFlags, int x, int y);
    // type 1: the left button is held.
    Q_INVOKABLE bool onMousePaintBoard(uint type, int x, int y);
    Q_INVOKABLE void setStyleCommand(int a_index, int c);
    Q_INVOKABLE void setPaintBoardEditText(uint editP, const QString& text, const QString& color,
                                           const QString& font);
    Q_INVOKABLE void parsePaintData(const QString& code, int market, int cycle);
    // False when the file could not be written; the previous file is then intact.
    Q_INVOKABLE bool savePaintData(const QString& code, int market, int cycle);
    // Destroys every figure but the protected one.
    Q_INVOKABLE void clear();

    // Stores the raw position and answers it with x moved to the centre of
    // the bar under it (pane 0's geometry); unchanged without a pane.
    QPoint mapMousePoint(int x, int y);
    // Paints every figure in list order into the pane rectangle.
    void paint(QPainter* painter, const QRect& paneRect);

    // ---- the protected figure and the tool ----
    // Not owned. Replacing it takes the previous one out of the list
    // without destroying it.
    void setProtectedFigure(CPaintMethodBase* figure);
    CPaintMethodBase* protectedFigure() const { return m_protected; }
    void clearCreator() { m_creator = nullptr; }
    bool hasCreator() const { return m_creator != nullptr; }
    // Forgets the security, so the next parsePaintData loads whatever it names.
    void resetSecurity();

    // ---- state readers ----
    bool isActive() const { return m_active; }
    bool isDrawing() const { return m_drawing; }
    bool isAwaitingThird() const { return m_awaitThird; }
    const std::vector<CPaintMethodBase*>& figures() const { return m_figures; }
    CPaintMethodBase* currentFigure() const { return m_current; }
    CPaintMethodBase* menuFigure() const { return m_menuFigure; }
    QString code() const { return m_code; }
    int market() const { return m_market; }
    int cycle() const { return m_cycle; }
    // "<code>-<market>-<cycle>.json"; empty when the code cannot name a file.
    static QString fileNameOf(const QString& code, int market, int cycle);

signals:
    // A figure was finished (button up, one-click completion, clearing).
    void paintComplete(void* p);

private:
    bool takeLButtonDown(uint nFlags, int x, int y);
    bool outsideFirstFigure(int x, int y) const;
    QRect paneRect() const;
    void repaint();
    bool startFigure(CPaintMethodBase* figure, int x, int y);
    void finishCurrent();
    void clearDragFlags();
    void forgetCurrent();
    void removeFigure(CPaintMethodBase* figure);
    void destroyOwnedFigures();
    void bindFigures();
    bool loadFigures(const QByteArray& text);

    const PaintFigureRegistry* m_registry;
    PermissionCheck m_permissionCheck;

    // Fields, in this order.
    PaintFigureRegistry::Creator m_creator = nullptr;
    bool m_drawing = false;
    bool m_awaitThird = false;
    bool m_active = false;
    bool m_dragStart = false;
    bool m_dragMid = false;
    bool m_dragEnd = false;
    bool m_overHandle = false;
    bool m_moving = false;
    std::vector<CPaintMethodBase*> m_figures;
    CPaintMethodBase* m_protected = nullptr;
    CPaintMethodBase* m_current = nullptr;
    CPaintMethodBase* m_menuFigure = nullptr;
    int m_pressX = -1;
    int m_pressY = -1;
    int m_rawX = -1;
    int m_rawY = -1;
    QChart* m_chart = nullptr;
    QString m_code;
    int m_market = 0;
    int m_cycle = 0;

    // The press that created a one-click figure already finished it; its
    // release must not finish it again.
    bool m_completedOnPress = false;
    // The board took the last press and has not seen its release.
    bool m_pressTaken = false;
};
