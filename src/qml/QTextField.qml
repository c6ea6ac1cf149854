import QtQuick 2.15
import QtQuick.Controls 2.15
import "theme"

// A single-line text field in the terminal's colours.
TextField {
    implicitHeight: 30
    color: Theme.text
    placeholderTextColor: Theme.textMuted
    selectionColor: Theme.selection
    selectedTextColor: Theme.text
    font.family: Theme.fontFamily
    font.pixelSize: Theme.fontNormal
    leftPadding: 8
    selectByMouse: true
    background: Rectangle {
        color: Theme.background
        border.color: parent.activeFocus ? Theme.accent : Theme.border
        radius: Theme.radius
    }
}
