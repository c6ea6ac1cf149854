import QtQuick 2.15
import QtQuick.Controls 2.15
import "theme"

// A check box in the terminal's colours.
CheckBox {
    id: box
    spacing: 6
    padding: 0
    font.family: Theme.fontFamily
    font.pixelSize: Theme.fontNormal

    indicator: Rectangle {
        implicitWidth: 14
        implicitHeight: 14
        x: box.leftPadding
        y: (box.height - height) / 2
        radius: 2
        color: box.checked ? Theme.buttonPrimary : Theme.background
        border.color: box.checked ? Theme.buttonPrimary : Theme.textDim
        Text {
            anchors.centerIn: parent
            text: "✓"
            visible: box.checked
            color: Theme.text
            font.pixelSize: 11
        }
    }

    contentItem: Text {
        leftPadding: box.indicator.width + box.spacing
        text: box.text
        color: Theme.text
        font: box.font
        verticalAlignment: Text.AlignVCenter
    }
}
