import QtQuick 2.15
import "theme"
import "js/QuoteTable.js" as QuoteTable

// One small ranking list of a monitor screen: a title and a live table of
// a board ranked by one field (monitor header modes 5 to 10, no sorting by
// the user).
Rectangle {
    id: list

    property string title: ""
    property int block: 1101
    property int mode: 5
    property int field: QuoteTable.FIELD_RATE
    property int order: QuoteTable.ORDER_DOWN
    readonly property alias table: table

    signal rowActivated(var info)
    signal rowMenuRequested(var info)

    function start() {
        table.mode = mode
        table.start(field, order)
    }

    color: Theme.background
    border.color: Theme.border

    Rectangle {
        id: titleBar
        x: 1
        y: 1
        width: parent.width - 2
        height: 26
        color: Theme.panelRaised
        Text {
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            text: list.title
            color: Theme.accent
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal
            font.bold: true
        }
    }

    QTableView {
        id: table
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 1
        fixedColumns: 5
        sortable: false
        horizontalScroll: false
        stretch: true
        selectionFollowsFocus: true
        subscriber: function (model, f, o, rows) {
            model.getQuotePeroidRealTime(list.block, f, o, rows)
        }
        onRowActivated: list.rowActivated(info)
        onRowMenuRequested: list.rowMenuRequested(info)
    }
}
