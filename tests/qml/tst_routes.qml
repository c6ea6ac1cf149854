import QtQuick 2.15
import QtTest 1.2
import HRoute 1.0
import "qrc:/qml/js/Router.js" as Router
import "qrc:/qml/js/SecurityQuery.js" as SecurityQuery

// Route decisions on plain route objects: every host and case of the tab
// view, the security view's route, the quick bar's permission rule, and the
// security view's reading of quick-command queries.
TestCase {
    name: "Routes"

    HRoute { id: hroute }

    function routes(urls) {
        return urls.map(function (u) { return hroute.getRoute(u) })
    }

    readonly property var openTabs: [
        "app://qml/qml/HomeView.qml",
        "app://qml/qml/MQView.qml?code=600000&market=1#name=浦发银行&chart=mline",
        "app://qml/qml/MyStockView.qml",
        "app://qml/qml/MQView.qml?code=000001&market=2#name=平安银行&chart=mline",
        "https://example.test/page?x=1"
    ]

    function test_resolve_data() {
        return [
            { tag: "curview", url: "app://curview/?#chart=mline", current: 1, expected: { action: "curview" } },
            { tag: "cloudstock", url: "app://cloudstock/open?id=1", current: 0, expected: { action: "ignore" } },
            { tag: "findview takes the current tab first", url: "app://findview/qml/MQView.qml?chart=kline",
              current: 1, expected: { action: "findview", index: 1 } },
            { tag: "findview then the last tab backwards", url: "app://findview/qml/MQView.qml?chart=kline",
              current: 0, expected: { action: "findview", index: 3 } },
            { tag: "findview of another view", url: "app://findview/qml/MyStockView.qml", current: 3,
              expected: { action: "findview", index: 2 } },
            { tag: "findview without a security tab", url: "app://findview/qml/MQView.qml?chart=kline", current: 0,
              tabs: ["app://qml/qml/HomeView.qml"], expected: { action: "defaultSecurity" } },
            { tag: "findview of a view not open", url: "app://findview/qml/QRankingView.qml", current: 0,
              expected: { action: "ignore" } },
            { tag: "same url_query activates", url: "app://qml/qml/MQView.qml?code=999999&market=2#name=平安银行&chart=mline",
              current: 0, expected: { action: "activate", index: 3 } },
            { tag: "same security from a board activates its tab",
              url: "app://qml/qml/MQView.qml?code=600000&market=1#name=浦发银行&origin=mystock&type=2&chart=mline",
              current: 0, expected: { action: "activate", index: 1 } },
            { tag: "same security in another chart activates its tab",
              url: "app://qml/qml/MQView.qml?code=000001&market=2#name=平安银行&chart=kline&cycle=39",
              current: 0, expected: { action: "activate", index: 3 } },
            { tag: "same security wins over a same url_query",
              url: "app://qml/qml/MQView.qml?code=000001&market=2#name=浦发银行&chart=mline",
              current: 0, expected: { action: "activate", index: 3 } },
            { tag: "same code in another market opens its own view",
              url: "app://qml/qml/MQView.qml?code=000001&market=1#name=上证指数&origin=board",
              current: 0, expected: { action: "openQml" } },
            { tag: "a day's minute history opens its own view",
              url: "app://qml/qml/MQView.qml?code=600000&market=1#name=浦发银行&chart=mline&htime=1700000000",
              current: 1, expected: { action: "openQml" } },
            { tag: "same route activates", url: "app://qml/qml/MyStockView.qml", current: 0,
              expected: { action: "activate", index: 2 } },
            { tag: "new qml view", url: "app://qml/qml/QRankingView.qml?tab=1100#block=1101&field=34&sort=0",
              current: 0, expected: { action: "openQml" } },
            { tag: "web page", url: "http://example.test/news", current: 0, expected: { action: "openBrowser" } },
            { tag: "open web page activates", url: "https://example.test/page?y=2", current: 0,
              expected: { action: "activate", index: 4 } },
            { tag: "unknown scheme", url: "ftp://example.test/file", current: 0, expected: { action: "ignore" } }
        ]
    }

    function test_resolve(data) {
        var tabs = routes(data.tabs || openTabs)
        var decision = Router.resolve(hroute.getRoute(data.url), tabs, data.current)
        compare(JSON.stringify(decision), JSON.stringify(data.expected))
    }

    function test_isCloudStock_data() {
        return [
            { tag: "the picking tool", url: "app://cloudstock/open?id=1", expected: true },
            { tag: "the results view", url: "app://qml/qml/CloudStockView.qml", expected: false },
            { tag: "a web page", url: "https://cloudstock.example.com/", expected: false }
        ]
    }

    function test_isCloudStock(data) {
        compare(Router.isCloudStock(hroute.getRoute(data.url)), data.expected)
    }

    function test_mqViewUrl_data() {
        return [
            { tag: "chart defaults to mline", query: { "code": "600000", "market": 1, "name": "浦发银行" },
              url: "app://qml/qml/MQView.qml?code=600000&market=1#name=浦发银行&chart=mline" },
            { tag: "other keys in the fragment, cmd dropped",
              query: { "cmd": "x", "code": "399001", "market": 2, "name": "深证成指", "chart": "kline", "cycle": 39 },
              url: "app://qml/qml/MQView.qml?code=399001&market=2#name=深证成指&chart=kline&cycle=39" }
        ]
    }

    function test_mqViewUrl(data) {
        var url = Router.mqViewUrl(data.query)
        compare(url, data.url)
        var route = hroute.getRoute(url)
        compare(route.query_map.code, String(data.query.code))
        compare(route.query_map.market, String(data.query.market))
    }

    function test_defaultSecurityKeepsTheRoutesOtherKeys() {
        var query = Router.defaultSecurityQuery({ "code": "600000", "chart": "kline", "cycle": "39", "name": "x" })
        compare(JSON.stringify(query),
                JSON.stringify({ "code": "1A0001", "market": "1", "name": "上证指数", "chart": "kline", "cycle": "39" }))
    }

    function test_quickAction_data() {
        var flag = "app://findview/qml/MQView.qml?formula_group_name=龙禅&url=http%3A%2F%2Fh%2Fproduct%3Fg%3D1"
        var groups = [{ "name": "龙禅", "permission": "FML-LC" }, { "name": "大爆炸", "permission": "" }]
        return [
            { tag: "granted", flag: flag, groups: groups, granted: ["FML-LC"], expected: { action: "open" } },
            { tag: "missing right", flag: flag, groups: groups, granted: [],
              expected: { action: "remind", url: "http://h/product?g=1" } },
            { tag: "group unknown", flag: flag, groups: [], granted: ["FML-LC"],
              expected: { action: "remind", url: "http://h/product?g=1" } },
            { tag: "no right needed", flag: "app://findview/qml/MQView.qml?formula_group_name=大爆炸&url=u",
              groups: groups, granted: [], expected: { action: "open" } },
            { tag: "other views open", flag: "app://qml/qml/MyStockView.qml", groups: [], granted: [],
              expected: { action: "open" } }
        ]
    }

    function test_quickAction(data) {
        var decision = Router.quickAction(hroute.getRoute(data.flag), data.groups,
                                          function (id) { return id === "" || data.granted.indexOf(id) >= 0 })
        compare(JSON.stringify(decision), JSON.stringify(data.expected))
    }

    function test_wizardKeys() {
        verify(Router.opensWizard(48))
        verify(Router.opensWizard(57))
        verify(Router.opensWizard(65))
        verify(Router.opensWizard(90))
        verify(Router.opensWizard(97))
        verify(Router.opensWizard(122))
        verify(!Router.opensWizard(47))
        verify(!Router.opensWizard(58))
        verify(!Router.opensWizard(Qt.Key_F3))
        verify(!Router.opensWizard(Qt.Key_Space))
    }

    function test_securityQuery_data() {
        return [
            { tag: "open minute", from: {}, query: { "code": "600000", "market": "1", "chart": "mline" },
              chart: "mline", cycle: 33, resubscribe: true },
            { tag: "default keeps the kind", from: { "code": "600000", "market": 1, "chart": "kline", "cycle": 39 },
              query: { "code": "000001", "market": "2", "chart": "default" }, chart: "kline", cycle: 39, resubscribe: true },
            { tag: "96 day line", from: { "code": "600000", "market": 1 }, query: { "chart": "kline", "cycle": "33" },
              chart: "kline", cycle: 33, resubscribe: true },
            { tag: "05 toggles to K-line", from: { "code": "600000", "market": 1, "chart": "mline" },
              query: { "chart": "mk_line" }, chart: "kline", cycle: 33, resubscribe: true },
            { tag: "05 toggles back", from: { "code": "600000", "market": 1, "chart": "kline" },
              query: { "chart": "mk_line" }, chart: "mline", cycle: 33, resubscribe: true },
            { tag: "08 next cycle", from: { "code": "600000", "market": 1, "chart": "kline", "cycle": 38 },
              query: { "chart": "mk_cycle" }, chart: "kline", cycle: 33, resubscribe: true },
            { tag: "08 wraps", from: { "code": "600000", "market": 1, "chart": "kline", "cycle": 40 },
              query: { "chart": "mk_cycle" }, chart: "kline", cycle: 34, resubscribe: true },
            { tag: "08 from minute", from: { "code": "600000", "market": 1, "chart": "mline", "cycle": 35 },
              query: { "chart": "mk_cycle" }, chart: "kline", cycle: 35, resubscribe: true },
            { tag: "bad cycle ignored", from: { "code": "600000", "market": 1, "chart": "kline", "cycle": 39 },
              query: { "chart": "kline", "cycle": "77" }, chart: "kline", cycle: 39, resubscribe: false },
            { tag: "01 detail", from: { "code": "600000", "market": 1 }, query: { "chart": "detail" },
              chart: "mline", cycle: 33, resubscribe: false, detail: true },
            { tag: "09 web page", from: { "code": "600000", "market": 1 }, query: { "chart": "f9" },
              chart: "mline", cycle: 33, resubscribe: false, webPage: "f9" },
            { tag: "no security, no subscription", from: {}, query: { "chart": "kline" },
              chart: "kline", cycle: 33, resubscribe: false }
        ]
    }

    function test_securityQuery(data) {
        var state = SecurityQuery.initialState()
        for (var key in data.from)
            state[key] = data.from[key]
        var result = SecurityQuery.apply(state, data.query)
        compare(result.state.chart, data.chart)
        compare(result.state.cycle, data.cycle)
        compare(result.resubscribe, data.resubscribe)
        compare(result.state.detail, data.detail === true)
        compare(result.webPage, data.webPage || "")
    }

    function test_showsChips_data() {
        return [
            { tag: "day", chart: "kline", cycle: 33, shown: true },
            { tag: "week", chart: "kline", cycle: 39, shown: true },
            { tag: "month", chart: "kline", cycle: 40, shown: true },
            { tag: "60 minutes", chart: "kline", cycle: 38, shown: false },
            { tag: "1 minute", chart: "kline", cycle: 34, shown: false },
            { tag: "time-share", chart: "mline", cycle: 33, shown: false }
        ]
    }

    function test_showsChips(data) {
        compare(SecurityQuery.showsChips(data.chart, data.cycle), data.shown)
    }
}
