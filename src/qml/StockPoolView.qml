import QtQuick 2.15
import QStockPoolService 1.0
import "theme"
import "js/QuoteTable.js" as QuoteTable
import "js/GroupViews.js" as GroupViews

// The stock pool: the provider's recommended groups as tabs along the
// bottom, the chosen group as a live quote table. Read-only; the row menu
// opens a security or adds it to the watch-lists.
FocusScope {
    id: stockPoolView

    property int groupIndex: 0
    property var groups: pool.getGroups()
    readonly property alias table: table

    signal changeToMQView(var query)
    signal updateTabsUrl(string title, string url)

    function setQuery(query) {
        groups = pool.getGroups()
        groupIndex = GroupViews.indexForQuery(groups, query, groupIndex)
        showGroup(groupIndex)
    }

    function updateQuery(query) {
        setQuery(query)
    }

    function showGroup(index) {
        groupIndex = GroupViews.clampIndex(index, groups.length)
        table.start(table.sort.field, table.sort.order)
        table.forceActiveFocus()
    }

    QStockPoolService {
        id: pool
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    QTableView {
        id: table
        objectName: "stockPoolTable"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: groupBar.top
        focus: true
        mode: QuoteTable.MODE_BOARD
        subscriber: function (model, field, order, rows) {
            model.getStockPoolRealTime(stockPoolView.groupIndex, field, order, rows)
        }
        onRowActivated: stockPoolView.changeToMQView(info)
        onRowMenuRequested: rowMenu.popupFor(info)
    }

    Text {
        anchors.centerIn: table
        visible: stockPoolView.groups.length === 0
        text: "暂无股票池数据，登录后自动同步"
        color: Theme.textMuted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontNormal
    }

    GroupTabBar {
        id: groupBar
        anchors.bottom: parent.bottom
        width: parent.width
        groups: stockPoolView.groups
        currentIndex: stockPoolView.groupIndex
        onTabClicked: stockPoolView.showGroup(index)
    }

    QRMenu {
        id: rowMenu
        onOpenSecurity: stockPoolView.changeToMQView(query)
        onRefused: notice.show(message)
    }

    QMsgBox {
        id: notice
    }
}
