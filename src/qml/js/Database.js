.pragma library
.import QtQuick.LocalStorage 2.0 as LS

// The local store "vesk": saved credentials, queues of watch-list edits and
// user actions waiting for upload, and the quick-command rows that share the
// StockDictionary table with the securities the quote server sends. Every
// call opens the handle anew and runs in one transaction, so a failed call
// leaves the tables as they were.

var DB_NAME = "vesk"
var DB_DESCRIPTION = "stock db"
var DB_SIZE = 100000
var MAX_WIZARD_ROWS = 100
// Markets the keyboard wizard offers: commands, Shanghai, Shenzhen and 20.
var WIZARD_MARKETS = "(0, 1, 2, 20)"

function openDb() {
    return LS.LocalStorage.openDatabaseSync(DB_NAME, "", DB_DESCRIPTION, DB_SIZE)
}

function dbExecuteSql(sql, args) {
    var result = null
    openDb().transaction(function (tx) {
        result = tx.executeSql(sql, args === undefined ? [] : args)
    })
    return result
}

// Told to the user, in one line, when the store had to be replaced.
var TEXT_STORE_RESET = "本地数据库无法读取，本地设置已重置（原文件已另存）"
// Where the last unusable store was moved ("" when none was).
var movedAsideTo = ""

// Creates or upgrades the tables and writes the quick-command rows. With a
// `rescue` (a LocalStoreRescue), a store that cannot be used (not a database,
// damaged, or tables of a layout this version cannot read) is moved aside
// and a fresh one made; the return value is then TEXT_STORE_RESET for the
// user, else "". Without one, such a store throws.
function dbInit(rescue) {
    try {
        createTables()
        initQuickCmd()
        return ""
    } catch (e) {
        if (!rescue)
            throw e
        movedAsideTo = rescue.moveAside(DB_NAME)
        console.warn("local store unusable (" + e.message + "), moved aside to: " + movedAsideTo)
    }
    createTables()
    initQuickCmd()
    return TEXT_STORE_RESET
}

function createTables() {
    openDb().transaction(function (tx) {
        // A page-level check first: a truncated or overwritten file can
        // still answer the statements below for a while.
        var check = tx.executeSql("PRAGMA quick_check(1)").rows
        if (check.length !== 1 || String(check.item(0).quick_check) !== "ok")
            throw new Error("integrity check failed")
        tx.executeSql("CREATE TABLE IF NOT EXISTS user_info (user_name TEXT PRIMARY KEY NOT NULL, user_password TEXT)")
        tx.executeSql("CREATE TABLE IF NOT EXISTS mystock_cmd (id INTEGER PRIMARY KEY AUTOINCREMENT, cmd TEXT NOT NULL, "
                      + "code TEXT NOT NULL, market INTEGER NOT NULL, group_id TEXT NOT NULL, group_name TEXT, "
                      + "position INTEGER)")
        addMissingColumn(tx, "mystock_cmd", "position", "INTEGER")
        tx.executeSql("CREATE TABLE IF NOT EXISTS action_cmd (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                      + "do_action TEXT NOT NULL, remark TEXT NOT NULL, create_time TEXT NOT NULL)")
        // Same statement as the compiled stock dictionary, so whichever side
        // comes first creates the same table.
        tx.executeSql("CREATE TABLE IF NOT EXISTS StockDictionary   (code  TEXT(16) NOT NULL,  market  INTEGER,  "
                      + "name TEXT,  type  INTEGER,  pinyin TEXT,  active  TEXT,  PRIMARY KEY (code, market))")
        // Tables of an older layout that lack a column read later fail here
        // rather than in the middle of a login.
        tx.executeSql("SELECT user_name, user_password FROM user_info LIMIT 0")
        tx.executeSql("SELECT id, cmd, code, market, group_id, group_name, position FROM mystock_cmd LIMIT 0")
        tx.executeSql("SELECT id, do_action, remark, create_time FROM action_cmd LIMIT 0")
        tx.executeSql("SELECT code, market, name, type, pinyin, active FROM StockDictionary LIMIT 0")
    })
}

