import QtQuick 2.15
import QtTest 1.2
import "qrc:/qml/js/Database.js" as Sql
import "qrc:/qml/js/BoardOrigins.js" as BoardOrigins

// The multi-stock view with the simulated exchange: a board's page of nine
// small charts, paging, selecting and opening a security; without a board
// the main indices and a hint.
Item {
    id: root
    width: 1280
    height: 800

TestCase {
    id: testCase
    name: "MultiStockView"
    when: windowShown

    property var view: null

    SignalSpy {
        id: openSpy
        signalName: "changeToMQView"
    }

    function initTestCase() {
        Sql.dbInit()
    }

    function openView(query) {
        var component = Qt.createComponent("qrc:/qml/QMultiStockView.qml")
        verify(component.status === Component.Ready, component.errorString())
        view = createTemporaryObject(component, root, { width: root.width, height: root.height })
        verify(view !== null)
        openSpy.clear()
        openSpy.target = view
        view.forceActiveFocus()
        view.setQuery(query)
        return view
    }

    function findAll(item, objectName, out) {
        if (item.objectName === objectName)
            out.push(item)
        for (var i = 0; item.children && i < item.children.length; ++i)
            findAll(item.children[i], objectName, out)
        return out
    }

    function findChild(item, objectName) {
        var all = findAll(item, objectName, [])
        return all.length > 0 ? all[0] : null
    }

    // The tiles in grid order (the grid lays them out row by row).
    function tiles() {
        var grid = findChild(view, "multiStockGrid")
        var list = []
        for (var i = 0; i < grid.children.length; ++i)
            if (grid.children[i].code !== undefined)
                list.push(grid.children[i])
        list.sort(function (a, b) { return a.y !== b.y ? a.y - b.y : a.x - b.x })
        return list
    }

    // Shanghai A-share codes in code order from the stock dictionary,
    // `count` of them from position `offset`.
    function shanghaiCodes(offset, count) {
        var rows = []
        tryVerify(function () {
            rows = Sql.dbExecuteSql("SELECT code FROM StockDictionary WHERE market = 1 AND type = 2 AND code LIKE '60%' "
                                    + "ORDER BY code LIMIT " + count + " OFFSET " + offset).rows
            return rows.length === count
        }, 15000, "the code table reached the dictionary")
        var codes = []
        for (var i = 0; i < rows.length; ++i)
            codes.push(rows.item(i).code)
        return codes
    }

    // Block 1102 by code, lowest first; the board shows rows 20 to 39.
    readonly property string shanghaiByCode: '{"version":1,"type_":0,"peroid_":30,"codes_":[],"block_":1102,'
        + '"category_":0,"page_":{"no":20,"length":20},"sort_":{"field":1,"order":1},"option_":4,"time_":0,'
        + '"market_field_":[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,33,34,35,37,38,39,41,42,43,58],"user_data_":0}'

    function tileCodes() {
        return tiles().map(function (t) { return t.code })
    }

    function test_aBoardPageOfNineAndItsPaging() {
        var id = BoardOrigins.register(shanghaiByCode)
        openView({ origin: String(id), row: "0" })
        tryVerify(function () { return view.showsBoard }, 15000, "the board's page arrived")
        compare(tileCodes(), shanghaiCodes(0, 9))
        verify(!findChild(view, "multiStockHint").visible)

        // Each tile's header fills from its own snapshot, coloured by its change.
        var first = tiles()[0]
        var rate = findChild(first, "tileRate")
        tryVerify(function () { return rate.text !== "-" }, 15000, "the snapshot arrived")
        var expected = rate.text.charAt(0) === "+" ? "#ff3d3d" : (rate.text.charAt(0) === "-" ? "#0fc351" : "#ffffff")
        compare(String(rate.color), expected, rate.text)
        compare(findChild(first, "tileName").text.length > 0, true)

        keyClick(Qt.Key_PageDown)
        tryVerify(function () { return tileCodes()[0] === shanghaiCodes(9, 1)[0] }, 15000, "the next page")
        compare(tileCodes(), shanghaiCodes(9, 9))
        keyClick(Qt.Key_PageUp)
        tryVerify(function () { return tileCodes()[0] === shanghaiCodes(0, 1)[0] }, 15000, "back to the first page")
    }

    function test_withoutARowThePageStartsAtTheBoardsPage() {
        openView({ origin: String(BoardOrigins.register(shanghaiByCode)), chart: "kline", cycle: "39" })
        tryVerify(function () { return view.showsBoard }, 15000)
        compare(tileCodes(), shanghaiCodes(20, 9))
        compare(tiles()[0].kind, "kline")
        var chart = findChild(tiles()[0], "tileChart")
        tryVerify(function () { return chart.chart.getPointCount(0) > 0 }, 15000, "weekly bars arrived")
        compare(chart.chart.getMainName(), "KLINE")
    }

    function test_clickSelectsAndDoubleClickOpensWithTheBoard() {
        var id = BoardOrigins.register(shanghaiByCode)
        openView({ origin: String(id), row: "0" })
        tryVerify(function () { return view.showsBoard }, 15000)
        var t = tiles()
        mouseClick(t[4], t[4].width / 2, t[4].height / 2)
        compare(view.selectedIndex, 4)
        verify(t[4].selected)
        keyClick(Qt.Key_Right)
        compare(view.selectedIndex, 5)
        keyClick(Qt.Key_Return)
        compare(openSpy.count, 1)
        var query = openSpy.signalArguments[0][0]
        compare(query.code, t[5].code)
        compare(query.market, 1)
        compare(query.origin, id, "the security view walks the same board")
        compare(query.chart, "mline")

        mouseDoubleClickSequence(t[2], t[2].width / 2, t[2].height / 2)
        compare(openSpy.count, 2)
        compare(openSpy.signalArguments[1][0].code, t[2].code)
    }

    function test_withoutABoardTheMainIndicesAndAHint_data() {
        return [
            { tag: "no origin", query: {} },
            { tag: "an origin nobody registered", query: { origin: "999" } },
            { tag: "a refused description", query: { origin: "refused" } }
        ]
    }

    function test_withoutABoardTheMainIndicesAndAHint(data) {
        var query = data.query
        if (query.origin === "refused")
            query.origin = String(BoardOrigins.register('{"codes_": 7}'))
        openView(query)
        compare(tileCodes(), ["1A0001", "399001", "399006", "1A0004"])
        verify(findChild(view, "multiStockHint").visible)
        keyClick(Qt.Key_PageDown)
        compare(tileCodes()[0], "1A0001", "nothing to page")
        mouseDoubleClickSequence(tiles()[1], 40, 60)
        compare(openSpy.count, 1)
        compare(openSpy.signalArguments[0][0].code, "399001")
        compare(openSpy.signalArguments[0][0].origin, undefined)
    }
}
}
