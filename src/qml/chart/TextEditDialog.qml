import QtQuick 2.15
import QtQuick.Controls 2.15

// Edits the text of a text drawing: its words, colour and size. "确定"
// hands them to the chart's paint board and saves the drawings.
Popup {
    id: dialog

    property var view: null
    property var chart: null
    // The editor handle the chart passed out with the request.
    property var editor: 0
    property string fontText: ""
    property string colour: "#ffffff"
    property int pointSize: 12
    property alias text: field.text

    readonly property var colours: ["#ff0000", "#ff8000", "#ffff00", "#00ff00", "#00ffff", "#0080ff", "#ff00ff",
                                    "#ffffff"]

    width: 300
    height: 190
    modal: true
    focus: true
    padding: 10
    background: Rectangle { color: "#24272D"; border.color: "#3A3E46" }

    function openFor(c, editP, text, colourText, font) {
        chart = c
        editor = editP
        field.text = text === undefined || text === null ? "" : String(text)
        colour = colourText ? String(colourText) : "#ffffff"
        fontText = font ? String(font) : ""
        var parts = fontText.split(",")
        var size = parts.length > 1 ? Math.round(Number(parts[1])) : 12
        pointSize = size > 0 ? size : 12
        open()
        field.forceActiveFocus()
        field.selectAll()
    }

    // The Qt font description with the chosen point size; the family and
    // the rest of the description stay as the figure had them.
    function fontWithSize() {
        var parts = fontText.length > 0 ? fontText.split(",") : ["Microsoft YaHei", "12", "-1", "5", "50", "0", "0",
                                                                 "0", "0", "0"]
        if (parts.length < 2)
            parts = [parts[0], "12"]
        parts[1] = String(pointSize)
        return parts.join(",")
    }

    function accept() {
        chart.setPaintBoardEditText(editor, field.text, colour, fontWithSize())
        view.savePaintings(chart)
        close()
    }

    contentItem: Column {
        spacing: 8
        Text { text: "文字"; color: "#F0B90B"; font.family: "Microsoft YaHei"; font.pixelSize: 14; font.bold: true }
        TextField {
            id: field
            objectName: "paintTextField"
            width: parent.width
            selectByMouse: true
            color: "#E6E8EB"
            background: Rectangle { color: "#1A1C20"; border.color: field.activeFocus ? "#4DA3FF" : "#3A3E46" }
            Keys.onReturnPressed: dialog.accept()
            Keys.onEnterPressed: dialog.accept()
            Keys.onEscapePressed: dialog.close()
        }
        Row {
            spacing: 4
            Repeater {
                model: dialog.colours
                Rectangle {
                    width: 22
                    height: 22
                    color: modelData
                    border.width: 2
                    border.color: dialog.colour.toLowerCase() === modelData ? "#4DA3FF" : "#24272D"
                    MouseArea { anchors.fill: parent; onClicked: dialog.colour = modelData }
                }
            }
            SpinBox {
                id: sizeBox
                from: 6
                to: 48
                value: dialog.pointSize
                editable: true
                width: 96
                height: 24
                onValueModified: dialog.pointSize = value
            }
        }
        Row {
            spacing: 8
            Button { objectName: "paintTextOk"; text: "确定"; onClicked: dialog.accept() }
            Button { text: "取消"; onClicked: dialog.close() }
        }
    }
}
