import QtQuick 2.15
import QtTest 1.2
import QMyStockService 1.0
import "qrc:/qml/js/Database.js" as Sql

// The quote boards against the simulated exchange: a ranking page in
// change-rate order, a header click reversing it, paging, keys and
// double-click opening a security, the composite monitor's lists, and a
// watch-list group with live prices.
Item {
    id: root
    width: 1280
    height: 800

TestCase {
    id: testCase
    name: "QuoteBoards"
    when: windowShown

    property var view: null

    QMyStockService { id: myStock }

    SignalSpy {
        id: openSpy
        signalName: "changeToMQView"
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
    }

    function open(file, query) {
        var component = Qt.createComponent("qrc:/qml/" + file)
        verify(component.status === Component.Ready, component.errorString())
        view = createTemporaryObject(component, root, { width: root.width, height: root.height })
        verify(view !== null)
        openSpy.clear()
        openSpy.target = view
        view.forceActiveFocus()
        view.setQuery(query)
        return view
    }

    function rateAt(table, row, column) {
        return parseFloat(table.model.getRowColumnData(row, column))
    }

    function waitForRows(table, n) {
        tryVerify(function () { return table.rows >= n }, 15000, "rows arrived from the simulated exchange")
    }

    function checkOrder(table, column, descending) {
        for (var r = 1; r < table.rows; ++r) {
            var a = rateAt(table, r - 1, column)
            var b = rateAt(table, r, column)
            verify(descending ? a >= b : a <= b, "row " + r + ": " + a + " then " + b)
        }
    }

    function test_rankingShowsTheBoardInChangeRateOrder() {
        open("QRankingView.qml", { block: "1102", field: "34", sort: "0" })
        var table = view.table
        waitForRows(table, 10)
        compare(table.model.getHeaderData(4), "涨跌幅")
        compare(table.model.getRowColumnData(0, 0), "1")
        compare(table.rows, table.pageRows)
        checkOrder(table, 4, true)
        // Shanghai A-shares only.
        for (var r = 0; r < table.rows; ++r)
            compare(table.model.getCodeInfo(r).market, 1)
        compare(findChild(view, "rankingTitle").text, "上证A股 涨幅排名")
    }

    function test_headerClickReversesTheSort() {
        open("QRankingView.qml", { block: "1101", field: "34", sort: "0" })
        var table = view.table
        waitForRows(table, 10)
        var header = findChild(view, "headerCell4")
        verify(header !== null)
        compare(findChild(view, "headerText4").text, "涨跌幅↓")
        mouseClick(header)
        compare(view.table.sort.order, 1)
        tryVerify(function () { return rateAt(table, 0, 4) <= rateAt(table, table.rows - 1, 4) }, 15000)
        checkOrder(table, 4, false)
        compare(findChild(view, "headerText4").text, "涨跌幅↑")
        // Another column sorts by its own field, largest first.
        mouseClick(findChild(view, "headerCell13"))
        compare(table.model.getHeaderData(13), "成交额")
        compare(table.sort.field, 11)
        compare(table.sort.order, 0)
    }

    function test_pagingAndKeys() {
        open("QRankingView.qml", { block: "1101", field: "34", sort: "0" })
        var table = view.table
        waitForRows(table, 10)
        var rows = table.rows
        keyClick(Qt.Key_PageDown)
        tryVerify(function () { return table.model.getRowColumnData(0, 0) === String(rows + 1) }, 15000,
                  "the next page starts at row " + (rows + 1))
        keyClick(Qt.Key_PageUp)
        tryVerify(function () { return table.model.getRowColumnData(0, 0) === "1" }, 15000)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        compare(table.selectedRow, 2)
        var info = table.model.getCodeInfo(2)
        keyClick(Qt.Key_Return)
        compare(openSpy.count, 1)
        compare(openSpy.signalArguments[0][0].code, info.code)
        compare(openSpy.signalArguments[0][0].market, info.market)
        // Up past the first row scrolls the page by one row.
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Up)
        compare(table.selectedRow, 0)
        keyClick(Qt.Key_End)
        tryVerify(function () { return parseInt(table.model.getRowColumnData(0, 0), 10) > rows }, 15000,
                  "End shows the last page")
    }

    function test_doubleClickOpensTheRow() {
        open("QRankingView.qml", { block: "1106", field: "34", sort: "0" })
        var table = view.table
        waitForRows(table, 5)
        var info = table.model.getCodeInfo(1)
        var body = findChild(view, "rankingTable")
        mouseDoubleClickSequence(body, 60, 28 + 26 + 13)
        compare(openSpy.count, 1)
        compare(openSpy.signalArguments[0][0].code, info.code)
        verify(info.code.indexOf("30") === 0, "ChiNext codes begin with 30: " + info.code)
    }

    function test_quoteBoardSortsByCode() {
        open("QRankingView.qml", { block: "1103", field: "1", sort: "1" })
        var table = view.table
        waitForRows(table, 5)
        compare(table.model.getHeaderData(6), "行业")
        for (var r = 1; r < table.rows; ++r)
            verify(table.model.getRowColumnData(r - 1, 1) < table.model.getRowColumnData(r, 1))
    }

    function test_monitorListsAreLive() {
        open("QMarketTopMonitor.qml", { block: "1102" })
        tryVerify(function () {
            var lists = 0
            var grid = findChild(view, "monitorGrid")
            for (var i = 0; i < grid.children.length; ++i) {
                var list = grid.children[i]
                if (list.table && list.table.rows > 0)
                    lists += 1
            }
            return lists === 9
        }, 15000, "all nine lists show rows")
        var first = findChild(view, "monitorGrid").children[0]
        compare(first.title, "今日涨幅排名")
        compare(first.table.model.getHeaderData(4), "涨幅")
        checkOrder(first.table, 4, true)
    }

    // The lists of a monitor show their selection only while they have the
    // keyboard; the painted parts of a table mark the same row as its
    // "selectedRowMark".
    function test_monitorShowsTheSelectionOnlyInTheListWithTheKeyboard() {
        open("QMarketTopMonitor.qml", { block: "1102" })
        var grid = findChild(view, "monitorGrid")
        tryVerify(function () { return grid.children[0].table.rows > 0 && grid.children[1].table.rows > 0 }, 15000)
        var first = grid.children[0].table
        var second = grid.children[1].table
        first.forceActiveFocus()
        verify(findChild(first, "selectedRowMark").visible)
        compare(first.markedRow, first.selectedRow)
        verify(!findChild(second, "selectedRowMark").visible)
        compare(second.markedRow, -1)
        second.forceActiveFocus()
        verify(!findChild(first, "selectedRowMark").visible)
        verify(findChild(second, "selectedRowMark").visible)
        compare(second.markedRow, second.selectedRow)
    }

    // The row menu's watch-list entries act on the row's security.
    function test_rowMenuAddsToTheChosenGroup() {
        myStock.fromJson(JSON.stringify({ "code": "0000", "msg": "success", "result": [
            { "group_id": "1", "group_name": "自选股", "codes": [] },
            { "group_id": "2", "group_name": "银行", "codes": [] }] }))
        open("QRankingView.qml", { block: "1102", field: "34", sort: "0" })
        var table = view.table
        waitForRows(table, 3)
        var query = table.queryOf(2)
        view.rowMenu.popupFor(query)
        tryVerify(function () { return view.rowMenu.addMenu.count === 2 })
        view.rowMenu.addMenu.itemAt(1).triggered()
        var group = myStock.getGroup(query.code, query.market)
        verify(group !== undefined && group !== null, "the security joined a group")
        compare(group.group_id, "2")
        verify(view.rowMenu.watched)
        view.rowMenu.close()
    }

    // Return opens the selected security; Delete takes it out of the group
    // and queues the edit for the back office.
    function test_watchListKeys() {
        myStock.fromJson(JSON.stringify({ "code": "0000", "msg": "success", "result": [
            { "group_id": "1", "group_name": "自选股", "codes": [{ "code": "600000", "market_id": "1" },
                                                               { "code": "000001", "market_id": "2" }] }] }))
        Sql.dbClearMyStockCmd()
        open("MyStockView.qml", {})
        var table = view.table
        waitForRows(table, 2)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Return)
        compare(openSpy.count, 1)
        compare(openSpy.signalArguments[0][0].code, "000001")
        compare(openSpy.signalArguments[0][0].market, 2)
        keyClick(Qt.Key_Delete)
        verify(!myStock.isExist("000001", 2))
        tryVerify(function () { return table.rows === 1 }, 15000)
        compare(table.model.getRowColumnData(0, 1), "600000")
        var queued = Sql.dbGetMyStockCmd()
        compare(queued.length, 1)
        compare(queued[0].cmd, "DEL")
        compare(queued[0].code.code, "000001")
        compare(queued[0].group_id, "1")
        Sql.dbClearMyStockCmd()
    }

    function test_watchListShowsLivePrices() {
        myStock.fromJson(JSON.stringify({ "code": "0000", "msg": "success", "result": [
            { "group_id": "1", "group_name": "自选股", "codes": [{ "code": "600000", "market_id": "1" },
                                                               { "code": "000001", "market_id": "2" }] },
            { "group_id": "2", "group_name": "银行", "codes": [{ "code": "601398", "market_id": "1" }] }] }))
        open("MyStockView.qml", {})
        var table = view.table
        waitForRows(table, 2)
        compare(table.rows, 2)
        compare(table.model.getRowColumnData(0, 1), "600000")
        compare(table.model.getRowColumnData(1, 1), "000001")
        verify(table.model.getRowColumnData(0, 3) !== "-", "a live price")
        mouseClick(findChild(view, "groupTab1"))
        tryVerify(function () { return table.rows === 1 && table.model.getRowColumnData(0, 1) === "601398" }, 15000)
    }
}
}
