import QtQuick 2.15
import QtQuick.Controls 2.15
import QCloudStockService 1.0
import "theme"

// The management of the picking results: every result group with its
// number of securities, renamed or deleted in place.
Popup {
    id: edit

    property var groups: []

    function reload() {
        groups = cloudStock.getGroups()
    }

    function rename(groupId, oldName) {
        nameDialog.ask("重命名选股结果", oldName, function (name) {
            if (name.length > 0)
                cloudStock.editGroup(groupId, name)
        })
    }

    modal: true
    focus: true
    width: 420
    height: 360
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 3 : 0
    padding: 0
    onOpened: reload()
    background: Rectangle {
        color: Theme.panel
        border.color: Theme.border
    }

    QCloudStockService {
        id: cloudStock
        onUpdateCloudStock: edit.reload()
    }

    Text {
        id: heading
        x: 12
        y: 8
        text: "选股结果管理"
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontTitle
    }

    ListView {
        id: list
        objectName: "cloudStockEditList"
        anchors.top: heading.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: closeButton.top
        anchors.margins: 8
        clip: true
        model: edit.groups
        delegate: Rectangle {
            width: list.width
            height: 30
            color: index % 2 ? Theme.panelRaised : "transparent"
            Text {
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 150
                elide: Text.ElideRight
                text: modelData.group_name + " (" + (modelData.codes || []).length + ")"
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
            }
            Row {
                anchors.right: parent.right
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                QButton {
                    objectName: "renameGroup" + index
                    text: "重命名"
                    onClicked: edit.rename(modelData.group_id, modelData.group_name)
                }
                QButton {
                    objectName: "deleteGroup" + index
                    text: "删除"
                    onClicked: cloudStock.removeGroup(modelData.group_id)
                }
            }
        }
    }

    Text {
        anchors.centerIn: list
        visible: edit.groups.length === 0
        text: "没有选股结果"
        color: Theme.textMuted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontNormal
    }

    QButton {
        id: closeButton
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        text: "关闭"
        onClicked: edit.close()
    }

    QNameDialog {
        id: nameDialog
    }
}
