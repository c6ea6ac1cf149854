import QtQuick 2.15
import "theme"

// The group tabs along the bottom of a group view: one tab per group
// ("name (count)"), the current one marked; an optional "+" at the end.
Rectangle {
    id: bar

    property var groups: []
    property int currentIndex: 0
    property bool showAdd: false
    property string tabPrefix: "groupTab"

    signal tabClicked(int index)
    signal tabMenuRequested(int index)
    signal tabDoubleClicked(int index)
    signal addClicked()

    height: Theme.tabBarHeight
    color: Theme.panel

    Rectangle {
        width: parent.width
        height: 1
        color: Theme.border
    }

    Flickable {
        anchors.fill: parent
        anchors.leftMargin: 4
        contentWidth: tabRow.width
        clip: true
        flickableDirection: Flickable.HorizontalFlick

        Row {
            id: tabRow
            height: bar.height
            Repeater {
                model: bar.groups
                delegate: Rectangle {
                    readonly property bool current: index === bar.currentIndex
                    objectName: bar.tabPrefix + index
                    width: groupText.implicitWidth + 28
                    height: bar.height
                    color: current ? Theme.background : tabMouse.containsMouse ? Theme.hover : "transparent"
                    Text {
                        id: groupText
                        anchors.centerIn: parent
                        text: modelData.group_name + " (" + (modelData.codes || []).length + ")"
                        color: parent.current ? Theme.accent : Theme.textDim
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontNormal
                    }
                    MouseArea {
                        id: tabMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        acceptedButtons: Qt.LeftButton | Qt.RightButton
                        onClicked: mouse.button === Qt.RightButton ? bar.tabMenuRequested(index) : bar.tabClicked(index)
                        onDoubleClicked: bar.tabDoubleClicked(index)
                    }
                }
            }
            Rectangle {
                objectName: bar.tabPrefix + "Add"
                visible: bar.showAdd
                width: 30
                height: bar.height
                color: addMouse.containsMouse ? Theme.hover : "transparent"
                Text {
                    anchors.centerIn: parent
                    text: "+"
                    color: Theme.textDim
                    font.pixelSize: 16
                }
                MouseArea {
                    id: addMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: bar.addClicked()
                }
            }
        }
    }
}