// A store made by an earlier version lacks the columns added since; they are
// added in place, so edits queued before the update still go up.
function addMissingColumn(tx, table, column, type) {
    var columns = tx.executeSql("PRAGMA table_info(" + table + ")").rows
    for (var i = 0; i < columns.length; ++i) {
        if (columns.item(i).name === column)
            return
    }
    tx.executeSql("ALTER TABLE " + table + " ADD COLUMN " + column + " " + type)
}

// ---- saved credentials -------------------------------------------------

function dbSaveUserInfo(name, cipher) {
    openDb().transaction(function (tx) {
        tx.executeSql("DELETE FROM user_info")
        tx.executeSql("INSERT OR REPLACE INTO user_info (user_name, user_password) VALUES (?, ?)", [name, cipher])
    })
}

function dbGetUserInfo() {
    var rows = dbExecuteSql("SELECT user_name, user_password FROM user_info LIMIT 1").rows
    if (rows.length === 0)
        return null
    return { "user_name": rows.item(0).user_name, "user_password": rows.item(0).user_password }
}

function dbCleanAllUserInfo() {
    dbExecuteSql("DELETE FROM user_info")
}

// ---- queued watch-list edits ---------------------------------------------

// `position` (MOVE only, optional): the place in the target group; kept as
// null when absent or not a number, and as 0 when negative.
function dbAddMyStockCmd(cmd, code, market, group_id, group_name, position) {
    // COALESCE: the engine hands an empty text (the code of a group command)
    // to SQLite as NULL.
    dbExecuteSql("INSERT INTO mystock_cmd (cmd, code, market, group_id, group_name, position) "
                 + "VALUES (?, COALESCE(?, ''), ?, ?, ?, ?)",
                 [cmd, String(code), parseInt(market, 10) || 0, String(group_id),
                  group_name === undefined || group_name === null ? null : String(group_name),
                  positionValue(position)])
}

function positionValue(position) {
    var n = parseInt(position, 10)
    return isNaN(n) ? null : Math.max(0, n)
}

function limitClause(limit) {
    var n = parseInt(limit, 10)
    return n > 0 ? " LIMIT " + n : ""
}

function myStockCmdOf(row) {
    var command = { "cmd": row.cmd, "code": { "code": row.code, "market_id": row.market },
                    "group_id": row.group_id, "group_name": row.group_name }
    if (row.position !== null && row.position !== undefined)
        command.position = row.position
    return command
}

function dbGetMyStockCmd() {
    return dbTakeMyStockCmd().commands
}

// The first `limit` queued edits (all without a limit) in table order, with
// the id of the last one, so that an upload can delete exactly what it sent
// once the back office accepted it; edits queued meanwhile stay.
function dbTakeMyStockCmd(limit) {
    var rows = dbExecuteSql("SELECT id, cmd, code, market, group_id, group_name, position FROM mystock_cmd ORDER BY id"
                            + limitClause(limit)).rows
    var commands = []
    var lastId = 0
    for (var i = 0; i < rows.length; ++i) {
        commands.push(myStockCmdOf(rows.item(i)))
        lastId = rows.item(i).id
    }
    return { "commands": commands, "lastId": lastId }
}

function dbClearMyStockCmd() {
    dbExecuteSql("DELETE FROM mystock_cmd")
}

function dbClearMyStockCmdUpTo(lastId) {
    dbExecuteSql("DELETE FROM mystock_cmd WHERE id <= ?", [lastId])
}

// ---- queued user actions -------------------------------------------------

function pad2(n) {
    return (n < 10 ? "0" : "") + n
}

