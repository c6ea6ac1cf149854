import QtQuick 2.15
import "theme"

// A flat button in the terminal's colours.
Rectangle {
    id: button

    property alias text: label.text
    property bool primary: false
    property bool hovered: mouse.containsMouse
    property alias pressed: mouse.pressed
    property int fontSize: Theme.fontNormal

    signal clicked()

    implicitWidth: Math.max(64, label.implicitWidth + 24)
    implicitHeight: 28
    radius: Theme.radius
    color: !enabled ? Theme.buttonDisabled
                    : primary ? (pressed ? Qt.darker(Theme.buttonPrimary, 1.2)
                                         : hovered ? Theme.buttonPrimaryHover : Theme.buttonPrimary)
                              : (pressed ? Theme.pressed : hovered ? Theme.hover : Theme.panelRaised)
    border.color: primary ? "transparent" : Theme.border

    Text {
        id: label
        anchors.centerIn: parent
        color: button.enabled ? Theme.text : Theme.textDim
        font.family: Theme.fontFamily
        font.pixelSize: button.fontSize
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: button.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: if (button.enabled) button.clicked()
    }
}
