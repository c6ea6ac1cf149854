.pragma library

// The security view's reading of its query: which security, minute or
// K-line chart, which cycle, and the one-shot commands of the quick
// commands ("mk_line", "mk_cycle", "detail", "f9", "f10", "f11").

var DAY = 33
// The order "mk_cycle" steps through: 1, 5, 15, 30, 60 minutes, day, week, month.
var CYCLE_ORDER = [34, 35, 36, 37, 38, 33, 39, 40]
var CYCLE_NAMES = { "33": "日线", "34": "1分钟线", "35": "5分钟线", "36": "15分钟线", "37": "30分钟线",
                    "38": "60分钟线", "39": "周线", "40": "月线" }
var WEB_PAGES = { "f9": "深度分析", "f10": "个股资料", "f11": "个股诊断" }
// Chips are counted bar by bar with the daily turnover: the chip column goes
// with the daily, weekly and monthly K-lines.
var CHIP_CYCLES = [DAY, 39, 40]

function initialState() {
    return { "code": "", "market": 0, "name": "", "type": -1, "pinyin": "", "chart": "mline", "cycle": DAY,
             "detail": false }
}

function copy(state) {
    var out = {}
    for (var key in state)
        out[key] = state[key]
    return out
}

function isCycle(value) {
    return CYCLE_ORDER.indexOf(value) >= 0
}

function nextCycle(cycle) {
    var i = CYCLE_ORDER.indexOf(cycle)
    return CYCLE_ORDER[(i + 1) % CYCLE_ORDER.length]
}

function cycleName(cycle) {
    return CYCLE_NAMES[String(cycle)] || ""
}

// The state after `query`, and what the view must do once:
// {state, resubscribe (bool), webPage ("" or "f9"/"f10"/"f11")}.
function apply(state, query) {
    var next = copy(state)
    var webPage = ""
    if (query.code !== undefined && String(query.code).length > 0)
        next.code = String(query.code)
    if (query.market !== undefined && !isNaN(parseInt(query.market, 10)))
        next.market = parseInt(query.market, 10)
    if (query.name !== undefined)
        next.name = String(query.name)
    if (query.type !== undefined && !isNaN(parseInt(query.type, 10)))
        next.type = parseInt(query.type, 10)
    if (query.pinyin !== undefined)
        next.pinyin = String(query.pinyin)
    var cycle = parseInt(query.cycle, 10)
    if (isCycle(cycle))
        next.cycle = cycle

    switch (query.chart) {
    case "mline":
        next.chart = "mline"
        break
    case "kline":
        next.chart = "kline"
        break
    case "mk_line":
        next.chart = state.chart === "kline" ? "mline" : "kline"
        break
    case "mk_cycle":
        if (state.chart === "kline")
            next.cycle = nextCycle(next.cycle)
        next.chart = "kline"
        break
    case "detail":
        next.detail = !state.detail
        break
    case "f9":
    case "f10":
    case "f11":
        webPage = query.chart
        break
    default:
        break  // "default" and no chart: keep the kind shown
    }
    var resubscribe = next.code !== state.code || next.market !== state.market || next.chart !== state.chart
            || (next.chart === "kline" && next.cycle !== state.cycle)
    return { "state": next, "resubscribe": resubscribe && next.code.length > 0, "webPage": webPage }
}

// `query` with its chart kind replaced, the original untouched.
function withChart(query, chart) {
    var result = {}
    for (var key in query)
        result[key] = query[key]
    result.chart = chart
    return result
}

function showsChips(chart, cycle) {
    return chart === "kline" && CHIP_CYCLES.indexOf(cycle) >= 0
}

function webPageTitle(page) {
    return WEB_PAGES[page] || ""
}

// The tab route that shows `state`.
function routeOf(state) {
    var url = "app://qml/qml/MQView.qml?code=" + state.code + "&market=" + state.market + "#chart=" + state.chart
    if (state.chart === "kline")
        url += "&cycle=" + state.cycle
    url += "&name=" + state.name
    return url
}
