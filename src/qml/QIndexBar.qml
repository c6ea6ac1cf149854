import QtQuick 2.15
import IndexBoardModel 1.0
import "theme"
import "js/IndexFormat.js" as IndexFormat

// The five main indices along the bottom of the main window: name, last,
// change, change rate and amount, live and coloured. A click opens the
// index's security view.
Rectangle {
    id: bar

    readonly property alias model: indexModel

    // The security view's query of the index clicked.
    signal open(var query)

    height: 24
    color: Theme.titleBar
    Component.onCompleted: indexModel.getIndexData()

    IndexBoardModel { id: indexModel }

    Rectangle {
        width: parent.width
        height: 1
        color: Theme.border
    }

    Row {
        anchors.fill: parent
        anchors.leftMargin: 6
        Repeater {
            model: 5
            delegate: Item {
                id: cell
                objectName: "indexBarCell"
                readonly property var board: indexModel.indexBoard[index] || null
                readonly property bool priced: board !== null && board.close > 0
                readonly property color tone: priced ? IndexFormat.tone(board.rf_value) : Theme.textDim
                width: bar.width / 5 - 2
                height: bar.height

                Rectangle {
                    anchors.fill: parent
                    anchors.topMargin: 1
                    color: cellMouse.containsMouse ? Theme.hover : "transparent"
                }
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 6
                    spacing: 6
                    Text {
                        text: cell.board !== null && cell.board.name.length > 0 ? cell.board.name : ""
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontSmall
                    }
                    Text {
                        objectName: "indexBarLast"
                        text: cell.priced ? IndexFormat.price(cell.board.close) : ""
                        color: cell.tone
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontSmall
                    }
                    Text {
                        text: cell.priced ? IndexFormat.signed(cell.board.rf_value) : ""
                        color: cell.tone
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontSmall
                    }
                    Text {
                        text: cell.priced ? IndexFormat.percent(cell.board.rf_rate) : ""
                        color: cell.tone
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontSmall
                    }
                    Text {
                        text: cell.priced ? IndexFormat.amount(cell.board.sum) : ""
                        color: Theme.accent
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontSmall
                    }
                }
                Rectangle {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 1
                    height: parent.height - 8
                    color: Theme.border
                }
                MouseArea {
                    id: cellMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        if (cell.board === null || cell.board.code.length === 0)
                            return
                        bar.open({ "code": cell.board.code, "market": cell.board.market, "name": cell.board.name,
                                   "type": 1 })
                    }
                }
            }
        }
    }
}
