import QtQuick 2.15
import IndexBoardModel 1.0
import "theme"
import "js/IndexFormat.js" as IndexFormat

// The sector indices of one category (1014 industry, 1015 region, 1016
// concept) ranked by change rate, live: rank, name, change rate, last,
// change and amount. A click chooses a sector, a double-click or Return
// opens its index.
Rectangle {
    id: board

    property int category: 1016
    // The chosen sector's index code: the ranking re-orders as the market
    // trades, the choice stays with the sector.
    property string chosenCode: ""
    readonly property alias model: boardModel
    readonly property int rows: boardModel.count
    readonly property var columns: [
        { "title": "序号", "width": 40 },
        { "title": "板块名称", "width": 0 },
        { "title": "涨幅", "width": 72 },
        { "title": "现价", "width": 76 },
        { "title": "涨跌", "width": 66 },
        { "title": "成交额", "width": 84 }
    ]

    // A sector was chosen (code and market of its index, its name).
    signal sectorChosen(string code, int market, string name)
    signal open(var query)

    function start() {
        chosenCode = ""
        boardModel.getConceptData(0, 0, 200, category)
    }

    function rowOf(code) {
        for (var i = 0; i < rows; ++i) {
            if (boardModel.indexBoard[i].code === code)
                return i
        }
        return -1
    }

    function step(delta) {
        var row = Math.max(0, Math.min(rows - 1, rowOf(chosenCode) + delta))
        choose(row)
        list.positionViewAtIndex(row, ListView.Contain)
    }

    function boardAt(row) {
        return row >= 0 && row < rows ? boardModel.indexBoard[row] : null
    }

    function choose(row) {
        var b = boardAt(row)
        if (b === null)
            return
        if (b.code === chosenCode)
            return
        chosenCode = b.code
        sectorChosen(b.code, b.market, b.name)
    }

    function openRow(row) {
        var b = boardAt(row)
        if (b !== null)
            open({ "code": b.code, "market": b.market, "name": b.name, "type": 1 })
    }

    function nameWidth() {
        var fixed = 0
        for (var i = 0; i < columns.length; ++i)
            fixed += columns[i].width
        return Math.max(80, list.width - fixed - 8)
    }

    color: Theme.background
    border.color: Theme.border

    IndexBoardModel {
        id: boardModel
        // The first list of a category chooses its strongest sector.
        onDataChanged: if (board.chosenCode.length === 0 && board.rows > 0) board.choose(0)
    }

    Rectangle {
        id: header
        x: 1
        y: 1
        width: parent.width - 2
        height: 28
        color: Theme.panelRaised
        Row {
            x: 4
            height: parent.height
            Repeater {
                model: board.columns
                Text {
                    width: modelData.width > 0 ? modelData.width : board.nameWidth()
                    height: header.height
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: index === 1 ? Text.AlignLeft : Text.AlignRight
                    rightPadding: 6
                    leftPadding: index === 1 ? 8 : 0
                    text: modelData.title
                    color: Theme.textDim
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                }
            }
        }
    }

    ListView {
        id: list
        objectName: "sectorList"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 1
        clip: true
        focus: true
        boundsBehavior: Flickable.StopAtBounds
        model: board.rows
        keyNavigationEnabled: false
        Keys.onUpPressed: board.step(-1)
        Keys.onDownPressed: board.step(1)
        Keys.onReturnPressed: board.openRow(board.rowOf(board.chosenCode))
        Keys.onEnterPressed: board.openRow(board.rowOf(board.chosenCode))
        delegate: Rectangle {
            id: row
            objectName: "sectorRow"
            readonly property var item: boardModel.indexBoard[index] || null
            readonly property color tone: item !== null ? IndexFormat.tone(item.rf_rate) : Theme.text
            width: list.width
            height: 26
            color: item !== null && item.code === board.chosenCode ? Theme.selection : rowMouse.containsMouse ? Theme.hover : "transparent"
            Row {
                x: 4
                height: parent.height
                Text {
                    width: board.columns[0].width
                    height: row.height
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: Text.AlignRight
                    rightPadding: 6
                    text: index + 1
                    color: Theme.textDim
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                }
                Text {
                    width: board.nameWidth()
                    height: row.height
                    verticalAlignment: Text.AlignVCenter
                    leftPadding: 8
                    elide: Text.ElideRight
                    text: row.item !== null ? row.item.name : ""
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontNormal
                }
                Text {
                    objectName: "sectorRate"
                    width: board.columns[2].width
                    height: row.height
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: Text.AlignRight
                    rightPadding: 6
                    text: row.item !== null ? IndexFormat.percent(row.item.rf_rate) : ""
                    color: row.tone
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontNormal
                }
                Text {
                    width: board.columns[3].width
                    height: row.height
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: Text.AlignRight
                    rightPadding: 6
                    text: row.item !== null ? IndexFormat.price(row.item.close) : ""
                    color: row.tone
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontNormal
                }
                Text {
                    width: board.columns[4].width
                    height: row.height
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: Text.AlignRight
                    rightPadding: 6
                    text: row.item !== null ? IndexFormat.signed(row.item.rf_value) : ""
                    color: row.tone
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontNormal
                }
                Text {
                    width: board.columns[5].width
                    height: row.height
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: Text.AlignRight
                    rightPadding: 6
                    text: row.item !== null ? IndexFormat.amount(row.item.sum) : ""
                    color: Theme.accent
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontNormal
                }
            }
            MouseArea {
                id: rowMouse
                anchors.fill: parent
                hoverEnabled: true
                onClicked: {
                    list.forceActiveFocus()
                    board.choose(index)
                }
                onDoubleClicked: board.openRow(index)
            }
        }
    }

    Text {
        anchors.centerIn: list
        visible: board.rows === 0
        text: "板块数据加载中…"
        color: Theme.textMuted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontNormal
    }
}
