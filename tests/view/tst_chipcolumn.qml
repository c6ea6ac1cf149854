import QtQuick 2.15
import QtTest 1.2
import HFileIO 1.0
import "qrc:/qml/js/Database.js" as Sql

// The chip column of the security view with bars from the simulated
// exchange: where it is shown, how the chart gives way to it, its buttons,
// the menu's show and hide, and that it follows the crosshair.
Item {
    id: root
    width: 1280
    height: 800

TestCase {
    id: testCase
    name: "ChipColumn"
    when: windowShown

    property var view: null

    HFileIO { id: files }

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
        view.forceActiveFocus()
        view.setQuery(query)
        return view
    }

    function mainChart() {
        return findChild(view, "panelStack").mainPanel.chart
    }

    function openDaily(cycle) {
        openView({ code: "600000", market: 1, name: "浦发银行", chart: "kline", cycle: cycle === undefined ? 33 : cycle })
        tryVerify(function () { return mainChart().getPointCount(0) >= 60 }, 15000, "bars arrived")
        waitForRendering(view)
    }

    // Pop-ups are not items: they sit among the view's own objects.
    function findObject(objectName) {
        for (var i = 0; i < view.data.length; ++i)
            if (view.data[i].objectName === objectName)
                return view.data[i]
        return null
    }

    function test_dailyShowsTheColumnAndTheChartGivesWay() {
        openDaily()
        var column = findChild(view, "chipColumn")
        var area = findChild(view, "chartArea")
        verify(column.visible)
        compare(column.width, 280)
        compare(area.x + area.width, column.x, "the chart ends where the column starts")
        compare(column.x + column.width, findChild(view, "priceBoard").parent.x)
        compare(column.referenceBar, mainChart().getPointCount(0) - 1, "counted up to the newest bar")
    }

    function test_minuteAndHourChartsHideTheColumn_data() {
        return [
            { tag: "time-share", query: { chart: "mline" } },
            { tag: "60 minutes", query: { chart: "kline", cycle: 38 } }
        ]
    }

    function test_minuteAndHourChartsHideTheColumn(data) {
        openDaily()
        view.updateQuery(data.query)
        var column = findChild(view, "chipColumn")
        verify(!column.visible)
        var area = findChild(view, "chartArea")
        compare(area.x + area.width, findChild(view, "priceBoard").parent.x)
        view.updateQuery({ chart: "kline", cycle: 39 })
        verify(column.visible, "weekly K-lines show it again")
    }

    // An index has no float of its own: its daily chart shows no chips.
    function test_indexDailyHasNoColumn() {
        openView({ code: "1A0001", market: 1, name: "上证指数", chart: "kline", cycle: 33 })
        tryVerify(function () { return mainChart().getPointCount(0) >= 60 }, 15000, "bars arrived")
        var column = findChild(view, "chipColumn")
        tryVerify(function () { return !column.visible }, 15000, "no chip column for an index")
        view.updateQuery({ code: "600000", market: 1, name: "浦发银行" })
        tryVerify(function () { return column.visible }, 15000, "a stock shows it again")
    }

    function test_buttonsChooseTheChipType() {
        openDaily()
        var column = findChild(view, "chipColumn")
        compare(column.chipType, 0)
        mouseClick(findChild(column, "chipType1"))
        compare(column.chipType, 1)
        mouseClick(findChild(column, "chipType2"))
        compare(column.chipType, 2)
        mouseClick(findChild(column, "chipType2"))
        compare(column.chipType, 0, "a second click goes back to the plain profile")
    }

    function test_menuEntryHidesAndShows() {
        openDaily()
        var column = findChild(view, "chipColumn")
        var area = findChild(view, "chartArea")
        var narrow = area.width
        var panel = findChild(view, "panelStack").mainPanel
        mousePress(panel, 400, 150, Qt.RightButton)
        mouseRelease(panel, 400, 150, Qt.RightButton)
        var menu = findObject("panelMenu")
        tryVerify(function () { return menu.opened }, 2000, "a right press opens the panel's menu")
        var entry = null
        for (var i = 0; i < menu.count; ++i)
            if (menu.itemAt(i).objectName === "menuChips")
                entry = menu.itemAt(i)
        verify(entry !== null && entry.visible)
        compare(entry.text, "隐藏筹码分布")
        waitForRendering(entry)
        mouseClick(entry, entry.width / 2, entry.height / 2)
        tryVerify(function () { return !menu.opened })
        verify(!column.visible)
        compare(area.width, narrow + 280)
        view.chipColumn.toggle()
        verify(column.visible)
    }

    function test_followsTheCrosshairOnTheMainChartAndOnSubCharts() {
        openDaily()
        var column = findChild(view, "chipColumn")
        var stack = findChild(view, "panelStack")
        var chart = mainChart()
        chart.updateCrosshairPos(chart.getBegin() + 10)
        compare(column.referenceBar, chart.getBegin() + 10)
        keyClick(Qt.Key_Left)
        compare(column.referenceBar, chart.getBegin() + 9)
        // The pointer over a sub-chart moves the main chart's crosshair silently.
        var sub = stack.subPanels[0]
        stack.relayPointer(sub, chart.getPointX(40), 30)
        compare(chart.getCrosshairPos(), chart.getBegin() + 40)
        compare(column.referenceBar, chart.getBegin() + 40)
    }
}
}
