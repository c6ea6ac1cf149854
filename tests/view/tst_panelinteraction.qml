import QtQuick 2.15
import QtTest 1.2
import HFileIO 1.0
import "qrc:/qml/js/Database.js" as Sql
import "qrc:/qml/js/BarValues.js" as BarValues

// The security view's pointer behaviour beyond the keys: hold-mode
// scrolling, the crosshair bar's data pop-up and the panels' context menu,
// with real bars from the simulated exchange.
Item {
    id: root
    width: 1280
    height: 800

TestCase {
    id: testCase
    name: "PanelInteraction"
    when: windowShown

    property var view: null

    HFileIO { id: files }

    SignalSpy {
        id: windowSpy
        signalName: "reCalcShow"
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

    function openView(query, minimumBars) {
        var component = Qt.createComponent("qrc:/qml/MQView.qml")
        verify(component.status === Component.Ready, component.errorString())
        view = createTemporaryObject(component, root, { width: root.width, height: root.height })
        verify(view !== null)
        view.forceActiveFocus()
        view.setQuery(query)
        tryVerify(function () { return mainChart().getPointCount(0) >= minimumBars }, 15000,
                  "bars arrived from the simulated exchange")
        waitForRendering(view)
        return view
    }

    function openKLine(cycle) {
        return openView({ code: "600000", market: 1, name: "浦发银行", chart: "kline", cycle: cycle }, 60)
    }

    // Pop-ups are not items: they sit among the view's own objects.
    function findObject(objectName) {
        for (var i = 0; i < view.data.length; ++i)
            if (view.data[i].objectName === objectName)
                return view.data[i]
        return null
    }

    function stack() { return findChild(view, "panelStack") }
    function mainPanel() { return stack().mainPanel }
    function mainChart() { return stack().mainPanel.chart }
    function popup() { return findChild(view, "dataPopup") }
    function menu() { return findObject("panelMenu") }

    function menuEntry(m, objectName) {
        for (var i = 0; i < m.count; ++i) {
            var item = m.itemAt(i)
            if (item && item.objectName === objectName)
                return item
        }
        return null
    }

    function clickEntry(m, objectName) {
        var item = menuEntry(m, objectName)
        verify(item !== null, "menu entry " + objectName)
        verify(item.visible && item.enabled, objectName + " can be chosen")
        waitForRendering(item)
        mouseClick(item, item.width / 2, item.height / 2)
    }

    function rightPress(panel, x, y) {
        mousePress(panel, x, y, Qt.RightButton)
        mouseRelease(panel, x, y, Qt.RightButton)
    }

    // ---- hold mode ----------------------------------------------------

    function test_holdModeScrollsOneBarPerMove_data() {
        return [
            { tag: "middle button", button: Qt.MiddleButton, modifiers: Qt.NoModifier },
            { tag: "left button with Ctrl", button: Qt.LeftButton, modifiers: Qt.ControlModifier }
        ]
    }

    function test_holdModeScrollsOneBarPerMove(data) {
        openKLine(33)
        var chart = mainChart()
        var panel = mainPanel()
        chart.setkShowNumber(60)
        // Start away from both ends so either direction can move.
        stack().relayWindow(panel, 100, 159, 60, 130)
        compare(chart.getBegin(), 100)
        windowSpy.target = chart
        windowSpy.clear()

        mousePress(panel, 600, 200, data.button, data.modifiers)
        verify(stack().holdMode, "the press switches hold mode on")
        mouseMove(panel, 590, 200, -1, data.button)
        compare(chart.getBegin(), 101, "leftwards shows later bars")
        mouseMove(panel, 570, 205, -1, data.button)
        compare(chart.getBegin(), 102, "one bar per move, however far")
        mouseMove(panel, 580, 205, -1, data.button)
        compare(chart.getBegin(), 101, "rightwards shows earlier bars")
        compare(windowSpy.count, 3, "every move raises reCalcShow")
        compare(chart.getEnd(), 160)
        compare(chart.getkShowNumber(), 60)
        var subs = stack().subPanels
        for (var i = 0; i < subs.length; ++i)
            compare(subs[i].chart.getBegin(), 101, "every panel follows")
        verify(chart.getCrosshairPos() >= 101 && chart.getCrosshairPos() <= 160, "the crosshair stays in the window")

        mouseRelease(panel, 580, 205, data.button, data.modifiers)
        verify(!stack().holdMode, "release ends hold mode")
        verify(!panel.selecting, "no selection rectangle was started")
        mouseMove(panel, 400, 210)
        compare(chart.getBegin(), 101, "moves after the release do not scroll")
        compare(chart.getkShowNumber(), 60, "and did not zoom")
    }

    function test_holdModeStopsAtTheFirstBar() {
        openKLine(33)
        var chart = mainChart()
        var panel = mainPanel()
        stack().relayWindow(panel, 1, 60, 60, 30)
        mousePress(panel, 300, 200, Qt.MiddleButton)
        mouseMove(panel, 320, 200, -1, Qt.MiddleButton)
        mouseMove(panel, 340, 200, -1, Qt.MiddleButton)
        compare(chart.getBegin(), 0)
        compare(chart.getEnd(), 59)
        mouseRelease(panel, 340, 200, Qt.MiddleButton)
    }

    function test_rightPressEndsHoldModeWithoutAMenu() {
        openKLine(33)
        var chart = mainChart()
        var panel = mainPanel()
        stack().relayWindow(panel, 100, 219, 120, 150)
        mousePress(panel, 600, 200, Qt.LeftButton, Qt.ControlModifier)
        mouseMove(panel, 590, 200, -1, Qt.LeftButton)
        compare(chart.getBegin(), 101)
        mousePress(panel, 590, 200, Qt.RightButton)
        verify(!stack().holdMode, "a right press ends hold mode")
        verify(!menu().opened, "the right press was spent on ending it")
        mouseMove(panel, 560, 200, -1, Qt.LeftButton)
        compare(chart.getBegin(), 101, "no more scrolling")
        mouseRelease(panel, 560, 200, Qt.RightButton)
        mouseRelease(panel, 560, 200, Qt.LeftButton)
        verify(!menu().opened)
    }

    function test_minuteViewHasNoHoldMode() {
        openView({ code: "600000", market: 1, name: "浦发银行", chart: "mline" }, 5)
        var chart = mainChart()
        var begin = chart.getBegin()
        mousePress(mainPanel(), 600, 100, Qt.MiddleButton)
        verify(!stack().holdMode)
        mouseMove(mainPanel(), 560, 100, -1, Qt.MiddleButton)
        mouseRelease(mainPanel(), 560, 100, Qt.MiddleButton)
        compare(chart.getBegin(), begin)
    }

    // ---- data pop-up --------------------------------------------------

    function test_popupShowsTheCrosshairBarAndTogglesWithDoubleClick() {
        openKLine(39)  // a weekly double-click only toggles the crosshair
        var chart = mainChart()
        var panel = mainPanel()
        stack().setCrosshairLine(false)
        verify(!popup().visible, "hidden without the crosshair line")

        mouseDoubleClickSequence(panel, 300, 60)
        verify(chart.getShowCrosshairLine())
        verify(popup().visible, "shown with the crosshair line")

        var pos = chart.getPointCount(0) - 5
        chart.updateCrosshairPos(pos)
        var d = chart.getDecimal()
        compare(popup().bar, pos)
        compare(popup().valueOf("日期"), chart.getPosDataS(pos, "date").substring(0, 10))
        compare(popup().valueOf("开盘"), chart.getPosDataF(pos, "open").toFixed(d))
        compare(popup().valueOf("最高"), chart.getPosDataF(pos, "high").toFixed(d))
        compare(popup().valueOf("最低"), chart.getPosDataF(pos, "low").toFixed(d))
        compare(popup().valueOf("收盘"), chart.getPosDataF(pos, "close").toFixed(d))
        var previous = chart.getPosDataF(pos - 1, "close")
        var change = chart.getPosDataF(pos, "close") - previous
        compare(popup().valueOf("涨跌"), change.toFixed(d))
        compare(popup().valueOf("涨幅"), (change / previous * 100).toFixed(2) + "%")
        compare(popup().valueOf("成交量"), BarValues.volumeText(chart.getPosDataF(pos, "vol")))
        compare(popup().valueOf("成交额"), BarValues.volumeText(chart.getPosDataF(pos, "sum")))

        // Every crosshair change refreshes it: the keys move the crosshair.
        keyClick(Qt.Key_Left)
        compare(popup().bar, pos - 1)
        compare(popup().valueOf("收盘"), chart.getPosDataF(pos - 1, "close").toFixed(d))

        mouseDoubleClickSequence(panel, 300, 60)
        verify(!chart.getShowCrosshairLine())
        verify(!popup().visible, "hidden again with the line")
    }

    function timeBar() { return findChild(view, "timeBar") }

    // The date of bar `pos` as the bar itself reads it (China time).
    function barDate(chart, pos) { return chart.getPosDataS(pos, "date").substring(0, 10) }

    function test_firstDoubleClickPutsTheCrosshairUnderThePointer() {
        openKLine(39)
        var chart = mainChart()
        stack().setCrosshairLine(false)
        var last = chart.getPointCount(0) - 1
        var under = chart.getXPoint(300)
        verify(under < last - 5, "the pointer is well left of the last bar: " + under + " of " + last)
        mouseDoubleClickSequence(mainPanel(), 300, 60)
        verify(chart.getShowCrosshairLine())
        compare(chart.getCrosshairPos(), under, "the crosshair stands under the pointer")
        compare(popup().bar, under)
        compare(timeBar().cursorText(), barDate(chart, under))
    }

    function test_timeBarLabelFollowsTheCrosshairBar() {
        openKLine(33)
        var chart = mainChart()
        mouseMove(mainPanel(), 190, 120)
        mouseMove(mainPanel(), 200, 120)
        var pos = chart.getCrosshairPos()
        verify(pos < chart.getPointCount(0) - 20, "a bar well inside the window: " + pos)
        compare(timeBar().cursorText(), barDate(chart, pos))

        // Other bars under a crosshair that did not move: the label names
        // the bar the crosshair stands on now, not the daily bar of before.
        view.updateQuery({ chart: "kline", cycle: 39 })
        tryVerify(function () { return mainChart().getCycle() === 39 && mainChart().getPointCount(0) >= 60 }, 15000,
                  "weekly bars")
        chart = mainChart()
        tryVerify(function () { return timeBar().cursorText() === barDate(chart, chart.getCrosshairPos()) }, 5000,
                  "label " + timeBar().cursorText() + " names bar " + chart.getCrosshairPos())
    }

    function test_minuteLabelNeverPassesTheLastBar() {
        openView({ code: "600000", market: 1, name: "浦发银行", chart: "mline" }, 5)
        var chart = mainChart()
        var panel = mainPanel()
        // The far right of the pane: past the last bar while the day runs.
        var x = panel.width - 62
        mouseMove(panel, x - 10, 120)
        mouseMove(panel, x, 120)
        var pos = chart.getCrosshairPos()
        verify(pos <= chart.getPointCount(0) - 1)
        var stamp = chart.getPosDataS(pos, "time")  // yyyy-MM-dd dddd HH:mm:ss
        var expected = stamp.substring(5, 10) + " " + stamp.substring(stamp.length - 8, stamp.length - 3)
        compare(timeBar().cursorText(), expected)
        compare(timeBar().getCurX(), chart.getPointX(pos - chart.getBegin()), "under the bar, not the pointer")
    }

    function test_popupKeepsAwayFromThePointer() {
        openKLine(39)
        var panel = mainPanel()
        stack().setCrosshairLine(true)
        var middle = stack().width / 2
        // The first move over an item only enters it.
        mouseMove(panel, 190, 120)
        mouseMove(panel, 200, 120)
        verify(popup().x > middle, "pointer on the left, pop-up on the right: " + popup().x)
        mouseMove(panel, stack().width - 200, 120)
        verify(popup().x + popup().width < middle, "pointer on the right, pop-up on the left: " + popup().x)
        // A pointer over a sub-chart moves the crosshair as well.
        mouseMove(stack().subPanels[0], 190, 30)
        mouseMove(stack().subPanels[0], 200, 30)
        verify(popup().x > middle)
        compare(popup().bar, mainChart().getCrosshairPos())
    }

    function test_popupOfAMinuteBarMeasuresAgainstThePreviousClose() {
        openView({ code: "600000", market: 1, name: "浦发银行", chart: "mline" }, 5)
        var chart = mainChart()
        stack().setCrosshairLine(true)
        var pos = chart.getPointCount(0) - 1
        chart.updateCrosshairPos(pos)
        var d = chart.getDecimal()
        var preClose = chart.getPosDataF(0, "p_close")
        var price = chart.getPosDataF(pos, "close")
        compare(popup().valueOf("价格"), price.toFixed(d))
        compare(popup().valueOf("涨跌"), (price - preClose).toFixed(d))
        verify(/^\d\d:\d\d$/.test(popup().valueOf("时间")), popup().valueOf("时间"))
        compare(popup().valueOf("开盘"), "", "a minute bar has no open")
    }

    function test_barValueRows_data() {
        var bar = { time: 1765436400, open: 10, high: 11, low: 9.5, close: 10.5, vol: 123456789, sum: 45678,
                    avg_price: -3e38 }
        return [
            { tag: "daily", bar: bar, reference: 10, kind: "kline", cycle: 33,
              expect: { "日期": "2025-12-11", "": "星期四", "收盘": "10.50", "涨跌": "0.50", "涨幅": "5.00%",
                        "振幅": "15.00%", "成交量": "1.23亿", "成交额": "4.57万" } },
            { tag: "first bar has no change", bar: bar, reference: NaN, kind: "kline", cycle: 33,
              expect: { "涨跌": "-", "涨幅": "-", "振幅": "-", "开盘": "10.00" } },
            { tag: "five minutes", bar: bar, reference: 11, kind: "kline", cycle: 35,
              expect: { "时间": "15:00", "涨跌": "-0.50", "涨幅": "-4.55%" } },
            { tag: "minute without average", bar: bar, reference: 10, kind: "mline", cycle: 33,
              expect: { "价格": "10.50", "均价": "-", "时间": "15:00" } },
            { tag: "small volume", bar: { time: 1765436400, open: 1, high: 1, low: 1, close: 1, vol: 900, sum: 10000,
                                          avg_price: 1 }, reference: 1, kind: "kline", cycle: 33,
              expect: { "成交量": "900", "成交额": "10000", "涨跌": "0.00" } }
        ]
    }

    function test_barValueRows(data) {
        var rows = BarValues.rows(data.bar, data.reference, data.kind, data.cycle, 2)
        var byLabel = {}
        for (var i = 0; i < rows.length; ++i)
            byLabel[rows[i].label] = rows[i].text
        for (var label in data.expect)
            compare(byLabel[label], data.expect[label], label)
        compare(BarValues.rows(null, 10, "kline", 33, 2).length, 0, "no bar, no rows")
    }

    // ---- context menu -------------------------------------------------

    function test_rightPressOpensTheMenuAndTheCrosshairEntryActs() {
        openKLine(33)
        stack().setCrosshairLine(false)
        rightPress(mainPanel(), 400, 150)
        tryVerify(function () { return menu().opened }, 2000, "a right press opens the panel's menu")
        compare(menu().panel, mainPanel())
        verify(!menuEntry(menu(), "menuRemoveSub").visible, "the main chart cannot be removed")
        clickEntry(menu(), "menuCrosshair")
        tryVerify(function () { return !menu().opened })
        verify(mainChart().getShowCrosshairLine())
        verify(stack().subPanels[1].chart.getShowCrosshairLine(), "on every panel")
        verify(popup().visible, "the pop-up comes with the line")
        // The keys reach the chart again once the menu has closed.
        var at = mainChart().getCrosshairPos()
        keyClick(Qt.Key_Left)
        compare(mainChart().getCrosshairPos(), at - 1)
    }

    function test_menuSwitchesTheCycle() {
        openKLine(33)
        var before = view.subscriptions
        rightPress(mainPanel(), 400, 150)
        tryVerify(function () { return menu().opened })
        var cycles = openSubMenuOf(menu(), "分析周期")
        verify(menuEntry(cycles, "menuCycle33").marked, "the current cycle is ticked")
        clickEntry(cycles, "menuCycle39")
        tryVerify(function () { return !menu().opened && !cycles.opened })
        compare(view.cycle, 39)
        compare(view.subscriptions, before + 1)
        compare(mainChart().getCycle(), 39)
        // The weekly bars are shown from the newest one back.
        tryVerify(function () { return mainChart().getPointCount(0) >= 60 }, 15000, "weekly bars")
        var count = mainChart().getPointCount(0)
        compare(mainChart().getEnd(), count - 1)
        compare(mainChart().getBegin(), Math.max(count - 120, 0))
        compare(stack().subPanels[0].chart.getBegin(), mainChart().getBegin())
    }

    function test_menuRemovesASubChartAndRestoresTheDefaults() {
        openKLine(33)
        var subs = stack().subPanels
        compare(subs.length, 3)
        rightPress(subs[1], 300, 40)
        tryVerify(function () { return menu().opened })
        compare(menu().panel, subs[1])
        clickEntry(menu(), "menuRemoveSub")
        tryVerify(function () { return stack().subPanels.length === 2 })
        var saved = JSON.parse(files.readFileDefaultPath("formula_map.json"))
        compare(saved.kline.sub_charts.map(function (e) { return e.fname }), ["缠论MACD", "VOL"])

        rightPress(mainPanel(), 400, 150)
        tryVerify(function () { return menu().opened })
        clickEntry(menu(), "menuDefaultLayout")
        tryVerify(function () { return stack().subPanels.length === 3 })
        compare(stack().subPanels.map(function (p) { return p.formulaName }), ["缠论MACD", "吻", "VOL"])
        saved = JSON.parse(files.readFileDefaultPath("formula_map.json"))
        compare(saved.kline.sub_charts.length, 3, "the default layout is saved")
        tryVerify(function () { return mainChart().getPointCount(0) >= 60 }, 15000, "the bars come back")
    }

    function test_aSecurityIsNeverLaidOverItself() {
        files.writedFileDefaultPath("superposition.json", JSON.stringify({
            kline: [{ code: "600000", market: 1 }, { code: "1A0001", market: 1 }], mline: [] }))
        openKLine(33)
        compare(view.overlayCount, 1, "only the other security is laid over")
        compare(mainChart().subFChart.length, 2)
        compare(view.overlayLegend().length, 1)
        compare(view.overlayLegend()[0].colour, "#cccccc")
        verify(!view.addSuperposition("600000", 1))
        compare(view.overlayCount, 1)
        view.clearSuperposition()
    }

    function test_menuSuperposesASecurity() {
        openKLine(33)
        rightPress(mainPanel(), 400, 150)
        tryVerify(function () { return menu().opened })
        verify(!menuEntry(menu(), "menuClearSuperposition").enabled, "nothing to clear yet")
        clickEntry(menu(), "menuSuperpose")
        var dialog = findObject("superposeDialog")
        tryVerify(function () { return dialog.opened })
        keyClick(Qt.Key_3)
        keyClick(Qt.Key_9)
        keyClick(Qt.Key_9)
        keyClick(Qt.Key_0)
        keyClick(Qt.Key_0)
        keyClick(Qt.Key_1)
        tryVerify(function () { return dialog.matches.length > 0 }, 2000, "the dictionary answers")
        compare(String(dialog.matches[0].code), "399001")
        keyClick(Qt.Key_Return)
        tryVerify(function () { return !dialog.opened })
        compare(view.overlayCount, 1)
        verify(view.activeFocus, "the view has the keys back")
        compare(mainChart().subFChart.length, 2)

        rightPress(mainPanel(), 400, 150)
        tryVerify(function () { return menu().opened })
        clickEntry(menu(), "menuClearSuperposition")
        tryVerify(function () { return view.overlayCount === 0 })
        compare(mainChart().subFChart.length, 1)
    }
    // ---- drawings, interval statistics, price adjustment ---------------

    function openSubMenuOf(m, title) {
        var entry = null
        for (var i = 0; i < m.count; ++i)
            if (m.itemAt(i).subMenu && m.itemAt(i).text === title)
                entry = m.itemAt(i)
        verify(entry !== null, "sub-menu " + title)
        waitForRendering(entry)
        mouseClick(entry, entry.width / 2, entry.height / 2)
        tryVerify(function () { return entry.subMenu.opened })
        return entry.subMenu
    }

    function paintFile() {
        return files.readFileDefaultPath("600000-1-33.json")
    }

    function test_paletteClearsAndSavesTheDrawings() {
        openKLine(33)
        files.writedFileDefaultPath("600000-1-33.json", "left over")
        rightPress(mainPanel(), 400, 150)
        tryVerify(function () { return menu().opened })
        clickEntry(menu(), "menuPalette")
        var palette = findChild(view, "paintPalette")
        tryVerify(function () { return palette.visible })
        var clear = findChild(palette, "tool_clear")
        mouseClick(clear, clear.width / 2, clear.height / 2)
        compare(JSON.parse(paintFile()).paintArray, [])
        var close = findChild(palette, "paletteClose")
        mouseClick(close, close.width / 2, close.height / 2)
        verify(!palette.visible)
    }

    function test_closingThePaletteSavesWhatWasDrawn() {
        openKLine(33)
        files.writedFileDefaultPath("600000-1-33.json", "")
        rightPress(mainPanel(), 400, 150)
        tryVerify(function () { return menu().opened })
        clickEntry(menu(), "menuPalette")
        var palette = findChild(view, "paintPalette")
        tryVerify(function () { return palette.visible })
        var segment = findChild(palette, "tool_CPaintSegment")
        mouseClick(segment, segment.width / 2, segment.height / 2)
        mousePress(mainPanel(), 300, 150, Qt.LeftButton)
        mouseMove(mainPanel(), 360, 180, -1, Qt.LeftButton)
        mouseMove(mainPanel(), 420, 200, -1, Qt.LeftButton)
        mouseRelease(mainPanel(), 420, 200, Qt.LeftButton)
        var close = findChild(palette, "paletteClose")
        mouseClick(close, close.width / 2, close.height / 2)
        verify(!palette.visible)
        var saved = JSON.parse(paintFile()).paintArray
        compare(saved.length, 1)
        compare(saved[0].type, "PaintSegment")
        // The view is shared by the cases that follow: leave no drawing behind.
        mainChart().setPaintBoardQChart("clear")
        view.savePaintings(mainChart())
    }

    function test_paintBoardMenuOfAFigure_data() {
        return [
            { tag: "line", kind: "line", shown: ["paintSolid", "paintDotted", "paintWidth3", "paintDelete"],
              hidden: ["paintEditText"] },
            { tag: "text", kind: "text", shown: ["paintEditText", "paintDelete"], hidden: ["paintSolid", "paintWidth1"] }
        ]
    }

    function test_paintBoardMenuOfAFigure(data) {
        openKLine(33)
        files.writedFileDefaultPath("600000-1-33.json", "")
        var paintMenu = findObject("paintMenu")
        // What the paint board raises for a right press on one of its figures.
        mainChart().showPaintBoardMenu(mainChart(), data.kind, 300, 120)
        tryVerify(function () { return paintMenu.opened })
        for (var i = 0; i < data.shown.length; ++i)
            verify(menuEntry(paintMenu, data.shown[i]).visible, data.shown[i])
        for (var j = 0; j < data.hidden.length; ++j)
            verify(!menuEntry(paintMenu, data.hidden[j]).visible, data.hidden[j])
        clickEntry(paintMenu, "paintDelete")
        tryVerify(function () { return !paintMenu.opened })
        compare(JSON.parse(paintFile()).paintArray, [], "the drawings were saved")
        verify(view.activeFocus, "the keys are back")
    }

    function test_textDialogOfATextFigure() {
        openKLine(33)
        files.writedFileDefaultPath("600000-1-33.json", "")
        var dialog = findObject("textDialog")
        mainChart().showTextDlg(mainChart(), 7, "请输入文字", "#ff0000", "Microsoft YaHei,12,-1,5,50,0,0,0,0,0")
        tryVerify(function () { return dialog.opened })
        compare(dialog.text, "请输入文字")
        compare(dialog.colour, "#ff0000")
        compare(dialog.pointSize, 12)
        dialog.pointSize = 20
        compare(dialog.fontWithSize(), "Microsoft YaHei,20,-1,5,50,0,0,0,0,0", "only the size changes")
        keyClick(Qt.Key_A)
        keyClick(Qt.Key_Return)
        tryVerify(function () { return !dialog.opened })
        compare(JSON.parse(paintFile()).paintArray, [])
        verify(view.activeFocus)
    }

    function test_intervalStatisticsOfADraggedRangeThenPickedDates() {
        openKLine(33)
        var chart = mainChart()
        var dialog = findObject("intervalDialog")
        rightPress(mainPanel(), 400, 150)
        tryVerify(function () { return menu().opened })
        clickEntry(menu(), "menuIntervalStatistics")
        var first = chart.getXPoint(300)
        var last = chart.getXPoint(420)
        verify(last > first)
        mousePress(mainPanel(), 300, 150, Qt.LeftButton)
        mouseMove(mainPanel(), 360, 150, -1, Qt.LeftButton)
        mouseMove(mainPanel(), 420, 150, -1, Qt.LeftButton)
        mouseRelease(mainPanel(), 420, 150, Qt.LeftButton)
        tryVerify(function () { return dialog.opened }, 2000, "the statistics of the dragged bars")
        compare(dialog.valueOf("总数"), (last - first + 1) + "个")
        var d = chart.getDecimal()
        compare(dialog.valueOf("终止价"), chart.getPosDataF(last, "close").toFixed(d))

        var dates = dialog.stats.dates
        var count = dates.length
        compare(count, chart.getPointCount(0))
        dialog.pick(dates[count - 10], dates[count - 1])
        compare(dialog.valueOf("总数"), "10个")
        compare(dialog.stats.sdate, dates[count - 10])
        dialog.pick(dates[count - 1], dates[count - 5])
        compare(dialog.valueOf("总数"), "5个", "a start after the end is swapped")

        var close = findChild(dialog.contentItem, "intervalClose")
        mouseClick(close, close.width / 2, close.height / 2)
        tryVerify(function () { return !dialog.opened })
        verify(view.activeFocus)
    }

    function test_priceAdjustmentFromTheMenu() {
        openKLine(33)
        rightPress(mainPanel(), 400, 150)
        tryVerify(function () { return menu().opened })
        var adjust = openSubMenuOf(menu(), "复权")
        verify(menuEntry(adjust, "menuAdjustnone").marked, "no adjustment at first")
        clickEntry(adjust, "menuAdjustfd")
        tryVerify(function () { return !menu().opened })
        compare(view.dividendCmd, "fd")
        // The adjusted bars replace the shown ones in place.
        verify(mainChart().getPointCount(0) >= 60)
        compare(mainChart().getEnd(), mainChart().getPointCount(0) - 1)
        view.setDividendCommand("")
        compare(view.dividendCmd, "")
    }
}
}
