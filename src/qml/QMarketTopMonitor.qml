import QtQuick 2.15
import QtQuick.Layouts 1.15
import "theme"
import "js/QuoteTable.js" as QuoteTable

// The composite ranking of one board (query: block): nine live lists on one
// screen, each ranking the board by one measure.
FocusScope {
    id: monitor

    property int block: 1101
    property int current: 0
    readonly property var lists: [
        { "title": "今日涨幅排名", "mode": 5, "field": 34, "order": QuoteTable.ORDER_DOWN },
        { "title": "快速涨幅排名", "mode": 6, "field": 42, "order": QuoteTable.ORDER_DOWN },
        { "title": "今日量比排名", "mode": 7, "field": 33, "order": QuoteTable.ORDER_DOWN },
        { "title": "今日跌幅排名", "mode": 5, "field": 34, "order": QuoteTable.ORDER_UP },
        { "title": "快速跌幅排名", "mode": 6, "field": 42, "order": QuoteTable.ORDER_UP },
        { "title": "今日振幅排名", "mode": 8, "field": 41, "order": QuoteTable.ORDER_DOWN },
        { "title": "今日委比前排名", "mode": 9, "field": 38, "order": QuoteTable.ORDER_DOWN },
        { "title": "今日委比后排名", "mode": 9, "field": 38, "order": QuoteTable.ORDER_UP },
        { "title": "今日总金额排名", "mode": 10, "field": 11, "order": QuoteTable.ORDER_DOWN }
    ]

    signal changeToMQView(var query)
    signal updateTabsUrl(string title, string url)

    function setQuery(q) {
        var b = parseInt((q || {}).block, 10)
        block = isNaN(b) ? 1101 : b
        for (var i = 0; i < grid.children.length; ++i) {
            if (grid.children[i].start)
                grid.children[i].start()
        }
    }

    function updateQuery(q) {
        setQuery(q)
    }

    function openRow(query) {
        changeToMQView(query)
    }

    // Tab moves the keyboard between the lists.
    Keys.onTabPressed: {
        current = (current + 1) % lists.length
        grid.children[current].table.forceActiveFocus()
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    GridLayout {
        id: grid
        objectName: "monitorGrid"
        anchors.fill: parent
        anchors.margins: 4
        columns: 3
        rowSpacing: 4
        columnSpacing: 4
        Repeater {
            model: monitor.lists
            QRTableView {
                Layout.fillWidth: true
                Layout.fillHeight: true
                title: modelData.title
                block: monitor.block
                mode: modelData.mode
                field: modelData.field
                order: modelData.order
                onRowActivated: monitor.openRow(info)
                onRowMenuRequested: rowMenu.popupFor(info)
            }
        }
    }

    QRMenu {
        id: rowMenu
        onOpenSecurity: monitor.changeToMQView(query)
    }
}
