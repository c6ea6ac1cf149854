import QtQuick 2.15
import CChipDistribution 1.0
import "../theme"

// The chip column at the right of the security view: the chip distribution
// beside the main K-line chart, on its price axis and following its
// crosshair, with the chip-type buttons "黄", "远" and "近" in its title
// row. Shown for the K-lines it applies to while the user wants it.
Item {
    id: column

    // The view's panel stack (QView); the chips follow its main chart.
    property var stack: null
    // Whether the chart shown is one the chips apply to (the view decides).
    property bool applies: false
    // The user's choice (the chart menu's entry).
    property bool wanted: true
    readonly property var chart: stack && stack.mainPanel ? stack.mainPanel.chart : null
    readonly property int chipType: chips.chipType
    readonly property int referenceBar: chips.referenceBar

    function toggle() {
        wanted = !wanted
    }

    // A second click on "远" or "近" goes back to the plain profile.
    function choose(type) {
        chips.setChipType(chips.chipType === type ? 0 : type)
    }

    width: 280
    visible: applies && wanted

    onChartChanged: if (chart) chips.bindSyncDataSignal(chart)

    CChipDistribution {
        id: chips
        objectName: "chipDistribution"
        anchors.fill: parent
    }

    // The main chart signals its own crosshair and window moves; the stack
    // also reports a pointer over a sub-chart (the main chart's crosshair
    // follows it silently) and windows moved from a sub-chart.
    Connections {
        target: column.stack
        function onCrosshairMoved(mouseX, barIndex) {
            if (column.chart)
                chips.onCrosshairChange(column.chart, barIndex, -1)
        }
        function onWindowChanged() {
            var c = column.chart
            if (c)
                chips.onReCalcShow(c.getBegin(), c.getEnd(), c.getkShowNumber(), c.getCrosshairPos())
        }
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 2
        y: 1
        spacing: 2
        Repeater {
            model: [{ label: "黄", type: 0 }, { label: "远", type: 1 }, { label: "近", type: 2 }]
            Rectangle {
                readonly property bool chosen: chips.chipType === modelData.type
                objectName: "chipType" + modelData.type
                width: 22
                height: 18
                radius: Theme.radius
                color: chosen ? Theme.selection : (typeMouse.containsMouse ? Theme.hover : Theme.panelRaised)
                border.color: Theme.border
                Text {
                    anchors.centerIn: parent
                    text: modelData.label
                    color: parent.chosen ? Theme.accent : Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                }
                MouseArea {
                    id: typeMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: column.choose(modelData.type)
                }
            }
        }
    }
}
