import QtQuick 2.15
import QBaseService 1.0
import QMyStockService 1.0
import "theme"
import "js/SecurityQuery.js" as SecurityQuery
import "js/Database.js" as Sql

// The security view. This file holds its query handling (security, minute
// or K-line chart, cycle, tick list, information pages) and its header; the
// chart panels take the place of `chartArea`.
FocusScope {
    id: mqView

    property var state: SecurityQuery.initialState()
    readonly property string code: state.code
    readonly property int market: state.market
    readonly property string securityName: state.name
    readonly property string chart: state.chart
    readonly property int cycle: state.cycle
    readonly property bool detailShown: state.detail
    // Counts the subscriptions the view asked for (one per change of
    // security, chart kind or K-line cycle).
    property int subscriptions: 0

    // Tab title (and, when not empty, route) of this view changed.
    signal updateTabsUrl(string title, string url)
    signal changeToMQView(var query)
    // Opens a route through the main window's navigation.
    signal openRoute(string title, string url)

    function setQuery(query) {
        applyQuery(query)
    }

    function updateQuery(query) {
        applyQuery(query)
    }

    function applyQuery(query) {
        var before = state
        var result = SecurityQuery.apply(state, query || {})
        var next = result.state
        if (next.name.length === 0 && next.code.length > 0) {
            var info = Sql.dbGetStockInfo(next.code, next.market)
            if (info !== null)
                next.name = info.name
        }
        state = next
        if (result.resubscribe)
            subscribe()
        if (next.name !== before.name || next.code !== before.code)
            updateTabsUrl(next.name.length > 0 ? next.name : next.code, "")
        if (result.webPage.length > 0)
            openWebPage(result.webPage)
    }

    // "+自选" / "删自选": edits the watch-list document and queues the edit
    // for the back office. A security joins the first group.
    function toggleMyStock() {
        if (code.length === 0)
            return
        var group
        if (myStock.isExist(code, market)) {
            group = myStock.getGroup(code, market)
            myStock.removeStock(code, market)
            Sql.dbAddMyStockCmd("DEL", code, market, group.group_id, group.group_name)
        } else {
            myStock.addStock(0, code, market)
            group = myStock.getGroup(code, market)
            if (group !== undefined && group !== null)
                Sql.dbAddMyStockCmd("ADD", code, market, group.group_id, group.group_name)
        }
    }

    // The chart panels hook in here: cancel what the view held, then ask for
    // the minute or K-line data of the current security.
    function subscribe() {
        subscriptions += 1
    }

    function openWebPage(page) {
        var base = baseService.getServerAddressValue("url." + page)
        if (base === undefined || base === null || String(base).length === 0 || code.length === 0)
            return
        var url = String(base) + (String(base).indexOf("?") < 0 ? "?" : "&") + "code=" + code + "&market=" + market
        openRoute(SecurityQuery.webPageTitle(page) + " " + securityName, url)
    }

    QBaseService { id: baseService }
    QMyStockService {
        id: myStock
        property int version: 0
        onUpdateMyStock: version += 1
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Rectangle {
        id: header
        width: parent.width
        height: 30
        color: Theme.panel
        Row {
            anchors.verticalCenter: parent.verticalCenter
            x: 12
            spacing: 14
            Text {
                objectName: "securityTitle"
                text: mqView.securityName + "  " + mqView.code
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontLarge
                font.bold: true
            }
            Text {
                objectName: "chartMode"
                text: mqView.chart === "kline" ? SecurityQuery.cycleName(mqView.cycle) : "分时"
                color: Theme.accent
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
                anchors.verticalCenter: parent.verticalCenter
            }
            QButton {
                objectName: "myStockToggle"
                anchors.verticalCenter: parent.verticalCenter
                height: 22
                fontSize: Theme.fontSmall
                visible: mqView.code.length > 0
                text: myStock.version >= 0 && myStock.isExist(mqView.code, mqView.market) ? "删自选" : "+自选"
                onClicked: mqView.toggleMyStock()
            }
        }
    }

    Item {
        id: chartArea
        objectName: "chartArea"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: detailArea.visible ? detailArea.left : parent.right
        anchors.bottom: parent.bottom

        Text {
            anchors.centerIn: parent
            text: (mqView.chart === "kline" ? SecurityQuery.cycleName(mqView.cycle) + " K线图" : "分时走势图") + "（图表区）"
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontLarge
        }
    }

    Rectangle {
        id: detailArea
        objectName: "detailArea"
        visible: mqView.detailShown
        anchors.top: header.bottom
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: 260
        color: Theme.panel
        Text {
            anchors.centerIn: parent
            text: "成交明细"
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal
        }
    }
}
