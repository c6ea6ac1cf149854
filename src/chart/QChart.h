#pragma once

#include <QImage>
#include <QJsonObject>
#include <QQuickPaintedItem>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

#include "chart/CTXData.h"
#include "chart/DividendPoint.h"
#include "chart/KData.h"
#include "chart/KDataMerger.h"
#include "formula/Formula.h"
#include "vadizada.h"
#include "voridedeze.h"

class CPaintBoard;
class CPaintFullRect;
class FChart;
class QDividendProcesser;

// One chart panel: bar sets (set 0 is the panel's security, sets 1.. are
// overlaid securities aligned to it), one pane set of formula panes per bar
// set, the visible window and the crosshair. Input arrives through the
// invokable operations; the formula outputs are painted by the FChart
// children listed in the QML property "subFChart", the frame by the scale
// and crosshair painters (ChartPainters).
//
// Bar sets and pane sets are held behind stable addresses: panes, layers and
// title bars keep pointers to them across appends and removals.
class QChart : public QQuickPaintedItem {
    Q_OBJECT
public:
    explicit QChart(QQuickItem* parent = nullptr);
    ~QChart() override;

    void paint(QPainter* painter) override;

    // ---- data (bar sets) ----
    Q_INVOKABLE int getKLineCount() const;
    Q_INVOKABLE int getFirstKLineSize() const;
    Q_INVOKABLE std::vector<KData>* getKData(uint index);
    Q_INVOKABLE CTXData* getCTXData(uint index);
    Q_INVOKABLE void setKData(QChart* aChart, uint index);
    Q_INVOKABLE int getPointCount(int index) const;
    Q_INVOKABLE void resetBeginEndState(bool b);
    Q_INVOKABLE void resetBeginEndState();
    Q_INVOKABLE QString getPosDataS(int x_pos, QString tag) const;
    Q_INVOKABLE QString getPosDataS(QString tag) const;
    Q_INVOKABLE float getPosDataF(int x_pos, QString tag) const;
    Q_INVOKABLE float getPosDataF(QString tag) const;
    Q_INVOKABLE void bindDataSignal(QObject* obj, int maxIndex);
    Q_INVOKABLE void bindSyncDataSignal(QObject* obj, int maxIndex);
    Q_INVOKABLE void setCycle(int cycle);
    Q_INVOKABLE int getCycle() const;
    Q_INVOKABLE void setLineType(QString type);
    Q_INVOKABLE QString getLineType() const;
    Q_INVOKABLE int getDecimal() const;

    // ---- panes and formula runs ----
    Q_INVOKABLE void appendFormula(uint index, QString name, QString scales, QString crosshair, uint make_color);
    Q_INVOKABLE void replaceFormula(QString oName, QString nName);
    Q_INVOKABLE void replaceFormula(QString nName);
    Q_INVOKABLE bool removeFormula(int vIndex, int aIndex);
    Q_INVOKABLE void clearFormula(bool bSaveFirst);
    Q_INVOKABLE void clearFormula(QString name);
    Q_INVOKABLE void clearFormulaOther(QString name);
    Q_INVOKABLE void reLoadFormula();
    Q_INVOKABLE QVariant getFormulas() const;
    Q_INVOKABLE QString getMainName() const;
    Q_INVOKABLE QString getPosTitle(int x) const;

