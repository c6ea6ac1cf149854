import QtQuick 2.15
import QtQuick.Controls 2.15

// One entry of the chart menus, in the terminal's dark look. A hidden entry
// takes no room.
MenuItem {
    id: item

    // Shows a tick before the text (the current choice of a group).
    property bool marked: false

    implicitWidth: 176
    implicitHeight: visible ? 26 : 0
    padding: 0
    leftPadding: 22
    rightPadding: 18

    contentItem: Text {
        text: item.text
        color: item.enabled ? "#E6E8EB" : "#5C636E"
        font.family: "Microsoft YaHei"
        font.pixelSize: 13
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    indicator: Text {
        x: 6
        anchors.verticalCenter: parent.verticalCenter
        text: item.marked ? "✓" : ""
        color: "#F0B90B"
        font.pixelSize: 12
    }
    arrow: Text {
        x: item.width - width - 6
        anchors.verticalCenter: parent.verticalCenter
        visible: item.subMenu !== null
        text: "▸"
        color: "#8C939D"
        font.pixelSize: 12
    }
    background: Rectangle {
        color: item.highlighted ? "#2E4A78" : "transparent"
    }
}
