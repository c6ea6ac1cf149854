import QtQuick 2.15
import QMyStockService 1.0
import "theme"
import "js/Database.js" as Sql

// The first watch-list group on the home tab.
Rectangle {
    id: panel

    property var rows: []

    signal open(var query)

    function reload() {
        var groups = myStock.getJson().result || []
        var codes = groups.length > 0 ? (groups[0].codes || []) : []
        rows = codes.map(function (entry) {
            var market = parseInt(entry.market_id, 10) || 0
            var info = Sql.dbGetStockInfo(entry.code, market)
            return { "code": entry.code, "market": market, "name": info !== null ? info.name : entry.code }
        })
        header.text = groups.length > 0 ? groups[0].group_name : "自选股"
    }

    color: Theme.panel
    border.color: Theme.border
    Component.onCompleted: reload()

    QMyStockService {
        id: myStock
        onUpdateMyStock: panel.reload()
    }

    Rectangle {
        id: title
        width: parent.width
        height: 28
        color: Theme.panelRaised
        Text {
            id: header
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal
            font.bold: true
        }
    }

    ListView {
        anchors.top: title.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 1
        clip: true
        model: panel.rows
        delegate: Rectangle {
            width: ListView.view.width
            height: 26
            color: rowMouse.containsMouse ? Theme.hover : "transparent"
            Text {
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.name
                color: Theme.accent
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
            }
            Text {
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.code
                color: Theme.textDim
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall
            }
            MouseArea {
                id: rowMouse
                anchors.fill: parent
                hoverEnabled: true
                onDoubleClicked: panel.open({ "code": modelData.code, "market": modelData.market, "name": modelData.name })
            }
        }
    }

    Text {
        anchors.centerIn: parent
        visible: panel.rows.length === 0
        text: "暂无自选股"
        color: Theme.textMuted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontNormal
    }
}
