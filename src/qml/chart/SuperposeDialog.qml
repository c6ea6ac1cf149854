import QtQuick 2.15
import QtQuick.Controls 2.15
import "../js/Database.js" as Sql

// Picks a security to lay over the main chart: the typed code or pinyin is
// looked up in the local stock dictionary; Return or a click lays the
// chosen row over the chart.
Popup {
    id: dialog

    // The security view; it lays the security over and remembers it.
    property var view: null
    property var matches: []
    property int current: 0

    width: 280
    height: 300
    modal: true
    focus: true
    padding: 8
    background: Rectangle { color: "#24272D"; border.color: "#3A3E46" }

    function search(text) {
        matches = text.length > 0 ? Sql.dbGetStockCmd(text).slice(0, 50) : []
        current = 0
    }

    // Lays matches[index] over the chart; a security already laid over is
    // not added again.
    function choose(index) {
        if (index < 0 || index >= matches.length)
            return
        var m = matches[index]
        view.addSuperposition(String(m.code), Number(m.market))
        close()
    }

    onOpened: {
        field.text = ""
        search("")
        field.forceActiveFocus()
    }

    contentItem: Column {
        spacing: 6
        Text {
            text: "叠加品种"
            color: "#F0B90B"
            font.family: "Microsoft YaHei"
            font.pixelSize: 14
            font.bold: true
        }
        TextField {
            id: field
            objectName: "superposeField"
            width: parent.width
            placeholderText: "代码或拼音"
            selectByMouse: true
            color: "#E6E8EB"
            background: Rectangle { color: "#1A1C20"; border.color: field.activeFocus ? "#4DA3FF" : "#3A3E46" }
            onTextChanged: dialog.search(text)
            Keys.onUpPressed: dialog.current = Math.max(dialog.current - 1, 0)
            Keys.onDownPressed: dialog.current = Math.min(dialog.current + 1, dialog.matches.length - 1)
            Keys.onReturnPressed: dialog.choose(dialog.current)
            Keys.onEnterPressed: dialog.choose(dialog.current)
            Keys.onEscapePressed: dialog.close()
        }
        ListView {
            id: list
            width: parent.width
            height: dialog.availableHeight - field.height - 32
            clip: true
            model: dialog.matches
            currentIndex: dialog.current
            delegate: Rectangle {
                width: list.width
                height: 24
                color: index === dialog.current ? "#2E4A78" : (rowMouse.containsMouse ? "#2C3139" : "transparent")
                Row {
                    x: 6
                    spacing: 12
                    anchors.verticalCenter: parent.verticalCenter
                    Text { width: 70; text: modelData.code; color: "#E6E8EB"; font.pixelSize: 13 }
                    Text { text: modelData.name; color: "#E6E8EB"; font.family: "Microsoft YaHei"; font.pixelSize: 13 }
                }
                MouseArea {
                    id: rowMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: dialog.choose(index)
                }
            }
        }
    }
}
