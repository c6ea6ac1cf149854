.pragma library

// The multi-stock view's page: nine securities in a 3 x 3 grid, each shown
// as a small chart with its last price and change rate. Pure functions.

var PAGE_SIZE = 9
var COLUMNS = 3
// The query key of the board row the page starts at.
var ROW_KEY = "row"

// One tile per security, carrying the chart kind and cycle, so a new kind
// makes new tiles (a small chart reads its kind once).
function tiles(securities, kind, cycle) {
    var out = []
    var list = securities || []
    for (var i = 0; i < list.length && i < PAGE_SIZE; ++i)
        out.push({ "code": String(list[i].code), "market": Number(list[i].market),
                   "name": list[i].name !== undefined ? String(list[i].name) : "", "kind": kind, "cycle": cycle })
    return out
}

function hasPrice(v) {
    return typeof v === "number" && isFinite(v) && v > 0
}

// The texts of a tile's header and their tone ("rise", "fall", "flat"):
// close and preClose are prices, rate the change as a fraction.
function figures(close, preClose, rate, decimals) {
    if (!hasPrice(close))
        return { "price": "-", "rate": "-", "tone": "flat" }
    var tone = !hasPrice(preClose) || close === preClose ? "flat" : (close > preClose ? "rise" : "fall")
    var rateText = "-"
    if (typeof rate === "number" && isFinite(rate))
        rateText = (rate > 0 ? "+" : "") + (rate * 100).toFixed(2) + "%"
    return { "price": close.toFixed(decimals > 0 ? decimals : 2), "rate": rateText, "tone": tone }
}

// The selection after an arrow key: dx columns and dy rows from `index`
// in a grid of `count` tiles; a move off the grid keeps the selection.
function moved(index, dx, dy, count) {
    if (count <= 0)
        return -1
    var here = Math.max(0, Math.min(count - 1, index))
    var next = here + dx + dy * COLUMNS
    return next >= 0 && next < count ? next : here
}
