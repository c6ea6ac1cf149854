import QtQuick 2.15
import QtTest 1.2
import HFileIO 1.0
import QBaseService 1.0
import QMyStockService 1.0
import "qrc:/qml/js/JSHttp.js" as JSHttp
import "qrc:/qml/js/Database.js" as Sql

// The main window as a user drives it: tabs and routes, the keyboard
// wizard, F3/F4/F6, Tab, the state bar, notices and the end of a session.
TestCase {
    id: testCase
    name: "MainWindow"
    when: windowShown

    property var window: null
    property int answers: 0

    QBaseService { id: base }
    QMyStockService { id: myStock }
    HFileIO { id: files }

    SignalSpy {
        id: noticeSpy
        signalName: "noticeShown"
    }

    function findChild(item, objectName) {
        if (!item)
            return null
        if (item.objectName === objectName)
            return item
        for (var i = 0; item.children && i < item.children.length; ++i) {
            var found = findChild(item.children[i], objectName)
            if (found)
                return found
        }
        return null
    }

    function init() {
        Sql.dbInit()
        Sql.dbExecuteSql("INSERT OR REPLACE INTO StockDictionary (code, market, name, type, pinyin, active) VALUES "
                         + "('600000', 1, '浦发银行', 2, 'PFYH', "
                         + "'app://qml/qml/MQView.qml?code=600000&market=1#chart=default&type=2&name=浦发银行&pinyin=PFYH')")
        var component = Qt.createComponent("qrc:/qml/main.qml")
        compare(component.status, Component.Ready, component.errorString())
        window = component.createObject(null, { "autoStart": false })
        verify(window !== null)
        noticeSpy.target = window
        noticeSpy.clear()
        keys.activate(window)
    }

    function cleanup() {
        if (window !== null) {
            window.closingNow = true
            window.destroy()
            window = null
        }
        wait(0)
    }

    function tabs() {
        return window.tabView.tabs
    }

    function currentTitle() {
        return tabs()[window.tabView.currentIndex].title
    }

    function test_frame() {
        compare(window.title, "金融终端")
        compare(window.flags & Qt.FramelessWindowHint, Qt.FramelessWindowHint)
        compare(String(window.color), "#191b1f")
        compare(window.tabView.count, 1)
        compare(tabs()[0].title, "首页")
        verify(tabs()[0].homeTag)
        // ServerStateModel is not registered in this build of the tests.
        compare(findChild(window.contentItem, "serverStateText").text, "断开")
        compare(findChild(window.contentItem, "serverStateText").color, "#eb2832")
        window.tabView.closeTab(0)
        compare(window.tabView.count, 1)  // the home tab stays
    }

    function test_sameRouteTwiceActivatesOneTab() {
        window.onChangedTabView("自选股", "app://qml/qml/MyStockView.qml", false)
        window.onChangedTabView("首页", "app://qml/qml/HomeView.qml", false)
        compare(window.tabView.currentIndex, 0)
        window.onChangedTabView("自选股二", "app://qml/qml/MyStockView.qml", false)
        compare(window.tabView.count, 2)
        compare(window.tabView.currentIndex, 1)
        compare(currentTitle(), "自选股二")
    }

    function test_securityRoutes() {
        var view = window.onChangeToMQView({ "code": "600000", "market": 1, "name": "浦发银行" })
        compare(window.tabView.count, 2)
        compare(currentTitle(), "浦发银行")
        compare(view.code, "600000")
        compare(view.market, 1)
        compare(view.chart, "mline")
        compare(tabs()[1].route.url, "app://qml/qml/MQView.qml?code=600000&market=1#name=浦发银行&chart=mline")

        // curview: the current view takes the query, no tab opens.
        window.onChangedTabView("日线", "app://curview/?chart=kline&cycle=33", false)
        compare(window.tabView.count, 2)
        compare(view.chart, "kline")
        compare(view.cycle, 33)

        // findview merges into the open security view, even from another tab.
        window.onChangedTabView("首页", "app://qml/qml/HomeView.qml", false)
        window.onChangedTabView("", "app://findview/qml/MQView.qml?chart=kline&cycle=39", false)
        compare(window.tabView.count, 2)
        compare(window.tabView.currentIndex, 1)
        compare(view.cycle, 39)
        compare(tabs()[1].route.query_map.cycle, "39")

        // cloudstock is not the tab view's
        window.onChangedTabView("", "app://cloudstock/x", false)
        compare(window.tabView.count, 2)
    }

    // A watch-list or board row carries extra keys in its route: the open
    // view of that security takes them, no second tab opens.
    function test_openSecurityFromABoardActivatesItsTab() {
        var view = window.onChangeToMQView({ "code": "600000", "market": 1, "name": "浦发银行" })
        window.onChangedTabView("首页", "app://qml/qml/HomeView.qml", false)
        var again = window.onChangeToMQView({ "code": "600000", "market": 1, "name": "浦发银行", "type": 2,
                                              "chart": "kline", "cycle": 33 })
        compare(window.tabView.count, 2)
        compare(window.tabView.currentIndex, 1)
        verify(again === view, "the same view")
        compare(view.chart, "kline", "the view took the new query")
        window.onChangeToMQView({ "code": "000001", "market": 2, "name": "平安银行" })
        compare(window.tabView.count, 3, "another security opens its own tab")
    }

    function test_findviewWithoutSecurityOpensTheShanghaiIndex() {
        var view = window.onChangedTabView("", "app://findview/qml/MQView.qml?chart=kline&cycle=40", false)
        compare(window.tabView.count, 2)
        compare(currentTitle(), "上证指数")
        view = window.tabView.currentView
        compare(view.code, "1A0001")
        compare(view.market, 1)
        compare(view.chart, "kline")
        compare(view.cycle, 40)
    }

    // A quick-bar group button: the security view shows the group when the
    // user has its right (a group without a right is everyone's); without
    // the right nothing is applied.
    function groupFlag(name, url) {
        return "app://findview/qml/MQView.qml?formula_group_name=" + name + "&url=" + url
    }

    function klineSubCharts(view) {
        return view.layout.kline.sub_charts.map(function (e) { return e.fname })
    }

    function resetGroups() {
        files.writedFileDefaultPath("formula_group_own.json", "")
        files.writedFileDefaultPath("formula_map.json", "")
    }

    function test_quickBarGroupButtonOpensTheIndexWithTheGroup() {
        resetGroups()
        base.addLocalFormulaGroup({ "name": "快查组", "formulas": ["KDJ", "MACD"], "permission": "" })
        var view = window.onQuickClicked("快查组", groupFlag("快查组", "u"))
        compare(window.tabView.count, 2)
        compare(view.code, "1A0001", "no security open: the Shanghai index")
        compare(view.chart, "kline")
        compare(klineSubCharts(view), ["KDJ", "MACD"])
        resetGroups()
    }

    function test_quickBarGroupButtonAppliesTheGroupOnceToTheOpenView() {
        resetGroups()
        base.addLocalFormulaGroup({ "name": "快查组", "formulas": ["RSI"], "permission": "" })
        base.addLocalFormulaGroup({ "name": "付费组", "formulas": ["WR"], "permission": "no_such_right" })
        var stock = window.onChangeToMQView({ "code": "600000", "market": 1, "name": "浦发银行", "chart": "mline" })
        window.onChangedTabView("首页", "app://qml/qml/HomeView.qml", false)
        verify(window.onQuickClicked("快查组", groupFlag("快查组", "u")) === stock)
        compare(window.tabView.count, 2)
        compare(window.tabView.currentView, stock)
        compare(stock.chart, "kline")
        compare(klineSubCharts(stock), ["RSI"])

        // A later route into the tab leaves the user's own panel changes.
        stock.layout.kline.sub_charts.pop()
        window.onChangedTabView("", "app://findview/qml/MQView.qml?chart=kline&cycle=39", false)
        compare(stock.cycle, 39)
        compare(klineSubCharts(stock), [])

        verify(window.onQuickClicked("付费组", groupFlag("付费组", "")) === null)
        compare(window.messageBox.text, "您没有使用该功能的权限")
        compare(klineSubCharts(stock), [])
        resetGroups()
    }

    // The quick bar's view buttons, as the back office seeds them: each
    // lands on its own view in one new tab.
    function test_quickBarViewButtonsLandOnTheirViews_data() {
        return [
            { tag: "股票池", flag: "app://qml/qml/StockPoolView.qml", path: "/qml/StockPoolView.qml" },
            { tag: "板块监控", flag: "app://qml/qml/QMarketBlockMonitor.qml", path: "/qml/QMarketBlockMonitor.qml" },
            { tag: "短线精灵", flag: "app://qml/qml/QMarketHotMonitor.qml", path: "/qml/QMarketHotMonitor.qml" },
            { tag: "云选股", flag: "app://qml/qml/CloudStockView.qml", path: "/qml/CloudStockView.qml" }
        ]
    }

    function test_quickBarViewButtonsLandOnTheirViews(data) {
        var view = window.onQuickClicked(data.tag, data.flag)
        verify(view !== null, "a view opened")
        compare(window.tabView.count, 2)
        compare(currentTitle(), data.tag)
        compare(tabs()[1].route.path, data.path)
        verify(String(view).indexOf("Placeholder") < 0, String(view))
    }

    function test_unknownViewOpensNothing() {
        ignoreWarning(new RegExp("cannot open app://qml/qml/NoSuchView.qml"))
        compare(window.onChangedTabView("x", "app://qml/qml/NoSuchView.qml", false), null)
        compare(window.tabView.count, 1)
    }

    function test_letterOpensTheWizardSeeded() {
        keys.type(window, "p")
        tryCompare(window.wizard, "visible", true)
        compare(window.wizard.text, "p")
        keys.type(window, "fyh")
        compare(window.wizard.text, "pfyh")
        compare(window.wizard.rows.length, 1)
        compare(window.wizard.rows[0].name, "浦发银行")
        compare(window.wizard.rows[0].type_name, "股票")
        keys.click(window, Qt.Key_Escape)
        compare(window.wizard.visible, false)
        compare(window.tabView.count, 1)
    }

    function test_wizardOrderAndReturn() {
        keys.type(window, "60")
        tryCompare(window.wizard, "visible", true)
        var names = window.wizard.rows.map(function (r) { return r.name })
        compare(names[0], "沪深A股涨幅排名")
        compare(names[names.length - 1], "浦发银行")
        compare(window.wizard.rows[0].type_name, "指令")
        keys.click(window, Qt.Key_Return)
        compare(window.wizard.visible, false)
        compare(window.tabView.count, 2)
        compare(currentTitle(), "沪深A股涨幅排名")
        compare(window.tabView.currentView.query.block, "1101")
        compare(window.tabView.currentView.query.field, "34")
    }

    function test_wizardOpensSecurityThenCycleCommands() {
        keys.type(window, "600000")
        tryCompare(window.wizard, "visible", true)
        keys.click(window, Qt.Key_Enter)
        compare(currentTitle(), "浦发银行")
        var view = window.tabView.currentView
        compare(view.code, "600000")
        compare(view.chart, "mline")
        var subscriptions = view.subscriptions

        keys.type(window, "96")
        keys.click(window, Qt.Key_Return)
        compare(view.chart, "kline")
        compare(view.cycle, 33)
        keys.type(window, "05")
        keys.click(window, Qt.Key_Return)
        compare(view.chart, "mline")
        compare(view.subscriptions, subscriptions + 2)
        compare(window.tabView.count, 2)
    }

    function test_wizardSaysWhenNothingMatches() {
        keys.type(window, "zzq")
        tryCompare(window.wizard, "visible", true)
        compare(window.wizard.rows.length, 0)
        var note = findChild(window.wizard, "wizardNoMatch")
        verify(note.visible)
        compare(note.text, "没有匹配的代码或指令")
        keys.click(window, Qt.Key_Escape)
        keys.type(window, "600000")
        tryCompare(window.wizard, "visible", true)
        verify(!note.visible, "rows are listed")
        keys.click(window, Qt.Key_Escape)
    }

    // The notice window sits where the wizard opens: it steps aside while
    // the wizard is open, and a notice the user closed stays closed.
    function test_noticeGivesWayToTheWizard() {
        var notice = window.showPopupNotices([{ "title": "盘后公告", "content": "今日收盘", "author": "系统",
                                                "date": "2026-12-13" }])
        verify(notice.visible)
        keys.type(window, "6")
        tryCompare(window.wizard, "visible", true)
        verify(!notice.visible, "the notice does not cover the wizard")
        keys.click(window, Qt.Key_Escape)
        compare(window.wizard.visible, false)
        verify(notice.visible, "the notice is back")
        notice.close()
        keys.type(window, "6")
        tryCompare(window.wizard, "visible", true)
        keys.click(window, Qt.Key_Escape)
        verify(!notice.visible, "a closed notice stays closed")
    }

    function test_closingAsksFirst() {
        window.close()
        tryCompare(window.quitConfirm, "opened", true)
        compare(findChild(window.quitConfirm.contentItem, "quitText").text, "确定退出金融终端吗？")
        keys.click(window, Qt.Key_Escape)
        tryCompare(window.quitConfirm, "visible", false)
        verify(window.visible, "取消 keeps the terminal open")
        verify(!window.closingNow)
        window.close()
        tryCompare(window.quitConfirm, "opened", true)
        keys.click(window, Qt.Key_Return)
        tryCompare(window, "visible", false, 5000)
    }

    function test_functionKeys() {
        keys.click(window, Qt.Key_F3)
        compare(currentTitle(), "上证指数")
        compare(window.tabView.currentView.code, "1A0001")
        compare(window.tabView.currentView.market, 1)
        keys.click(window, Qt.Key_F4)
        compare(currentTitle(), "深证成指")
        compare(window.tabView.currentView.code, "399001")
        compare(window.tabView.currentView.market, 2)
        keys.click(window, Qt.Key_F6)
        compare(currentTitle(), "我的自选")
        compare(window.tabView.count, 4)
        keys.click(window, Qt.Key_F3)
        compare(window.tabView.count, 4)
        compare(window.tabView.currentIndex, 1)
    }

    function test_tabKeysCycleAndWrap() {
        window.onChangedTabView("自选股", "app://qml/qml/MyStockView.qml", false)
        window.onChangeToMQView({ "code": "600000", "market": 1, "name": "浦发银行" })
        compare(window.tabView.currentIndex, 2)
        keys.click(window, Qt.Key_Tab)
        compare(window.tabView.currentIndex, 0)
        keys.click(window, Qt.Key_Tab, Qt.ControlModifier)
        compare(window.tabView.currentIndex, 1)
        keys.click(window, Qt.Key_Tab)
        compare(window.tabView.currentIndex, 2)
    }

    // The watch-list view (F6) shows the groups of the shared document and
    // follows its changes; its live table is covered with the quote engine
    // in the view tests.
    function test_myStockViewFollowsTheDocument() {
        myStock.fromJson(JSON.stringify({ "code": "0000", "result": [
            { "group_id": "1", "group_name": "自选股1", "codes": [{ "code": "600000", "market_id": "1" }] }] }))
        keys.click(window, Qt.Key_F6)
        var view = window.tabView.currentView
        compare(currentTitle(), "我的自选")
        compare(view.groups.length, 1)
        compare(view.codeCount, 1)
        myStock.addGroup("银行")
        compare(view.groups.length, 2)
        myStock.removeStock("600000", 1)
        compare(view.codeCount, 0)
    }

    function test_securityViewTogglesTheWatchList() {
        myStock.fromJson(JSON.stringify({ "code": "0000", "result": [
            { "group_id": "1", "group_name": "自选股1", "codes": [] },
            { "group_id": "2", "group_name": "自选股2", "codes": [] }] }))
        Sql.dbClearMyStockCmd()
        var view = window.onChangeToMQView({ "code": "600000", "market": 1, "name": "浦发银行" })
        var toggle = findChild(view, "myStockToggle")
        compare(toggle.text, "+自选")
        mouseClick(toggle)
        compare(toggle.text, "删自选")
        verify(myStock.isExist("600000", 1))
        mouseClick(toggle)
        compare(toggle.text, "+自选")
        var queued = Sql.dbGetMyStockCmd()
        compare(queued.map(function (c) { return c.cmd + ":" + c.group_id + ":" + c.code.code }).join(","),
                "ADD:1:600000,DEL:1:600000")
        Sql.dbClearMyStockCmd()
    }

    function test_endedSessionClosesAfterTheMessage() {
        window.session.exitWindow("账号已在其他地方登录")
        tryCompare(window.messageBox, "visible", true)
        compare(window.messageBox.text, "账号已在其他地方登录")
        window.messageBox.accept()
        tryCompare(window, "visible", false, 5000)
    }

    function test_popupNoticesOpenOnce() {
        if (!backOffice.available)
            skip("back office not available: " + backOffice.error)
        JSHttp.getData(backOffice.controlUrl, { "appName": "TAVIKStockPro", "appVer": "1" }, {}, function (ok, reply) {
            base.setServerAddress(reply)
            testCase.answers += 1
        })
        tryCompare(testCase, "answers", 1, 5000)
        compare(backOffice.admin(["notice-add", "--type", "popup", "--title", "盘后公告", "--content", "今日收盘",
                                  "--author", "系统"]), 0)
        window.checkNotices()
        noticeSpy.wait(5000)
        var notice = noticeSpy.signalArguments[0][0]
        compare(notice.title, "提示")
        var titles = notice.notices.map(function (n) { return n.title })
        verify(titles.indexOf("盘后公告") >= 0, JSON.stringify(titles))
        notice.choose(titles.indexOf("盘后公告"))
        var body = findChild(notice.contentItem, "noticeBody")
        verify(body.text.indexOf("今日收盘") === 0)
        verify(body.text.indexOf("撰写作者:系统  发布日期:") > 0)
        notice.close()

        window.checkNotices()
        wait(500)
        compare(noticeSpy.count, 1)  // nothing new
    }
}