// Local time as "yyyy-MM-dd HH:mm:ss".
function formatNow(now) {
    var d = now === undefined ? new Date() : now
    return d.getFullYear() + "-" + pad2(d.getMonth() + 1) + "-" + pad2(d.getDate()) + " "
            + pad2(d.getHours()) + ":" + pad2(d.getMinutes()) + ":" + pad2(d.getSeconds())
}

function dbAddActionCmd(do_action, remark) {
    dbExecuteSql("INSERT INTO action_cmd (do_action, remark, create_time) VALUES (?, ?, ?)",
                 [String(do_action), remark === undefined || remark === null ? "" : String(remark), formatNow()])
}

function dbGetActionCmd() {
    return dbTakeActionCmd().actions
}

function dbTakeActionCmd(limit) {
    var rows = dbExecuteSql("SELECT id, do_action, remark, create_time FROM action_cmd ORDER BY id"
                            + limitClause(limit)).rows
    var actions = []
    var lastId = 0
    for (var i = 0; i < rows.length; ++i) {
        var row = rows.item(i)
        actions.push({ "do_action": row.do_action, "remark": row.remark, "create_time": row.create_time })
        lastId = row.id
    }
    return { "actions": actions, "lastId": lastId }
}

function dbClearActionCmd() {
    dbExecuteSql("DELETE FROM action_cmd")
}

function dbClearActionCmdUpTo(lastId) {
    dbExecuteSql("DELETE FROM action_cmd WHERE id <= ?", [lastId])
}

// ---- securities and quick commands -----------------------------------------

function stockRowOf(row) {
    return { "cmd": row.active, "code": row.code, "market": row.market, "name": row.name,
             "type": row.type, "pinyin": row.pinyin }
}

// Typed text may hold the wildcard characters of LIKE; they match literally.
function likePattern(text) {
    return "%" + String(text).replace(/[\\%_]/g, function (c) { return "\\" + c }) + "%"
}

function dbGetStockCmd(text) {
    var pattern = likePattern(text)
    var rows = dbExecuteSql("SELECT code, market, name, type, pinyin, active FROM StockDictionary "
                            + "WHERE (code LIKE ? ESCAPE '\\' OR pinyin LIKE ? ESCAPE '\\') AND market IN "
                            + WIZARD_MARKETS + " ORDER BY type, market, length(code), code LIMIT "
                            + MAX_WIZARD_ROWS, [pattern, pattern]).rows
    var out = []
    for (var i = 0; i < rows.length; ++i)
        out.push(stockRowOf(rows.item(i)))
    return out
}

function dbGetStockInfo(code, market) {
    var rows = dbExecuteSql("SELECT code, market, name, type, pinyin, active FROM StockDictionary "
                            + "WHERE code = ? AND market = ? LIMIT 1", [String(code), parseInt(market, 10) || 0]).rows
    return rows.length === 0 ? null : stockRowOf(rows.item(0))
}

