.pragma library
.import "JSHttp.js" as JSHttp
.import "Database.js" as Sql

// The login sequence: server addresses, authentication, then the session's
// downloads (watch-lists, formulas, stock pool, boards, ratings, margin
// data). Every function takes the services it uses in `ctx`, so the view and
// the tests drive the same code:
//   ctx.base      QBaseService          ctx.files   HFileIO
//   ctx.crypto    QCrypto               ctx.util    HUtil
//   ctx.myStock   QMyStockService
//   ctx.ui        { showLoading(text), hideLoading(), message(text, onAcknowledged),
//                   focusUser(), focusPassword(), setReady(bool), close() }
//   ctx.timeout   optional request time-out in ms

var TEXT_FETCHING_SERVER = "获取服务器信息，请稍候..."
var TEXT_SERVER_FAILED = "链接服务器失败，\n稍后重试！"
var TEXT_EMPTY_USER = "用户名不能为空"
var TEXT_EMPTY_PASSWORD = "密码不能为空"
var TEXT_AUTHENTICATING = "请求认证信息，请稍候..."
var TEXT_SYNC_MYSTOCK = "同步自选股数据，请稍候..."
var TEXT_INIT_MYSTOCK_FAILED = "初始化自选股错误！请重试！"
var TEXT_SYNC_FORMULA = "同步数据模型，请稍候..."
var TEXT_SYNC_POOL = "更新股票池数据，请稍候..."
var TEXT_SYNC_BOARD = "更新板块数据，请稍候..."
var TEXT_SYNC_RATING = "更新评级数据，请稍候..."
var TEXT_SYNC_RZRQ = "更新融券数据，请稍候..."

var WATCH_LIST_GROUPS = 10
var JSON_HEADERS = { "Content-Type": "application/json" }
var FORM_HEADERS = { "Content-Type": "application/x-www-form-urlencoded" }

function address(ctx, path) {
    var value = ctx.base.getServerAddressValue(path)
    return value === undefined || value === null ? "" : String(value)
}

function loginValue(ctx, path) {
    var value = ctx.base.getLoginValue(path)
    return value === undefined || value === null ? "" : String(value)
}

function appVersion(ctx) {
    return String(ctx.base.getBaseInfo().appVer)
}

// ---- step 1: saved credentials -------------------------------------------

// The saved user, with the password deciphered; null when none is saved.
function savedCredentials(ctx) {
    var row = Sql.dbGetUserInfo()
    if (row === null)
        return null
    return { "user": row.user_name, "password": ctx.crypto.decode(row.user_password || "") }
}

function rememberCredentials(ctx, user, password, remember) {
    if (remember)
        Sql.dbSaveUserInfo(user, ctx.crypto.encode(password))
    else
        Sql.dbCleanAllUserInfo()
}

// ---- step 2: carousel --------------------------------------------------------

