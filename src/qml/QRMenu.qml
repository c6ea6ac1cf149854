import QtQuick 2.15
import QtQuick.Controls 2.15
import QMyStockService 1.0
import "chart"
import "js/MyStockEdits.js" as MyStockEdits

// The right-click menu of a quote table row: open the security's minute or
// K-line chart or its F10 page, and add it to or take it out of the
// watch-lists. In the watch-list view (`groupIndex` >= 0, the group shown)
// it also moves the security to another group and reorders it.
ChartMenu {
    id: quoteMenu

    // The row's security view query (code, market, name, type, origin).
    property var info: null
    // The watch-list group the table shows; -1 in other tables.
    property int groupIndex: -1
    property var groups: []
    readonly property alias addMenu: addMenu
    readonly property alias moveMenu: moveMenu
    readonly property bool watched: info !== null && myStock.version >= 0 && myStock.isExist(info.code, info.market)

    signal openSecurity(var query)
    // A watch-list edit was refused; `message` says why.
    signal refused(string message)
    // The security now stands at `position` of the group shown.
    signal reordered(int position)

    // Opens at the pointer.
    function popupFor(rowInfo) {
        if (rowInfo === undefined || rowInfo === null)
            return
        info = rowInfo
        groups = myStock.getJson().result || []
        popup()
    }

    function open(chart) {
        var query = {}
        for (var key in info)
            query[key] = info[key]
        query.chart = chart
        openSecurity(query)
    }

    function report(result) {
        if (result && !result.ok && result.message)
            refused(result.message)
    }

    function positionInGroup() {
        if (groupIndex < 0 || groupIndex >= groups.length)
            return -1
        var codes = groups[groupIndex].codes || []
        for (var i = 0; i < codes.length; ++i) {
            if (codes[i].code === info.code && parseInt(codes[i].market_id, 10) === info.market)
                return i
        }
        return -1
    }

    function moveWithinGroup(step) {
        var at = positionInGroup()
        if (at < 0)
            return
        var to = step === 0 ? 0 : Math.max(0, at + step)
        if (to === at)
            return
        var result = MyStockEdits.moveStock(myStock, info.code, info.market, groupIndex, to)
        report(result)
        if (result.ok)
            reordered(to)
    }

    QMyStockService { id: myStock }

    ChartMenuItem { text: "分时走势"; onTriggered: quoteMenu.open("mline") }
    ChartMenuItem { text: "K线分析"; onTriggered: quoteMenu.open("kline") }
    ChartMenuItem { text: "个股资料 F10"; onTriggered: quoteMenu.open("f10") }
    MenuSeparator {}

    ChartMenu {
        id: addMenu
        title: "加入自选"
        enabled: !quoteMenu.watched && quoteMenu.groups.length > 0
        Instantiator {
            model: quoteMenu.groups
            delegate: ChartMenuItem {
                text: modelData.group_name
                onTriggered: quoteMenu.report(MyStockEdits.addStock(myStock, index, quoteMenu.info.code, quoteMenu.info.market))
            }
            onObjectAdded: addMenu.insertItem(index, object)
            onObjectRemoved: addMenu.removeItem(object)
        }
    }
    ChartMenuItem {
        text: "删除自选"
        visible: quoteMenu.watched
        onTriggered: quoteMenu.report(MyStockEdits.removeStock(myStock, quoteMenu.info.code, quoteMenu.info.market))
    }
    ChartMenu {
        id: moveMenu
        title: "移动到分组"
        enabled: quoteMenu.watched && quoteMenu.groups.length > 1
        Instantiator {
            model: quoteMenu.groups
            delegate: ChartMenuItem {
                text: modelData.group_name
                enabled: index !== quoteMenu.groupIndex
                onTriggered: quoteMenu.report(MyStockEdits.moveStock(myStock, quoteMenu.info.code, quoteMenu.info.market, index, 0))
            }
            onObjectAdded: moveMenu.insertItem(index, object)
            onObjectRemoved: moveMenu.removeItem(object)
        }
    }
    ChartMenuItem { text: "置顶"; visible: quoteMenu.groupIndex >= 0; onTriggered: quoteMenu.moveWithinGroup(0) }
    ChartMenuItem { text: "上移"; visible: quoteMenu.groupIndex >= 0; onTriggered: quoteMenu.moveWithinGroup(-1) }
    ChartMenuItem { text: "下移"; visible: quoteMenu.groupIndex >= 0; onTriggered: quoteMenu.moveWithinGroup(1) }
}
