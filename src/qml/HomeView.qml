import QtQuick 2.15
import QtQuick.Layouts 1.15
import QMyStockService 1.0
import "theme"

// The home tab: the main indices, each with its minute chart, the rise/fall
// distribution and the news below them, the first watch-list group beside
// them and the market totals with the marquee along the bottom. Clicking an
// index opens its security view; a news item opens in a browser tab.
FocusScope {
    id: homeView

    property var indices: [
        { "code": "1A0001", "market": 1, "name": "上证指数" },
        { "code": "399001", "market": 2, "name": "深证成指" },
        { "code": "399006", "market": 2, "name": "创业板指" },
        { "code": "1A0004", "market": 1, "name": "沪深300" }
    ]

    signal changeToMQView(var query)
    signal updateTabsUrl(string title, string url)
    signal openRoute(string title, string url)

    function setQuery(query) {}
    function updateQuery(query) {}

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    GridLayout {
        id: grid
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.right: side.left
        anchors.margins: 6
        height: (parent.height - marquee.height) * 0.62
        columns: 2
        rowSpacing: 6
        columnSpacing: 6

        Repeater {
            model: homeView.indices
            HomeIndexView {
                Layout.fillWidth: true
                Layout.fillHeight: true
                code: modelData.code
                market: modelData.market
                name: modelData.name
                onOpen: homeView.changeToMQView({ "code": code, "market": market, "name": name })
            }
        }
    }

    HomeSectionCountView {
        id: distribution
        objectName: "homeDistribution"
        anchors.left: parent.left
        anchors.top: grid.bottom
        anchors.bottom: marquee.top
        anchors.margins: 6
        width: (grid.width - 6) / 2
    }

    HomeNewsView {
        id: news
        objectName: "homeNews"
        anchors.left: distribution.right
        anchors.right: side.left
        anchors.top: grid.bottom
        anchors.bottom: marquee.top
        anchors.margins: 6
        onOpenRoute: homeView.openRoute(title, url)
    }

    QMarquee {
        id: marquee
        objectName: "homeMarquee"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        onOpenRoute: homeView.openRoute(title, url)
    }

    HomeMyStockView {
        id: side
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: marquee.top
        anchors.margins: 6
        width: Math.min(440, parent.width * 0.34)
        onOpen: homeView.changeToMQView(query)
    }
}
