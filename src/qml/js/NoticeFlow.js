.pragma library
.import "JSHttp.js" as JSHttp

// Notices of the back office ("url.notice"): pop-up notices are asked for
// at start and every five minutes, and each one is shown once per run; a
// login notice is shown once at start.
//
// ctx: { base: QBaseService, timeout (optional ms) }

var POPUP_INTERVAL = 300000

function newState() {
    return { "seen": {}, "lastId": 0 }
}

function address(ctx) {
    var value = ctx.base.getServerAddressValue("url.notice")
    return value === undefined || value === null ? "" : String(value)
}

function noticesOf(reply) {
    var list = Array.isArray(reply) ? reply : (reply && Array.isArray(reply.result) ? reply.result : [])
    return list.filter(function (n) { return n !== null && typeof n === "object" })
}

// Asks for pop-up notices; onNew(list) gets those not shown before (none:
// not called).
function fetchPopups(ctx, state, onNew) {
    var url = address(ctx)
    if (url.length === 0)
        return
    JSHttp.getData(url, { "type": "popup", "after": state.lastId }, {}, function (ok, reply) {
        if (!ok) {
            console.warn("notices: " + reply)
            return
        }
        var fresh = []
        noticesOf(reply).forEach(function (n) {
            var key = String(n.id)
            if (state.seen[key])
                return
            state.seen[key] = true
            var id = parseInt(n.id, 10)
            if (id > state.lastId)
                state.lastId = id
            fresh.push(n)
        })
        if (fresh.length > 0)
            onNew(fresh)
    }, ctx.timeout)
}

// The login notice to show at start: the newest one whose `pop` date has
// come (today or earlier; `today` is "yyyy-MM-dd"); onNotice(notice) is
// called at most once.
function fetchLoginNotice(ctx, today, onNotice) {
    var url = address(ctx)
    if (url.length === 0)
        return
    JSHttp.getData(url, { "type": "login" }, {}, function (ok, reply) {
        if (!ok)
            return
        var due = noticesOf(reply).filter(function (n) { return String(n.pop || "") <= today })
        if (due.length > 0)
            onNotice(due[0])
    }, ctx.timeout)
}

// The text shown for a notice without a web page.
function bodyOf(notice) {
    return String(notice.content || "") + "\n\n撰写作者:" + String(notice.author || "") + "  发布日期:"
            + String(notice.date || "")
}

function hasUrl(notice) {
    var url = String(notice.url || "")
    return url.indexOf("http://") === 0 || url.indexOf("https://") === 0 || url.indexOf("app://") === 0
}
