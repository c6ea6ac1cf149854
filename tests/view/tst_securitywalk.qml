import QtQuick 2.15
import QtTest 1.2
import QMyStockService 1.0
import "qrc:/qml/js/Database.js" as Sql
import "qrc:/qml/js/BoardOrigins.js" as BoardOrigins

// PageUp, PageDown and the wheel in the real security view with the
// simulated exchange: through the board the view was opened from, the
// watch-list group holding the security, or the main indices.
Item {
    id: root
    width: 1280
    height: 800

TestCase {
    id: testCase
    name: "SecurityWalk"
    when: windowShown

    property var view: null

    QMyStockService { id: myStock }

    function initTestCase() {
        Sql.dbInit()
    }

    function init() {
        myStock.fromJson('{"code":0,"msg":"","result":[]}')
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

    // The n smallest Shanghai A-share codes of the main board, from the
    // stock dictionary the code table filled.
    function smallestShanghaiCodes(n) {
        var rows = []
        tryVerify(function () {
            rows = Sql.dbExecuteSql("SELECT code FROM StockDictionary WHERE market = 1 AND type = 2 AND code LIKE '60%' "
                                    + "ORDER BY code LIMIT " + n).rows
            return rows.length === n
        }, 15000, "the code table reached the dictionary")
        var codes = []
        for (var i = 0; i < rows.length; ++i)
            codes.push(rows.item(i).code)
        return codes
    }

    // Block 1102 by code, highest first, as the quote table describes it.
    readonly property string shanghaiByCodeDescending: '{"version":1,"type_":0,"peroid_":30,"codes_":[],"block_":1102,'
        + '"category_":0,"page_":{"no":0,"length":20},"sort_":{"field":1,"order":0},"option_":4,"time_":0,'
        + '"market_field_":[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,33,34,35,37,38,39,41,42,43,58],"user_data_":0}'

    function test_aBoardOriginIsWalkedInTheBoardsOrder() {
        var codes = smallestShanghaiCodes(3)
        var id = BoardOrigins.register(shanghaiByCodeDescending)
        openView({ code: codes[2], market: 1, chart: "mline", origin: String(id) })
        tryVerify(function () { return view.listedOrigin === id }, 15000, "the board's list arrived")

        keyClick(Qt.Key_PageDown)
        compare(view.code, codes[1], "the next row of a board sorted by code, highest first")
        compare(view.market, 1)
        verify(view.securityName.length > 0, "the name comes with the row")
        keyClick(Qt.Key_PageDown)
        compare(view.code, codes[0])
        keyClick(Qt.Key_PageUp)
        compare(view.code, codes[1])
        compare(view.originId, id, "walking keeps the origin")

        // The wheel over a chart walks the same list.
        var panel = findChild(view, "panelStack").mainPanel
        mouseWheel(panel, panel.width / 2, panel.height / 2, 0, -120)
        compare(view.code, codes[0])
        mouseWheel(panel, panel.width / 2, panel.height / 2, 0, 120)
        compare(view.code, codes[1])

        // Another security opened from elsewhere leaves the board.
        view.updateQuery({ code: "399001", market: 2, name: "深证成指" })
        compare(view.originId, 0)
        keyClick(Qt.Key_PageDown)
        compare(view.code, "399006")
    }

    function test_aWatchListGroupIsWalkedInItsOrder() {
        myStock.fromJson(JSON.stringify({ "code": 0, "msg": "", "result": [
            { "group_id": "g1", "group_name": "自选", "codes": [{ "code": "600004", "market_id": "1" }] },
            { "group_id": "g2", "group_name": "观察", "codes": [{ "code": "600519", "market_id": "1" },
                                                               { "code": "000002", "market_id": "2" },
                                                               { "code": "300750", "market_id": "2" }] }] }))
        openView({ code: "000002", market: 2, chart: "mline" })
        keyClick(Qt.Key_PageDown)
        compare(view.code, "300750")
        compare(view.market, 2)
        keyClick(Qt.Key_PageDown)
        compare(view.code, "600519", "wraps to the group's first code")
        compare(view.market, 1)
        keyClick(Qt.Key_PageUp)
        compare(view.code, "300750")
    }

    function test_withoutABoardOrGroupTheMainIndicesAreWalked_data() {
        return [
            { tag: "an index", query: { code: "399001", market: 2 }, next: "399006" },
            { tag: "the last index wraps", query: { code: "1A0004", market: 1 }, next: "1A0001" },
            { tag: "a stock in no group starts at the first", query: { code: "600000", market: 1 }, next: "1A0001" },
            { tag: "an origin nobody registered", query: { code: "399006", market: 2, origin: "999" }, next: "1A0004" },
            { tag: "an origin whose description is refused",
              query: { code: "399001", market: 2, origin: "refused" }, next: "399006" }
        ]
    }

    function test_withoutABoardOrGroupTheMainIndicesAreWalked(data) {
        var query = data.query
        if (query.origin === "refused")
            query.origin = String(BoardOrigins.register('{"peroid_": 7}'))
        query.chart = "mline"
        openView(query)
        keyClick(Qt.Key_PageDown)
        compare(view.code, data.next)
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
}
}
