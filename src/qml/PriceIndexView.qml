import QtQuick 2.15
import "theme"
import "js/IndexFormat.js" as IndexFormat

// The side board of an index in the security view (an index has no order
// book): name and code, last, change and change rate, then the index's
// price board (QPriceBoard). `price` is the view's PriceModel.
Rectangle {
    id: view

    property var price: null
    property string securityName: ""
    property string code: ""
    readonly property bool priced: price !== null && price.close > 0

    color: Theme.panel
    height: column.height + 8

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
}
