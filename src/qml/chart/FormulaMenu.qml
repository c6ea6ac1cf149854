import QtQuick 2.15
import QtQuick.Controls 2.15
import "../js/ChartLayout.js" as ChartLayout

// The formula tool bar's menu of one panel: the formulas of the catalogue
// (QBaseService) to show in the panel or add as a new sub-chart, the formula
// groups, removing the sub-chart, and the panel formula's parameters.
Popup {
    id: menu

    property var view: null
    property var baseService: null
    property var panel: null
    property var formulas: []
    property var groups: []
    property var params: []
    property bool editing: false

    width: 360
    height: Math.min(420, (view ? view.height : 420) - 40)
    modal: false
    focus: true
    padding: 6
    background: Rectangle { color: "#24272D"; border.color: "#3A3E46" }

    function openFor(p) {
        panel = p
        var kind = view.viewKind()
        var all = baseService.getFormulaNames(p.isMain ? 2 : 1, true)
        var list = []
        for (var i = 0; i < all.length; ++i)
            if (!ChartLayout.toolBarHides(kind, all[i].name) && all[i].name !== "KLINE" && all[i].name !== "MLINE"
                    && all[i].name !== "SKLINE" && all[i].name !== "SMLINE")
                list.push(all[i].name)
        formulas = list
        var g = baseService.getFormulaGroupNames()
        var names = []
        for (var j = 0; j < g.length; ++j)
            names.push(g[j].name)
        groups = names
        loadParams()
        editing = false
        x = Math.max(0, Math.min(p.x + 4, view.width - width))
        y = 40
        open()
    }

    function loadParams() {
        var list = baseService.getFormula(panel.formulaName)
        params = Array.isArray(list) ? list : []
    }

    function applyParams() {
        var args = []
        for (var i = 0; i < paramRepeater.count; ++i)
            args.push({ value: Number(paramRepeater.itemAt(i).valueText) })
        if (baseService.setFormulaParam(panel.formulaName, { args: args }))
            view.reloadFormulas()
        editing = false
        close()
    }

    contentItem: Flickable {
        clip: true
        contentHeight: body.height
        Column {
            id: body
            width: parent.width
            spacing: 4

            Text { text: menu.panel ? menu.panel.formulaName : ""; color: "#FFD200"; font.pixelSize: 14; font.bold: true }
            Row {
                spacing: 6
                Button {
                    text: "参数设置"
                    enabled: menu.params.length > 0
                    onClicked: menu.editing = !menu.editing
                }
                Button {
                    text: "删除"
                    visible: menu.panel !== null && !menu.panel.isMain
                    onClicked: { menu.view.removeSubChart(menu.panel); menu.close() }
                }
                Button {
                    text: "清除叠加"
                    visible: menu.panel !== null && menu.panel.isMain
                    onClicked: { menu.view.clearSuperposition(); menu.close() }
                }
            }
            Column {
                visible: menu.editing
                spacing: 3
                Repeater {
                    id: paramRepeater
                    model: menu.params
                    Row {
                        property alias valueText: field.text
                        spacing: 6
                        Text { width: 90; text: modelData.name; color: "#C8CCD4"; font.pixelSize: 13; anchors.verticalCenter: parent.verticalCenter }
                        TextField { id: field; width: 90; text: String(modelData.value); selectByMouse: true }
                        Text { text: modelData.min + " ~ " + modelData.max; color: "#7A808A"; font.pixelSize: 12; anchors.verticalCenter: parent.verticalCenter }
                    }
                }
                Row {
                    spacing: 6
                    Button { text: "确定"; onClicked: menu.applyParams() }
                    Button {
                        text: "恢复默认"
                        onClicked: {
                            var d = menu.baseService.getFormulaDefault(menu.panel.formulaName)
                            if (Array.isArray(d))
                                menu.params = d
                        }
                    }
                }
            }
            Text { text: "指标"; color: "#9BA1AB"; font.pixelSize: 12 }
            Flow {
                width: parent.width
                spacing: 4
                Repeater {
                    model: menu.formulas
                    Rectangle {
                        width: label.width + 12
                        height: 22
                        color: area.containsMouse ? "#3A3E46" : "#2A2D33"
                        Text { id: label; anchors.centerIn: parent; text: modelData; color: "#E6E6E6"; font.pixelSize: 12 }
                        MouseArea {
                            id: area
                            anchors.fill: parent
                            hoverEnabled: true
                            acceptedButtons: Qt.LeftButton | Qt.RightButton
                            // Left: show it in this panel; right: a new sub-chart.
                            onClicked: {
                                if (mouse.button === Qt.RightButton || menu.panel.isMain)
                                    menu.view.addFormulaChart(modelData)
                                else
                                    menu.view.replaceSubFormula(menu.panel, modelData)
                                menu.close()
                            }
                        }
                    }
                }
            }
            Text { text: "指标组合"; color: "#9BA1AB"; font.pixelSize: 12; visible: menu.view && menu.view.viewKind() === "kline" }
            Flow {
                width: parent.width
                spacing: 4
                visible: menu.view && menu.view.viewKind() === "kline"
                Repeater {
                    model: menu.groups
                    Rectangle {
                        width: glabel.width + 12
                        height: 22
                        color: garea.containsMouse ? "#3A3E46" : "#2A2D33"
                        Text { id: glabel; anchors.centerIn: parent; text: modelData; color: "#E6E6E6"; font.pixelSize: 12 }
                        MouseArea {
                            id: garea
                            anchors.fill: parent
                            hoverEnabled: true
                            onClicked: { menu.view.applyFormulaGroup(modelData); menu.close() }
                        }
                    }
                }
            }
        }
    }
}
