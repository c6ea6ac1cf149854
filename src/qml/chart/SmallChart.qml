import QtQuick 2.15
import MQModel 1.0
import TitleBar 1.0
import TimeBar 1.0
import "../js/SecurityQuery.js" as SecurityQuery

// A small chart of one security (the home tab's indices, the multi-stock
// view's tiles): its own data hub, the price line or the candles with their
// scales, and the time axis. `kind` ("mline" minute chart, "kline" K-line)
// and `cycle` are read once, when the chart is completed; `code` and
// `market` are followed while it lives. With `withPrice` the hub also
// subscribes the security's snapshot, for a PriceModel bound to `model`.
Item {
    id: smallChart

    property string code: ""
    property int market: 0
    property string kind: "mline"
    property int cycle: SecurityQuery.DAY
    property bool withPrice: false
    readonly property alias chart: chart
    readonly property alias model: model
    property bool ready: false

    // Bars a K-line tile asks for; a tile shows fewer.
    readonly property int klinePageSize: 120
    readonly property int klineShown: 60
    readonly property int minuteShown: 242
    // Time labels on the axis: dates are wider than clock times.
    readonly property int timeLabels: isKLine() ? 3 : 5

    function isKLine() {
        return kind === "kline"
    }

    function subscribe() {
        if (!ready)
            return
        model.cancelMinute(0)
        model.cancelKLine(0)
        model.cancelPrice()
        if (code.length === 0)
            return
        if (isKLine())
            model.getKLineData(code, market, klinePageSize, cycle, 0)
        else
            model.getMinuteData(code, market, 0)
        if (withPrice)
            model.getPriceData(code, market)
    }

    function refreshTimeBar() {
        timeBar.setChartType(isKLine() ? "kline" : "mline")
        timeBar.setChartCycle(isKLine() ? cycle : SecurityQuery.DAY)
        timeBar.setBeginEnd(chart.getBegin(), chart.getEnd())
        timeBar.setScales(chart.getTimeBarTime(timeLabels))
        timeBar.update()
    }

    onCodeChanged: subscribe()
    onMarketChanged: subscribe()

    Component.onCompleted: {
        if (isKLine()) {
            chart.setLineType("kline")
            chart.setCycle(cycle)
            chart.setkShowNumber(klineShown, false)
            chart.addFormula("KLINE", "KSCALES", "KCROSSHAIR", 0)
        } else {
            chart.setLineType("mline")
            chart.setkShowNumber(minuteShown, false)
            chart.addFormula("MLINE", "MSCALES", "MCROSSHAIR", 0)
        }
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
        onDataUpdate: smallChart.refreshTimeBar()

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
