import QtQuick 2.15
import "theme"
import "js/ChinaTime.js" as ChinaTime

// The state bar: the quote server's connection state and name, and the
// time.
Rectangle {
    id: stateBar

    // The ServerStateModel instance, or null while that type is missing.
    property var serverState: null
    readonly property bool connected: serverState !== null && serverState.server_state === 1
    readonly property string stateText: connected ? "已连接" : "断开"

    function createServerState() {
        var component = Qt.createComponent("QServerState.qml")
        if (component.status === Component.Ready)
            serverState = component.createObject(stateBar)
    }

    height: Theme.stateBarHeight
    color: Theme.titleBar
    Component.onCompleted: createServerState()

    Rectangle {
        width: parent.width
        height: 1
        color: Theme.border
    }

    Row {
        anchors.verticalCenter: parent.verticalCenter
        x: 10
        spacing: 8
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 8
            height: 8
            radius: 4
            color: stateBar.connected ? Theme.connected : Theme.disconnected
        }
        Text {
            objectName: "serverStateText"
            anchors.verticalCenter: parent.verticalCenter
            text: stateBar.stateText
            color: stateBar.connected ? Theme.connected : Theme.disconnected
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: stateBar.serverState !== null ? stateBar.serverState.server_name : ""
            color: Theme.textDim
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
        }
    }

    Text {
        id: clock
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        color: Theme.textDim
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
        text: ChinaTime.nowText()
        Timer {
            interval: 1000
            repeat: true
            running: stateBar.visible
            onTriggered: clock.text = ChinaTime.nowText()
        }
    }
}
