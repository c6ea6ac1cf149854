import QtQuick 2.15
import QtQuick.Window 2.15
import QBaseService 1.0
import "theme"

// The title bar of the frameless main window: name, the logged-in user,
// and the caption buttons. Dragging moves the window, a double-click
// maximises or restores it.
Rectangle {
    id: titleView

    property var window: null
    readonly property bool maximised: window !== null
                                      && (window.visibility === Window.Maximized || window.visibility === Window.FullScreen)

    signal closeRequested()

    function toggleMaximised() {
        if (window === null)
            return
        if (maximised)
            window.showNormal()
        else
            window.showMaximized()
    }

    function loginText() {
        var name = baseService.getLoginValue("user.name")
        var end = baseService.getLoginValue("user.endDate")
        if (name === undefined || name === null)
            return ""
        return "用户：" + name + (end ? "    有效期至：" + end : "")
    }

    height: Theme.titleBarHeight
    color: Theme.titleBar

    QBaseService { id: baseService }

    MouseArea {
        anchors.fill: parent
        onPressed: if (titleView.window) titleView.window.startSystemMove()
        onDoubleClicked: titleView.toggleMaximised()
    }

    Row {
        anchors.verticalCenter: parent.verticalCenter
        x: 10
        spacing: 8
        Image {
            anchors.verticalCenter: parent.verticalCenter
            source: "images/logo.svg"
            width: 18
            height: 18
            sourceSize: Qt.size(18, 18)
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "金融终端"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontTitle
            font.bold: true
        }
    }

    Text {
        objectName: "loginText"
        anchors.centerIn: parent
        text: titleView.loginText()
        color: Theme.textDim
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
    }

    Row {
        anchors.right: parent.right
        height: parent.height
        WindowButton {
            height: parent.height
            glyph: "minimise"
            onClicked: if (titleView.window) titleView.window.showMinimized()
        }
        WindowButton {
            height: parent.height
            glyph: titleView.maximised ? "restore" : "maximise"
            onClicked: titleView.toggleMaximised()
        }
        WindowButton {
            height: parent.height
            glyph: "close"
            onClicked: titleView.closeRequested()
        }
    }
}
