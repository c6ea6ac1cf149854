import QtQuick 2.15
import MQModel 1.0
import TitleBar 1.0
import TimeBar 1.0

// A small minute chart of one security (the home tab's indices): its own
// data hub, the price and average lines with their scales, and the time
// axis. It follows the security while it is shown.
Item {
    id: minuteChart

    property string code: ""
    property int market: 0
    readonly property alias chart: chart
    property bool ready: false

    function subscribe() {
        if (!ready)
            return
        model.cancelMinute(0)
        if (code.length === 0)
            return
        model.getMinuteData(code, market, 0)
    }

    function refreshTimeBar() {
        timeBar.setChartType("mline")
        timeBar.setChartCycle(33)
        timeBar.setBeginEnd(chart.getBegin(), chart.getEnd())
        timeBar.setScales(chart.getTimeBarTime(5))
        timeBar.update()
    }

    onCodeChanged: subscribe()
    onMarketChanged: subscribe()

    Component.onCompleted: {
        chart.setLineType("mline")
        chart.setkShowNumber(242, false)
        chart.addFormula("MLINE", "MSCALES", "MCROSSHAIR", 0)
        chart.bindDataSignal(model, 0)
        ready = true
        subscribe()
    }

    MQModel { id: model }

    QChartPanel {
        id: chart
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: timeBar.top
        onDataUpdate: minuteChart.refreshTimeBar()

        TitleBar {
            width: parent.width
            height: 20
            leftPadding: 60
        }
    }

    TimeBar {
        id: timeBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 18
    }
}
