import QtQuick 2.15
import QtQuick.Controls 2.15

// The statistics of a range of bars of the main chart: the counts of rising,
// falling and flat bars, start and end price, extremes, change, amplitude,
// volume, amount and turnover. The start and end dates can be picked here;
// the chart computes again and the dialog shows its answer.
Popup {
    id: dialog

    property var view: null
    property var chart: null
    // The chart's last statistics object.
    property var stats: ({ dates: [], sdate: "", edate: "", array1: [], array2: [] })

    width: 360
    modal: false
    focus: true
    padding: 10
    closePolicy: Popup.CloseOnEscape
    background: Rectangle { color: "#24272D"; border.color: "#3A3E46" }

    // Shows a statistics object of chart c (opens the dialog when closed).
    function show(c, json) {
        chart = c
        stats = json
        startBox.currentIndex = (json.dates || []).indexOf(json.sdate)
        endBox.currentIndex = (json.dates || []).lastIndexOf(json.edate)
        if (!opened)
            open()
    }

    function valueOf(name) {
        var all = (stats.array1 || []).concat(stats.array2 || [])
        for (var i = 0; i < all.length; ++i)
            if (all[i].name === name)
                return all[i].vol
        return ""
    }

    // The dates picked here go to the chart, which answers with new
    // statistics; a start after the end is swapped first.
    function pick(start, end) {
        if (!chart || !start || !end)
            return
        if (start > end) {
            var t = start
            start = end
            end = t
        }
        chart.setISStartEnd(start, end)
    }

    contentItem: Column {
        spacing: 8
        Row {
            width: parent.width
            Text {
                text: "区间统计"
                color: "#F0B90B"
                font.family: "Microsoft YaHei"
                font.pixelSize: 14
                font.bold: true
                width: parent.width - closeButton.width
            }
            Text {
                id: closeButton
                objectName: "intervalClose"
                text: "✕"
                color: closeArea.containsMouse ? "#FFFFFF" : "#8C939D"
                font.pixelSize: 14
                MouseArea { id: closeArea; anchors.fill: parent; hoverEnabled: true; onClicked: dialog.close() }
            }
        }
        Row {
            spacing: 6
            Text { text: "起始"; color: "#8C939D"; font.pixelSize: 12; anchors.verticalCenter: parent.verticalCenter }
            ComboBox {
                id: startBox
                objectName: "intervalStart"
                width: 130
                height: 26
                model: dialog.stats.dates || []
                onActivated: dialog.pick(textAt(index), endBox.currentText)
            }
            Text { text: "终止"; color: "#8C939D"; font.pixelSize: 12; anchors.verticalCenter: parent.verticalCenter }
            ComboBox {
                id: endBox
                objectName: "intervalEnd"
                width: 130
                height: 26
                model: dialog.stats.dates || []
                onActivated: dialog.pick(startBox.currentText, textAt(index))
            }
        }
        Row {
            spacing: 16
            Repeater {
                model: [dialog.stats.array1 || [], dialog.stats.array2 || []]
                Column {
                    property var items: modelData
                    width: 160
                    spacing: 3
                    Repeater {
                        model: parent.items
                        Item {
                            width: 160
                            height: 20
                            Text {
                                text: modelData.name
                                color: "#8C939D"
                                font.family: "Microsoft YaHei"
                                font.pixelSize: 13
                                anchors.verticalCenter: parent.verticalCenter
                            }
                            Text {
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                text: modelData.vol
                                color: "#E6E8EB"
                                font.family: "Microsoft YaHei"
                                font.pixelSize: 13
                            }
                        }
                    }
                }
            }
        }
    }
}
