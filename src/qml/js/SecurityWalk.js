.pragma library

// The lists PageUp/PageDown walk through in the security view: the board
// the view was opened from, the watch-list group holding the security, or
// the main indices. Pure functions of the lists they are given.

// The four main indices, the fallback walk and the multi-stock view's page
// without a board.
var MAIN_INDICES = [
    { "code": "1A0001", "market": 1, "name": "上证指数" },
    { "code": "399001", "market": 2, "name": "深证成指" },
    { "code": "399006", "market": 2, "name": "创业板指" },
    { "code": "1A0004", "market": 1, "name": "沪深300" }
]

function sameSecurity(entry, code, market) {
    return String(entry.code) === String(code) && Number(entry.market) === Number(market)
}

// The securities ({code, market}) of the first group of the watch-list
// document `doc` ({result: [{group_id, codes: [{code, market_id}]}]}) that
// holds (code, market), in group order; [] when no group holds it.
function groupOf(doc, code, market) {
    var groups = doc && Array.isArray(doc.result) ? doc.result : []
    for (var i = 0; i < groups.length; ++i) {
        var codes = groups[i] && Array.isArray(groups[i].codes) ? groups[i].codes : []
        var list = []
        var holds = false
        for (var j = 0; j < codes.length; ++j) {
            var entry = codes[j] || {}
            var security = { "code": String(entry.code), "market": parseInt(entry.market_id, 10) || 0 }
            holds = holds || sameSecurity(security, code, market)
            list.push(security)
        }
        if (holds)
            return list
    }
    return []
}

// The entry `step` places after (code, market) in `list`, wrapping at both
// ends; the first entry when the security is not in the list; null for an
// empty list.
function stepFrom(list, code, market, step) {
    if (!list || list.length === 0)
        return null
    var at = -1
    for (var i = 0; i < list.length && at < 0; ++i)
        if (sameSecurity(list[i], code, market))
            at = i
    if (at < 0)
        return list[0]
    var n = list.length
    return list[(((at + step) % n) + n) % n]
}
