import QtQuick 2.15
import "theme"
import "js/QuoteTable.js" as QuoteTable

// The sectors and blocks a security belongs to (industry, region, concepts
// and the market boards), as a live table of their indices. Query: code,
// market and name. A row opens the sector's index; "成分股" beside the title
// opens the sector monitor.
FocusScope {
    id: strategyView

    property string code: ""
    property int market: 0
    property string securityName: ""
    readonly property alias table: table

    signal changeToMQView(var query)
    signal updateTabsUrl(string title, string url)
    signal openRoute(string title, string url)

    function setQuery(q) {
        q = q || {}
        var m = parseInt(q.market, 10)
        var changed = String(q.code || "") !== code || (isNaN(m) ? 0 : m) !== market
        code = String(q.code || "")
        market = isNaN(m) ? 0 : m
        securityName = q.name !== undefined ? String(q.name) : code
        if (changed || !table.subscribed)
            table.start(QuoteTable.FIELD_RATE, QuoteTable.ORDER_DOWN)
        updateTabsUrl(securityName + " 所属板块", "")
    }

    function updateQuery(q) {
        setQuery(q)
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Rectangle {
        id: topBar
        width: parent.width
        height: 30
        color: Theme.panelRaised
        Text {
            objectName: "strategyTitle"
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            text: strategyView.securityName + "  " + strategyView.code + "  所属板块"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontLarge
            font.bold: true
        }
        QButton {
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            implicitHeight: 22
            text: "板块监控"
            onClicked: strategyView.openRoute("板块监控", "app://qml/qml/QMarketBlockMonitor.qml")
        }
    }

    QTableView {
        id: table
        objectName: "strategyTable"
        anchors.top: topBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        focus: true
        mode: QuoteTable.MODE_OWNER_BLOCKS
        subscriber: function (model, field, order, rows) {
            if (strategyView.code.length > 0)
                model.getBlockIndex(strategyView.code, strategyView.market, field, order)
        }
        onRowActivated: strategyView.changeToMQView(info)
        onRowMenuRequested: rowMenu.popupFor(info)
    }

    QRMenu {
        id: rowMenu
        onOpenSecurity: strategyView.changeToMQView(query)
    }

    Text {
        anchors.centerIn: table
        visible: table.rows === 0
        text: strategyView.code.length > 0 ? "暂无所属板块" : "请选择股票"
        color: Theme.textMuted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontNormal
    }
}
