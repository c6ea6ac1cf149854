import QtQuick 2.15
import QtTest 1.2
import HFileIO 1.0
import QBaseService 1.0
import "qrc:/qml/js/Database.js" as Sql

// The security view's chart panels with real data from the simulated
// exchange: the layout file, the panel stack of both kinds, the keys, the
// selection zoom, the double-click rules and the superposed securities.
// The view lives in the visible root item (a TestCase itself is hidden, and
// hidden items get no pointer events).
Item {
    id: root
    width: 1280
    height: 800

TestCase {
    id: testCase
    name: "SecurityView"
    when: windowShown

    property var view: null

    HFileIO { id: files }
    QBaseService { id: base }

    SignalSpy {
        id: routeSpy
        signalName: "openRoute"
    }

    function findChild(item, objectName) {
        if (!item)
            return null
        if (item.objectName === objectName)
            return item
        for (var i = 0; item.children && i < item.children.length; ++i) {
            var found = findChild(item.children[i], objectName)
            if (found)
                return found
        }
        return null
    }

    function initTestCase() {
        Sql.dbInit()
        files.writedFileDefaultPath("formula_map.json", "")
        files.writedFileDefaultPath("superposition.json", "")
    }

    function openView(query) {
        var component = Qt.createComponent("qrc:/qml/MQView.qml")
        verify(component.status === Component.Ready, component.errorString())
        view = createTemporaryObject(component, root, { width: root.width, height: root.height })
        verify(view !== null)
        routeSpy.clear()
        routeSpy.target = view
        view.forceActiveFocus()
        view.setQuery(query)
        return view
    }

    function stack() {
        return findChild(view, "panelStack")
    }

    function mainChart() {
        return stack().mainPanel.chart
    }

    // Waits until the main chart holds the security's bars.
    function waitForBars(minimum) {
        tryVerify(function () { return mainChart().getPointCount(0) >= minimum }, 15000,
                  "bars arrived from the simulated exchange")
        waitForRendering(view)
    }

    function openDaily(cycle) {
        openView({ code: "600000", market: 1, name: "浦发银行", chart: "kline", cycle: cycle === undefined ? 33 : cycle })
        waitForBars(60)
    }

    function test_a_defaultLayoutWrittenWhenMissing() {
        openDaily()
        var doc = JSON.parse(files.readFileDefaultPath("formula_map.json"))
        var names = function (list) { return list.map(function (e) { return e.fname + "/" + e.s + "/" + e.c }) }
        compare(names(doc.kline.main_charts), ["KLINE/KSCALES/KCROSSHAIR", "龙禅/NO/NO"])
        compare(names(doc.kline.sub_charts), ["缠论MACD/KSCALES/KCROSSHAIR", "吻/KSCALES/KCROSSHAIR",
                                              "VOL/KSCALES/KCROSSHAIR"])
        compare(names(doc.mline.main_charts), ["MLINE/MSCALES/MCROSSHAIR"])
        compare(names(doc.mline.sub_charts), ["分时成交/KSCALES/KCROSSHAIR", "MACD/KSCALES/KCROSSHAIR"])
    }

    function test_panelsOfEachKind_data() {
        return [
            { tag: "daily", query: { chart: "kline", cycle: 33 }, main: ["KLINE", "MA", "龙禅"], subs: ["缠论MACD", "吻", "VOL"], shown: 120 },
            { tag: "five minutes", query: { chart: "kline", cycle: 35 }, main: ["KLINE", "MA", "龙禅"], subs: ["缠论MACD", "吻", "VOL"], shown: 120 },
            { tag: "minute", query: { chart: "mline" }, main: ["MLINE"], subs: ["分时成交", "MACD"], shown: 242 }
        ]
    }

    function test_panelsOfEachKind(data) {
        var q = data.query
        q.code = "1A0001"
        q.market = 1
        q.name = "上证指数"
        openView(q)
        waitForBars(5)
        compare(mainChart().getFormulas(), data.main)
        var subs = stack().subPanels
        compare(subs.map(function (p) { return p.formulaName }), data.subs)
        compare(mainChart().getkShowNumber(), data.shown)
        for (var i = 0; i < subs.length; ++i) {
            compare(subs[i].chart.getPointCount(0), mainChart().getPointCount(0), "sub-charts share the bars")
            compare(subs[i].chart.getBegin(), mainChart().getBegin())
        }
        // The main panel takes what the sub-charts leave: count = 4 + (n - 1).
        var h = stack().height / (4 + subs.length - 1)
        verify(Math.abs(subs[0].wantedHeight - h) <= 1, "sub-chart height " + subs[0].wantedHeight + " near " + h)
    }

    // The quick bar's group buttons route here with the group's name: the
    // K-line shows the group's formulas as its sub-charts; a name no group
    // has changes nothing.
    function test_queryWithAFormulaGroupAppliesIt_data() {
        return [
            { tag: "fresh view", first: { code: "600000", market: 1, chart: "mline", formula_group_name: "快查组" },
              then: null, chart: "kline", subs: ["KDJ", "MACD"] },
            { tag: "open view", first: { code: "600000", market: 1, chart: "mline" },
              then: { formula_group_name: "快查组" }, chart: "kline", subs: ["KDJ", "MACD"] },
            { tag: "unknown group", first: { code: "600000", market: 1, chart: "kline", cycle: 33 },
              then: { formula_group_name: "没有这组" }, chart: "kline", subs: ["缠论MACD", "吻", "VOL"] }
        ]
    }

    function test_queryWithAFormulaGroupAppliesIt(data) {
        files.writedFileDefaultPath("formula_map.json", "")
        files.writedFileDefaultPath("formula_group_own.json", "")
        verify(base.addLocalFormulaGroup({ "name": "快查组", "formulas": ["KDJ", "MACD"] }))
        openView(data.first)
        if (data.then !== null)
            view.updateQuery(data.then)
        compare(view.chart, data.chart)
        waitForBars(5)
        compare(mainChart().getFormulas()[0], "KLINE")
        compare(stack().subPanels.map(function (p) { return p.formulaName }), data.subs)
        var saved = JSON.parse(files.readFileDefaultPath("formula_map.json"))
        compare(saved.kline.sub_charts.map(function (e) { return e.fname }), data.subs)
        files.writedFileDefaultPath("formula_map.json", "")
        files.writedFileDefaultPath("formula_group_own.json", "")
    }

    function test_selectionOfThreeBarsZoomsToTen() {
        openDaily()
        var chart = mainChart()
        var panel = stack().mainPanel
        var b = chart.getBegin() + 20
        var left = chart.getPointX(b - chart.getBegin())
        var right = chart.getPointX(b + 2 - chart.getBegin())
        compare(chart.getXPoint(left), b)
        compare(chart.getXPoint(right), b + 2)
        mousePress(panel, left, 200)
        mouseMove(panel, (left + right) / 2, 210)
        mouseMove(panel, right, 220)
        mouseRelease(panel, right, 220)
        compare(chart.getkShowNumber(), 10)
        compare(chart.getBegin(), b)
        var subs = stack().subPanels
        for (var i = 0; i < subs.length; ++i) {
            compare(subs[i].chart.getkShowNumber(), 10, "the window reaches every panel")
            compare(subs[i].chart.getBegin(), b)
        }
    }

    function test_selectionAtTheEndShowsFewer() {
        openDaily()
        var chart = mainChart()
        var count = chart.getPointCount(0)
        var b = count - 3
        var left = chart.getPointX(b - chart.getBegin())
        var right = chart.getPointX(count - 1 - chart.getBegin())
        mousePress(stack().mainPanel, left, 200)
        mouseMove(stack().mainPanel, right, 210)
        mouseRelease(stack().mainPanel, right, 210)
        verify(chart.getkShowNumber() < 10, "fewer than ten bars: " + chart.getkShowNumber())
        compare(chart.getBegin(), b)
    }

    function test_upZoomsInToEightAtLeastAndDownZoomsOut() {
        openDaily()
        var chart = mainChart()
        chart.setkShowNumber(10)
        compare(chart.getkShowNumber(), 10)
        keyClick(Qt.Key_Up)
        compare(chart.getkShowNumber(), 8)
        keyClick(Qt.Key_Up)
        compare(chart.getkShowNumber(), 8)
        compare(stack().subPanels[2].chart.getkShowNumber(), 8, "sub-charts follow")
        keyClick(Qt.Key_Down)
        compare(chart.getkShowNumber(), 12)
        compare(stack().subPanels[0].chart.getkShowNumber(), 12)
    }

    function test_upAndDownLeaveTheMinuteChart() {
        openView({ code: "1A0001", market: 1, name: "上证指数", chart: "mline" })
        waitForBars(5)
        keyClick(Qt.Key_Up)
        compare(mainChart().getkShowNumber(), 242)
    }

    function test_leftAndRightMoveTheCrosshair() {
        openDaily()
        var chart = mainChart()
        chart.updateCrosshairPos(chart.getBegin() + 30)
        var at = chart.getCrosshairPos()
        keyClick(Qt.Key_Left)
        compare(chart.getCrosshairPos(), at - 1)
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Right)
        compare(chart.getCrosshairPos(), at + 1)
        compare(stack().subPanels[0].chart.getCrosshairPos(), at + 1, "sub-charts follow the crosshair")
    }

    function test_pageDownWalksTheList() {
        openView({ code: "1A0001", market: 1, name: "上证指数", chart: "mline" })
        keyClick(Qt.Key_PageDown)
        compare(view.code, "399001")
        keyClick(Qt.Key_PageUp)
        keyClick(Qt.Key_PageUp)
        compare(view.code, "1A0004", "wraps to the end")
    }

    // Double-click on a candle that is not the last one.
    function doubleClickOnCandle() {
        var chart = mainChart()
        var pos = chart.getPointCount(0) - 10
        chart.updateCrosshairPos(pos)
        var x = chart.getPointX(pos - chart.getBegin())
        var y = (chart.getPointY(chart.getPosDataF(pos, "high")) + chart.getPointY(chart.getPosDataF(pos, "low"))) / 2
        var before = chart.getShowCrosshairLine()
        mouseDoubleClickSequence(stack().mainPanel, x, y)
        return before
    }

    function test_dailyDoubleClickOnACandleOpensItsMinutes() {
        openDaily()
        var before = doubleClickOnCandle()
        compare(routeSpy.count, 1)
        var url = routeSpy.signalArguments[0][1]
        verify(url.indexOf("chart=mline") >= 0, url)
        verify(url.indexOf("htime=" + mainChart().getCurPosTime()) >= 0, url)

        // The route opens the day's minute history.
        var time = mainChart().getCurPosTime()
        openView({ code: "600000", market: 1, name: "浦发银行", chart: "mline", htime: time })
        compare(view.historyTime, time)
        waitForBars(5)
        compare(mainChart().getShowCrosshairLine(), before, "the crosshair stays")
    }

    // The day's minute history names its day and shows that day's figures,
    // not today's snapshot.
    function test_historyMinutesShowTheirDay() {
        openDaily()
        var pos = mainChart().getPointCount(0) - 10
        var time = mainChart().getPosTime(pos)
        var dayClose = mainChart().getPosDataF(pos, "close")
        var dayHigh = mainChart().getPosDataF(pos, "high")
        var china = new Date(time * 1000 + 8 * 3600 * 1000)
        var day = china.getUTCFullYear() + "-" + ("0" + (china.getUTCMonth() + 1)).slice(-2) + "-"
                + ("0" + china.getUTCDate()).slice(-2)

        openView({ code: "600000", market: 1, name: "浦发银行", chart: "mline", htime: time })
        waitForBars(5)
        compare(findChild(view, "chartMode").text, "历史分时 " + day)
        var board = findChild(view, "priceBoard")
        tryVerify(function () { return Math.abs(board.price.close - dayClose) < 0.005 }, 5000,
                  "the board closes at the daily candle's close " + dayClose)
        verify(Math.abs(board.price.high - dayHigh) < 0.005, "high " + board.price.high + " of the candle " + dayHigh)
        compare(findChild(view, "lastPrice").text, dayClose.toFixed(2))
        verify(!findChild(view, "sideTicks").visible, "today's trades are not that day's")
    }

    function test_functionKeysOpenTheInformationPages_data() {
        return [
            { tag: "F9", key: Qt.Key_F9, page: "f9", title: "深度分析 浦发银行" },
            { tag: "F10", key: Qt.Key_F10, page: "f10", title: "个股资料 浦发银行" },
            { tag: "F11", key: Qt.Key_F11, page: "f11", title: "个股诊断 浦发银行" }
        ]
    }

    function test_functionKeysOpenTheInformationPages(data) {
        base.setServerAddress({ "url": { "f9": "http://127.0.0.1:9/f9", "f10": "http://127.0.0.1:9/f10?v=1",
                                         "f11": "http://127.0.0.1:9/f11" } })
        openDaily()
        keyClick(data.key)
        compare(routeSpy.count, 1)
        compare(routeSpy.signalArguments[0][0], data.title)
        var url = routeSpy.signalArguments[0][1]
        verify(url.indexOf("http://127.0.0.1:9/" + data.page) === 0, url)
        verify(url.indexOf("code=600000") > 0 && url.indexOf("market=1") > 0, url)
    }

    function test_weeklyDoubleClickOnlyTogglesTheCrosshair() {
        openDaily(39)
        var before = doubleClickOnCandle()
        compare(routeSpy.count, 0)
        compare(mainChart().getShowCrosshairLine(), !before)
        var subs = stack().subPanels
        for (var i = 0; i < subs.length; ++i)
            compare(subs[i].chart.getShowCrosshairLine(), !before, "every panel")
    }

    function test_subChartDoubleClickMaximisesAndRestores() {
        openDaily()
        var subs = stack().subPanels
        var total = subs[0].wantedHeight + subs[1].wantedHeight + subs[2].wantedHeight
        mouseDoubleClickSequence(subs[1], 300, 40)
        tryVerify(function () { return !subs[0].shown && !subs[2].shown })
        tryVerify(function () { return Math.abs(subs[1].wantedHeight - total) <= 1 }, 2000, "takes the summed heights")
        mouseDoubleClickSequence(subs[1], 300, 40)
        tryVerify(function () { return subs[0].shown && subs[2].shown })
        compare(subs[1].wantedHeight, subs[0].wantedHeight, "the heights are back")
    }

    function test_sixthSuperposedSecurityReusesTheFirstColour() {
        openDaily()
        var securities = [["1A0001", 1], ["399001", 2], ["600004", 1], ["600006", 1], ["600007", 1], ["600008", 1]]
        for (var i = 0; i < securities.length; ++i)
            verify(view.addSuperposition(securities[i][0], securities[i][1]))
        verify(!view.addSuperposition("399001", 2), "a security is laid over once")
        compare(view.overlayColourList, [0xFFcccccc, 0xFFA84000, 0xFF009654, 0xFF005496, 0xFF960054, 0xFFcccccc])
        compare(stack().mainPanel.chart.subFChart.length, 7, "pane sets 1..6")
        var saved = JSON.parse(files.readFileDefaultPath("superposition.json"))
        compare(saved.kline.length, 6)
        compare(saved.kline[5].code, "600008")

        // A new view of the kind lays them over again.
        openDaily()
        compare(view.overlayCount, 6)
        compare(view.overlayLegend()[5].colour, "#cccccc")

        view.clearSuperposition()
        compare(stack().mainPanel.chart.subFChart.length, 1)
        compare(JSON.parse(files.readFileDefaultPath("superposition.json")).kline.length, 0)
        verify(view.addSuperposition("1A0001", 1))
        compare(view.overlayColourList, [0xFFcccccc], "the colours start over")
        view.clearSuperposition()
    }

    function test_malformedLayoutFallsBackWithoutCrashing() {
        files.writedFileDefaultPath("formula_map.json", "{ not json")
        openView({ code: "1A0001", market: 1, name: "上证指数", chart: "mline" })
        compare(stack().subPanels.length, 2)
        var doc = JSON.parse(files.readFileDefaultPath("formula_map.json"))
        compare(doc.mline.sub_charts.length, 2, "the defaults were written back")
    }
}
}
