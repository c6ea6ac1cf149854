import QtQuick 2.15
import QtQuick.Controls 2.15
import QMyStockService 1.0
import "theme"
import "chart"
import "js/QuoteTable.js" as QuoteTable
import "js/MyStockEdits.js" as MyStockEdits

// The watch-lists: one tab per group along the bottom, the chosen group as
// a live quote table. Groups are created ("+"), renamed and deleted from the
// tabs; securities are removed (Delete or the row menu), moved to another
// group and reordered from the row menu. Every edit goes to the back office
// through the session's upload queue.
FocusScope {
    id: myStockView

    property int groupIndex: 0
    readonly property var groups: myStock.version >= 0 ? (myStock.getJson().result || []) : []
    readonly property var currentGroup: groupIndex >= 0 && groupIndex < groups.length ? groups[groupIndex] : null
    readonly property int codeCount: currentGroup !== null ? (currentGroup.codes || []).length : 0
    readonly property alias table: table

    signal changeToMQView(var query)
    signal updateTabsUrl(string title, string url)

    function setQuery(query) {
        if (query && query.group_id !== undefined) {
            var i = myStock.getGroupIndex(String(query.group_id))
            if (i >= 0)
                groupIndex = i
        }
        showGroup(groupIndex)
    }

    function updateQuery(query) {
        setQuery(query)
    }

    function showGroup(index) {
        groupIndex = groups.length === 0 ? 0 : Math.max(0, Math.min(index, groups.length - 1))
        table.start(table.sort.field, table.sort.order)
        table.forceActiveFocus()
    }

    // The document changed (here or in another view): follow the group's codes.
    function reloadGroup() {
        if (groupIndex >= groups.length)
            groupIndex = Math.max(0, groups.length - 1)
        table.resubscribe()
    }

    function openRow(query) {
        changeToMQView(query)
    }

    function report(result) {
        if (result && !result.ok && result.message)
            notice.show(result.message)
    }

    function removeSelected() {
        var info = table.model.getCodeInfo(table.selectedRow)
        if (info === undefined || info === null)
            return
        report(MyStockEdits.removeStock(myStock, info.code, info.market))
    }

    function createGroup() {
        nameDialog.ask("新建自选分组", "", function (name) {
            var result = MyStockEdits.createGroup(myStock, name)
            report(result)
            if (result.ok)
                showGroup(result.group_index)
        })
    }

    function renameGroup(index) {
        if (index < 0 || index >= groups.length)
            return
        nameDialog.ask("重命名分组", groups[index].group_name, function (name) {
            report(MyStockEdits.renameGroup(myStock, index, name))
        })
    }

    function deleteGroup(index) {
        if (index < 0 || index >= groups.length)
            return
        report(MyStockEdits.deleteGroup(myStock, index))
        showGroup(Math.min(groupIndex, groups.length - 1))
    }

    Keys.onDeletePressed: removeSelected()

    QMyStockService {
        id: myStock
        onVersionChanged: myStockView.reloadGroup()
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    QTableView {
        id: table
        objectName: "myStockTable"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: groupBar.top
        focus: true
        mode: QuoteTable.MODE_MYSTOCK
        subscriber: function (model, field, order, rows) {
            model.getMyStockRealTime(myStockView.groupIndex, field, order, rows, 0)
        }
        onRowActivated: myStockView.openRow(info)
        onRowMenuRequested: rowMenu.popupFor(info)
    }

    Text {
        anchors.centerIn: table
        visible: myStockView.codeCount === 0
        text: myStockView.groups.length === 0 ? "还没有自选分组，点击下方“+”新建"
                                              : "本组还没有证券：在行情表中右键“加入自选”，或打开证券后点“+自选”"
        color: Theme.textMuted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontNormal
    }

    QRMenu {
        id: rowMenu
        groupIndex: myStockView.groupIndex
        onOpenSecurity: myStockView.changeToMQView(query)
        onRefused: notice.show(message)
        onReordered: table.selectedRow = position - QuoteTable.pageOf(table.model.getCtx()).no
    }

    Rectangle {
        id: groupBar
        anchors.bottom: parent.bottom
        width: parent.width
        height: 28
        color: Theme.panel
        Rectangle {
            width: parent.width
            height: 1
            color: Theme.border
        }
        Row {
            x: 4
            height: parent.height
            Repeater {
                model: myStockView.groups
                delegate: Rectangle {
                    readonly property bool current: index === myStockView.groupIndex
                    objectName: "groupTab" + index
                    width: groupText.implicitWidth + 28
                    height: groupBar.height
                    color: current ? Theme.background : tabMouse.containsMouse ? Theme.hover : "transparent"
                    Text {
                        id: groupText
                        anchors.centerIn: parent
                        text: modelData.group_name + " (" + (modelData.codes || []).length + ")"
                        color: parent.current ? Theme.accent : Theme.textDim
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontNormal
                    }
                    MouseArea {
                        id: tabMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        acceptedButtons: Qt.LeftButton | Qt.RightButton
                        onClicked: {
                            if (mouse.button === Qt.RightButton) {
                                groupMenu.groupAt = index
                                groupMenu.popup()
                            } else {
                                myStockView.showGroup(index)
                            }
                        }
                        onDoubleClicked: myStockView.renameGroup(index)
                    }
                }
            }
            Rectangle {
                objectName: "addGroupButton"
                width: 30
                height: groupBar.height
                color: addMouse.containsMouse ? Theme.hover : "transparent"
                Text {
                    anchors.centerIn: parent
                    text: "+"
                    color: Theme.textDim
                    font.pixelSize: 16
                }
                MouseArea {
                    id: addMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: myStockView.createGroup()
                }
            }
        }
    }

    ChartMenu {
        id: groupMenu
        property int groupAt: -1
        ChartMenuItem { text: "新建分组"; onTriggered: myStockView.createGroup() }
        ChartMenuItem { text: "重命名"; onTriggered: myStockView.renameGroup(groupMenu.groupAt) }
        ChartMenuItem { text: "删除分组"; onTriggered: myStockView.deleteGroup(groupMenu.groupAt) }
    }

    QNameDialog {
        id: nameDialog
    }

    QMsgBox {
        id: notice
    }
}
