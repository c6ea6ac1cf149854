import QtQuick 2.15
import QtTest 1.2
import TableModel 1.0
import "qrc:/qml/js/Database.js" as Sql

// The sector monitor against the simulated exchange: sectors ranked by
// change rate, a click on a sector listing its members live, the other
// categories, and the blocks a stock belongs to.
Item {
    id: root
    width: 1280
    height: 800

TestCase {
    id: testCase
    name: "SectorBoards"
    when: windowShown

    property var view: null

    // The blocks a security belongs to, asked for apart from the monitor.
    TableModel { id: ownerBlocks }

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

    function findAll(item, objectName, out) {
        if (!item)
            return out
        if (item.objectName === objectName)
            out.push(item)
        for (var i = 0; item.children && i < item.children.length; ++i)
            findAll(item.children[i], objectName, out)
        return out
    }

    function initTestCase() {
        Sql.dbInit()
    }

    function open(file, query) {
        var component = Qt.createComponent("qrc:/qml/" + file)
        verify(component.status === Component.Ready, component.errorString())
        view = createTemporaryObject(component, root, { width: root.width, height: root.height })
        verify(view !== null)
        view.forceActiveFocus()
        view.setQuery(query)
        return view
    }

    function sectorRates(board) {
        var rates = []
        for (var i = 0; i < board.rows; ++i)
            rates.push(board.model.indexBoard[i].rf_rate)
        return rates
    }

    // The row of the sector list showing `code` (rows are created as they
    // come into view).
    function rowItemOf(code) {
        var rows = findAll(view.conceptBoard, "sectorRow", [])
        for (var i = 0; i < rows.length; ++i) {
            if (rows[i].item !== null && rows[i].item.code === code && rows[i].visible)
                return rows[i]
        }
        return null
    }

    function test_clickingASectorListsItsMembersLive() {
        open("QMarketBlockMonitor.qml", { "category": "1016" })
        var board = view.conceptBoard
        tryVerify(function () { return board.rows >= 5 && board.model.indexBoard[0].code.substring(0, 3) === "885" },
                  15000, "the concept sectors arrived")
        var rates = sectorRates(board)
        for (var i = 1; i < rates.length; ++i)
            verify(rates[i - 1] >= rates[i], "ranked by change rate at " + i + ": " + rates[i - 1] + " then " + rates[i])

        // The strongest and weakest tiles show the ends of the ranking.
        var tiles = findAll(view, "extremeTile", [])
        tryVerify(function () { return tiles[0].item !== null }, 10000)
        verify(tiles[0].item.rf_rate >= rates[1] || tiles[0].item.rf_rate >= rates[0] - 0.01)

        // Click the third sector.
        var chosen = board.model.indexBoard[2]
        var code = chosen.code
        var name = chosen.name
        var row = rowItemOf(code)
        verify(row !== null, "the sector's row is shown")
        mouseClick(row)
        compare(board.chosenCode, code)
        compare(view.sectorName, name)
        compare(findChild(view, "membersTitle").text, name + " 成分股")

        var table = view.memberTable
        tryVerify(function () { return table.rows > 0 }, 15000, "the sector's members arrived")
        var ctx = JSON.parse(table.model.getCtx())
        compare(ctx.block_, table.model.getBlockId(code, 1), "the table shows the chosen sector's block")
        compare(table.model.getHeaderData(4), "涨跌幅")

        // The first member belongs to the sector: the sector is among its
        // blocks. (A page of the sector chosen first may still arrive once
        // before the chosen sector's own.)
        var asked = ""
        tryVerify(function () {
            var member = table.queryOf(0)
            if (member === null)
                return false
            if (member.code !== asked) {
                asked = member.code
                ownerBlocks.initHeader(3)
                ownerBlocks.getBlockIndex(member.code, Number(member.market), 34, 0)
                return false
            }
            for (var r = 0; r < ownerBlocks.fixedRow.length; ++r) {
                if (ownerBlocks.getCodeInfo(r).code === code)
                    return true
            }
            return false
        }, 15000, "the first member lists " + code + " among its blocks")

        // Another category replaces the list and the members.
        view.chooseCategory(1014)
        tryVerify(function () { return board.rows > 0 && board.model.indexBoard[0].code.substring(0, 4) === "8803" },
                  15000, "the industry sectors arrived")
        tryVerify(function () { return view.sectorName.length > 0 && view.sectorName !== name }, 10000,
                  "the strongest industry is chosen")
    }

    function test_theBlocksOfAStock() {
        open("QStrategyView.qml", { "code": "600000", "market": "1", "name": "浦发银行" })
        tryVerify(function () { return view.table.rows >= 2 }, 15000, "the stock's blocks arrived")
        compare(findChild(view, "strategyTitle").text, "浦发银行  600000  所属板块")
        var first = view.table.queryOf(0)
        compare(Number(first.market), 1)
        verify(first.code.substring(0, 2) === "88" || first.code.substring(0, 2) === "1A" || first.code.substring(0, 3) === "399",
               "index securities: " + first.code)
    }
}
}
