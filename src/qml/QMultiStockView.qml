import QtQuick 2.15
import QtQuick.Layouts 1.15
import MultiStockModel 1.0
import "theme"
import "js/BoardOrigins.js" as BoardOrigins
import "js/MultiStock.js" as MultiStock
import "js/SecurityQuery.js" as SecurityQuery
import "js/SecurityWalk.js" as SecurityWalk

// Several securities side by side: one page of the board the view was
// opened from (query "origin", a BoardOrigins id; "row", the board row the
// page starts at; "chart" "kline" for K-line tiles, "cycle"), nine to a
// page in a 3 x 3 grid. PageUp and PageDown page the board, the arrow keys
// and a click select a tile, a double-click or Return opens its security
// view, which then walks the same board. Without a board it shows the main
// indices and says how to fill it.
FocusScope {
    id: multiView

    property int originId: 0
    // The origin whose page the model holds (0 while none has arrived).
    property int listedOrigin: 0
    property string chartKind: "mline"
    property int cycle: SecurityQuery.DAY
    property int selectedIndex: 0
    readonly property bool showsBoard: originId > 0 && listedOrigin === originId
    readonly property var securities: showsBoard ? stocks.securities : SecurityWalk.MAIN_INDICES
    readonly property var tiles: MultiStock.tiles(securities, chartKind, cycle)

    signal changeToMQView(var query)
    signal updateTabsUrl(string title, string url)

    function setQuery(query) {
        applyQuery(query)
    }

    function updateQuery(query) {
        applyQuery(query)
    }

    function applyQuery(query) {
        var q = query || {}
        if (q.chart !== undefined)
            chartKind = q.chart === "kline" ? "kline" : "mline"
        var cycleAsked = parseInt(q.cycle, 10)
        if (SecurityQuery.isCycle(cycleAsked))
            cycle = cycleAsked
        if (q[BoardOrigins.QUERY_KEY] !== undefined)
            showBoard(parseInt(q[BoardOrigins.QUERY_KEY], 10) || 0, q[MultiStock.ROW_KEY])
    }

    // The page of board `id` from row `row` (the board's own page when the
    // query names none).
    function showBoard(id, row) {
        originId = id
        listedOrigin = 0
        selectedIndex = 0
        var text = BoardOrigins.text(id)
        if (text.length === 0)
            return
        var first = row !== undefined ? parseInt(row, 10) || 0 : BoardOrigins.pageFirst(text)
        stocks.setCtx(BoardOrigins.listText(text, first, MultiStock.PAGE_SIZE))
    }

    function pageUp() {
        if (showsBoard)
            stocks.pageUp()
    }

    function pageDown() {
        if (showsBoard)
            stocks.pageDown()
    }

    function openSecurity(index) {
        if (index < 0 || index >= tiles.length)
            return
        var t = tiles[index]
        var query = { "code": t.code, "market": t.market, "name": t.name.length > 0 ? t.name : t.code,
                      "chart": chartKind }
        if (chartKind === "kline")
            query.cycle = cycle
        if (showsBoard)
            query[BoardOrigins.QUERY_KEY] = originId
        changeToMQView(query)
    }

    function moveSelection(dx, dy) {
        selectedIndex = MultiStock.moved(selectedIndex, dx, dy, tiles.length)
    }

    Keys.onPressed: {
        switch (event.key) {
        case Qt.Key_PageUp: pageUp(); break
        case Qt.Key_PageDown: pageDown(); break
        case Qt.Key_Left: moveSelection(-1, 0); break
        case Qt.Key_Right: moveSelection(1, 0); break
        case Qt.Key_Up: moveSelection(0, -1); break
        case Qt.Key_Down: moveSelection(0, 1); break
        case Qt.Key_Return:
        case Qt.Key_Enter: openSecurity(selectedIndex); break
        default: return
        }
        event.accepted = true
    }

    MultiStockModel {
        id: stocks
        // Replies of a replaced description no longer arrive, so this page
        // is the current origin's.
        onDataChange: {
            multiView.listedOrigin = multiView.originId
            multiView.selectedIndex = 0
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Text {
        id: hint
        objectName: "multiStockHint"
        visible: !multiView.showsBoard
        x: 10
        width: parent.width - 20
        height: visible ? 28 : 0
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        text: "这里显示四大指数。在行情报价表中打开多股同列，即可按页查看该表的证券，PageUp/PageDown 翻页。"
        color: Theme.textDim
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontNormal
    }

    GridLayout {
        id: grid
        objectName: "multiStockGrid"
        anchors.top: hint.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 6
        columns: MultiStock.COLUMNS
        rowSpacing: 6
        columnSpacing: 6

        Repeater {
            id: tileRepeater
            model: multiView.tiles
            MultiStockTile {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                Layout.preferredHeight: 1
                code: modelData.code
                market: modelData.market
                name: modelData.name
                kind: modelData.kind
                cycle: modelData.cycle
                selected: index === multiView.selectedIndex
                onSelectRequested: {
                    multiView.selectedIndex = index
                    multiView.forceActiveFocus()
                }
                onOpenRequested: multiView.openSecurity(index)
            }
        }
    }
}
