import QtQuick 2.15
import QtQuick.Controls 2.15
import "theme"

// Asks before the terminal closes: "确定" (Return, Enter) quits, "取消"
// (Escape) keeps the terminal open.
Popup {
    id: quitConfirm

    readonly property string text: "确定退出金融终端吗？"

    signal accepted()
    signal rejected()

    function accept() {
        close()
        accepted()
    }

    function reject() {
        close()
        rejected()
    }

    parent: Overlay.overlay
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    width: 320
    height: 150
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    padding: 0

    background: Rectangle {
        color: Theme.panelRaised
        border.color: Theme.border
        radius: Theme.radius
    }

    contentItem: Item {
        focus: true
        Keys.onReturnPressed: quitConfirm.accept()
        Keys.onEnterPressed: quitConfirm.accept()
        Keys.onEscapePressed: quitConfirm.reject()

        Rectangle {
            id: header
            width: parent.width
            height: 30
            color: Theme.titleBar
            Text {
                anchors.verticalCenter: parent.verticalCenter
                x: 12
                text: "提示"
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
            }
        }

        Text {
            objectName: "quitText"
            anchors.top: header.bottom
            anchors.topMargin: 20
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 20
            text: quitConfirm.text
            color: Theme.text
            horizontalAlignment: Text.AlignHCenter
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 14
            spacing: 16
            QButton {
                objectName: "quitOk"
                width: 80
                text: "确定"
                primary: true
                onClicked: quitConfirm.accept()
            }
            QButton {
                objectName: "quitCancel"
                width: 80
                text: "取消"
                onClicked: quitConfirm.reject()
            }
        }
    }
}
