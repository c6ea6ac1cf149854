import QtQuick 2.15
import QMyStockService 1.0
import "theme"
import "js/QuoteTable.js" as QuoteTable

// The first watch-list group on the home tab, with live prices. Return or
// a double-click opens a security.
Rectangle {
    id: panel

    readonly property var groups: myStock.version >= 0 ? (myStock.getJson().result || []) : []
    readonly property int codeCount: groups.length > 0 ? (groups[0].codes || []).length : 0
    readonly property alias table: table

    signal open(var query)

    color: Theme.panel
    border.color: Theme.border
    Component.onCompleted: table.start(QuoteTable.FIELD_NONE, QuoteTable.ORDER_DOWN)

    QMyStockService {
        id: myStock
        onVersionChanged: table.resubscribe()
    }

    Rectangle {
        id: title
        x: 1
        y: 1
        width: parent.width - 2
        height: 28
        color: Theme.panelRaised
        Text {
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            text: panel.groups.length > 0 ? panel.groups[0].group_name : "自选股"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal
            font.bold: true
        }
    }

    QTableView {
        id: table
        objectName: "homeMyStockTable"
        anchors.top: title.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 1
        mode: QuoteTable.MODE_HOME
        fixedColumns: 6
        horizontalScroll: false
        stretch: true
        selectionFollowsFocus: true
        subscriber: function (model, field, order, rows) {
            model.getMyStockRealTime2(0, field, order, rows, 0)
        }
        onRowActivated: panel.open(info)
        onRowMenuRequested: rowMenu.popupFor(info)
    }

    QRMenu {
        id: rowMenu
        onOpenSecurity: panel.open(query)
    }

    Text {
        anchors.centerIn: table
        visible: panel.codeCount === 0
        text: "暂无自选股"
        color: Theme.textMuted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontNormal
    }
}
