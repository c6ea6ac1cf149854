import QtQuick 2.15

// The drawing-tool palette: picks the figure the next press on the main
// chart draws, or clears the chart's drawings.
Rectangle {
    id: palette

    // The security view; it hands the choice to the main chart.
    property var view: null

    // Tool class names as the paint board knows them, with their panel names.
    readonly property var tools: [
        { cls: "CPaintSegment", name: "线段" }, { cls: "CPaintLine", name: "直线" },
        { cls: "CPaintSpeedBlock", name: "速阻线" }, { cls: "CPaintGannLine", name: "甘氏线" },
        { cls: "CPaintGoldenSplit", name: "黄金分割线" }, { cls: "CPaintGoldenPrice", name: "黄金价格线" },
        { cls: "CPaintBandLine", name: "波段线" }, { cls: "CPaintPercentage", name: "百分比线" },
        { cls: "CPaintTrendLine", name: "大趋势线" }, { cls: "CPaintLinerRegression", name: "线性回归" },
        { cls: "CPaintLinerRegressionBand", name: "线性回归带" }, { cls: "CPaintRegressionChannel", name: "回归通道" },
        { cls: "CPaintCycleLine", name: "周期线" }, { cls: "CPaintFibonacci", name: "裴波拉切线" },
        { cls: "CPaintText", name: "文字工具" }, { cls: "CPaintRect", name: "矩形" },
        { cls: "CPaintEllipse", name: "圆形" }, { cls: "CPaintArcEllipse", name: "圆弧" },
        { cls: "CPaintUpArrow", name: "上箭头" }, { cls: "CPaintDownArrow", name: "下箭头" },
        { cls: "CPaintGoldenCollect", name: "黄金汇聚" }, { cls: "clear", name: "清除画线" }
    ]

    signal closeRequested()

    width: 170
    height: grid.height + title.height + 14
    color: "#F0202329"
    border.color: "#4A505A"
    radius: 2

    // Swallows presses between the buttons, so they never reach the chart.
    MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons; onWheel: wheel.accepted = true }

    Item {
        id: title
        x: 6
        y: 4
        width: palette.width - 12
        height: 20
        Text {
            text: "画线工具"
            color: "#F0B90B"
            font.family: "Microsoft YaHei"
            font.pixelSize: 13
            font.bold: true
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "paletteClose"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: "✕"
            color: closeArea.containsMouse ? "#FFFFFF" : "#8C939D"
            font.pixelSize: 13
            MouseArea { id: closeArea; anchors.fill: parent; hoverEnabled: true; onClicked: palette.closeRequested() }
        }
    }

    Grid {
        id: grid
        x: 6
        y: title.y + title.height + 4
        columns: 2
        spacing: 3
        Repeater {
            model: palette.tools
            Rectangle {
                objectName: "tool_" + modelData.cls
                width: 77
                height: 22
                radius: 2
                color: toolArea.pressed ? "#2E4A78" : (toolArea.containsMouse ? "#2C3139" : "#262A30")
                Text {
                    anchors.centerIn: parent
                    text: modelData.name
                    color: modelData.cls === "clear" ? "#FF8A80" : "#E6E8EB"
                    font.family: "Microsoft YaHei"
                    font.pixelSize: 12
                }
                MouseArea {
                    id: toolArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: palette.view.selectPaintTool(modelData.cls)
                }
            }
        }
    }
}
