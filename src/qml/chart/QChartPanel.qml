import QtQuick 2.15
import QChart 1.0
import FChart 1.0

// One chart panel: the chart item with its formula-output layers. The
// chart reads "subFChart" (one FChart per pane set, in pane-set order) and
// calls destroyFChart when a pane set goes away.
//
// Stacking, bottom to top: the panel's background, the output layers, then
// what the chart paints itself (scales, crosshair, drawings) and its other
// children (the title bar). The layers sit at negative z so the crosshair and
// the drawings lie over the candles; the chart therefore keeps a transparent
// fill and the background is the panel's own rectangle (backgroundColor).
QChart {
    id: chart

    property var subFChart: []
    property int fchartSerial: 0
    property alias backgroundColor: background.color

    fillColor: "transparent"

    Rectangle {
        id: background
        anchors.fill: parent
        z: -2
        color: "#FF191B1F"
    }

    // Adds a pane set running `name` on the next data set, with its own layer.
    function addFormula(name, scales, crosshair, color) {
        var layer = layerComponent.createObject(chart, { objectName: "subFChart_" + fchartSerial })
        fchartSerial += 1
        layer.setGray(color === undefined ? 0 : color)
        var index = subFChart.length
        var list = subFChart.slice()
        list.push(layer)
        subFChart = list
        appendFormula(index, name, scales, crosshair, color === undefined ? 0 : color)
        return layer
    }

    function destroyFChart(subObjectName) {
        var list = []
        for (var i = 0; i < subFChart.length; ++i) {
            if (subFChart[i].objectName === subObjectName) {
                // The layer's pane set is already gone and destroy() is
                // deferred: cut it loose first, so no resize before the
                // deletion makes it render from the freed pane set.
                subFChart[i].anchors.fill = undefined
                subFChart[i].visible = false
                subFChart[i].parent = null
                subFChart[i].destroy()
            }
            else
                list.push(subFChart[i])
        }
        subFChart = list
    }

    Component {
        id: layerComponent
        FChart {
            anchors.fill: parent
            z: -1
        }
    }
}
