import QtQuick 2.15
import "theme"
import "js/QuoteTable.js" as QuoteTable

// The sectors and blocks a security belongs to (industry, region, concepts
// and the market boards), as a live table of their indices. Query: code,
// market and name. The selected block's members are shown beside the list,
// live and ranked by change rate; Return or a double-click opens the
// block's index, "板块监控" the sector monitor.
FocusScope {
    id: strategyView

    property string code: ""
    property int market: 0
    property string securityName: ""
    property int memberBlock: 0
    property string memberName: ""
    readonly property alias table: table
    readonly property alias memberTable: members

    signal changeToMQView(var query)
    signal updateTabsUrl(string title, string url)
    signal openRoute(string title, string url)

    function setQuery(q) {
        q = q || {}
        var m = parseInt(q.market, 10)
        var changed = String(q.code || "") !== code || (isNaN(m) ? 0 : m) !== market
        if (changed) {
            memberBlock = 0
            memberName = ""
        }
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

    // The members of the block whose index is on `row` of the list.
    function showBlockAt(row) {
        var info = table.queryOf(row)
        if (info === null)
            return
        var block = table.model.getBlockId(info.code, Number(info.market))
        if (block <= 0 || block === memberBlock)
            return
        memberBlock = block
        memberName = info.name
        members.start(QuoteTable.FIELD_RATE, QuoteTable.ORDER_DOWN)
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
        anchors.bottom: parent.bottom
        width: Math.min(460, parent.width * 0.4)
        focus: true
        stretch: true
        horizontalScroll: false
        mode: QuoteTable.MODE_OWNER_BLOCKS
        subscriber: function (model, field, order, rows) {
            if (strategyView.code.length > 0)
                model.getBlockIndex(strategyView.code, strategyView.market, field, order)
        }
        onRowActivated: strategyView.changeToMQView(info)
        onRowMenuRequested: rowMenu.popupFor(info)
        onSelectedRowChanged: strategyView.showBlockAt(selectedRow)
        onRowsChanged: if (strategyView.memberBlock === 0) strategyView.showBlockAt(selectedRow)
    }

    Rectangle {
        id: membersTitle
        anchors.top: topBar.bottom
        anchors.left: table.right
        anchors.leftMargin: 4
        anchors.right: parent.right
        height: 28
        color: Theme.panelRaised
        Text {
            objectName: "strategyMembersTitle"
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            text: strategyView.memberName.length > 0 ? strategyView.memberName + " 成分股" : "成分股"
            color: Theme.accent
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal
            font.bold: true
        }
    }

    QTableView {
        id: members
        objectName: "strategyMemberTable"
        anchors.top: membersTitle.bottom
        anchors.left: membersTitle.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        mode: QuoteTable.MODE_RANKING
        subscriber: function (model, field, order, rows) {
            if (strategyView.memberBlock > 0)
                model.getQuotePeroidRealTime(strategyView.memberBlock, field, order, rows)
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
