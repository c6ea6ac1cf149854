import QtQuick 2.15
import TitleBar 1.0
import "../js/ChartLayout.js" as ChartLayout

// One panel of the security view's panel stack: a chart with its formula
// layers, its title bar and its tool bar, and the pointer rules of the
// panel. The panel decides nothing about other panels; it reports to the
// stack (QView), which relays.
Rectangle {
    id: panel

    property alias chart: chart
    property alias titleBar: titleBar
    property bool isMain: false
    // "kline" or "mline": selection rectangles only exist in K-line panels.
    property string lineType: "mline"
    // Name of the panel's first formula (the tool bar's caption).
    property string formulaName: ""
    property bool toolBarShown: formulaName !== "MLINE" && formulaName !== "分时成交"
    // Hold mode: every pointer move scrolls the window by one bar.
    property bool holdMode: false
    property bool selecting: selection.visible
    readonly property int leftPadding: 80
    // The height the panel stack gives this panel, handle included.
    property real wantedHeight: 0
    // Whether the panel stack shows this panel (a maximised sub-chart hides
    // the others).
    property bool shown: true
    visible: shown

    signal wheelUp()
    signal wheelDown()
    signal pointerMoved(var source, real x, real y)
    signal doubleClickedAt(var source, real x, real y)
    signal toolBarClicked(var source)
    signal contextMenuRequested(var source, real x, real y)

    color: "#FF191B1F"
    clip: true

    // Appends a formula to pane set `index`; a pane set that does not exist
    // yet gets its own layer.
    function appendToSet(index, name, scales, crosshair, colour) {
        if (index >= chart.subFChart.length)
            chart.addFormula(name, scales, crosshair, colour === undefined ? 0 : colour)
        else
            chart.appendFormula(index, name, scales, crosshair, colour === undefined ? 0 : colour)
    }

    // Removes pane sets from the end down to `keep` sets.
    function removeSetsFrom(keep) {
        while (chart.subFChart.length > keep) {
            if (!chart.removeFormula(chart.subFChart.length - 1, -1))
                break
        }
    }

    // The selection rectangle's zoom (at least ten bars from its first bar).
    function finishSelection() {
        if (!selection.visible)
            return
        selection.visible = false
        if (selection.width < 2)
            return
        var count = chart.getPointCount(0)
        if (count <= 0)
            return
        var w = ChartLayout.selectionWindow(chart.getXPoint(selection.x), chart.getXPoint(selection.x + selection.width),
                                            count)
        chart.reCalcShow(w.begin, w.end, w.shown, w.crosshair)
    }

    function scrollHold(x) {
        var leftwards = x < pointerArea.lastX
        pointerArea.lastX = x
        var w = ChartLayout.holdScroll(chart.getBegin(), chart.getEnd(), chart.getkShowNumber(),
                                       chart.getPointCount(0), leftwards)
        chart.reCalcShow(w.begin, w.end, chart.getkShowNumber(), chart.getCrosshairPos())
    }

    QChartPanel {
        id: chart
        anchors.fill: parent

        TitleBar {
            id: titleBar
            width: parent.width
            height: 20
            leftPadding: panel.leftPadding
            z: 2
        }
    }

    Rectangle {
        id: selection
        visible: false
        color: "#33FFFFFF"
        border.color: "#AAFFFFFF"
        border.width: 1
        property real anchorX: 0
        y: 20
        height: panel.height - 20
        z: 3
    }

    MouseArea {
        id: pointerArea
        property real lastX: 0
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        z: 1

        onWheel: {
            if (wheel.angleDelta.y > 0)
                panel.wheelUp()
            else if (wheel.angleDelta.y < 0)
                panel.wheelDown()
        }
        onPressed: {
            lastX = mouse.x
            if (mouse.button === Qt.RightButton) {
                panel.holdMode = false
                // A figure's menu or dropping the picked tool, else the panel's menu.
                if (chart.onRButtonDown(0, mouse.x, mouse.y))
                    return
                panel.contextMenuRequested(panel, mouse.x, mouse.y)
                return
            }
            // A press the paint board takes starts or edits a drawing.
            if (chart.onLButtonDown(0, mouse.x, mouse.y))
                return
            chart.clicked(chart)
            if (panel.lineType === "kline" && !panel.holdMode) {
                selection.anchorX = mouse.x
                selection.x = mouse.x
                selection.width = 0
                selection.visible = true
            }
        }
        onPositionChanged: {
            if (panel.holdMode) {
                if (Math.abs(mouse.x - lastX) >= 1)
                    panel.scrollHold(mouse.x)
                return
            }
            if (selection.visible && pressed) {
                selection.x = Math.min(selection.anchorX, mouse.x)
                selection.width = Math.abs(mouse.x - selection.anchorX)
                return
            }
            var leftHeld = pressed && (pressedButtons & Qt.LeftButton) ? 1 : 0
            if (chart.onMousePaintBoard(leftHeld, mouse.x, mouse.y))
                return
            panel.pointerMoved(panel, mouse.x, mouse.y)
        }
        onReleased: {
            panel.holdMode = false
            panel.finishSelection()
            if (mouse.button === Qt.LeftButton)
                chart.onLButtonUp(0, mouse.x, mouse.y)
        }
        onExited: chart.onLButtonLeave(0, mouseX, mouseY)
        onDoubleClicked: {
            selection.visible = false
            if (mouse.button === Qt.LeftButton)
                panel.doubleClickedAt(panel, mouse.x, mouse.y)
        }
    }

    // The tool bar: the panel's formula, in the left padding of its title row.
    Rectangle {
        id: toolBar
        objectName: "formulaToolBar"
        visible: panel.toolBarShown && panel.formulaName.length > 0
        x: 2
        y: 2
        z: 4
        width: panel.leftPadding - 6
        height: 16
        radius: 2
        color: toolMouse.containsMouse ? "#3A3E46" : "#2A2D33"
        Text {
            anchors.centerIn: parent
            width: parent.width - 6
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: panel.formulaName + " ▾"
            color: "#C8CCD4"
            font.pixelSize: 11
        }
        MouseArea {
            id: toolMouse
            anchors.fill: parent
            hoverEnabled: true
            onClicked: panel.toolBarClicked(panel)
        }
    }
}
