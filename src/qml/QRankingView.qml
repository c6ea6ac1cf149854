import QtQuick 2.15
import "theme"
import "js/QuoteTable.js" as QuoteTable
import "js/BoardOrigins.js" as BoardOrigins

// The quote board and rankings of one market board (query: block, field,
// sort). A quote board (sorted by code) shows every column; a ranking shows
// the ranking columns. The board tabs along the bottom switch the board,
// the buttons along the top rank by one measure, a header click sorts by
// its column and again reverses.
FocusScope {
    id: rankingView

    property int block: 1101
    property var query: ({})
    readonly property alias table: table
    readonly property alias rowMenu: rowMenu
    readonly property bool ranking: table.sort.field !== QuoteTable.FIELD_CODE
    readonly property var measures: [
        { "name": "涨幅", "field": 34, "order": QuoteTable.ORDER_DOWN },
        { "name": "跌幅", "field": 34, "order": QuoteTable.ORDER_UP },
        { "name": "振幅", "field": 41, "order": QuoteTable.ORDER_DOWN },
        { "name": "量比", "field": 33, "order": QuoteTable.ORDER_DOWN },
        { "name": "换手", "field": 37, "order": QuoteTable.ORDER_DOWN },
        { "name": "成交额", "field": 11, "order": QuoteTable.ORDER_DOWN },
        { "name": "涨速", "field": 58, "order": QuoteTable.ORDER_DOWN },
        { "name": "代码", "field": 1, "order": QuoteTable.ORDER_UP }
    ]

    signal changeToMQView(var query)
    signal updateTabsUrl(string title, string url)
    signal openRoute(string title, string url)

    function setQuery(q) {
        query = q || {}
        var b = parseInt(query.block, 10)
        block = isNaN(b) ? 1101 : b
        var field = parseInt(query.field, 10)
        var order = parseInt(query.sort, 10)
        show(isNaN(field) ? QuoteTable.FIELD_RATE : field, isNaN(order) ? QuoteTable.ORDER_DOWN : order)
    }

    function updateQuery(q) {
        setQuery(q)
    }

    // "上证A股 涨幅排名", "深证A股 行情报价", "沪深A股 成交额排名"...
    function title() {
        var board = QuoteTable.boardName(block)
        if (!ranking)
            return board + " 行情报价"
        for (var i = 0; i < measures.length; ++i) {
            if (measures[i].field === table.sort.field && measures[i].order === table.sort.order)
                return board + " " + measures[i].name + "排名"
        }
        return board + " 排名"
    }

    function show(field, order) {
        table.mode = field === QuoteTable.FIELD_CODE ? QuoteTable.MODE_BOARD : QuoteTable.MODE_RANKING
        table.start(field, order)
        table.forceActiveFocus()
    }

    // The tab keeps the quick command's title until the user picks another
    // board or measure here.
    function showByUser(field, order) {
        show(field, order)
        updateTabsUrl(title(), "")
    }

    function chooseBoard(b) {
        if (b === block)
            return
        block = b
        showByUser(table.sort.field, table.sort.order)
    }

    // The board's page from the selected row as small charts side by side.
    function openMultiStock() {
        var first = QuoteTable.pageOf(table.model.getCtx()).no + Math.max(0, table.selectedRow)
        openRoute("多股同列", "app://qml/qml/QMultiStockView.qml#" + BoardOrigins.QUERY_KEY + "="
                  + BoardOrigins.register(table.model.getCtx()) + "&row=" + first)
    }

    function openRow(query) {
        changeToMQView(query)
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Rectangle {
        id: topBar
        width: parent.width
        height: 30
        color: Theme.panelRaised
        Text {
            id: heading
            objectName: "rankingTitle"
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            text: rankingView.title()
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontLarge
            font.bold: true
        }
        QButton {
            objectName: "multiStockButton"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            implicitHeight: 22
            text: "多股同列"
            onClicked: rankingView.openMultiStock()
        }
        Row {
            anchors.left: heading.right
            anchors.leftMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Repeater {
                model: rankingView.measures
                delegate: Rectangle {
                    readonly property bool current: table.sort.field === modelData.field
                                                    && table.sort.order === modelData.order
                    width: measureText.implicitWidth + 20
                    height: 22
                    radius: Theme.radius
                    color: current ? Theme.selection : measureMouse.containsMouse ? Theme.hover : "transparent"
                    Text {
                        id: measureText
                        anchors.centerIn: parent
                        text: modelData.name
                        color: parent.current ? Theme.accent : Theme.textDim
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontNormal
                    }
                    MouseArea {
                        id: measureMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: rankingView.showByUser(modelData.field, modelData.order)
                    }
                }
            }
        }
    }

    QTableView {
        id: table
        objectName: "rankingTable"
        anchors.top: topBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: boardBar.top
        focus: true
        subscriber: function (model, field, order, rows) {
            model.getQuotePeroidRealTime(rankingView.block, field, order, rows)
        }
        onRowActivated: rankingView.openRow(info)
        onRowMenuRequested: rowMenu.popupFor(info)
    }

    QRMenu {
        id: rowMenu
        onOpenSecurity: rankingView.changeToMQView(query)
    }

    Rectangle {
        id: boardBar
        anchors.bottom: parent.bottom
        width: parent.width
        height: 28
        color: Theme.panel
        Rectangle {
            width: parent.width
            height: 1
            color: Theme.border
        }
        Row {
            x: 4
            height: parent.height
            Repeater {
                model: QuoteTable.BOARDS
                delegate: Rectangle {
                    readonly property bool current: modelData.block === rankingView.block
                    width: boardText.implicitWidth + 24
                    height: boardBar.height
                    color: current ? Theme.background : boardMouse.containsMouse ? Theme.hover : "transparent"
                    Text {
                        id: boardText
                        anchors.centerIn: parent
                        text: modelData.name
                        color: parent.current ? Theme.accent : Theme.textDim
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontNormal
                    }
                    MouseArea {
                        id: boardMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: rankingView.chooseBoard(modelData.block)
                    }
                }
            }
        }
    }
}