    // ---- window, mapping and crosshair ----
    Q_INVOKABLE void changeShowCrosshairLine();
    Q_INVOKABLE void setShowCrosshairLine(bool show);
    Q_INVOKABLE bool getShowCrosshairLine() const;
    Q_INVOKABLE int getXPoint(double x) const;
    Q_INVOKABLE int getPointX(double i) const;
    Q_INVOKABLE float getYPoint(int y) const;
    Q_INVOKABLE int getPointY(double v) const;
    Q_INVOKABLE void updateMousePoint(QChart* src, double x, double y);
    Q_INVOKABLE void updateCrosshairPos(int x_pos);
    Q_INVOKABLE int getCrosshairPos() const { return m_crosshair; }
    Q_INVOKABLE int getMousePosX() const { return m_mouseX; }
    Q_INVOKABLE int getMousePosY() const { return m_mouseY; }
    Q_INVOKABLE int getkShowNumber() const { return m_kShowNumber; }
    Q_INVOKABLE int getBegin() const { return m_begin; }
    Q_INVOKABLE int getEnd() const { return m_end; }
    Q_INVOKABLE void setkShowNumber(int n, bool reset);
    Q_INVOKABLE void setkShowNumber(int n);
    Q_INVOKABLE void updateReCalcShow(int begin, int end, int showNumber, int x_pos);
    Q_INVOKABLE uint getPosTime(int x) const;
    Q_INVOKABLE uint getCurPosTime() const;
    Q_INVOKABLE QVariantList getTimeBarTime(int n) const;
    Q_INVOKABLE void updateTitleBarCTXData(int x);

    // ---- drawing tools (forwarded to the paint board) ----
    Q_INVOKABLE void parsePaintData(QString code, int market, int cycle);
    Q_INVOKABLE bool savePaintData(QString code, int market, int cycle);
    Q_INVOKABLE void setPaintBoardQChart(QString className);
    // Positions are item pixels; the board gets them moved to the centre of
    // the bar under them. True when the board took the event (the view then
    // does not treat it as a click or crosshair move).
    Q_INVOKABLE bool onLButtonDown(uint nFlags, int x, int y);
    Q_INVOKABLE bool onLButtonUp(uint nFlags, int x, int y);
    Q_INVOKABLE bool onLButtonLeave(uint nFlags, int x, int y);
    Q_INVOKABLE bool onRButtonDown(uint nFlags, int x, int y);
    Q_INVOKABLE bool onMousePaintBoard(uint type, int x, int y);
    // editP is the editor handle showTextDlg passed out.
    Q_INVOKABLE void setPaintBoardEditText(uint editP, QString text, QString color, QString font);
    Q_INVOKABLE void setStyleCommand(int a_index, int c);
    Q_INVOKABLE void setPaintBoardActive(bool b);
    CPaintBoard* paintBoard() const { return m_paintBoard.get(); }
    CPaintFullRect* intervalRect() const { return m_intervalRect.get(); }

    // ---- interval statistics and dividends ----
    Q_INVOKABLE void startIS();
    Q_INVOKABLE void clearIS();
    Q_INVOKABLE void setISStartEndIndex(int anStart, int anEnd);
    Q_INVOKABLE void setISStartEnd(QString asStart, QString asEnd);
    Q_INVOKABLE void setDividendCmd(QString cmd);

    // Pane sets for the painters and tests (pane set k runs on bar set k).
    int paneSetCount() const { return int(m_paneSets.size()); }
    PaneSet* paneSet(int index) const;
    int formulaInstanceCount() const { return int(m_formulas.size()); }
    FmlVm* vm() const { return m_vm; }
    // The events of the last dividend reply, in reply order.
    const std::vector<DividendPoint>& dividends() const { return m_dividends; }
    QDividendProcesser* dividendProcesser() const { return m_dividendProcesser.get(); }
    const QString& dividendCommand() const { return m_dividendCommand; }

signals:
    // Raised on behalf of the paint board: open the text dialog for the
    // editor with handle editP; open the figure menu ("text" or "line").
    void showTextDlg(QObject* self, QVariant editP, QVariant text, QVariant color, QVariant font_str);
    void showPaintBoardMenu(QObject* self, QString type, int x, int y);
    void showIntervalStatistics(QJsonObject json);
    void crosshairChange(QChart* src, int x, int y);
    void mousePointChange(QChart* src, int x, int y);
    void doubleClicked(QChart* src, int x, int y);
    void clicked(QChart* src);
    void reCalcShow(int begin, int end, int showNumber, int x_pos);
    void syncUpdateMinute(QuoteMinPoints* m, int index);
    void syncUpdateKLine(QuoteKPoints* k, int index);
    void syncUpdateDividend(QJsonObject json);
    void syncUpdateKData();
    void dataUpdate();

public slots:
    void onWidthChanged();
    void onHeightChanged();
    void onUpdateMinute(QuoteMinPoints* m, int index);
    void onSyncUpdateMinute(QuoteMinPoints* m, int index);
    void onUpdateKLine(QuoteKPoints* k, int index);
    void onSyncUpdateKLine(QuoteKPoints* k, int index);
    void onUpdateDividend(QuoteDividendPoints* div);
    void onProcesserQuoteKPoint(QuoteCodeInfo* codeInfo, QuoteKPoint* kpoint, int length);
    void onPaintComplete(void* p);
    KData* getPosKData(int pos);

private:
    const KData* posKData(int pos) const;
    const KDataSet* firstSet() const;
    const CTXData* mainPane() const;
    int lastBarOfFirstSet() const;
    bool hasBars() const;

