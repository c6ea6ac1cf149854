.pragma library
.import "Database.js" as Sql

// One user edit of the watch-lists at a time: made on the shared document
// through the QMyStockService `myStock` and queued in the local store, in the
// order made, for the session to upload. Every function answers
// { ok, message }: ok true and "" when the edit was made (and queued when it
// changed something), ok false and a short text for the view when it was
// refused, in which case nothing changed and nothing was queued.
//
// The checks are the back office's own (name rules, 64 groups, 5000
// securities, codes of 1-16 letters or digits, markets 0-255), so no queued
// edit is refused there and lost after the terminal already shows it.

var MAX_GROUPS = 64
var MAX_STOCKS = 5000
var MAX_NAME_LENGTH = 32
var MAX_MARKET = 255

var TEXT_NAME_EMPTY = "分组名称不能为空"
var TEXT_NAME_TOO_LONG = "分组名称不能超过32个字符"
var TEXT_NAME_CONTROL = "分组名称不能包含控制字符"
var TEXT_TOO_MANY_GROUPS = "分组数量已达上限（64个）"
var TEXT_LAST_GROUP = "至少保留一个分组"
var TEXT_NO_GROUP = "分组不存在"
var TEXT_BAD_CODE = "证券代码无效"
var TEXT_ALREADY_HELD = "已在自选股中"
var TEXT_NOT_HELD = "不在自选股中"
var TEXT_TOO_MANY_STOCKS = "自选股数量已达上限（5000只）"

function done(extra) {
    var result = { "ok": true, "message": "" }
    for (var key in extra)
        result[key] = extra[key]
    return result
}

function refused(message) {
    return { "ok": false, "message": message }
}

function groupsOf(myStock) {
    var groups = myStock.getJson().result
    return Array.isArray(groups) ? groups : []
}

function stockCount(groups) {
    var count = 0
    for (var i = 0; i < groups.length; ++i)
        count += Array.isArray(groups[i].codes) ? groups[i].codes.length : 0
    return count
}

function isGroupIndex(groups, index) {
    return typeof index === "number" && index % 1 === 0 && index >= 0 && index < groups.length
}

function textOf(value) {
    return value === undefined || value === null ? "" : String(value)
}

// Characters as the back office counts them: a surrogate pair is one.
function characterCount(text) {
    var count = 0
    for (var i = 0; i < text.length; ++i) {
        var unit = text.charCodeAt(i)
        if (unit < 0xDC00 || unit > 0xDFFF)
            count += 1
    }
    return count
}

// The refusal text for a group name, "" for an acceptable one.
function nameProblem(name) {
    var text = textOf(name)
    if (text.length === 0)
        return TEXT_NAME_EMPTY
    if (characterCount(text) > MAX_NAME_LENGTH)
        return TEXT_NAME_TOO_LONG
    if (/[\u0000-\u001f\u007f]/.test(text))
        return TEXT_NAME_CONTROL
    return ""
}

// The market as a whole number (views may hold it as text), -1 when it is
// none the back office takes.
function marketOf(market) {
    var n = typeof market === "number" ? market : Number(textOf(market))
    return textOf(market).length > 0 && n % 1 === 0 && n >= 0 && n <= MAX_MARKET ? n : -1
}

function isSecurityCode(code) {
    return /^[0-9A-Za-z]{1,16}$/.test(textOf(code))
}

// A place within a group; whatever lies past the end is the end, and no
// group holds more than MAX_STOCKS.
function placeOf(position) {
    var n = parseInt(position, 10)
    return isNaN(n) ? 0 : Math.min(Math.max(n, 0), MAX_STOCKS)
}

