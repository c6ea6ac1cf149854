import QtQuick 2.15
import QtQuick.Controls 2.15
import "theme"

// A modal message with one "确定" button. show(text, onAcknowledged) queues
// the message; the callback (optional) runs once the user acknowledged it
// with the button, Return, Enter or Escape.
Popup {
    id: msgBox

    property string title: "提示"
    property string text: ""
    property var pending: []
    property var acknowledged: null

    signal accepted(string text)

    function show(message, onAcknowledged) {
        pending.push({ "text": String(message), "callback": onAcknowledged || null })
        if (!opened && !visible)
            showNext()
    }

    function showNext() {
        if (pending.length === 0)
            return
        var next = pending.shift()
        text = next.text
        acknowledged = next.callback
        open()
    }

    function accept() {
        var callback = acknowledged
        var shown = text
        acknowledged = null
        close()
        accepted(shown)
        if (typeof callback === "function")
            callback()
        showNext()
    }

    parent: Overlay.overlay
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    width: Math.min(320, parent ? parent.width - 40 : 320)
    height: body.implicitHeight + 100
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
        Keys.onReturnPressed: msgBox.accept()
        Keys.onEnterPressed: msgBox.accept()
        Keys.onEscapePressed: msgBox.accept()

        Rectangle {
            id: header
            width: parent.width
            height: 30
            color: Theme.titleBar
            Text {
                anchors.verticalCenter: parent.verticalCenter
                x: 12
                text: msgBox.title
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
            }
        }

        Text {
            id: body
            objectName: "msgText"
            anchors.top: header.bottom
            anchors.topMargin: 16
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 20
            text: msgBox.text
            color: Theme.text
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal
        }

        QButton {
            objectName: "msgOk"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 14
            width: 80
            text: "确定"
            primary: true
            onClicked: msgBox.accept()
        }
    }
}
