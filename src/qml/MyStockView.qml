import QtQuick 2.15
import QMyStockService 1.0
import "theme"
import "js/Database.js" as Sql

// The watch-list groups: one tab per group, the securities of the chosen
// group below (newest first). Double-click or Return opens a security;
// Delete removes it from the group and queues the edit for the back office.
FocusScope {
    id: myStockView

    property int groupIndex: 0
    property var groups: []
    property var rows: []

    signal changeToMQView(var query)
    signal updateTabsUrl(string title, string url)

    function setQuery(query) {
        if (query && query.group_id !== undefined) {
            var i = myStock.getGroupIndex(String(query.group_id))
            if (i >= 0)
                groupIndex = i
        }
        reload()
    }

    function updateQuery(query) {
        setQuery(query)
    }

    function reload() {
        var doc = myStock.getJson()
        groups = doc.result || []
        if (groupIndex >= groups.length)
            groupIndex = 0
        var codes = groups.length > 0 ? (groups[groupIndex].codes || []) : []
        rows = codes.map(function (entry) {
            var market = parseInt(entry.market_id, 10) || 0
            var info = Sql.dbGetStockInfo(entry.code, market)
            return { "code": entry.code, "market": market, "name": info !== null ? info.name : "" }
        })
    }

    function openRow(index) {
        if (index < 0 || index >= rows.length)
            return
        var row = rows[index]
        changeToMQView({ "code": row.code, "market": row.market, "name": row.name.length > 0 ? row.name : row.code })
    }

    function removeRow(index) {
        if (index < 0 || index >= rows.length || groupIndex >= groups.length)
            return
        var row = rows[index]
        var group = groups[groupIndex]
        myStock.removeStock(row.code, row.market)
        Sql.dbAddMyStockCmd("DEL", row.code, row.market, group.group_id, group.group_name)
    }

    Component.onCompleted: reload()

    QMyStockService {
        id: myStock
        onUpdateMyStock: myStockView.reload()
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    ListView {
        id: groupBar
        width: parent.width
        height: 30
        orientation: ListView.Horizontal
        model: myStockView.groups
        clip: true
        delegate: Rectangle {
            width: groupName.implicitWidth + 28
            height: groupBar.height
            color: index === myStockView.groupIndex ? Theme.panelRaised : Theme.panel
            Text {
                id: groupName
                anchors.centerIn: parent
                text: modelData.group_name
                color: index === myStockView.groupIndex ? Theme.accent : Theme.textDim
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
            }
            MouseArea {
                anchors.fill: parent
                onClicked: {
                    myStockView.groupIndex = index
                    myStockView.reload()
                }
            }
        }
    }

    Row {
        id: columns
        anchors.top: groupBar.bottom
        height: 26
        x: 12
        Repeater {
            model: [["序", 50], ["代码", 110], ["名称", 160]]
            Text {
                width: modelData[1]
                height: columns.height
                verticalAlignment: Text.AlignVCenter
                text: modelData[0]
                color: Theme.textDim
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
            }
        }
    }

    ListView {
        id: list
        objectName: "myStockList"
        anchors.top: columns.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        model: myStockView.rows
        clip: true
        focus: true
        currentIndex: 0
        Keys.onReturnPressed: myStockView.openRow(currentIndex)
        Keys.onEnterPressed: myStockView.openRow(currentIndex)
        Keys.onDeletePressed: myStockView.removeRow(currentIndex)
        delegate: Rectangle {
            width: list.width
            height: 26
            color: ListView.isCurrentItem ? Theme.selection : (index % 2 ? Theme.panel : Theme.background)
            Row {
                x: 12
                height: parent.height
                Text {
                    width: 50
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: index + 1
                    color: Theme.textDim
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontNormal
                }
                Text {
                    width: 110
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: modelData.code
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontNormal
                }
                Text {
                    width: 160
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: modelData.name
                    color: Theme.accent
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontNormal
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: list.currentIndex = index
                onDoubleClicked: myStockView.openRow(index)
            }
        }
    }

    Text {
        anchors.centerIn: list
        visible: myStockView.rows.length === 0
        text: myStockView.groups.length === 0 ? "没有自选股分组" : "本组还没有证券，按代码或拼音打开证券后可加入自选"
        color: Theme.textMuted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontNormal
    }
}
