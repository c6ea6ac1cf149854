import QtQuick 2.15
import "theme"
import "chart"

// One index on the home tab: a title bar and its minute chart in
// `chartSlot`. A double-click on the chart opens the index's view.
Rectangle {
    id: indexView

    property string code: ""
    property int market: 0
    property string name: ""
    readonly property alias chartSlot: chartSlot

    signal open()

    color: Theme.panel
    border.color: Theme.border

    // Under the chart slot: a chart placed there takes the pointer first.
    MouseArea {
        anchors.fill: parent
        onDoubleClicked: indexView.open()
    }

    Rectangle {
        id: title
        width: parent.width
        height: 28
        color: Theme.panelRaised
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: indexView.open()
        }
        Text {
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            text: indexView.name
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal
            font.bold: true
        }
        Text {
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            text: indexView.code
            color: Theme.textDim
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
        }
    }

    Item {
        id: chartSlot
        anchors.top: title.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 1

        SmallChart {
            id: minuteChart
            objectName: "indexMinuteChart"
            anchors.fill: parent
            code: indexView.code
            market: indexView.market
        }
        MouseArea {
            id: chartPointer
            anchors.fill: parent
            hoverEnabled: true
            onPositionChanged: minuteChart.chart.updateMousePoint(minuteChart.chart, mouse.x, mouse.y)
            onExited: minuteChart.chart.updateMousePoint(minuteChart.chart, chartPointer.mouseX, -1)
            onDoubleClicked: indexView.open()
        }
    }

}
