.pragma library

// The quote tables' rules that are not layout: which boards exist, how a
// column header click changes the sort, how wide a column is, how many rows
// fit, and how a board's request description (TableModel.getCtx) is edited
// for scrolling and paging. Pure functions over plain values.

var ORDER_DOWN = 0   // the header shows the down arrow: largest first
var ORDER_UP = 1
var FIELD_NONE = -1
var FIELD_CODE = 1
var FIELD_RATE = 34

var ROW_HEIGHT = 26
var HEADER_HEIGHT = 28

// Header modes of TableModel.initHeader.
var MODE_BOARD = 0
var MODE_MYSTOCK = 1
var MODE_HOME = 2
var MODE_OWNER_BLOCKS = 3
var MODE_RANKING = 4

// The boards a ranking view offers, in tab order: block id and the name on
// the tab. Every quick command that opens a board lands on one of them.
var BOARDS = [
    { "block": 1101, "name": "沪深A股" },
    { "block": 1102, "name": "上证A股" },
    { "block": 1103, "name": "深证A股" },
    { "block": 1105, "name": "中小板" },
    { "block": 1106, "name": "创业板" },
    { "block": 1124, "name": "科创板" },
    { "block": 1107, "name": "沪深B股" },
    { "block": 1108, "name": "上证B股" },
    { "block": 1109, "name": "深证B股" },
    { "block": 1111, "name": "基金" },
    { "block": 160103, "name": "上证债券" },
    { "block": 160104, "name": "深证债券" },
    { "block": 1110, "name": "指数" }
]

function boardName(block) {
    for (var i = 0; i < BOARDS.length; ++i) {
        if (BOARDS[i].block === Number(block))
            return BOARDS[i].name
    }
    return "板块" + block
}

function boardIndex(block) {
    for (var i = 0; i < BOARDS.length; ++i) {
        if (BOARDS[i].block === Number(block))
            return i
    }
    return -1
}

// Column widths by header text; the monitor lists are narrower.
var WIDTHS = { "序号": 46, "代码": 70, "名称": 96, "行业": 78, "地区": 60, "概念": 84, "成交量": 84,
               "成交额": 84, "内盘": 78, "外盘": 78, "金额": 78 }
var DEFAULT_WIDTH = 72

function columnWidth(title) {
    var w = WIDTHS[String(title)]
    return w === undefined ? DEFAULT_WIDTH : w
}

// A header text's alignment, the same as its column's cells: the row number
// centred, code and name to the left, every number to the right.
function headerAlignment(title) {
    var t = String(title)
    if (t === "序号")
        return "center"
    if (t === "代码" || t === "名称")
        return "left"
    return "right"
}

// The sort after a click on a column whose sort field is `field`: a new
// column starts largest first (codes smallest first), the same column again
// reverses. A column that cannot be sorted changes nothing.
function nextSort(sort, field) {
    if (field < 0)
        return sort
    if (field === sort.field)
        return { "field": field, "order": sort.order === ORDER_DOWN ? ORDER_UP : ORDER_DOWN }
    return { "field": field, "order": field === FIELD_CODE ? ORDER_UP : ORDER_DOWN }
}

// The arrow a header shows beside its text for the current sort.
function sortMark(columnField, sort) {
    if (columnField < 0 || columnField !== sort.field)
        return ""
    return sort.order === ORDER_DOWN ? "↓" : "↑"
}

function rowsThatFit(height) {
    return Math.max(1, Math.floor(Math.max(0, height) / ROW_HEIGHT))
}

// The description with its page moved to start at `first` (not below 0)
// and, when length > 0, `length` rows long; "" for text that is not a
// description.
function withPage(ctxText, first, length) {
    var ctx
    try {
        ctx = JSON.parse(ctxText)
    } catch (e) {
        return ""
    }
    if (ctx === null || typeof ctx !== "object")
        return ""
    var page = ctx.page_ || { "no": 0, "length": 0 }
    page.no = Math.max(0, Math.floor(first))
    if (length > 0)
        page.length = Math.floor(length)
    ctx.page_ = page
    return JSON.stringify(ctx)
}

function pageOf(ctxText) {
    try {
        var ctx = JSON.parse(ctxText)
        if (ctx && ctx.page_)
            return { "no": Number(ctx.page_.no) || 0, "length": Number(ctx.page_.length) || 0 }
    } catch (e) {
    }
    return { "no": 0, "length": 0 }
}

// Where the selection goes after a key, and whether the page must scroll:
// {row, scroll} with scroll the number of rows to move the page by (negative
// up). `rows` is the number of rows shown now.
function moveSelection(row, step, rows) {
    var next = row + step
    if (rows <= 0)
        return { "row": -1, "scroll": 0 }
    if (next < 0)
        return { "row": 0, "scroll": next }
    if (next >= rows)
        return { "row": rows - 1, "scroll": next - rows + 1 }
    return { "row": next, "scroll": 0 }
}

// A far page start: the quote engine answers the last page for a start
// beyond the board.
var LAST_PAGE = 1000000
