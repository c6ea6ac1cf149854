import QtQuick 2.15
import QtQuick.Controls 2.15
import "../js/SecurityQuery.js" as SecurityQuery

// The context menu of a chart panel (a right press the paint board does not
// take): chart kind and cycle, the crosshair, zoom, indicators, superposed
// securities and the default layout. Every entry acts through the security
// view, so the menu and the keys and tool bars do the same thing.
ChartMenu {
    id: panelMenu

    // The security view and the panel the menu was opened on.
    property var view: null
    property var panel: null
    readonly property bool kline: view !== null && view.chart === "kline"
    readonly property bool onSubChart: panel !== null && !panel.isMain

    // Opens at (x, y) of panel p. The menu hangs on the view, not on the
    // panel: several entries rebuild or remove the panel it was opened on.
    function openFor(p, x, y) {
        panel = p
        var at = p.mapToItem(view, x, y)
        popup(view, at.x, at.y)
    }

    ChartMenuItem {
        objectName: "menuKind"
        text: panelMenu.kline ? "分时图" : "K线图"
        onTriggered: panelMenu.view.updateQuery({ chart: "mk_line" })
    }
    ChartMenu {
        id: cycleMenu
        title: "分析周期"
        Instantiator {
            model: SecurityQuery.CYCLE_ORDER
            delegate: ChartMenuItem {
                objectName: "menuCycle" + modelData
                text: SecurityQuery.cycleName(modelData)
                marked: panelMenu.kline && panelMenu.view.cycle === modelData
                onTriggered: panelMenu.view.updateQuery({ chart: "kline", cycle: modelData })
            }
            onObjectAdded: cycleMenu.insertItem(index, object)
            onObjectRemoved: cycleMenu.removeItem(object)
        }
    }
    ChartMenu {
        id: adjustMenu
        title: "复权"
        Instantiator {
            model: [{ cmd: "", name: "不复权" }, { cmd: "fd", name: "前复权" }, { cmd: "bd", name: "后复权" }]
            delegate: ChartMenuItem {
                objectName: "menuAdjust" + (modelData.cmd.length > 0 ? modelData.cmd : "none")
                text: modelData.name
                marked: panelMenu.view !== null && panelMenu.view.dividendCmd === modelData.cmd
                onTriggered: panelMenu.view.setDividendCommand(modelData.cmd)
            }
            onObjectAdded: adjustMenu.insertItem(index, object)
            onObjectRemoved: adjustMenu.removeItem(object)
        }
    }
    MenuSeparator {
        contentItem: Rectangle { implicitWidth: 170; implicitHeight: 1; color: "#3A3E46" }
    }
    ChartMenuItem {
        objectName: "menuCrosshair"
        text: panelMenu.view && panelMenu.view.crosshairShown ? "隐藏十字光标" : "显示十字光标"
        onTriggered: panelMenu.view.toggleCrosshair()
    }
    ChartMenuItem {
        objectName: "menuZoomIn"
        visible: panelMenu.kline
        text: "放大 (↑)"
        onTriggered: panelMenu.view.handleChartKey(Qt.Key_Up)
    }
    ChartMenuItem {
        objectName: "menuZoomOut"
        visible: panelMenu.kline
        text: "缩小 (↓)"
        onTriggered: panelMenu.view.handleChartKey(Qt.Key_Down)
    }
    MenuSeparator {
        contentItem: Rectangle { implicitWidth: 170; implicitHeight: 1; color: "#3A3E46" }
    }
    ChartMenuItem {
        objectName: "menuFormulas"
        text: panelMenu.onSubChart ? "更换指标…" : "添加指标…"
        onTriggered: panelMenu.view.openFormulaMenu(panelMenu.panel)
    }
    ChartMenuItem {
        objectName: "menuRemoveSub"
        visible: panelMenu.onSubChart
        text: "删除指标"
        onTriggered: panelMenu.view.removeSubChart(panelMenu.panel)
    }
    ChartMenuItem {
        objectName: "menuSuperpose"
        text: "叠加品种…"
        onTriggered: panelMenu.view.openSuperposeDialog()
    }
    ChartMenuItem {
        objectName: "menuClearSuperposition"
        enabled: panelMenu.view !== null && panelMenu.view.overlayCount > 0
        text: "清除叠加"
        onTriggered: panelMenu.view.clearSuperposition()
    }
    MenuSeparator {
        contentItem: Rectangle { implicitWidth: 170; implicitHeight: 1; color: "#3A3E46" }
    }
    ChartMenuItem {
        objectName: "menuPalette"
        text: panelMenu.view && panelMenu.view.paletteShown ? "关闭画线工具" : "画线工具"
        onTriggered: panelMenu.view.paletteShown = !panelMenu.view.paletteShown
    }
    ChartMenuItem {
        objectName: "menuIntervalStatistics"
        visible: panelMenu.kline
        text: "区间统计"
        onTriggered: panelMenu.view.startIntervalStatistics()
    }
    ChartMenuItem {
        objectName: "menuChips"
        visible: panelMenu.view !== null && panelMenu.view.chipColumn.applies
        text: panelMenu.view && panelMenu.view.chipColumn.wanted ? "隐藏筹码分布" : "筹码分布"
        onTriggered: panelMenu.view.chipColumn.toggle()
    }
    ChartMenuItem {
        objectName: "menuDefaultLayout"
        text: "恢复默认指标"
        onTriggered: panelMenu.view.restoreDefaultLayout()
    }
}
