import QtQuick 2.15
import QBaseService 1.0
import QCloudStockService 1.0
import "theme"
import "chart"
import "js/QuoteTable.js" as QuoteTable
import "js/GroupViews.js" as GroupViews
import "js/CloudStockTool.js" as CloudStockTool

// The picking results ("云选股"): one tab per result group along the bottom,
// newest first, the chosen group as a live quote table. Groups are renamed
// (double click or the tab menu) and deleted; "管理" lists them all; "云选股"
// opens the picking tool, whose next pick arrives as a new first tab.
FocusScope {
    id: cloudStockView

    property int groupIndex: 0
    property var groups: cloudStock.getGroups()
    readonly property var currentGroup: groupIndex < groups.length ? groups[groupIndex] : null
    readonly property alias table: table
    readonly property alias editor: editor
    readonly property alias notice: notice

    signal changeToMQView(var query)
    signal updateTabsUrl(string title, string url)

    function setQuery(query) {
        groups = cloudStock.getGroups()
        showGroup(GroupViews.indexForQuery(groups, query, groupIndex))
    }

    function updateQuery(query) {
        setQuery(query)
    }

    function showGroup(index) {
        groupIndex = GroupViews.clampIndex(index, groups.length)
        table.start(table.sort.field, table.sort.order)
        table.forceActiveFocus()
    }

    // The document changed (a pick, a rename, a deletion): follow the group
    // shown by its id, or stay at its place when it went.
    function reload() {
        var shownId = currentGroup !== null ? currentGroup.group_id : null
        groups = cloudStock.getGroups()
        var i = shownId !== null ? GroupViews.indexOfGroupId(groups, shownId) : -1
        groupIndex = GroupViews.clampIndex(i >= 0 ? i : groupIndex, groups.length)
        table.resubscribe()
    }

    function renameGroup(index) {
        if (index < 0 || index >= groups.length)
            return
        var group = groups[index]
        nameDialog.ask("重命名选股结果", group.group_name, function (name) {
            if (name.length > 0)
                cloudStock.editGroup(group.group_id, name)
        })
    }

    function deleteGroup(index) {
        if (index >= 0 && index < groups.length)
            cloudStock.removeGroup(groups[index].group_id)
    }

    function openTool() {
        var opened = CloudStockTool.open(cloudStock, base)
        if (!opened)
            notice.show(CloudStockTool.TEXT_NOT_INSTALLED)
        return opened
    }

    QBaseService {
        id: base
    }

    QCloudStockService {
        id: cloudStock
        onUpdateCloudStock: cloudStockView.reload()
        onCloudStockPicked: cloudStockView.showGroup(0)
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    QTableView {
        id: table
        objectName: "cloudStockTable"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: groupBar.top
        focus: true
        mode: QuoteTable.MODE_BOARD
        subscriber: function (model, field, order, rows) {
            model.getGroupStockRealTime(cloudStockView.groupIndex, field, order, rows)
        }
        onRowActivated: cloudStockView.changeToMQView(info)
        onRowMenuRequested: rowMenu.popupFor(info)
    }

    Text {
        anchors.centerIn: table
        visible: cloudStockView.groups.length === 0
        text: "还没有选股结果：点击右下角“云选股”设定条件选股"
        color: Theme.textMuted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontNormal
    }

    GroupTabBar {
        id: groupBar
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: actions.left
        groups: cloudStockView.groups
        currentIndex: cloudStockView.groupIndex
        onTabClicked: cloudStockView.showGroup(index)
        onTabDoubleClicked: cloudStockView.renameGroup(index)
        onTabMenuRequested: {
            groupMenu.groupAt = index
            groupMenu.popup()
        }
    }

    Row {
        id: actions
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: groupBar.height
        spacing: 4
        QButton {
            objectName: "manageButton"
            height: parent.height - 4
            anchors.verticalCenter: parent.verticalCenter
            text: "管理"
            onClicked: editor.open()
        }
        QButton {
            objectName: "pickButton"
            height: parent.height - 4
            anchors.verticalCenter: parent.verticalCenter
            primary: true
            text: "云选股"
            onClicked: cloudStockView.openTool()
        }
    }

    ChartMenu {
        id: groupMenu
        property int groupAt: -1
        ChartMenuItem { text: "重命名"; onTriggered: cloudStockView.renameGroup(groupMenu.groupAt) }
        ChartMenuItem { text: "删除"; onTriggered: cloudStockView.deleteGroup(groupMenu.groupAt) }
        ChartMenuItem { text: "管理选股结果"; onTriggered: editor.open() }
    }

    QRMenu {
        id: rowMenu
        onOpenSecurity: cloudStockView.changeToMQView(query)
        onRefused: notice.show(message)
    }

    QCloudStockEdit {
        id: editor
    }

    QNameDialog {
        id: nameDialog
    }

    QMsgBox {
        id: notice
    }
}
