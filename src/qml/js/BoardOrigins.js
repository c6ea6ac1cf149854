.pragma library
.import "QuoteTable.js" as QuoteTable

// The boards a security view was opened from. A quote board that opens a
// security registers its request description (the quote table model's
// getCtx() text) and puts the id it gets into the security view's query
// as "origin"; the security view, and the multi-stock view, read the text
// back by that id and ask a MultiStockModel for the board's securities.
// Ids live as long as the QML engine; registering the same text again
// answers the same id, so reopening a board does not grow the table.

var QUERY_KEY = "origin"
// Every security of the board, for walking it from one security to the next.
var WHOLE_BOARD = 9999

var texts = []  // texts[id - 1]

// The id of `ctxText` (from 1), registering it when new; 0 for a text
// that is empty or not a string.
function register(ctxText) {
    if (typeof ctxText !== "string" || ctxText.length === 0)
        return 0
    var at = texts.indexOf(ctxText)
    if (at < 0) {
        texts.push(ctxText)
        at = texts.length - 1
    }
    return at + 1
}

// The text registered under `id` (a number or its decimal text, as a
// route's query gives it); "" for no such id.
function text(id) {
    var n = Number(id)
    if (!isFinite(n) || n < 1 || Math.floor(n) !== n || n > texts.length)
        return ""
    return texts[n - 1]
}

// The board's sort field, or 0 when the description sorts by none.
function sortField(ctx) {
    var sort = ctx.sort_
    if (!sort || typeof sort.field !== "number" || sort.order === 2)
        return 0
    return sort.field
}

// The description `ctxText` edited for a list of its securities: the page
// from row `first`, `length` rows, and of the market fields only the
// timestamp and the board's sort field (the order is the board's, the
// values are not needed). "" when the text is no JSON object.
function listText(ctxText, first, length) {
    var ctx
    try {
        ctx = JSON.parse(ctxText)
    } catch (e) {
        return ""
    }
    if (ctx === null || typeof ctx !== "object" || Array.isArray(ctx))
        return ""
    var field = sortField(ctx)
    ctx.market_field_ = field > 0 ? [0, field] : [0]
    ctx.page_ = { "no": Math.max(0, Math.floor(Number(first) || 0)), "length": Math.max(0, Math.floor(Number(length) || 0)) }
    return JSON.stringify(ctx)
}

// The first row of the page the description shows (0 when it names none).
function pageFirst(ctxText) {
    return Math.max(0, QuoteTable.pageOf(ctxText).no)
}
