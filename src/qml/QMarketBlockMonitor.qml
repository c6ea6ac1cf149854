import QtQuick 2.15
import IndexBoardModel 1.0
import "theme"
import "js/QuoteTable.js" as QuoteTable
import "js/IndexFormat.js" as IndexFormat

// Sector monitor: the industry, region and concept sectors (tabs), the five
// strongest and weakest of the category, every sector ranked by change rate,
// and the chosen sector's members as a live quote table ranked by change
// rate. Query: category (1014, 1015 or 1016; concept when absent).
FocusScope {
    id: monitor

    property var query: ({})
    property int category: 1014
    property string sectorName: ""
    property string sectorCode: ""
    property int sectorMarket: 1
    property int sectorBlock: 0
    readonly property alias conceptBoard: conceptBoard
    readonly property alias memberTable: members
    readonly property var categories: [
        { "category": 1014, "name": "行业板块" },
        { "category": 1015, "name": "地区板块" },
        { "category": 1016, "name": "概念板块" }
    ]

    signal changeToMQView(var query)
    signal updateTabsUrl(string title, string url)
    signal openRoute(string title, string url)

    function setQuery(q) {
        query = q || {}
        var c = parseInt(query.category, 10)
        chooseCategory(c === 1014 || c === 1015 || c === 1016 ? c : 1014)
    }

    function updateQuery(q) {
        setQuery(q)
    }

    function chooseCategory(c) {
        if (c === category && conceptBoard.rows > 0)
            return
        category = c
        sectorBlock = 0
        sectorName = ""
        members.model.clear()
        conceptBoard.category = c
        conceptBoard.start()
        extremes.getConceptData(0, 1, 10, c)
    }

    // Shows the members of the sector whose index is (code, market).
    function showSector(code, market, name) {
        var block = members.model.getBlockId(code, market)
        sectorCode = code
        sectorMarket = market
        sectorName = name
        if (block <= 0 || block === sectorBlock)
            return
        sectorBlock = block
        members.start(QuoteTable.FIELD_RATE, QuoteTable.ORDER_DOWN)
    }

    Component.onCompleted: {
        conceptBoard.category = category
        conceptBoard.start()
        extremes.getConceptData(0, 1, 10, category)
    }

    // The five strongest and the five weakest sectors of the category.
    IndexBoardModel { id: extremes }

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
            id: heading
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            text: "板块监控"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontLarge
            font.bold: true
        }
        Row {
            anchors.left: heading.right
            anchors.leftMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Repeater {
                model: monitor.categories
                delegate: Rectangle {
                    objectName: "categoryTab"
                    readonly property bool current: monitor.category === modelData.category
                    width: categoryText.implicitWidth + 20
                    height: 22
                    radius: Theme.radius
                    color: current ? Theme.selection : categoryMouse.containsMouse ? Theme.hover : "transparent"
                    Text {
                        id: categoryText
                        anchors.centerIn: parent
                        text: modelData.name
                        color: parent.current ? Theme.accent : Theme.textDim
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontNormal
                    }
                    MouseArea {
                        id: categoryMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: monitor.chooseCategory(modelData.category)
                    }
                }
            }
        }
    }

    // 领涨 / 领跌: two rows of five tiles.
    Column {
        id: extremesArea
        anchors.top: topBar.bottom
        anchors.topMargin: 4
        x: 4
        width: parent.width - 8
        spacing: 4
        Repeater {
            model: [{ "title": "领涨板块", "first": 0 }, { "title": "领跌板块", "first": 5 }]
            delegate: Row {
                readonly property int first: modelData.first
                width: extremesArea.width
                height: 40
                spacing: 4
                Text {
                    width: 64
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData.title
                    color: Theme.textDim
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                }
                Repeater {
                    model: 5
                    delegate: Rectangle {
                        objectName: "extremeTile"
                        // The weakest row lists the weakest first.
                        readonly property int slot: first === 0 ? index : extremes.count - 1 - index
                        readonly property var item: slot >= first && slot < extremes.count ? (extremes.indexBoard[slot] || null) : null
                        readonly property color tone: item !== null ? IndexFormat.tone(item.rf_rate) : Theme.textDim
                        width: (extremesArea.width - 64 - 5 * 4) / 5
                        height: 40
                        radius: Theme.radius
                        color: tileMouse.containsMouse ? Theme.hover : Theme.panel
                        border.color: Theme.border
                        visible: item !== null
                        Text {
                            x: 8
                            y: 4
                            width: parent.width - 16
                            elide: Text.ElideRight
                            text: parent.item !== null ? parent.item.name : ""
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontNormal
                        }
                        Text {
                            x: 8
                            anchors.bottom: parent.bottom
                            anchors.bottomMargin: 4
                            text: parent.item !== null ? IndexFormat.percent(parent.item.rf_rate) : ""
                            color: parent.tone
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontNormal
                            font.bold: true
                        }
                        Text {
                            anchors.right: parent.right
                            anchors.rightMargin: 8
                            anchors.bottom: parent.bottom
                            anchors.bottomMargin: 4
                            text: parent.item !== null ? IndexFormat.price(parent.item.close) : ""
                            color: parent.tone
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontSmall
                        }
                        MouseArea {
                            id: tileMouse
                            anchors.fill: parent
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            onClicked: {
                                var row = conceptBoard.rowOf(parent.item.code)
                                if (row >= 0)
                                    conceptBoard.choose(row)
                            }
                        }
                    }
                }
            }
        }
    }

    QConceptBoard {
        id: conceptBoard
        objectName: "conceptBoard"
        anchors.top: extremesArea.bottom
        anchors.topMargin: 4
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        width: Math.max(380, parent.width * 0.36)
        focus: true
        onSectorChosen: monitor.showSector(code, market, name)
        onOpen: monitor.changeToMQView(query)
    }

    Rectangle {
        id: membersTitle
        anchors.top: conceptBoard.top
        anchors.left: conceptBoard.right
        anchors.leftMargin: 4
        anchors.right: parent.right
        height: 28
        color: Theme.panelRaised
        Text {
            objectName: "membersTitle"
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            text: monitor.sectorName.length > 0 ? monitor.sectorName + " 成分股" : "成分股"
            color: Theme.accent
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal
            font.bold: true
        }
    }

    QTableView {
        id: members
        objectName: "memberTable"
        anchors.top: membersTitle.bottom
        anchors.left: membersTitle.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        mode: QuoteTable.MODE_RANKING
        subscriber: function (model, field, order, rows) {
            if (monitor.sectorBlock > 0)
                model.getQuotePeroidRealTime(monitor.sectorBlock, field, order, rows)
        }
        onRowActivated: monitor.changeToMQView(info)
        onRowMenuRequested: rowMenu.popupFor(info)
    }

    QRMenu {
        id: rowMenu
        onOpenSecurity: monitor.changeToMQView(query)
    }
}
