.pragma library

// Display names of the quote-board blocks the quick commands open.
var NAMES = { "1101": "沪深A股", "1102": "上海A股", "1103": "深圳A股", "1105": "中小板", "1106": "创业板",
              "1107": "沪深B股", "1108": "上海B股", "1109": "深圳B股", "1124": "科创板", "160103": "上海债券",
              "160104": "深圳债券" }

function nameOf(block) {
    return NAMES[String(block)] || ("板块 " + block)
}