// (code, name, pinyin, route) of every fixed command, in insertion order; a
// later row with the same code replaces an earlier one.
function quickCommands() {
    var rows = []
    function board(code, name, block, sort) {
        rows.push([code, name, "", "app://qml/qml/QRankingView.qml?tab=1100#block=" + block + "&field=1&sort=" + sort])
    }
    board("0", "深圳中小板行情报价", 1105, 1)
    board("1", "上海Ａ股行情报价", 1102, 1)
    board("2", "上海Ｂ股行情报价", 1108, 1)
    board("3", "深圳Ａ股行情报价", 1103, 1)
    board("4", "深圳Ｂ股行情报价", 1109, 1)
    board("9", "深圳创业板行情报价", 1106, 1)
    board("5", "上海债券行情报价", 160103, 1)
    board("6", "深圳债券行情报价", 160104, 1)
    board("8", "沪深B股行情报价", 1107, 1)
    board("7", "沪深A股行情报价", 1101, 0)

    rows.push(["01", "成交明细", "", "app://curview/?#chart=detail"])
    rows.push(["03", "上证指数", "", "app://qml/qml/MQView.qml?code=1A0001&market=1#chart=default&type=1&name=上证指数&pinyin=SZZS"])
    rows.push(["04", "深证成指", "", "app://qml/qml/MQView.qml?code=399001&market=2#chart=default&type=1&name=深证成指&pinyin=SZCZ"])
    rows.push(["05", "周期切换", "", "app://curview/?#chart=mk_line"])
    rows.push(["06", "自选股", "", "app://qml/qml/MyStockView.qml"])
    rows.push(["08", "周期切换", "", "app://curview/?#chart=mk_cycle"])
    rows.push(["09", "深度分析", "", "app://curview/?#chart=f9"])
    rows.push(["10", "个股资料", "", "app://curview/?#chart=f10"])
    rows.push(["10", "个股诊断", "", "app://curview/?#chart=f11"])

    var rise = [["60", "沪深A股涨幅排名", "HSAGZFPM", 1101], ["61", "沪A涨幅排名", "HAZFPM", 1102],
                ["62", "沪B涨幅排名", "HBZFPM", 1108], ["63", "深A涨幅排名", "SAZFPM", 1103],
                ["64", "深B涨幅排名", "SBZFPM", 1109], ["65", "沪债涨幅排名", "HZZFPM", 160103],
                ["66", "深债涨幅排名", "SZZFPM", 160104], ["67", "沪深A股涨幅排名", "HSAGZFPM", 1101],
                ["68", "沪深B股涨幅排名", "HSBGZFPM", 1107], ["69", "中小板涨幅排名", "ZXBZFPM", 1105],
                ["612", "创业板涨幅排名", "CYBZFPM", 1106], ["618", "科创板涨幅排名", "KCBZFPM", 1124]]
    rise.forEach(function (r) {
        rows.push([r[0], r[1], r[2], "app://qml/qml/QRankingView.qml?tab=1100#block=" + r[3] + "&field=34&sort=0"])
    })

    var composite = [["80", "沪深A综合排名", "HSAZHPM", 1101], ["81", "沪A综合排名", "HAZHPM", 1102],
                     ["82", "沪B综合排名", "HBZHPM", 1108], ["83", "深A综合排名", "SAZHPM", 1103],
                     ["84", "深B综合排名", "SBZHPM", 1109], ["85", "沪债综合排名", "HZZHPM", 160103],
                     ["86", "深债综合排名", "SZZHPM", 160104], ["87", "沪深A综合排名", "HSAZHPM", 1101],
                     ["88", "沪深B综合排名", "HSBZHPM", 1107], ["89", "中小板综合排名", "ZXBZHPM", 1105],
                     ["812", "创业板综合排名", "CYBZHPM", 1106], ["818", "科创板综合排名", "KCBZHPM", 1124]]
    composite.forEach(function (r) {
        rows.push([r[0], r[1], r[2], "app://qml/qml/QMarketTopMonitor.qml?tab=1100#block=" + r[3]])
    })

    var cycles = [["91", "1分钟线", "1FZX", 34], ["92", "5分钟线", "5FZX", 35], ["93", "15分钟线", "15FZX", 36],
                  ["94", "30分钟线", "30FZX", 37], ["95", "60分钟线", "60FZX", 38], ["96", "日线", "RKX", 33],
                  ["97", "周线", "ZKX", 39], ["98", "月线", "YKX", 40]]
    cycles.forEach(function (r) {
        rows.push([r[0], r[1], r[2], "app://curview/?chart=kline&cycle=" + r[3]])
    })
    return rows
}

function initQuickCmd() {
    var rows = quickCommands()
    openDb().transaction(function (tx) {
        for (var i = 0; i < rows.length; ++i) {
            tx.executeSql("INSERT OR REPLACE INTO StockDictionary (code, market, name, type, pinyin, active) "
                          + "VALUES (?, 0, ?, 0, ?, ?)", [rows[i][0], rows[i][1], rows[i][2], rows[i][3]])
        }
    })
}