// "http://host:port" of an address, "" when it has none.
function origin(url) {
    var match = /^(https?:\/\/[^\/?#]+)/i.exec(String(url))
    return match === null ? "" : match[1]
}

function hostOf(originText) {
    return originText.replace(/^https?:\/\//i, "").replace(/:\d+$/, "").toLowerCase()
}

// The back office's port changes from one start to the next, so images it
// serves are kept as paths from its base and resolved against the base of
// the current start; images from elsewhere are kept as they stand.
function storedImageAddress(url, controlUrl) {
    var base = origin(controlUrl)
    if (base !== "" && url.indexOf(base + "/") === 0)
        return url.substring(base.length)
    return url
}

function resolvedImageAddress(entry, controlUrl) {
    var base = origin(controlUrl)
    if (base === "")
        return entry
    if (entry.charAt(0) === "/" && entry.charAt(1) !== "/")
        return base + entry
    // A file written before paths were kept relative names the same host on
    // the port of an earlier start.
    var entryBase = origin(entry)
    if (entryBase !== "" && entryBase !== base && hostOf(entryBase) === hostOf(base))
        return base + entry.substring(entryBase.length)
    return entry
}

// Image addresses saved by an earlier start, resolved against the current
// back office; [] when there are none or the file is damaged.
function savedStartImages(ctx, controlUrl) {
    try {
        var list = JSON.parse(ctx.files.readFileDefaultPath("start_image.json"))
        if (Array.isArray(list))
            return list.filter(function (u) { return typeof u === "string" && u.length > 0 })
                       .map(function (u) { return resolvedImageAddress(u, controlUrl) })
    } catch (e) {
    }
    return []
}

function saveStartImages(ctx, images, controlUrl) {
    if (!Array.isArray(images))
        return
    var stored = images.filter(function (u) { return typeof u === "string" && u.length > 0 })
                       .map(function (u) { return storedImageAddress(u, controlUrl) })
    ctx.files.writedFileDefaultPath("start_image.json", JSON.stringify(stored))
}

// ---- step 3: server addresses -----------------------------------------------

function fetchServerAddress(ctx, controlUrl, onReady) {
    var info = ctx.base.getBaseInfo()
    ctx.ui.setReady(false)
    ctx.ui.showLoading(TEXT_FETCHING_SERVER)
    JSHttp.getData(controlUrl, { "appName": info.appName, "appVer": info.appVer }, {}, function (ok, reply) {
        ctx.ui.hideLoading()
        // Without an address table nobody can log in: a reply that carries
        // none is a failure like a broken connection.
        if (!ok || reply === null || typeof reply.url !== "object" || reply.url === null) {
            ctx.ui.message(TEXT_SERVER_FAILED, function () { ctx.ui.close() })
            return
        }
        ctx.base.setServerAddress(reply)
        saveStartImages(ctx, reply.url.start_image, controlUrl)
        ctx.ui.setReady(true)
        ctx.util.updateExe()
        if (typeof onReady === "function")
            onReady(reply)
    }, ctx.timeout)
}

// ---- steps 4 and 5: authentication -------------------------------------------

function login(ctx, user, password, remember, onDone) {
    if (user.length === 0) {
        ctx.ui.message(TEXT_EMPTY_USER, function () { ctx.ui.focusUser() })
        return false
    }
    if (password.length === 0) {
        ctx.ui.message(TEXT_EMPTY_PASSWORD, function () { ctx.ui.focusPassword() })
        return false
    }
    var version = appVersion(ctx)
    ctx.ui.setReady(false)
    ctx.ui.showLoading(TEXT_AUTHENTICATING)
    var form = { "username": user, "password": password, "pcid": ctx.util.getCpuId(), "menu": "v2",
                 "versionid": version }
    JSHttp.postData(address(ctx, "url.login"), form, FORM_HEADERS, function (ok, reply) {
        ctx.ui.hideLoading()
        if (!ok) {
            ctx.ui.setReady(true)
            ctx.ui.message(reply, null)
            return
        }
        if (reply.result !== "true") {
            ctx.ui.setReady(true)
            ctx.ui.message(reply.info !== undefined ? String(reply.info) : String(reply.msg || ""), null)
            return
        }
        Sql.dbAddActionCmd("LOGIN", version)
        ctx.base.setLoginInfo(reply)
        rememberCredentials(ctx, user, password, remember)
        synchronise(ctx, onDone)
    }, ctx.timeout)
    return true
}

// ---- steps 6 to 12: the session's downloads -----------------------------------

// Runs steps 6-12 in order; `onDone(true)` after the last download (the
// window is then closed), `onDone(false)` when the sequence stopped at the
// watch-lists.
function synchronise(ctx, onDone) {
    syncMyStock(ctx, 0, function (ok) {
        if (!ok) {
            ctx.ui.setReady(true)
            if (typeof onDone === "function")
                onDone(false)
            return
        }
        runDownloads(ctx, downloadSteps(ctx), 0, function () {
            ctx.ui.hideLoading()
            if (typeof onDone === "function")
                onDone(true)
            ctx.ui.close()
        })
    })
}

function isEmptyResult(result) {
    return result === null || result === undefined || (Array.isArray(result) && result.length === 0)
}

function initialGroups() {
    var commands = []
    for (var n = 1; n <= WATCH_LIST_GROUPS; ++n)
        commands.push({ "cmd": "RENAME", "group_id": n, "group_name": "自选股" + n })
    return commands
}

// Step 6. `attempt` counts the fetches after a creation of the first
// groups, so a back office that keeps answering "no groups" cannot hold the
// login in a loop.
function syncMyStock(ctx, attempt, next) {
    var url = address(ctx, "url.mystock")
    var userId = loginValue(ctx, "user.id")
    ctx.ui.showLoading(TEXT_SYNC_MYSTOCK)
    JSHttp.getData(url, { "user_id": userId, "cmd": "get" }, JSON_HEADERS, function (ok, reply) {
        ctx.ui.hideLoading()
        if (!ok) {
            ctx.ui.message(reply, null)
            next(false)
            return
        }
        if (reply.code === "0000" && isEmptyResult(reply.result)) {
            if (attempt > 0) {
                next(true)
                return
            }
            var updateUrl = JSHttp.withQuery(url, { "user_id": userId, "cmd": "update" })
            JSHttp.postData(updateUrl, initialGroups(), JSON_HEADERS, function (created, answer) {
                if (created && answer.code === "0000") {
                    syncMyStock(ctx, attempt + 1, next)
                } else {
                    ctx.ui.message(TEXT_INIT_MYSTOCK_FAILED, null)
                    next(false)
                }
            }, ctx.timeout)
            return
        }
        if (reply.code === "0000")
            ctx.myStock.fromJson(JSON.stringify(reply))
        next(true)
    }, ctx.timeout)
}

// Step 8: the back office's pool (groups with `stocks` of `tradingcode` and
// `exchangecode`) in the shape of the other group documents. Groups without
// stocks are dropped; market numbers become text.
function convertStockPool(reply) {
    var groups = Array.isArray(reply) ? reply : (reply && Array.isArray(reply.result) ? reply.result : [])
    var result = []
    for (var i = 0; i < groups.length; ++i) {
        var group = groups[i]
        if (group === null || typeof group !== "object" || !Array.isArray(group.stocks) || group.stocks.length === 0)
            continue
        var codes = []
        for (var j = 0; j < group.stocks.length; ++j) {
            var stock = group.stocks[j] || {}
            codes.push({ "code": String(stock.tradingcode), "market_id": String(stock.exchangecode) })
        }
        result.push({ "group_id": group.group_id, "group_name": group.group_name, "codes": codes })
    }
    return { "code": "0000", "msg": "success", "result": result }
}

// A reply worth writing: real JSON, not the stand-in for a text reply.
function isJsonReply(reply) {
    return reply !== null && typeof reply === "object"
            && !(Object.keys(reply).length === 1 && typeof reply.msg === "string" && !Array.isArray(reply))
}

// Steps 7-11: each shows its text, fetches and writes its file, and goes on
// whatever the outcome.
function downloadSteps(ctx) {
    var userId = loginValue(ctx, "user.id")
    return [
        { "text": TEXT_SYNC_FORMULA, "path": "url.formula", "params": { "user_id": userId }, "file": "formula.json",
          "optional": true },
        { "text": TEXT_SYNC_POOL, "path": "url.stock_pool", "params": {}, "file": "StockPool.json",
          "convert": convertStockPool },
        { "text": TEXT_SYNC_BOARD, "path": "url.board", "params": {}, "file": "board.json" },
        { "text": TEXT_SYNC_RATING, "path": "url.stock_rating", "params": {}, "file": "stock_rating.json" },
        { "text": TEXT_SYNC_RZRQ, "path": "url.stock_rzrq", "params": {}, "file": "stock_rzrq.json" }
    ]
}

function runDownloads(ctx, steps, index, done) {
    if (index >= steps.length) {
        done()
        return
    }
    var step = steps[index]
    var url = address(ctx, step.path)
    ctx.ui.showLoading(step.text)
    if (url.length === 0) {
        runDownloads(ctx, steps, index + 1, done)
        return
    }
    JSHttp.getData(url, step.params, {}, function (ok, reply) {
        ctx.ui.hideLoading()
        // A failed or non-JSON answer keeps the file of the last session.
        if (ok && isJsonReply(reply)) {
            var content = step.convert ? step.convert(reply) : reply
            ctx.files.writedFileDefaultPath(step.file, JSON.stringify(content))
        }
        runDownloads(ctx, steps, index + 1, done)
    }, ctx.timeout)
}
