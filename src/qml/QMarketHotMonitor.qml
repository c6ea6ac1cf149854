import QtQuick 2.15
import "theme"
import "chart"

// 短线精灵: the short-term movers of the whole market (or of the security
// the query names) as they happen (large
// orders, rapid moves, limits, new highs and lows, volume surges), newest
// last, in four column groups. Click selects; double-click opens the
// security; the wheel, PageUp/PageDown and Home/End scroll, and the list
// follows the newest tips again once scrolled to the end.
FocusScope {
    id: monitor

    signal changeToMQView(var query)
    signal updateTabsUrl(string title, string url)

    // Without a code: the whole market; with code and market: that security.
    function setQuery(q) {
        var query = q || {}
        var market = parseInt(query.market, 10)
        tips.market = isNaN(market) ? 0 : market
        tips.code = query.code !== undefined ? String(query.code) : ""
    }

    function updateQuery(q) {
        setQuery(q)
    }

    Keys.onPressed: {
        if (tips.handleKey(event.key))
            event.accepted = true
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Rectangle {
        id: titleBar
        width: parent.width
        height: 28
        color: Theme.panel
        Text {
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            text: "短线精灵"
            color: Theme.accent
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontLarge
            font.bold: true
        }
        Text {
            objectName: "hotCount"
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            text: tips.count > 0 ? "共 " + tips.count + " 条" + (tips.following ? "" : "  (已暂停跟随，按 End 或滚动到底部恢复)")
                                 : "等待行情提示…"
            color: Theme.textDim
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
        }
    }

    StockTipList {
        id: tips
        objectName: "hotTips"
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        style: 0
        wholeMarket: true
        pageSize: 1000
        onOpenSecurity: monitor.changeToMQView(query)
    }
}
