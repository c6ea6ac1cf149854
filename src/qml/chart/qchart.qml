import QtQuick 2.15
import TitleBar 1.0
import QChartExtend 1.0
import "../js/ChartLayout.js" as ChartLayout

// One panel of the security view's panel stack: a chart with its formula
// layers, its title bar and its tool bar, and the pointer rules of the
// panel. The panel decides nothing about other panels; it reports to the
// stack (QView), which relays.
Rectangle {
    id: panel

    property alias chart: chart
    property alias titleBar: titleBar
    // The mark strip along the chart's bottom; made when the first marks arrive.
    property var extendStrip: null
    readonly property int extendStripHeight: 20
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
    // Asks the stack to switch hold mode on (a middle press, or a left
    // press with Ctrl) and tells it when the press that held ends.
    signal holdRequested(var source)
    signal holdEnded(var source)
    // A link of a mark's tip was chosen.
    signal extendLinkActivated(string url)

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

    function ensureExtendStrip() {
        if (extendStrip)
            return extendStrip
        var strip = extendComponent.createObject(chart)
        if (!strip) {
            console.warn("chart panel: " + extendComponent.errorString())
            return null
        }
        strip.setQChart(chart)
        strip.activeTip.connect(showMarkTip)
        extendStrip = strip
        return strip
    }

    // A mark group replaces the group of the same name.
    function setExtendGroup(json) {
        var strip = ensureExtendStrip()
        if (!strip)
            return
        strip.removeExtendData(json.name)
        strip.appendExtendData(json)
    }

    function removeExtendGroup(name) {
        if (extendStrip)
            extendStrip.removeExtendData(name)
    }

    // True when the strip takes the pointer (it rests on a slot with marks).
    function extendMouseMove(x, y) {
        if (extendStrip && extendStrip.mouseMove(x, y))
            return true
        hideMarkTipUnlessHovered()
        return false
    }

    // The tip stays while the pointer is on it, so its links can be chosen.
    function hideMarkTipUnlessHovered() {
        if (!tipArea.containsMouse)
            markTip.visible = false
    }

    function showMarkTip(x, y, items) {
        markTip.items = items
        markTip.x = Math.max(0, Math.min(x + 8, panel.width - markTip.width))
        markTip.y = Math.max(0, y - markTip.height - 4)
        markTip.visible = items.length > 0
    }

    function scrollHold(x) {
        var leftwards = x < pointerArea.lastX
        pointerArea.lastX = x
        var w = ChartLayout.holdScroll(chart.getBegin(), chart.getEnd(), chart.getkShowNumber(),
                                       chart.getPointCount(0), leftwards, chart.getCrosshairPos())
        chart.reCalcShow(w.begin, w.end, chart.getkShowNumber(), w.crosshair)
    }

    function endHold() {
        if (!holdMode)
            return
        holdMode = false
        holdEnded(panel)
    }

    // A right press: it ends hold mode and is spent on that; otherwise the
    // paint board may take it (a figure's own menu), else the panel's menu.
    function rightPress(x, y) {
        if (holdMode) {
            endHold()
            return
        }
        selection.visible = false
        if (chart.onRButtonDown(0, x, y))
            return
        contextMenuRequested(panel, x, y)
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

        // The chart hands each dividend reply over as one mark group.
        onSyncUpdateDividend: panel.setExtendGroup(json)
    }

    Component {
        id: extendComponent
        QChartExtend {
            width: chart.width
            height: panel.extendStripHeight
            y: chart.height - panel.extendStripHeight
            z: 1
        }
    }

    // The details of the marks under the pointer, with their links.
    Rectangle {
        id: markTip
        objectName: "markTip"
        property var items: []
        visible: false
        z: 5
        width: 240
        height: tipColumn.implicitHeight + 8
        color: "#E6252830"
        border.color: "#464D59"
        radius: 2
        MouseArea {
            id: tipArea
            anchors.fill: parent
            hoverEnabled: true
            onExited: markTip.visible = false
        }
        Column {
            id: tipColumn
            x: 4
            y: 4
            width: parent.width - 8
            spacing: 2
            Repeater {
                model: markTip.items
                Text {
                    width: tipColumn.width
                    wrapMode: Text.Wrap
                    color: modelData.url ? "#6FA8FF" : "#FFFFFF"
                    font.pixelSize: 12
                    text: modelData.detailed
                    MouseArea {
                        anchors.fill: parent
                        enabled: !!modelData.url
                        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                        onClicked: panel.extendLinkActivated(modelData.url)
                    }
                }
            }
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
        acceptedButtons: Qt.LeftButton | Qt.RightButton | Qt.MiddleButton
        cursorShape: panel.holdMode ? Qt.ClosedHandCursor : Qt.ArrowCursor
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
                panel.rightPress(mouse.x, mouse.y)
                return
            }
            if (mouse.button === Qt.MiddleButton) {
                panel.holdRequested(panel)
                return
            }
            // A press the paint board takes starts or edits a drawing.
            if (chart.onLButtonDown(0, mouse.x, mouse.y))
                return
            chart.clicked(chart)
            if (mouse.modifiers & Qt.ControlModifier)
                panel.holdRequested(panel)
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
            if (panel.extendMouseMove(mouse.x, mouse.y))
                return
            var leftHeld = pressed && (pressedButtons & Qt.LeftButton) ? 1 : 0
            if (chart.onMousePaintBoard(leftHeld, mouse.x, mouse.y))
                return
            panel.pointerMoved(panel, mouse.x, mouse.y)
        }
        onReleased: {
            panel.endHold()
            panel.finishSelection()
            if (mouse.button === Qt.LeftButton)
                chart.onLButtonUp(0, mouse.x, mouse.y)
        }
        onExited: {
            chart.onLButtonLeave(0, mouseX, mouseY)
            Qt.callLater(panel.hideMarkTipUnlessHovered)
        }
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
