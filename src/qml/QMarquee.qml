import QtQuick 2.15
import QBaseService 1.0
import "theme"
import "js/JSHttp.js" as JSHttp
import "js/IndexFormat.js" as IndexFormat

// One line along the home tab: the market totals of the back office
// ("url.market_total": A-share amount, risers and fallers of both markets)
// at the left, the marquee texts ("url.marque") running from right to left
// beside them. A marquee text with a link opens it on a click. Both are asked
// for again every minute.
Rectangle {
    id: marquee

    property var texts: []
    property var totals: null
    property int refreshInterval: 60000
    // Pixels per second of the running text.
    property real speed: 60

    signal openRoute(string title, string url)

    function refresh() {
        var textUrl = baseService.getServerAddressValue("url.marque")
        if (String(textUrl).length > 0) {
            JSHttp.getData(textUrl, {}, {}, function (ok, reply) {
                if (ok && reply.code === "0000" && Array.isArray(reply.result))
                    texts = reply.result
            })
        }
        var totalUrl = baseService.getServerAddressValue("url.market_total")
        if (String(totalUrl).length > 0) {
            JSHttp.getData(totalUrl, {}, {}, function (ok, reply) {
                if (ok && reply.code === "0000" && reply.result && Array.isArray(reply.result.markets)
                        && reply.result.markets.length > 0)
                    totals = reply.result.markets[0]
            })
        }
    }

    function totalsText() {
        if (totals === null)
            return ""
        return "两市成交 " + IndexFormat.amount(totals.amount)
    }

    height: 24
    color: Theme.titleBar
    clip: true
    Component.onCompleted: refresh()

    QBaseService { id: baseService }

    Timer {
        interval: marquee.refreshInterval
        repeat: true
        running: marquee.visible
        onTriggered: marquee.refresh()
    }

    Row {
        id: totalsRow
        objectName: "marketTotals"
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        visible: marquee.totals !== null
        Text {
            text: marquee.totalsText()
            color: Theme.accent
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
        }
        Text {
            text: marquee.totals !== null ? "上涨 " + marquee.totals.rise : ""
            color: IndexFormat.RISE
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
        }
        Text {
            text: marquee.totals !== null ? "平盘 " + marquee.totals.flat : ""
            color: IndexFormat.FLAT
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
        }
        Text {
            text: marquee.totals !== null ? "下跌 " + marquee.totals.fall : ""
            color: IndexFormat.FALL
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
        }
        Text {
            text: marquee.totals !== null ? "涨停 " + marquee.totals.limit_up + "  跌停 " + marquee.totals.limit_down : ""
            color: Theme.textDim
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
        }
    }

    Item {
        id: lane
        anchors.left: totalsRow.visible ? totalsRow.right : parent.left
        anchors.leftMargin: 24
        anchors.right: parent.right
        anchors.rightMargin: 10
        height: parent.height
        clip: true

        Row {
            id: running
            objectName: "marqueeTexts"
            anchors.verticalCenter: parent.verticalCenter
            spacing: 48
            x: lane.width
            Repeater {
                model: marquee.texts
                Text {
                    text: modelData.text
                    color: textMouse.containsMouse && String(modelData.url).length > 0 ? Theme.link : Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                    MouseArea {
                        id: textMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        enabled: String(modelData.url).length > 0
                        cursorShape: Qt.PointingHandCursor
                        onClicked: marquee.openRoute(modelData.text, modelData.url)
                    }
                }
            }
        }

        NumberAnimation {
            target: running
            property: "x"
            from: lane.width
            to: -running.width
            duration: Math.max(1000, (lane.width + running.width) / marquee.speed * 1000)
            loops: Animation.Infinite
            running: marquee.visible && marquee.texts.length > 0 && lane.width > 0
        }
    }
}
