.pragma library
.import "JSHttp.js" as JSHttp
.import "Database.js" as Sql

// The session's background work, one call per timer tick: queued watch-list
// edits go up every tick, the heartbeat and the queued user actions every
// sixth. Queued rows are deleted only after the back office accepted them,
// so a failed upload loses nothing and is tried again at the next tick.
//
// ctx: { base: QBaseService, util: HUtil, exit(msg), timeout (optional ms) }
// state: from newState(); one per session.

var HEARTBEAT_EVERY = 6
var MAX_HEARTBEAT_FAILURES = 10
// One upload carries at most this many rows; the rest follow next tick.
var MAX_BATCH = 500
var TEXT_AUTH_LOST = "连接认证系统失败，点击确定退出！"
// The request status of an HTTP 400 answer: the back office refused the
// batch as malformed, so sending it again can never succeed.
var STATUS_REFUSED = 302

function newState() {
    return { "ticks": 0, "heartbeatFailures": 0, "running": true, "myStockBusy": false, "actionBusy": false,
             "myStockOneByOne": false, "actionOneByOne": false }
}

function address(ctx, path) {
    var value = ctx.base.getServerAddressValue(path)
    return value === undefined || value === null ? "" : String(value)
}

function loginValue(ctx, path) {
    var value = ctx.base.getLoginValue(path)
    return value === undefined || value === null ? "" : String(value)
}

function tick(ctx, state) {
    if (!state.running)
        return
    state.ticks += 1
    uploadMyStock(ctx, state, null)
    if (state.ticks % HEARTBEAT_EVERY === 0) {
        heartbeat(ctx, state)
        uploadActions(ctx, state, null)
    }
}

function end(ctx, state, message) {
    if (!state.running)
        return
    state.running = false
    ctx.exit(message)
}

function heartbeat(ctx, state) {
    var params = { "user_id": loginValue(ctx, "user.sid"), "pcid": ctx.util.getCpuId() }
    JSHttp.getData(address(ctx, "url.heartbeat"), params, {}, function (ok, reply) {
        if (!state.running)
            return
        if (!ok) {
            state.heartbeatFailures += 1
            console.warn("heartbeat failed (" + state.heartbeatFailures + "): " + reply)
            if (state.heartbeatFailures >= MAX_HEARTBEAT_FAILURES)
                end(ctx, state, TEXT_AUTH_LOST)
            return
        }
        state.heartbeatFailures = 0
        if (reply.result === "false")
            end(ctx, state, reply.msg === undefined || reply.msg === null ? "" : String(reply.msg))
    }, ctx.timeout)
}

// Sends one batch of queued rows and deletes exactly those rows once the
// back office accepted them. A batch it refuses as malformed (HTTP 400)
// could never go through and would block every later edit; the queue then
// goes up one row at a time, so that only the refused row is dropped.
// `done(accepted)` is optional.
function uploadQueue(ctx, state, key, batch, rows, url, clearUpTo, done) {
    if (rows.length === 0) {
        if (typeof done === "function")
            done(true)
        return
    }
    state[key + "Busy"] = true
    JSHttp.postData(url, rows, { "Content-Type": "application/json" }, function (ok, reply, status) {
        state[key + "Busy"] = false
        var accepted = ok && reply.code === "0000"
        if (accepted) {
            clearUpTo(batch.lastId)
            if (rows.length === 1)
                state[key + "OneByOne"] = false
        } else if (!ok && status === STATUS_REFUSED) {
            if (rows.length > 1) {
                state[key + "OneByOne"] = true
                console.warn("upload refused by the back office; sending the " + rows.length + " rows one by one")
            } else {
                console.warn("upload refused by the back office, dropping " + JSON.stringify(rows[0]))
                clearUpTo(batch.lastId)
                state[key + "OneByOne"] = false
            }
        } else {
            console.warn("upload failed, " + rows.length + " rows kept for the next tick: "
                         + (ok ? JSON.stringify(reply) : reply))
        }
        if (typeof done === "function")
            done(accepted)
    }, ctx.timeout)
}

function batchSize(state, key) {
    return state[key + "OneByOne"] ? 1 : MAX_BATCH
}

function uploadMyStock(ctx, state, done) {
    if (state.myStockBusy) {
        if (typeof done === "function")
            done(false)
        return
    }
    var batch = Sql.dbTakeMyStockCmd(batchSize(state, "myStock"))
    var url = JSHttp.withQuery(address(ctx, "url.mystock"), { "user_id": loginValue(ctx, "user.id"), "cmd": "update" })
    uploadQueue(ctx, state, "myStock", batch, batch.commands, url, Sql.dbClearMyStockCmdUpTo, done)
}

function uploadActions(ctx, state, done) {
    if (state.actionBusy) {
        if (typeof done === "function")
            done(false)
        return
    }
    var batch = Sql.dbTakeActionCmd(batchSize(state, "action"))
    var url = JSHttp.withQuery(address(ctx, "url.user_action"), { "user_id": loginValue(ctx, "user.sid") })
    uploadQueue(ctx, state, "action", batch, batch.actions, url, Sql.dbClearActionCmdUpTo, done)
}
