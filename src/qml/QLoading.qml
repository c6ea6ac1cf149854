import QtQuick 2.15
import QtQuick.Controls 2.15
import "theme"

// The loading indicator: a spinner with the current step's text over the
// area it fills.
Rectangle {
    id: loading

    property string text: ""

    function show(message) {
        text = message
        visible = true
    }

    function hide() {
        visible = false
    }

    visible: false
    color: "#B0191B1F"

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
    }

    Row {
        anchors.centerIn: parent
        spacing: 10
        BusyIndicator {
            width: 28
            height: 28
            running: loading.visible
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "loadingText"
            anchors.verticalCenter: parent.verticalCenter
            text: loading.text
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal
        }
    }
}
