import QtQuick 2.15
import QtQuick.Controls 2.15

// The menu of one drawing on a chart (a right press on the figure): its
// colour, line style and width, its text, or removing it. Every command goes
// to the chart's paint board and the drawings are saved at once.
ChartMenu {
    id: paintMenu

    // The security view and the chart whose figure the menu acts on.
    property var view: null
    property var chart: null
    // "text" for a figure with a text editor, "line" otherwise.
    property string kind: "line"

    readonly property var colours: [
        { name: "红色", value: 0xFF0000 }, { name: "橙色", value: 0xFF8000 }, { name: "黄色", value: 0xFFFF00 },
        { name: "绿色", value: 0x00FF00 }, { name: "青色", value: 0x00FFFF }, { name: "蓝色", value: 0x0080FF },
        { name: "紫色", value: 0xFF00FF }, { name: "白色", value: 0xFFFFFF }
    ]

    function openFor(c, figureKind, x, y) {
        chart = c
        kind = figureKind
        var at = c.mapToItem(view, x, y)
        popup(view, at.x, at.y)
    }

    function command(index, value) {
        chart.setStyleCommand(index, value)
        view.savePaintings(chart)
    }

    ChartMenu {
        id: colourMenu
        title: "颜色"
        Instantiator {
            model: paintMenu.colours
            delegate: ChartMenuItem {
                objectName: "paintColour" + index
                text: modelData.name
                onTriggered: paintMenu.command(0, modelData.value)
            }
            onObjectAdded: colourMenu.insertItem(index, object)
            onObjectRemoved: colourMenu.removeItem(object)
        }
    }
    ChartMenuItem {
        objectName: "paintEditText"
        visible: paintMenu.kind === "text"
        text: "编辑文字…"
        onTriggered: paintMenu.command(2, 0)
    }
    ChartMenuItem {
        objectName: "paintSolid"
        visible: paintMenu.kind !== "text"
        text: "实线"
        onTriggered: paintMenu.command(4, 0)
    }
    ChartMenuItem {
        objectName: "paintDotted"
        visible: paintMenu.kind !== "text"
        text: "虚线"
        onTriggered: paintMenu.command(5, 0)
    }
    ChartMenuItem {
        objectName: "paintWidth1"
        visible: paintMenu.kind !== "text"
        text: "细线"
        onTriggered: paintMenu.command(6, 0)
    }
    ChartMenuItem {
        objectName: "paintWidth2"
        visible: paintMenu.kind !== "text"
        text: "中线"
        onTriggered: paintMenu.command(7, 0)
    }
    ChartMenuItem {
        objectName: "paintWidth3"
        visible: paintMenu.kind !== "text"
        text: "粗线"
        onTriggered: paintMenu.command(8, 0)
    }
    ChartMenuItem {
        objectName: "paintDelete"
        text: "删除画线"
        onTriggered: paintMenu.command(1, 0)
    }
}
