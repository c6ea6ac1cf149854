.pragma library

// Route decisions of the tab view, kept apart from the items so that every
// case can be checked with plain route objects (the shape HRoute.getRoute
// gives: scheme, host, path, query_map, url_query, ...).

var MQVIEW_PATH = "/qml/MQView.qml"
var MQVIEW_URL = "app://qml/qml/MQView.qml"
var CLOUD_STOCK_VIEW_URL = "app://qml/qml/CloudStockView.qml"
var DEFAULT_SECURITY = { "code": "1A0001", "market": "1", "name": "上证指数" }

// What the tab view does with `route`, given the routes of its open tabs
// and the current index:
//   {action: "curview"}                the current view takes the query
//   {action: "ignore"}
//   {action: "findview", index}         merge the query into that tab
//   {action: "defaultSecurity"}         open the Shanghai composite's view
//   {action: "activate", index}         the same url_query is open there,
//                                       or the same security's view
//   {action: "openQml"} / {action: "openBrowser"}
function resolve(route, tabRoutes, current) {
    if (route.host === "curview")
        return { "action": "curview" }
    if (route.host === "cloudstock")
        return { "action": "ignore" }
    if (route.host === "findview") {
        var found = findByPath(tabRoutes, current, route.path)
        if (found >= 0)
            return { "action": "findview", "index": found }
        if (route.path === MQVIEW_PATH)
            return { "action": "defaultSecurity" }
        return { "action": "ignore" }
    }
    var sameSecurity = findSecurity(tabRoutes, route)
    if (sameSecurity >= 0)
        return { "action": "activate", "index": sameSecurity }
    for (var i = 0; i < tabRoutes.length; ++i) {
        if (tabRoutes[i].url_query === route.url_query)
            return { "action": "activate", "index": i }
    }
    if (route.scheme === "app" && route.host === "qml")
        return { "action": "openQml" }
    if (route.scheme === "http" || route.scheme === "https")
        return { "action": "openBrowser" }
    return { "action": "ignore" }
}

// A security view is one security's view whatever its fragment carries (a
// board adds origin, type, the chart...): the tab of the same code and
// market, or -1. A day's minute history (htime) is a view of its own.
function findSecurity(tabRoutes, route) {
    var code = securityKey(route)
    if (code === "")
        return -1
    for (var i = 0; i < tabRoutes.length; ++i) {
        if (securityKey(tabRoutes[i]) === code)
            return i
    }
    return -1
}

// "market:code:day" of a security view's route, "" for any other route.
function securityKey(route) {
    if (!route || route.scheme !== "app" || route.host !== "qml" || route.path !== MQVIEW_PATH)
        return ""
    var query = route.query_map || {}
    if (query.code === undefined || query.code === null || String(query.code).length === 0)
        return ""
    var day = Number(query.htime) > 0 ? String(query.htime) : ""
    return String(query.market) + ":" + String(query.code) + ":" + day
}

// The "cloudstock" host names the picking tool, which the main window opens
// (the tab view ignores it).
function isCloudStock(route) {
    return route !== null && route !== undefined && route.host === "cloudstock"
}

// The current tab first, then from the last tab backwards.
function findByPath(tabRoutes, current, path) {
    if (current >= 0 && current < tabRoutes.length && tabRoutes[current].path === path)
        return current
    for (var i = tabRoutes.length - 1; i >= 0; --i) {
        if (i !== current && tabRoutes[i].path === path)
            return i
    }
    return -1
}

// A copy of `target` with every member of `source` written over it.
function merge(target, source) {
    var out = {}
    var key
    for (key in target)
        out[key] = target[key]
    for (key in source)
        out[key] = source[key]
    return out
}

// The security view's route for a query with code and market: those two in
// the query, every other member (cmd excepted) in the fragment, the chart
// "mline" unless the query names one.
function mqViewUrl(query) {
    var fragment = []
    var hasChart = false
    for (var key in query) {
        if (key === "code" || key === "market" || key === "cmd")
            continue
        if (query[key] === undefined || query[key] === null)
            continue
        if (key === "chart")
            hasChart = true
        fragment.push(key + "=" + query[key])
    }
    if (!hasChart)
        fragment.push("chart=mline")
    return MQVIEW_URL + "?code=" + query.code + "&market=" + query.market + "#" + fragment.join("&")
}

// The query that opens the default security with the route's other keys.
function defaultSecurityQuery(queryMap) {
    var query = merge({}, DEFAULT_SECURITY)
    for (var key in queryMap) {
        if (key !== "code" && key !== "market" && key !== "name")
            query[key] = queryMap[key]
    }
    return query
}

// The quick bar's decision for a button whose route is `route`:
//   {action: "open"}                 navigate to the button's flag
//   {action: "remind", url}          the right is missing: show `url` in a
//                                    tab titled "提醒" ("" when none given)
// groups: QBaseService.getFormulaGroupNames(); hasPermission(id) -> bool.
function quickAction(route, groups, hasPermission) {
    if (route.host !== "findview" || route.path !== MQVIEW_PATH)
        return { "action": "open" }
    var wanted = route.query_map ? route.query_map.formula_group_name : undefined
    if (wanted === undefined)
        return { "action": "open" }
    for (var i = 0; i < groups.length; ++i) {
        if (groups[i].name === wanted && hasPermission(groups[i].permission || ""))
            return { "action": "open" }
    }
    var url = route.query_map.url === undefined ? "" : String(route.query_map.url)
    try {
        url = decodeURIComponent(url)
    } catch (e) {
    }
    return { "action": "remind", "url": url }
}

// Keys that open the keyboard wizard: digits and Latin letters.
function opensWizard(key) {
    return (key >= 48 && key <= 57) || (key >= 65 && key <= 90) || (key >= 97 && key <= 122)
}
