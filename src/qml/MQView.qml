import QtQuick 2.15
import QBaseService 1.0
import QMyStockService 1.0
import MQModel 1.0
import MultiStockModel 1.0
import PriceModel 1.0
import QDetailedModel 1.0
import HFileIO 1.0
import TimeBar 1.0
import "theme"
import "chart"
import "js/ChartLayout.js" as ChartLayout
import "js/Router.js" as Router
import "js/SecurityQuery.js" as SecurityQuery
import "js/SecurityWalk.js" as SecurityWalk
import "js/BoardOrigins.js" as BoardOrigins
import "js/Database.js" as Sql
import "js/MyStockEdits.js" as MyStockEdits
import "js/HistoryDay.js" as HistoryDay

// The security view: its query handling (security, minute or K-line chart,
// cycle, tick list, information pages), its header, the chart panel stack
// laid out by "formula_map.json" with the securities of
// "superposition.json" laid over the main chart, the time bar and the price
// board. Every change of security, chart kind or cycle subscribes afresh.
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
    property alias chipColumn: chipColumn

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

    // A day's minute history instead of today's minutes (seconds since the
    // epoch of a time of that day; 0 for today).
    property var historyTime: 0
    // That day's figures for the price board, from its minute bars.
    property var historyDay: HistoryDay.summary([])

    // walking: the query is a step of PageUp/PageDown through the view's list.
    function applyQuery(query, walking) {
        var before = state
        if (query && query.htime !== undefined && Number(query.htime) > 0)
            historyTime = Number(query.htime)
        // A quick-bar button names a formula group: the K-line shows it.
        var group = query && query.formula_group_name ? baseService.getFormulaGroup(String(query.formula_group_name)) : []
        var result = SecurityQuery.apply(state, group.length > 0 ? SecurityQuery.withChart(query, "kline") : query || {})
        var next = result.state
        if (next.name.length === 0 && next.code.length > 0) {
            var info = Sql.dbGetStockInfo(next.code, next.market)
            if (info !== null)
                next.name = info.name
        }
        state = next
        followOrigin(query || {}, before, walking === true)
        if (group.length > 0)
            applyFormulaGroup(String(query.formula_group_name))
        else if (result.resubscribe)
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
        if (myStock.isExist(code, market))
            MyStockEdits.removeStock(myStock, code, market)
        else
            MyStockEdits.addStock(myStock, 0, code, market)
    }

    // Chart layout of both kinds and the superposed securities, as read
    // from the data directory.
    property var layout: null
    property var superposed: ({ kline: [], mline: [] })
    // How many securities are laid over the main chart now, and the colour
    // each one was drawn in (slot 1 first).
    property int overlayCount: 0
    property var overlayColourList: []
    // The securities laid over now, slot 1 first.
    property var overlaySecurities: []
    // Kind and cycle the panel stack is built for ("" before the first build).
    property string builtKind: ""
    property int shownBars: 0

    function loadLayout() {
        var result = ChartLayout.parseLayout(fileIO.readFileDefaultPath(ChartLayout.layoutFileName))
        layout = result.layout
        if (result.rewrite)
            saveLayout()
        superposed = ChartLayout.parseSuperposition(fileIO.readFileDefaultPath(ChartLayout.superpositionFileName))
    }

    function saveLayout() {
        if (!fileIO.writedFileDefaultPath(ChartLayout.layoutFileName, JSON.stringify(layout)))
            console.warn("could not write " + ChartLayout.layoutFileName)
    }

    function saveSuperposition() {
        if (!fileIO.writedFileDefaultPath(ChartLayout.superpositionFileName, JSON.stringify(superposed)))
            console.warn("could not write " + ChartLayout.superpositionFileName)
    }

    // Cancels what the view held, builds the panels of the chart kind and
    // asks for the security's data.
    function subscribe() {
        subscriptions += 1
        mqModel.cancelKLine(0)
        mqModel.cancelMinute(0)
        mqModel.cancelPrice()
        mqModel.cancelDetail()
        detailModel.clearData()
        if (code.length === 0)
            return
        if (layout === null)
            loadLayout()
        buildPanels()
        if (chart === "kline")
            mqModel.getKLineData(code, market, 512, cycle > 0 ? cycle : 33, 0)
        else if (historyTime > 0)
            mqModel.getHMinuteData(code, market, 0, historyTime)
        else
            mqModel.getMinuteData(code, market, 0)
        mqModel.getPriceData(code, market)
        mqModel.getDetailData(code, market, -1, 9999)
        readdSuperposed()
    }

    // The panels start over for every subscription: a new security or cycle
    // must never merge into the bars of the old one, and the sub-charts share
    // the main chart's bars, so they go first.
    function buildPanels() {
        var kind = chart === "kline" ? "kline" : "mline"
        var entries = layout[kind]
        panelStack.clearSubCharts()
        overlayCount = 0
        overlayColourList = []
        overlaySecurities = []
        panelStack.setLineType(kind, kind === "kline" ? cycle : 33)
        var main = panelStack.ensureMain()
        main.chart.setLineType(kind)
        main.chart.setCycle(kind === "kline" ? cycle : 33)
        main.chart.setkShowNumber(kind === "kline" ? 120 : 242, false)
        // The bars of the new security or cycle start a new set: the first
        // reply anchors the window at the newest bar again instead of
        // shifting the old window by the reply's size.
        main.chart.resetBeginEndState()
        main.chart.clearFormula(false)
        for (var i = 0; i < entries.main_charts.length; ++i) {
            var m = entries.main_charts[i]
            if (i === 0)
                panelStack.addMainChart(m.fname, m.s, m.c)
            else
                panelStack.appendMainFormula(m.fname, m.s, m.c)
        }
        main.chart.bindDataSignal(mqModel, -1)
        for (var j = 0; j < entries.sub_charts.length; ++j) {
            var e = entries.sub_charts[j]
            panelStack.addSubChart(e.fname, e.s || "KSCALES", e.c || "KCROSSHAIR", true)
        }
        builtKind = kind
        refreshTimeBar()
    }

    // The formula tool bar's edits; each is kept in "formula_map.json".
    function addFormulaChart(name) {
        if (!ChartLayout.addFormula(layout, viewKind(), name))
            return
        saveLayout()
        panelStack.addSubChart(name, "KSCALES", "KCROSSHAIR", true)
    }

    function replaceSubFormula(panel, name) {
        var entries = layout[viewKind()].sub_charts
        for (var i = 0; i < entries.length; ++i)
            if (entries[i].fname === name)
                return
        for (var j = 0; j < entries.length; ++j)
            if (entries[j].fname === panel.formulaName)
                entries[j].fname = name
        saveLayout()
        panel.chart.replaceFormula(name)
        panel.formulaName = name
    }

    function removeSubChart(panel) {
        ChartLayout.removeSubChart(layout, viewKind(), panel.formulaName)
        saveLayout()
        panelStack.removeSubChart(panel)
    }

    function applyFormulaGroup(group) {
        if (layout === null)
            loadLayout()
        ChartLayout.applyGroup(layout, baseService.getFormulaGroup(group))
        saveLayout()
        subscribe()
    }

    function reloadFormulas() {
        var all = panelStack.panels()
        for (var i = 0; i < all.length; ++i)
            all[i].chart.reLoadFormula()
    }

    // The kind's panels as a new installation has them; kept in
    // "formula_map.json".
    function restoreDefaultLayout() {
        layout[viewKind()] = ChartLayout.defaultLayout()[viewKind()]
        saveLayout()
        subscribe()
    }

    readonly property bool crosshairShown: panelStack.crosshairLineShown

    // The crosshair line on every panel, and the data pop-up with it.
    function toggleCrosshair() {
        panelStack.toggleCrosshairLine()
        dataPopup.refresh()
    }

    // A closing pop-up hands the keyboard to the window; the view takes it
    // back, unless another of its pop-ups is open, so the chart keys work
    // again at once.
    function takeKeysBack() {
        if (visible && !panelMenu.visible && !superposeDialog.visible && !formulaMenu.visible && !paintMenu.visible
                && !textDialog.visible)
            forceActiveFocus()
    }

    // The drawings of a chart are saved after every change the view makes.
    function savePaintings(chart) {
        if (code.length > 0 && !chart.savePaintData(code, market, chart.getCycle()))
            console.warn("could not save the drawings of " + code)
    }

    property bool paletteShown: false

    // A tool of the palette: the next press on the main chart draws it;
    // "clear" removes the chart's drawings.
    function selectPaintTool(className) {
        var main = panelStack.mainPanel
        if (!main)
            return
        main.chart.setPaintBoardActive(true)
        main.chart.setPaintBoardQChart(className)
        if (className === "clear")
            savePaintings(main.chart)
    }

    // Price adjustment of the K-lines: "fd" forward, "bd" backward, "" none.
    // The model has the bars sent again; the chart keeps the command.
    property string dividendCmd: ""

    function setDividendCommand(cmd) {
        dividendCmd = cmd
        mqModel.setDividendCmd(cmd)
        if (panelStack.mainPanel)
            panelStack.mainPanel.chart.setDividendCmd(cmd)
    }

    // Interval statistics: the user drags the range on the main chart; the
    // dialog's dates then pick another.
    function startIntervalStatistics() {
        var main = panelStack.mainPanel
        if (!main || viewKind() !== "kline")
            return
        main.chart.startIS()
    }

    function endIntervalStatistics(chart) {
        if (!chart)
            return
        chart.clearIS()
        chart.setPaintBoardActive(false)
    }

    function openFormulaMenu(panel) {
        formulaMenu.openFor(panel)
    }

    function openSuperposeDialog() {
        superposeDialog.open()
    }

    // Follows the crosshair: the pop-up shows its bar and keeps to the
    // side of the chart away from the pointer.
    function refreshDataPopup(pointerX) {
        if (pointerX !== undefined)
            dataPopup.pointerX = pointerX
        if (dataPopup.wanted)
            dataPopup.refresh()
    }

    function viewKind() {
        return chart === "kline" ? "kline" : "mline"
    }

    // Lays `security` ({code, market}) over the main chart in the next slot
    // with the next colour of the cycle.
    function superpose(security) {
        var main = panelStack.mainPanel
        if (!main)
            return
        var slot = overlayCount + 1
        var colour = ChartLayout.overlayColour(overlayCount)
        if (viewKind() === "kline") {
            mqModel.getKLineData(security.code, security.market, Math.max(main.chart.getFirstKLineSize(), 512),
                                 cycle, slot)
            main.appendToSet(slot, "SKLINE", "NO", "NO", colour)
        } else {
            mqModel.getMinuteData(security.code, security.market, slot)
            main.appendToSet(slot, "SMLINE", "MSCALES", "MCROSSHAIR", colour)
        }
        overlayColourList = overlayColourList.concat([colour])
        overlaySecurities = overlaySecurities.concat([{ code: String(security.code), market: Number(security.market) }])
        overlayCount += 1
    }

    // Adds a security to the view's kind and remembers it.
    function addSuperposition(code, market) {
        if (isOwnSecurity({ code: code, market: market }))
            return false
        var kind = viewKind()
        var list = superposed[kind]
        for (var i = 0; i < list.length; ++i)
            if (list[i].code === code && list[i].market === market)
                return false
        list.push({ code: code, market: market })
        saveSuperposition()
        superpose({ code: code, market: market })
        return true
    }

    // A security laid over its own chart would only hide its candles: the
    // saved list may name the security a later view shows, and it is
    // skipped there.
    function isOwnSecurity(security) {
        return String(security.code) === code && Number(security.market) === market
    }

    function readdSuperposed() {
        var list = superposed[viewKind()]
        for (var i = 0; i < list.length; ++i)
            if (!isOwnSecurity(list[i]))
                superpose(list[i])
    }

    function clearSuperposition() {
        var kind = viewKind()
        if (kind === "kline")
            mqModel.cancelOtherKLine(0)
        else
            mqModel.cancelOtherMinute(0)
        superposed[kind] = []
        saveSuperposition()
        if (panelStack.mainPanel)
            panelStack.mainPanel.removeSetsFrom(1)
        overlayCount = 0
        overlayColourList = []
        overlaySecurities = []
    }

    function overlayLegend() {
        var list = overlaySecurities
        var out = []
        for (var i = 0; i < list.length; ++i) {
            var info = Sql.dbGetStockInfo(list[i].code, list[i].market)
            out.push({ text: info !== null ? info.name : list[i].code, colour: ChartLayout.overlayColourText(i) })
        }
        return out
    }

    function refreshTimeBar() {
        var main = panelStack.mainPanel
        if (!main)
            return
        timeBar.setChartType(viewKind())
        timeBar.setChartCycle(viewKind() === "kline" ? cycle : 33)
        timeBar.setBeginEnd(main.chart.getBegin(), main.chart.getEnd())
        timeBar.setScales(main.chart.getTimeBarTime(5))
        shownBars = main.chart.getkShowNumber()
        // New bars or another window: a shown cursor label follows the
        // crosshair bar instead of keeping the time it had.
        if (timeBar.getCurScales() !== 0)
            placeTimeBarCursor(main.chart.getCrosshairPos())
        timeBar.update()
    }

    // The cursor label names the crosshair bar and stands under its centre,
    // never under a pointer that lies past the last bar. Before the first
    // bar of new data it stays until the bars are there.
    function placeTimeBarCursor(barIndex) {
        var chart = panelStack.mainPanel.chart
        var time = chart.getPosTime(barIndex)
        if (time === 0)
            return
        timeBar.setCurX(chart.getPointX(barIndex - chart.getBegin()))
        timeBar.setCurScales(time)
    }

    // The board the view was opened from (an id of BoardOrigins, 0 for
    // none), and the origin whose securities the walk model holds now (0
    // while its list has not arrived, or when the board's description was
    // refused).
    property int originId: 0
    property int listedOrigin: 0

    // A query naming an origin takes it and lists the board afresh (its
    // order may have changed since); a query that names another security
    // without one comes from elsewhere (the wizard, the home page) and drops
    // it. A step of the walk keeps it.
    function followOrigin(query, before, walking) {
        if (walking)
            return
        var key = BoardOrigins.QUERY_KEY
        if (query[key] !== undefined)
            setOrigin(parseInt(query[key], 10) || 0)
        else if (code !== before.code || market !== before.market)
            setOrigin(0)
    }

    function setOrigin(id) {
        originId = id
        listedOrigin = 0
        var text = BoardOrigins.text(id)
        if (text.length > 0)
            walkModel.setCtx(BoardOrigins.listText(text, 0, BoardOrigins.WHOLE_BOARD))
    }

    // The securities PageUp/PageDown and the wheel walk through: the board
    // the view was opened from, else the watch-list group holding this
    // security, else the main indices.
    function securityList() {
        if (originId > 0 && listedOrigin === originId && walkModel.securities.length > 0)
            return walkModel.securities
        var group = SecurityWalk.groupOf(myStock.getJson(), code, market)
        if (group.length > 0)
            return group
        return SecurityWalk.MAIN_INDICES
    }

    function stepSecurity(step) {
        var s = SecurityWalk.stepFrom(securityList(), code, market, step)
        if (s !== null)
            applyQuery({ code: String(s.code), market: Number(s.market), name: s.name !== undefined ? String(s.name) : "" },
                       true)
    }

    // Keys that reach the panel stack. Answers whether the key was taken.
    function handleChartKey(key) {
        var main = panelStack.mainPanel
        switch (key) {
        case Qt.Key_Left:
        case Qt.Key_Right:
            if (!main)
                return false
            panelStack.moveCrosshair(key === Qt.Key_Left ? -1 : 1)
            refreshTimeBar()
            return true
        case Qt.Key_Up:
        case Qt.Key_Down:
            if (!main)
                return false
            if (main.chart.getMainName() === "KLINE") {
                var n = main.chart.getkShowNumber()
                if (key === Qt.Key_Up) {
                    panelStack.setShownBars(ChartLayout.zoomIn(n))
                } else {
                    var more = ChartLayout.zoomOut(n)
                    panelStack.setShownBars(more)
                    mqModel.loadMoreKLine(more)
                }
            }
            refreshTimeBar()
            return true
        case Qt.Key_PageUp:
            stepSecurity(-1)
            return true
        case Qt.Key_PageDown:
            stepSecurity(1)
            return true
        case Qt.Key_F9:
        case Qt.Key_F10:
        case Qt.Key_F11:
            openWebPage("f" + (key - Qt.Key_F1 + 1))
            return true
        }
        return false
    }

    Keys.onPressed: {
        if (event.modifiers & (Qt.ControlModifier | Qt.AltModifier))
            return
        if (detailShown && event.key === Qt.Key_Escape) {
            applyQuery({ chart: "detail" })  // closes the full trade list
            event.accepted = true
            return
        }
        if (detailShown && fullTicks.handleKey(event.key)) {
            event.accepted = true
            return
        }
        if (handleChartKey(event.key))
            event.accepted = true
    }

    function openWebPage(page) {
        var base = baseService.getServerAddressValue("url." + page)
        if (base === undefined || base === null || String(base).length === 0 || code.length === 0)
            return
        var url = String(base) + (String(base).indexOf("?") < 0 ? "?" : "&") + "code=" + code + "&market=" + market
        openRoute(SecurityQuery.webPageTitle(page) + " " + securityName, url)
    }

    QBaseService { id: baseService }
    HFileIO { id: fileIO }
    MQModel { id: mqModel }
    MultiStockModel {
        id: walkModel
        // Replies of a replaced description no longer arrive, so this list is
        // the current origin's.
        onDataChange: mqView.listedOrigin = mqView.originId
    }
    PriceModel { id: priceModel }
    QDetailedModel {
        id: detailModel
        Component.onCompleted: bindDataSignal(mqModel)
    }
    Component.onCompleted: priceModel.bindDataSignal(mqModel)
    QMyStockService { id: myStock }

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
                text: mqView.chart === "kline" ? SecurityQuery.cycleName(mqView.cycle)
                                               : (mqView.historyTime > 0 ? HistoryDay.title(mqView.historyTime) : "分时")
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
        QButton {
            objectName: "ownerBlocksButton"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            height: 22
            fontSize: Theme.fontSmall
            visible: mqView.code.length > 0 && mqModel.type !== 1
            text: "所属板块"
            onClicked: mqView.openRoute(mqView.securityName + " 所属板块", "app://qml/qml/QStrategyView.qml?code="
                                        + mqView.code + "&market=" + mqView.market + "#name=" + mqView.securityName)
        }
    }

    Item {
        id: chartArea
        objectName: "chartArea"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: chipColumn.visible ? chipColumn.left : sideArea.left
        anchors.bottom: parent.bottom

        QView {
            id: panelStack
            objectName: "panelStack"
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: timeBar.top
            onPreviousSecurity: mqView.stepSecurity(-1)
            onNextSecurity: mqView.stepSecurity(1)
            onWindowChanged: {
                mqView.refreshTimeBar()
                mqView.refreshDataPopup()
            }
            onCrosshairMoved: {
                mqView.placeTimeBarCursor(barIndex)
                timeBar.update()
                mqView.refreshDataPopup(mouseX)
            }
            onContextMenuRequested: panelMenu.openFor(panel, x, y)
            onPaintBoardMenuRequested: paintMenu.openFor(chart, kind, x, y)
            onTextEditRequested: textDialog.openFor(chart, editor, text, colour, font)
            onHistoryMinuteRequested: mqView.openRoute(mqView.securityName + " " + date.substring(0, 10),
                Router.mqViewUrl({ code: mqView.code, market: mqView.market, name: mqView.securityName,
                                   chart: "mline", htime: time }))
            onToolBarClicked: formulaMenu.openFor(panel)
        }
        Connections {
            target: panelStack.mainPanel ? panelStack.mainPanel.chart : null
            ignoreUnknownSignals: true
            function onDataUpdate() {
                if (mqView.historyTime > 0)
                    mqView.historyDay = HistoryDay.summary(HistoryDay.barsOf(panelStack.mainPanel.chart), priceModel.decimal)
                mqView.refreshTimeBar()
                mqView.refreshDataPopup()
            }
            function onShowIntervalStatistics(json) {
                intervalDialog.show(panelStack.mainPanel.chart, json)
            }
        }

        PaintToolsPalette {
            id: palette
            objectName: "paintPalette"
            view: mqView
            visible: mqView.paletteShown
            x: 4
            y: 24
            z: 7
            // Closing the palette keeps what was drawn with it.
            onCloseRequested: {
                mqView.paletteShown = false
                if (panelStack.mainPanel)
                    mqView.savePaintings(panelStack.mainPanel.chart)
            }
        }

        DataPopup {
            id: dataPopup
            objectName: "dataPopup"
            chart: panelStack.mainPanel ? panelStack.mainPanel.chart : null
            kind: mqView.viewKind()
            cycle: mqView.cycle
            areaWidth: panelStack.width
            y: 42
            z: 6
            // Shown with the crosshair line, once there is a bar to show.
            readonly property bool wanted: panelStack.crosshairLineShown && chart !== null
            visible: wanted && rows.length > 0
            onWantedChanged: refresh()
        }

        // Securities laid over the main chart, in their colours.
        Row {
            x: 90
            y: 22
            z: 5
            spacing: 10
            Repeater {
                model: mqView.overlayCount >= 0 ? mqView.overlayLegend() : []
                Text {
                    text: modelData.text
                    color: modelData.colour
                    font.pixelSize: 12
                }
            }
        }

        TimeBar {
            id: timeBar
            objectName: "timeBar"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 20
        }
    }

    ChipColumn {
        id: chipColumn
        objectName: "chipColumn"
        anchors.top: header.bottom
        anchors.right: sideArea.left
        anchors.bottom: parent.bottom
        stack: panelStack
        // An index has no float of its own to turn over: no chips for it.
        applies: SecurityQuery.showsChips(mqView.chart, mqView.cycle) && mqModel.type !== 1
    }

    Column {
        id: sideArea
        anchors.top: header.bottom
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: 260

        PriceBoard {
            id: priceBoard
            objectName: "priceBoard"
            visible: mqModel.type !== 1
            width: parent.width
            price: mqView.historyTime > 0 ? mqView.historyDay : priceModel
            securityName: mqView.securityName
            code: mqView.code
        }
        // An index has no trades of its own: its board and leading stocks
        // take the whole column.
        PriceIndexView {
            id: priceIndexView
            objectName: "priceIndexView"
            visible: mqModel.type === 1
            width: parent.width
            price: priceModel
            securityName: mqView.securityName
            code: mqView.code
            market: mqView.market
            onOpenSecurity: mqView.changeToMQView(query)
        }
        TickListView {
            objectName: "sideTicks"
            visible: mqModel.type !== 1 && mqView.historyTime === 0  // today's trades only
            width: parent.width
            height: Math.max(0, sideArea.height - priceBoard.height - sideTips.height)
            source: detailModel
            style: 1
            rowHeight: 20
        }
        StockTipList {
            id: sideTips
            objectName: "sideTips"
            visible: mqModel.type !== 1
            width: parent.width
            height: 142
            title: "短线精灵"
            code: mqView.code
            market: mqView.market
            rowHeight: 20
            onOpenSecurity: mqView.changeToMQView(query)
        }
    }

    // "01" / 成交明细: the day's trades over the chart area.
    TickListView {
        id: fullTicks
        objectName: "detailArea"
        visible: mqView.detailShown
        anchors.fill: chartArea
        z: 8
        source: detailModel
        style: 0
    }

    PanelMenu {
        id: panelMenu
        objectName: "panelMenu"
        view: mqView
        onClosed: mqView.takeKeysBack()
    }

    PaintBoardMenu {
        id: paintMenu
        objectName: "paintMenu"
        view: mqView
        onClosed: mqView.takeKeysBack()
    }

    TextEditDialog {
        id: textDialog
        objectName: "textDialog"
        view: mqView
        x: (mqView.width - width) / 2
        y: 120
        onClosed: mqView.takeKeysBack()
    }

    IntervalStatisticsDialog {
        id: intervalDialog
        objectName: "intervalDialog"
        view: mqView
        x: mqView.width - width - 280
        y: 60
        onClosed: {
            mqView.endIntervalStatistics(chart)
            mqView.takeKeysBack()
        }
    }

    SuperposeDialog {
        id: superposeDialog
        objectName: "superposeDialog"
        view: mqView
        x: (mqView.width - width) / 2
        y: 80
        onClosed: mqView.takeKeysBack()
    }

    FormulaMenu {
        id: formulaMenu
        view: mqView
        baseService: baseService
        onClosed: mqView.takeKeysBack()
    }
}
