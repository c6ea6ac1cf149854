import QtQuick 2.15
import "theme"
import "js/IndexFormat.js" as IndexFormat

// The side board of an index in the security view (an index has no order
// book): name and code, last, change and change rate, the index's price
// board (QPriceBoard), and below it the strongest members of the board the
// index stands for, live. `price` is the view's PriceModel.
Rectangle {
    id: view

    property var price: null
    property string securityName: ""
    property string code: ""
    property int market: 0
    readonly property bool priced: price !== null && price.close > 0
    property int block: 0

    // The security view opens a member.
    signal openSecurity(var query)

    function showBoard() {
        var b = code.length > 0 ? leaders.table.model.getBlockId(code, market) : 0
        if (b === block)
            return
        block = b
        if (b > 0)
            leaders.start()
    }

    color: Theme.panel
    // The side column's height: the leaders' list takes what the board leaves.
    height: parent ? parent.height : column.height + 8
    onCodeChanged: Qt.callLater(showBoard)
    onMarketChanged: Qt.callLater(showBoard)


    Column {
        id: column
        y: 4
        width: parent.width
        spacing: 2

        Row {
            x: 8
            spacing: 8
            Text {
                id: nameText
                text: view.securityName
                color: "#FFD200"
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.bold: true
            }
            Text {
                anchors.baseline: nameText.baseline
                text: view.code
                color: Theme.textDim
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
        }
        Row {
            x: 8
            spacing: 12
            Text {
                id: lastText
                objectName: "indexLast"
                text: view.priced ? IndexFormat.price(view.price.close) : "--"
                color: view.priced ? IndexFormat.tone(view.price.rf_value) : Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 22
                font.bold: true
            }
            Text {
                anchors.baseline: lastText.baseline
                text: view.priced ? IndexFormat.signed(view.price.rf_value) : "--"
                color: view.priced ? IndexFormat.tone(view.price.rf_value) : Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
            Text {
                anchors.baseline: lastText.baseline
                text: view.priced ? IndexFormat.percent(view.price.rf_rate) : "--"
                color: view.priced ? IndexFormat.tone(view.price.rf_value) : Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
        }
        Rectangle { x: 8; width: parent.width - 16; height: 1; color: Theme.border }
        QPriceBoard {
            objectName: "indexPriceBoard"
            width: parent.width
            price: view.price
        }
    }

    QRTableView {
        id: leaders
        objectName: "indexLeaders"
        anchors.top: column.bottom
        anchors.topMargin: 6
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: view.block > 0
        title: "领涨个股"
        block: view.block
        onRowActivated: view.openSecurity(info)
    }
}
