import QtQuick 2.15
import "js/ChartLayout.js" as ChartLayout

// The security view's panel stack: one main chart and its sub-charts in a
// vertical split view (4-pixel handles that drag the heights within each
// panel's limits). It keeps every panel on one window and one
// crosshair: the main chart's crosshair moves are passed to the others, and
// a window change of any panel reaches every panel.
Item {
    id: stack

    property var mainPanel: null
    property var subPanels: []
    // Index in subPanels of the sub-chart maximised by a double-click, or -1.
    property int maximisedSub: -1
    property string lineType: "mline"
    property int cycle: 33

    signal crosshairMoved(int mouseX, int barIndex)
    signal windowChanged()
    signal previousSecurity()
    signal nextSecurity()
    // A daily bar was double-clicked on its candle: its minute history.
    signal historyMinuteRequested(string date, var time)
    signal toolBarClicked(var panel)
    // A right press on a panel that its paint board did not take.
    signal contextMenuRequested(var panel, real x, real y)
    // A panel's paint board asks for the menu of one drawing, or for the
    // text of a text drawing.
    signal paintBoardMenuRequested(var chart, string kind, real x, real y)
    signal textEditRequested(var chart, var editor, var text, var colour, var font)

    // Whether every panel draws the crosshair line (a double-click or the
    // context menu toggles it); the view's data pop-up goes with it.
    property bool crosshairLineShown: false
    // Hold mode: while a middle press (or a left press with Ctrl) lasts on
    // a K-line panel, every pointer move scrolls the window by one bar.
    property bool holdMode: false

    readonly property int handleHeight: 4
    // Height limits of the main panel and of each sub-chart.
    property var limits: ChartLayout.panelHeights(height, 0)

    // The handle above each sub-chart.
    Repeater {
        model: stack.subPanels.length
        Rectangle {
            readonly property var below: stack.subPanels[index]
            visible: below !== undefined && below.shown
            width: stack.width
            height: stack.handleHeight
            y: below !== undefined ? below.y - height : 0
            z: 10
            color: drag.pressed ? "#292B2F" : "#191B1F"
            MouseArea {
                id: drag
                anchors.fill: parent
                cursorShape: Qt.SizeVerCursor
                property real startY: 0
                onPressed: startY = mouse.y
                onPositionChanged: if (pressed) stack.dragHandle(index, mouse.y - startY)
            }
        }
    }

    function panelFactory() {
        return Qt.createComponent("chart/qchart.qml")
    }

    function panels() {
        var list = []
        if (mainPanel)
            list.push(mainPanel)
        return list.concat(subPanels)
    }

    function createPanel(isMain) {
        var component = panelFactory()
        if (component.status !== Component.Ready) {
            console.warn("chart panel: " + component.errorString())
            return null
        }
        var panel = component.createObject(stack, { isMain: isMain, lineType: stack.lineType })
        panel.wheelUp.connect(stack.previousSecurity)
        panel.wheelDown.connect(stack.nextSecurity)
        panel.pointerMoved.connect(relayPointer)
        panel.doubleClickedAt.connect(onPanelDoubleClicked)
        panel.toolBarClicked.connect(stack.toolBarClicked)
        panel.contextMenuRequested.connect(stack.contextMenuRequested)
        panel.holdRequested.connect(function () { setHoldMode(true) })
        panel.holdEnded.connect(function () { setHoldMode(false) })
        panel.holdMode = stack.holdMode
        panel.chart.showPaintBoardMenu.connect(function (self, kind, x, y) {
            stack.paintBoardMenuRequested(panel.chart, kind, x, y)
        })
        panel.chart.showTextDlg.connect(function (self, editP, text, colour, font) {
            stack.textEditRequested(panel.chart, editP, text, colour, font)
        })
        panel.chart.reCalcShow.connect(function (b, e, s, c) { relayWindow(panel, b, e, s, c) })
        return panel
    }

    // The main chart; the stack's first panel.
    function ensureMain() {
        if (mainPanel)
            return mainPanel
        var panel = createPanel(true)
        panel.chart.crosshairChange.connect(relayCrosshair)
        panel.chart.dataUpdate.connect(followMainWindow)
        mainPanel = panel
        layoutHeights()
        return panel
    }

    // addMainChart(name, scales, crosshair): the main pane set starts over
    // with `name`; a K-line keeps its moving averages beside it.
    function addMainChart(name, scales, crosshair) {
        var panel = ensureMain()
        name = name || "KLINE"
        scales = scales || "KSCALES"
        crosshair = crosshair || "KCROSSHAIR"
        panel.chart.clearFormula(false)
        panel.appendToSet(0, name, scales, crosshair, 0)
        if (name === "KLINE")
            panel.appendToSet(0, "MA", "NO", "NO", 0)
        panel.formulaName = name
    }

    // Appends another formula to the main pane set.
    function appendMainFormula(name, scales, crosshair) {
        var panel = ensureMain()
        panel.appendToSet(0, name, scales, crosshair, 0)
    }

    function addSubChart(name, scales, crosshair, stopReset) {
        var main = ensureMain()
        var panel = createPanel(false)
        if (!panel)
            return null
        name = name || "VOL"
        if (stopReset)
            panel.chart.resetBeginEndState(false)
        panel.chart.setLineType(stack.lineType)
        panel.chart.setCycle(stack.cycle)
        panel.chart.setkShowNumber(main.chart.getkShowNumber(), false)
        panel.appendToSet(0, name, scales || "NO", crosshair || "NO", 0)
        panel.formulaName = name
        panel.chart.setShowCrosshairLine(crosshairLineShown)
        panel.chart.setKData(main.chart, 0)
        panel.chart.bindSyncDataSignal(main.chart, 0)
        panel.chart.updateReCalcShow(main.chart.getBegin(), main.chart.getEnd(), main.chart.getkShowNumber(),
                                     main.chart.getCrosshairPos())
        var list = subPanels.slice()
        list.push(panel)
        subPanels = list
        maximisedSub = -1
        layoutHeights()
        return panel
    }

    function removeSubChart(panel) {
        var list = subPanels.filter(function (p) { return p !== panel })
        if (list.length === subPanels.length)
            return
        subPanels = list
        panel.destroy()
        maximisedSub = -1
        layoutHeights()
    }

    function clearSubCharts() {
        var list = subPanels
        subPanels = []
        for (var i = 0; i < list.length; ++i)
            list[i].destroy()
        maximisedSub = -1
        layoutHeights()
    }

    function setLineType(type, cycle) {
        lineType = type
        stack.cycle = cycle
        var all = panels()
        for (var i = 0; i < all.length; ++i) {
            all[i].lineType = type
            all[i].chart.setLineType(type)
            all[i].chart.setCycle(cycle)
        }
    }

    // Heights by the number of sub-charts: with n of them, h = height / (4 +
    // n - 1); each sub-chart prefers h (h / 2 .. 1.5 h), the main panel
    // takes the rest.
    function layoutHeights() {
        var n = subPanels.length
        limits = ChartLayout.panelHeights(height, n)
        for (var i = 0; i < n; ++i) {
            subPanels[i].shown = true
            subPanels[i].wantedHeight = limits.sub.preferred
        }
        maximisedSub = -1
        place()
    }

    // Lays the panels out top to bottom from the sub-charts' wanted heights.
    function place() {
        if (!mainPanel)
            return
        var subs = 0
        for (var i = 0; i < subPanels.length; ++i)
            if (subPanels[i].shown)
                subs += subPanels[i].wantedHeight
        mainPanel.x = 0
        mainPanel.y = 0
        mainPanel.width = width
        mainPanel.height = Math.max(height - subs, 0)
        var y = mainPanel.height
        for (var j = 0; j < subPanels.length; ++j) {
            var p = subPanels[j]
            p.x = 0
            p.width = width
            if (!p.shown)
                continue
            p.y = y + handleHeight
            p.height = Math.max(p.wantedHeight - handleHeight, 0)
            y += p.wantedHeight
        }
    }

    // Dragging the handle above sub-chart `index` by dy pixels trades height
    // with the panel above it, within both panels' limits.
    function dragHandle(index, dy) {
        var p = subPanels[index]
        var want = Math.min(Math.max(p.wantedHeight - dy, limits.sub.minimum), limits.sub.maximum)
        var delta = want - p.wantedHeight
        if (index === 0) {
            var mainAfter = mainPanel.height - delta
            if (mainAfter < limits.main.minimum || mainAfter > limits.main.maximum)
                return
        } else {
            var above = subPanels[index - 1]
            var aboveWant = above.wantedHeight - delta
            if (aboveWant < limits.sub.minimum || aboveWant > limits.sub.maximum)
                return
            above.wantedHeight = aboveWant
        }
        p.wantedHeight = want
        place()
    }

    onWidthChanged: place()
    onHeightChanged: {
        var wasMaximised = maximisedSub
        layoutHeights()
        if (wasMaximised >= 0)
            maximiseSub(wasMaximised)
    }

    // Double-click on a sub-chart: it takes the summed heights of the
    // sub-charts, the others none; again restores.
    function maximiseSub(index) {
        var total = 0
        for (var i = 0; i < subPanels.length; ++i)
            if (subPanels[i].shown)
                total += subPanels[i].wantedHeight
        for (var j = 0; j < subPanels.length; ++j) {
            subPanels[j].shown = j === index
            if (j === index)
                subPanels[j].wantedHeight = total
        }
        maximisedSub = index
        place()
    }

    function toggleCrosshairLine() {
        var all = panels()
        if (all.length === 0)
            return
        setCrosshairLine(!mainPanel.chart.getShowCrosshairLine())
    }

    function setCrosshairLine(show) {
        var all = panels()
        for (var i = 0; i < all.length; ++i) {
            all[i].chart.setShowCrosshairLine(show)
            all[i].chart.update()
        }
        crosshairLineShown = show
    }

    function onPanelDoubleClicked(panel, x, y) {
        if (!panel.isMain) {
            var index = subPanels.indexOf(panel)
            if (maximisedSub === index) {
                layoutHeights()
            } else {
                maximiseSub(index)
            }
            return
        }
        // The crosshair goes under the pointer first: without a move before
        // the double-click it would still stand on the last bar.
        relayPointer(panel, x, y)
        var chart = panel.chart
        var pos = chart.getCrosshairPos()
        var last = chart.getPointCount(0) - 1
        var highY = chart.getPointY(chart.getPosDataF(pos, "high"))
        var lowY = chart.getPointY(chart.getPosDataF(pos, "low"))
        if (ChartLayout.opensHistoryMinute(chart.getLineType(), chart.getCycle(), pos, last, y, highY, lowY))
            historyMinuteRequested(chart.getPosDataS(pos, "date"), chart.getCurPosTime())
        else
            toggleCrosshairLine()
    }

    // A pointer move over `source`: the source follows it, the others take
    // its x only.
    function relayPointer(source, x, y) {
        var all = panels()
        for (var i = 0; i < all.length; ++i) {
            if (all[i] === source)
                all[i].chart.updateMousePoint(source.chart, x, y)
            else
                all[i].chart.updateMousePoint(source.chart, x, -1)
        }
        // The main chart raises crosshairChange only when it is the source;
        // the time bar follows a pointer over a sub-chart as well.
        if (mainPanel && source !== mainPanel)
            crosshairMoved(x, mainPanel.chart.getCrosshairPos())
    }

    function relayCrosshair(src, barIndex, value) {
        for (var i = 0; i < subPanels.length; ++i)
            subPanels[i].chart.updateMousePoint(null, mainPanel.chart.getMousePosX(), -1)
        crosshairMoved(mainPanel.chart.getMousePosX(), barIndex)
    }

    // New bars move the main chart's window by its own rules; the
    // sub-charts, which keep theirs (they were told not to reset), take it.
    function followMainWindow() {
        var chart = mainPanel.chart
        for (var i = 0; i < subPanels.length; ++i)
            subPanels[i].chart.updateReCalcShow(chart.getBegin(), chart.getEnd(), chart.getkShowNumber(),
                                                chart.getCrosshairPos())
    }

    function relayWindow(source, b, e, s, c) {
        var all = panels()
        for (var i = 0; i < all.length; ++i)
            all[i].chart.updateReCalcShow(b, e, s, c)
        windowChanged()
    }

    // Moves the crosshair of the main chart by `step` bars and lets every
    // panel follow.
    function moveCrosshair(step) {
        if (!mainPanel)
            return
        var chart = mainPanel.chart
        // The chart raises reCalcShow when the window moves, and
        // crosshairChange always; both are relayed.
        chart.updateCrosshairPos(chart.getCrosshairPos() + step)
        windowChanged()
    }

    function setShownBars(n) {
        if (!mainPanel)
            return
        var chart = mainPanel.chart
        chart.setkShowNumber(n)  // raises reCalcShow, relayed to every panel
        windowChanged()
    }

    // Hold mode exists in K-line views only: a minute chart shows the
    // whole trading day and has nothing to scroll to.
    function setHoldMode(on) {
        on = on && lineType === "kline"
        holdMode = on
        var all = panels()
        for (var i = 0; i < all.length; ++i)
            all[i].holdMode = on
    }
}
