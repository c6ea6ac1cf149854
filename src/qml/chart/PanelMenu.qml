import QtQuick 2.15
import QtQuick.Controls 2.15
import "../js/SecurityQuery.js" as SecurityQuery

// The context menu of a chart panel (a right press the paint board does not
// take): chart kind and cycle, the crosshair, zoom, indicators, superposed
// securities and the default layout. Every entry acts through the security
// view, so the menu and the keys and tool bars do the same thing.
ChartMenu {
    id: menu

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
        text: menu.kline ? "分时图" : "K线图"
        onTriggered: menu.view.updateQuery({ chart: "mk_line" })
    }
    ChartMenu {
        id: cycleMenu
        title: "分析周期"
        Instantiator {
            model: SecurityQuery.CYCLE_ORDER
            delegate: ChartMenuItem {
                objectName: "menuCycle" + modelData
                text: SecurityQuery.cycleName(modelData)
                marked: menu.kline && menu.view.cycle === modelData
                onTriggered: menu.view.updateQuery({ chart: "kline", cycle: modelData })
            }
            onObjectAdded: cycleMenu.insertItem(index, object)
            onObjectRemoved: cycleMenu.removeItem(object)
        }
    }
    MenuSeparator {
        contentItem: Rectangle { implicitWidth: 170; implicitHeight: 1; color: "#3A3E46" }
    }
    ChartMenuItem {
        objectName: "menuCrosshair"
        text: menu.view && menu.view.crosshairShown ? "隐藏十字光标" : "显示十字光标"
        onTriggered: menu.view.toggleCrosshair()
    }
    ChartMenuItem {
        objectName: "menuZoomIn"
        visible: menu.kline
        text: "放大 (↑)"
        onTriggered: menu.view.handleChartKey(Qt.Key_Up)
    }
    ChartMenuItem {
        objectName: "menuZoomOut"
        visible: menu.kline
        text: "缩小 (↓)"
        onTriggered: menu.view.handleChartKey(Qt.Key_Down)
    }
    MenuSeparator {
        contentItem: Rectangle { implicitWidth: 170; implicitHeight: 1; color: "#3A3E46" }
    }
    ChartMenuItem {
        objectName: "menuFormulas"
        text: menu.onSubChart ? "更换指标…" : "添加指标…"
        onTriggered: menu.view.openFormulaMenu(menu.panel)
    }
    ChartMenuItem {
        objectName: "menuRemoveSub"
        visible: menu.onSubChart
        text: "删除指标"
        onTriggered: menu.view.removeSubChart(menu.panel)
    }
    ChartMenuItem {
        objectName: "menuSuperpose"
        text: "叠加品种…"
        onTriggered: menu.view.openSuperposeDialog()
    }
    ChartMenuItem {
        objectName: "menuClearSuperposition"
        enabled: menu.view !== null && menu.view.overlayCount > 0
        text: "清除叠加"
        onTriggered: menu.view.clearSuperposition()
    }
    ChartMenuItem {
        objectName: "menuDefaultLayout"
        text: "恢复默认指标"
        onTriggered: menu.view.restoreDefaultLayout()
    }
}