// Answers also `group_id` and `group_index` of the new group, the last one.
function createGroup(myStock, name) {
    var problem = nameProblem(name)
    if (problem.length > 0)
        return refused(problem)
    var groups = groupsOf(myStock)
    if (groups.length >= MAX_GROUPS)
        return refused(TEXT_TOO_MANY_GROUPS)
    var id = myStock.addGroup(String(name))
    if (id.length === 0)
        return refused(TEXT_NAME_CONTROL)
    Sql.dbAddMyStockCmd("RENAME", "", 0, id, String(name))
    return done({ "group_id": id, "group_index": groups.length })
}

function renameGroup(myStock, index, name) {
    var problem = nameProblem(name)
    if (problem.length > 0)
        return refused(problem)
    var groups = groupsOf(myStock)
    if (!isGroupIndex(groups, index))
        return refused(TEXT_NO_GROUP)
    if (textOf(groups[index].group_name) === String(name))
        return done({})
    var id = myStock.renameGroup(index, String(name))
    Sql.dbAddMyStockCmd("RENAME", "", 0, textOf(id), String(name))
    return done({})
}

// The last group stays: a user without groups would be given the ten
// default groups again at the next login.
function deleteGroup(myStock, index) {
    var groups = groupsOf(myStock)
    if (!isGroupIndex(groups, index))
        return refused(TEXT_NO_GROUP)
    if (groups.length === 1)
        return refused(TEXT_LAST_GROUP)
    var name = textOf(groups[index].group_name)
    var id = myStock.removeGroup(index)
    if (id.length > 0)
        Sql.dbAddMyStockCmd("DELGROUP", "", 0, id, name)
    return done({ "group_id": id })
}

// The security goes to the head of the group, as the back office puts it.
function addStock(myStock, groupIndex, code, market) {
    market = marketOf(market)
    if (!isSecurityCode(code) || market < 0)
        return refused(TEXT_BAD_CODE)
    var groups = groupsOf(myStock)
    if (!isGroupIndex(groups, groupIndex))
        return refused(TEXT_NO_GROUP)
    if (myStock.isExist(String(code), market))
        return refused(TEXT_ALREADY_HELD)
    if (stockCount(groups) >= MAX_STOCKS)
        return refused(TEXT_TOO_MANY_STOCKS)
    myStock.addStock(groupIndex, String(code), market)
    Sql.dbAddMyStockCmd("ADD", code, market, textOf(groups[groupIndex].group_id), textOf(groups[groupIndex].group_name))
    return done({})
}

function removeStock(myStock, code, market) {
    market = marketOf(market)
    if (market < 0)
        return refused(TEXT_NOT_HELD)
    var group = myStock.getGroup(String(code), market)
    if (group === undefined || group === null)
        return refused(TEXT_NOT_HELD)
    myStock.removeStock(String(code), market)
    Sql.dbAddMyStockCmd("DEL", code, market, textOf(group.group_id), textOf(group.group_name))
    return done({})
}

// Puts the security at `position` of group `groupIndex` (clamped to the
// group), taking it from whichever group holds it or adding it. The queued
// MOVE carries the place the security took, so the back office repeats the
// clamping exactly. Answers also `changed`: false for a security already at
// that place (nothing is queued then).
function moveStock(myStock, code, market, groupIndex, position) {
    market = marketOf(market)
    if (!isSecurityCode(code) || market < 0)
        return refused(TEXT_BAD_CODE)
    var groups = groupsOf(myStock)
    if (!isGroupIndex(groups, groupIndex))
        return refused(TEXT_NO_GROUP)
    if (!myStock.isExist(String(code), market) && stockCount(groups) >= MAX_STOCKS)
        return refused(TEXT_TOO_MANY_STOCKS)
    if (!myStock.moveStock(String(code), market, groupIndex, placeOf(position)))
        return done({ "changed": false })
    // The service clamps to the group's size after the move, less the one
    // moved.
    var group = groupsOf(myStock)[groupIndex]
    var place = Math.min(placeOf(position), group.codes.length - 1)
    Sql.dbAddMyStockCmd("MOVE", code, market, textOf(group.group_id), textOf(group.group_name), place)
    return done({ "changed": true })
}
