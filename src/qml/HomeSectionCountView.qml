import QtQuick 2.15
import IndexSectionCountModel 1.0
import "theme"
import "js/IndexFormat.js" as IndexFormat

// The rise/fall distribution on the home tab: twelve bars from 涨停 down to
// 跌停 for the whole market, Shanghai, Shenzhen or ChiNext (tabs), each as
// high as its share of the largest bucket, red for rises and green for
// falls, with the counts of risers, flat and fallers above.
Rectangle {
    id: view

    readonly property alias model: countModel
    readonly property var boards: [
        { "block": 1101, "name": "沪深" },
        { "block": 1102, "name": "上证" },
        { "block": 1103, "name": "深证" },
        { "block": 1106, "name": "创业板" }
    ]

    color: Theme.panel
    border.color: Theme.border

    IndexSectionCountModel { id: countModel }

    Rectangle {
        id: title
        x: 1
        y: 1
        width: parent.width - 2
        height: 28
        color: Theme.panelRaised
        Text {
            id: heading
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            text: "涨跌分布"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal
            font.bold: true
        }
        Row {
            anchors.left: heading.right
            anchors.leftMargin: 14
            height: parent.height
            Repeater {
                model: view.boards
                delegate: Rectangle {
                    objectName: "distributionTab"
                    readonly property bool current: countModel.block === modelData.block
                    width: tabText.implicitWidth + 18
                    height: parent.height
                    color: current ? Theme.panel : tabMouse.containsMouse ? Theme.hover : "transparent"
                    Text {
                        id: tabText
                        anchors.centerIn: parent
                        text: modelData.name
                        color: parent.current ? Theme.accent : Theme.textDim
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontSmall
                    }
                    MouseArea {
                        id: tabMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: countModel.block = modelData.block
                    }
                }
            }
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            Text {
                objectName: "riseTotal"
                text: "上涨 " + countModel.riseCount
                color: IndexFormat.RISE
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall
            }
            Text {
                text: "平盘 " + countModel.flatCount
                color: IndexFormat.FLAT
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall
            }
            Text {
                objectName: "fallTotal"
                text: "下跌 " + countModel.fallCount
                color: IndexFormat.FALL
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall
            }
        }
    }

    Item {
        id: chartArea
        anchors.top: title.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8

        readonly property real slot: width / Math.max(1, countModel.rowCount())
        readonly property real labelHeight: 18
        readonly property real barSpace: height - 2 * labelHeight

        // The base line of the bars.
        Rectangle {
            y: chartArea.labelHeight + chartArea.barSpace
            width: parent.width
            height: 1
            color: Theme.border
        }

        Repeater {
            model: countModel
            delegate: Item {
                objectName: "distributionBar"
                readonly property real ratio: model.count >= 0 ? Number(countModel.getCurRatio(index)) : 0
                readonly property color tone: model.type > 0 ? IndexFormat.RISE : IndexFormat.FALL
                x: index * chartArea.slot
                width: chartArea.slot
                height: chartArea.height

                Rectangle {
                    id: bar
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.max(4, chartArea.slot * 0.56)
                    height: Math.max(model.count > 0 ? 1 : 0, parent.ratio * chartArea.barSpace)
                    y: chartArea.labelHeight + chartArea.barSpace - height
                    color: parent.tone
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: bar.top
                    anchors.bottomMargin: 2
                    text: model.count
                    color: parent.tone
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: chartArea.labelHeight + chartArea.barSpace + 3
                    text: model.section
                    color: Theme.textDim
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                }
            }
        }
    }
}
