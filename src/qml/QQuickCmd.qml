import QtQuick 2.15
import QMyStockService 1.0
import "theme"
import "js/Wizard.js" as Wizard

// The keyboard wizard: opened by a digit or letter, it lists the securities
// and quick commands matching what is typed. Return, Enter or a click opens
// the chosen row (titled with its name); Escape closes.
Rectangle {
    id: wizard

    property var rows: []
    readonly property alias text: input.text
    readonly property alias currentIndex: list.currentIndex

    // A row was chosen: open its route.
    signal chosen(string title, string url)
    signal closed()

    function open(seed) {
        input.text = seed
        visible = true
        input.forceActiveFocus()
        input.cursorPosition = input.text.length
    }

    function close() {
        if (!visible)
            return
        visible = false
        closed()
    }

    function search() {
        rows = Wizard.search(input.text, myStock)
        list.currentIndex = rows.length > 0 ? 0 : -1
        list.positionViewAtBeginning()
    }

    function choose(index) {
        if (index < 0 || index >= rows.length)
            return
        var row = rows[index]
        close()
        chosen(row.name, row.cmd)
    }

    function move(step) {
        if (rows.length === 0)
            return
        list.currentIndex = Math.max(0, Math.min(rows.length - 1, list.currentIndex + step))
    }

    width: Theme.wizardWidth
    height: Theme.wizardHeight
    visible: false
    color: Theme.panel
    border.color: Theme.accent
    z: 100

    QMyStockService { id: myStock }

    Rectangle {
        id: header
        x: 1
        y: 1
        width: parent.width - 2
        height: 24
        color: Theme.panelRaised
        Text {
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            text: "键盘精灵"
            color: Theme.textDim
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
        }
        Text {
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: "×"
            color: Theme.textDim
            font.pixelSize: 14
            MouseArea {
                anchors.fill: parent
                anchors.margins: -4
                onClicked: wizard.close()
            }
        }
    }

    Rectangle {
        id: inputBox
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 4
        height: 28
        color: Theme.background
        border.color: Theme.border
        TextInput {
            id: input
            objectName: "wizardInput"
            anchors.fill: parent
            anchors.leftMargin: 8
            verticalAlignment: TextInput.AlignVCenter
            color: Theme.text
            selectionColor: Theme.selection
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontLarge
            maximumLength: 16
            clip: true
            onTextChanged: {
                if (text.length === 0)
                    wizard.close()
                else
                    wizard.search()
            }
            Keys.onUpPressed: wizard.move(-1)
            Keys.onDownPressed: wizard.move(1)
            Keys.onPressed: {
                if (event.key === Qt.Key_PageUp) {
                    wizard.move(-10)
                    event.accepted = true
                } else if (event.key === Qt.Key_PageDown) {
                    wizard.move(10)
                    event.accepted = true
                }
            }
            Keys.onReturnPressed: wizard.choose(list.currentIndex)
            Keys.onEnterPressed: wizard.choose(list.currentIndex)
            Keys.onEscapePressed: wizard.close()
        }
    }

    ListView {
        id: list
        objectName: "wizardList"
        anchors.top: inputBox.bottom
        anchors.topMargin: 2
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 1
        clip: true
        model: wizard.rows
        boundsBehavior: Flickable.StopAtBounds
        highlightMoveDuration: 0
        delegate: Rectangle {
            width: list.width
            height: 24
            color: ListView.isCurrentItem ? Theme.selection : (rowMouse.containsMouse ? Theme.hover : "transparent")
            Text {
                x: 8
                width: 70
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.code
                elide: Text.ElideRight
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
            }
            Text {
                x: 80
                width: 120
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.name + (modelData.isMyStock ? " ★" : "")
                elide: Text.ElideRight
                color: modelData.type === 0 ? Theme.link : Theme.accent
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
            }
            Text {
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.type_name
                color: Theme.textDim
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall
            }
            MouseArea {
                id: rowMouse
                anchors.fill: parent
                hoverEnabled: true
                onClicked: wizard.choose(index)
            }
        }
    }

    Text {
        objectName: "wizardNoMatch"
        anchors.centerIn: list
        visible: wizard.rows.length === 0
        text: "没有匹配的代码或指令"
        color: Theme.textDim
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontNormal
    }
}
