import QtQuick 2.15
import QtQuick.Controls 2.15
import "theme"

// Asks for one name (a new watch-list group, a new name for one).
// ask(title, text, onAccepted): onAccepted(name) runs on "确定" or Return.
Popup {
    id: dialog

    property string title: ""
    property var onAcceptedCallback: null

    function ask(heading, text, onAccepted) {
        title = heading
        field.text = text || ""
        onAcceptedCallback = onAccepted
        open()
        field.selectAll()
        field.forceActiveFocus()
    }

    function accept() {
        var callback = onAcceptedCallback
        onAcceptedCallback = null
        close()
        if (typeof callback === "function")
            callback(field.text.trim())
    }

    modal: true
    focus: true
    width: 300
    height: 150
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 3 : 0
    padding: 0
    background: Rectangle {
        color: Theme.panel
        border.color: Theme.border
    }

    Column {
        anchors.fill: parent
        anchors.margins: 14
        spacing: 12
        Text {
            text: dialog.title
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontLarge
        }
        QTextField {
            id: field
            objectName: "nameField"
            width: parent.width
            maximumLength: 32
            Keys.onReturnPressed: dialog.accept()
            Keys.onEnterPressed: dialog.accept()
            Keys.onEscapePressed: dialog.close()
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            QButton { text: "取消"; onClicked: dialog.close() }
            QButton { text: "确定"; primary: true; onClicked: dialog.accept() }
        }
    }
}
