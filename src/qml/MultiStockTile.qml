import QtQuick 2.15
import PriceModel 1.0
import "theme"
import "chart"
import "js/MultiStock.js" as MultiStock

// One security of the multi-stock view: its name, last price and change
// rate over a small minute or K-line chart. Click selects it, double-click
// opens it.
Rectangle {
    id: tile

    property string code: ""
    property int market: 0
    property string name: ""
    property string kind: "mline"
    property int cycle: 33
    property bool selected: false
    readonly property var figures: MultiStock.figures(price.close, price.pre_close, price.rf_rate, price.decimal)
    readonly property color toneColour: figures.tone === "rise" ? Theme.rise : (figures.tone === "fall" ? Theme.fall : Theme.flat)

    signal selectRequested()
    signal openRequested()

    color: Theme.panel
    border.color: selected ? Theme.accent : Theme.border

    PriceModel { id: price }
    Component.onCompleted: price.bindDataSignal(chart.model)

    Rectangle {
        id: title
        x: 1
        y: 1
        width: parent.width - 2
        height: 26
        color: Theme.panelRaised
        Row {
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            Text {
                objectName: "tileName"
                text: tile.name.length > 0 ? tile.name : tile.code
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
                font.bold: true
            }
            Text {
                objectName: "tilePrice"
                text: tile.figures.price
                color: tile.toneColour
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
            }
            Text {
                objectName: "tileRate"
                text: tile.figures.rate
                color: tile.toneColour
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
            }
        }
        Text {
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: tile.code
            color: Theme.textDim
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
        }
    }

    SmallChart {
        id: chart
        objectName: "tileChart"
        anchors.top: title.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 1
        kind: tile.kind
        cycle: tile.cycle
        withPrice: true
        code: tile.code
        market: tile.market
    }

    // Over the chart: the crosshair follows the pointer, presses select.
    MouseArea {
        id: pointer
        anchors.fill: parent
        hoverEnabled: true
        onPositionChanged: chart.chart.updateMousePoint(chart.chart, mouse.x - chart.x, mouse.y - chart.y)
        onExited: chart.chart.updateMousePoint(chart.chart, pointer.mouseX - chart.x, -1)
        onClicked: tile.selectRequested()
        onDoubleClicked: tile.openRequested()
    }
}