    int intakeIndex(int index);
    void attachSetToPanes(int index, const QuoteCodeInfo& info);
    void alignOverlays(int index);
    void moveWindowAfterKLine(int oldCount, int newCount);

    void recalculate();
    void runFormulas();
    void layoutPane(CTXData& pane, const QRect& rect, int setIndex);
    static void keepExtremesInside(CTXData& pane, float base);
    void unifyOverlayScales();
    void feedLayers();
    QList<QObject*> layers() const;
    void notifyTitleBars(PaneSet* paneSet, int pos, bool withPos);
    void paintDrawingLayer(QPainter* painter, const QRect& paneRect);
    static bool paneSetHasValues(const PaneSet& panes);
    static void paintNoOutputsNote(QPainter* painter, const QRect& paneRect);
    void loadPaintDataOfMainPane();
    using PaintBoardHandler = bool (CPaintBoard::*)(uint, int, int);
    bool forwardToPaintBoard(PaintBoardHandler handler, uint flags, int x, int y, bool repaintWhenTaken);

    formula::FormulaPtr createInstance(const QString& name, uint32_t* type) const;
    bool replacePaneInstance(CTXData& pane, const QString& name);
    void dropInstance(FmlContext* ctx);
    void removeDataSet(int index);

    std::vector<std::unique_ptr<KDataSet>> m_dataSets;
    int m_maxIndex = 0;
    int m_begin = 0;
    int m_end = 0;
    int m_kShowNumber = 120;
    int m_mouseX = 0;
    int m_mouseY = 0;
    int m_crosshair = -1;
    bool m_showCrosshairLine = false;
    bool m_resetWindow = true;
    FmlVm* m_vm = nullptr;
    std::vector<std::unique_ptr<PaneSet>> m_paneSets;
    const KDataSet* m_currentData = nullptr;
    std::vector<formula::FormulaPtr> m_formulas;
    std::unique_ptr<CPaintBoard> m_paintBoard;
    int m_cycle = 0;
    QString m_lineType;
    std::unique_ptr<CPaintFullRect> m_intervalRect;
    std::vector<DividendPoint> m_dividends;
    std::unique_ptr<QDividendProcesser> m_dividendProcesser;
    QString m_dividendCommand;

    // The last interval selection. The bar pointers point into set 0 and
    // hold only until set 0 next changes.
    int m_isStartIndex = -1;
    int m_isEndIndex = -1;
    const KData* m_isBeforeBar = nullptr;
    const KData* m_isStartBar = nullptr;
    const KData* m_isEndBar = nullptr;
    uint32_t m_isStartTime = 0;
    uint32_t m_isEndTime = 0;

    KDataMerger m_merger;
    KDataSet m_incoming;  // reused for every reply
    std::vector<float> m_overlayRefs;  // reused by every recalculation
    QImage m_paintLayer;  // the drawing-tool layer, reused while the item keeps its size
};
