import QtQuick 2.15
import QtTest 1.2
import HFileIO 1.0
import LocalStoreRescue 1.0
import "qrc:/qml/js/Database.js" as Sql

// The local store on the real SQLite file of the engine's offline storage.
TestCase {
    id: testCase
    name: "Database"

    LocalStoreRescue { id: rescue }
    HFileIO { id: files }

    function initTestCase() {
        Sql.dbInit()
    }

    function init() {
        Sql.dbExecuteSql("DELETE FROM StockDictionary WHERE market <> 0")
        Sql.dbClearMyStockCmd()
        Sql.dbClearActionCmd()
        Sql.dbCleanAllUserInfo()
    }

    function addSecurity(code, market, name, type, pinyin) {
        Sql.dbExecuteSql("INSERT OR REPLACE INTO StockDictionary (code, market, name, type, pinyin, active) "
                         + "VALUES (?, ?, ?, ?, ?, ?)",
                         [code, market, name, type, pinyin,
                          "app://qml/qml/MQView.qml?code=" + code + "&market=" + market + "#chart=default&type="
                          + type + "&name=" + name + "&pinyin=" + pinyin])
    }

    function test_initIsRepeatableAndKeepsEveryCommand() {
        Sql.dbInit()
        var count = Sql.dbExecuteSql("SELECT COUNT(*) AS n FROM StockDictionary WHERE market = 0").rows.item(0).n
        // 10 boards, 8 distinct view and chart commands ("10" twice), 12
        // rises, 12 composites, 8 cycles.
        compare(count, 50)
    }

    function test_quickCommand_data() {
        return [
            { tag: "0", code: "0", name: "深圳中小板行情报价",
              cmd: "app://qml/qml/QRankingView.qml?tab=1100#block=1105&field=1&sort=1" },
            { tag: "7", code: "7", name: "沪深A股行情报价",
              cmd: "app://qml/qml/QRankingView.qml?tab=1100#block=1101&field=1&sort=0" },
            { tag: "03", code: "03", name: "上证指数",
              cmd: "app://qml/qml/MQView.qml?code=1A0001&market=1#chart=default&type=1&name=上证指数&pinyin=SZZS" },
            { tag: "05", code: "05", name: "周期切换", cmd: "app://curview/?#chart=mk_line" },
            { tag: "06", code: "06", name: "自选股", cmd: "app://qml/qml/MyStockView.qml" },
            { tag: "10", code: "10", name: "个股诊断", cmd: "app://curview/?#chart=f11" },
            { tag: "618", code: "618", name: "科创板涨幅排名",
              cmd: "app://qml/qml/QRankingView.qml?tab=1100#block=1124&field=34&sort=0" },
            { tag: "812", code: "812", name: "创业板综合排名", cmd: "app://qml/qml/QMarketTopMonitor.qml?tab=1100#block=1106" },
            { tag: "96", code: "96", name: "日线", cmd: "app://curview/?chart=kline&cycle=33" },
            { tag: "98", code: "98", name: "月线", cmd: "app://curview/?chart=kline&cycle=40" }
        ]
    }

    function test_quickCommand(data) {
        var row = Sql.dbGetStockInfo(data.code, 0)
        verify(row !== null)
        compare(row.name, data.name)
        compare(row.cmd, data.cmd)
        compare(row.type, 0)
    }

    function test_typingTenOffersOneCommand() {
        var rows = Sql.dbGetStockCmd("10").filter(function (r) { return r.code === "10" })
        compare(rows.length, 1)
        compare(rows[0].name, "个股诊断")
    }

    function test_commandsComeBeforeSecurities() {
        addSecurity("600000", 1, "浦发银行", 2, "PFYH")
        addSecurity("000060", 2, "中金岭南", 2, "ZJLN")
        addSecurity("1A0060", 1, "某指数", 1, "MZS")
        var rows = Sql.dbGetStockCmd("60")
        compare(rows[0].name, "沪深A股涨幅排名")
        compare(rows[0].type, 0)
        var codes = rows.map(function (r) { return r.code })
        // type, then market, then code length, then code; "95" matches by
        // its pinyin "60FZX"
        compare(codes.join(","), "60,95,1A0060,600000,000060")
        compare(rows[rows.length - 1].cmd.indexOf("app://qml/qml/MQView.qml?code=000060&market=2"), 0)
    }

    function test_marketsOutsideTheListAreNeverOffered() {
        addSecurity("900901", 1, "沪市B", 2, "HSB")
        addSecurity("900902", 3, "他市", 2, "TS")
        addSecurity("900903", 20, "市场二十", 2, "SCES")
        addSecurity("900904", -1, "负市场", 2, "FSC")
        var codes = Sql.dbGetStockCmd("9009").map(function (r) { return r.code })
        compare(codes.join(","), "900901,900903")
    }

    function test_pinyinMatchesAnyCase() {
        addSecurity("600036", 1, "招商银行", 2, "ZSYH")
        compare(Sql.dbGetStockCmd("zsyh")[0].code, "600036")
        compare(Sql.dbGetStockCmd("SYH")[0].name, "招商银行")
    }

    function test_wildcardsMatchLiterally() {
        addSecurity("600100", 1, "同方股份", 2, "TFGF")
        compare(Sql.dbGetStockCmd("%").length, 0)
        compare(Sql.dbGetStockCmd("_").length, 0)
        compare(Sql.dbGetStockCmd("6'0").length, 0)
    }

    function test_moreThanAHundredMatchesAreCut() {
        Sql.openDb().transaction(function (tx) {
            for (var i = 0; i < 150; ++i) {
                var code = String(300000 + (149 - i))
                tx.executeSql("INSERT INTO StockDictionary (code, market, name, type, pinyin, active) "
                              + "VALUES (?, 2, ?, 2, ?, '')", [code, "股票" + i, "GP"])
            }
        })
        var rows = Sql.dbGetStockCmd("300")
        compare(rows.length, 100)
        compare(rows[0].code, "300000")
        compare(rows[99].code, "300099")
    }

    function test_userInfoHoldsOneRow() {
        compare(Sql.dbGetUserInfo(), null)
        Sql.dbSaveUserInfo("alice", "abc")
        Sql.dbSaveUserInfo("bob", "def")
        compare(Sql.dbExecuteSql("SELECT COUNT(*) AS n FROM user_info").rows.item(0).n, 1)
        compare(Sql.dbGetUserInfo().user_name, "bob")
        compare(Sql.dbGetUserInfo().user_password, "def")
        Sql.dbCleanAllUserInfo()
        compare(Sql.dbGetUserInfo(), null)
    }

    function test_myStockQueueKeepsOrderAndShape() {
        Sql.dbAddMyStockCmd("ADD", "600000", 1, "1", "自选股1")
        Sql.dbAddMyStockCmd("DEL", "000001", "2", 3, null)
        var cmds = Sql.dbGetMyStockCmd()
        compare(cmds.length, 2)
        compare(JSON.stringify(cmds[0]),
                JSON.stringify({ "cmd": "ADD", "code": { "code": "600000", "market_id": 1 }, "group_id": "1",
                                 "group_name": "自选股1" }))
        compare(cmds[1].code.market_id, 2)
        compare(cmds[1].group_id, "3")
        var batch = Sql.dbTakeMyStockCmd(1)
        compare(batch.commands.length, 1)
        Sql.dbAddMyStockCmd("ADD", "600519", 1, "1", "自选股1")  // queued while the first is in flight
        Sql.dbClearMyStockCmdUpTo(batch.lastId)
        cmds = Sql.dbGetMyStockCmd()
        compare(cmds.map(function (c) { return c.code.code }).join(","), "000001,600519")
        Sql.dbClearMyStockCmd()
        compare(Sql.dbGetMyStockCmd().length, 0)
    }

    // A store made before positions existed: its queued row survives the
    // update and goes up as it was queued; a second start changes nothing.
    function test_oldQueueTableGainsPositionAndKeepsItsRows() {
        Sql.openDb().transaction(function (tx) {
            tx.executeSql("DROP TABLE mystock_cmd")
            tx.executeSql("CREATE TABLE mystock_cmd (id INTEGER PRIMARY KEY AUTOINCREMENT, cmd TEXT NOT NULL, "
                          + "code TEXT NOT NULL, market INTEGER NOT NULL, group_id TEXT NOT NULL, group_name TEXT)")
            tx.executeSql("INSERT INTO mystock_cmd (cmd, code, market, group_id, group_name) "
                          + "VALUES ('ADD', '600000', 1, '1', '自选股1')")
        })
        Sql.dbInit()
        Sql.dbInit()
        var columns = Sql.dbExecuteSql("PRAGMA table_info(mystock_cmd)").rows
        var names = []
        for (var i = 0; i < columns.length; ++i)
            names.push(columns.item(i).name)
        compare(names.join(","), "id,cmd,code,market,group_id,group_name,position")

        Sql.dbAddMyStockCmd("MOVE", "000001", 2, "2", "自选股2", 3)
        compare(JSON.stringify(Sql.dbGetMyStockCmd()), JSON.stringify([
            { "cmd": "ADD", "code": { "code": "600000", "market_id": 1 }, "group_id": "1", "group_name": "自选股1" },
            { "cmd": "MOVE", "code": { "code": "000001", "market_id": 2 }, "group_id": "2", "group_name": "自选股2",
              "position": 3 }]))
    }

    function test_queuedPosition_data() {
        return [
            { tag: "absent", position: undefined, sent: undefined },
            { tag: "null", position: null, sent: undefined },
            { tag: "zero", position: 0, sent: 0 },
            { tag: "number", position: 7, sent: 7 },
            { tag: "text", position: "2", sent: 2 },
            { tag: "fraction", position: 2.7, sent: 2 },
            { tag: "negative: the front", position: -4, sent: 0 },
            { tag: "not a number", position: "abc", sent: undefined }
        ]
    }

    function test_queuedPosition(data) {
        Sql.dbAddMyStockCmd("MOVE", "600000", 1, "1", "自选股1", data.position)
        var cmds = Sql.dbGetMyStockCmd()
        compare(cmds.length, 1)
        compare(cmds[0].hasOwnProperty("position"), data.sent !== undefined)
        compare(cmds[0].position, data.sent)
    }

    function test_actionsAreStampedWithLocalTime() {
        Sql.dbAddActionCmd("LOGIN", "v1")
        var actions = Sql.dbGetActionCmd()
        compare(actions.length, 1)
        compare(actions[0].do_action, "LOGIN")
        compare(actions[0].remark, "v1")
        verify(/^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/.test(actions[0].create_time), actions[0].create_time)
        compare(Sql.formatNow(new Date(2024, 0, 5, 7, 8, 9)), "2024-01-05 07:08:09")
        Sql.dbClearActionCmd()
        compare(Sql.dbGetActionCmd().length, 0)
    }

    // ---- a store that cannot be used -------------------------------------------

    // Replaces the store's file with `bytes` (the open connection closed first).
    function replaceStore(bytes) {
        rescue.closeStore("vesk")
        var path = rescue.storePath("vesk")
        verify(path.length > 0)
        var old = rescue.moveAside("vesk")
        verify(old.length > 0)
        verify(files.writeFile(path, bytes))
    }

    function wholeStore() {
        Sql.dbInit()
        Sql.dbExecuteSql("INSERT INTO action_cmd (do_action, remark, create_time) VALUES ('a', ?, 'b')",
                         [new Array(20000).join("x")])
        rescue.closeStore("vesk")
        return files.readFile(rescue.storePath("vesk"))
    }

    function test_unusableStoreIsMovedAsideAndReplaced_data() {
        var random = new Uint8Array(8192)
        var seed = 7
        for (var i = 0; i < random.length; ++i) {
            seed = (seed * 1103515245 + 12345) % 2147483648
            random[i] = seed >> 16 & 0xff
        }
        return [
            { tag: "random bytes", damage: function () { return random.buffer } },
            { tag: "truncated", damage: function () {
                var whole = wholeStore()
                verify(whole.byteLength > 16384)
                return whole.slice(0, Math.floor(whole.byteLength / 2))
            } },
            { tag: "old table layout", damage: null }
        ]
    }

    function test_unusableStoreIsMovedAsideAndReplaced(data) {
        var bytes = null
        if (data.damage) {
            bytes = data.damage()
            replaceStore(bytes)
        } else {
            // Tables an earlier version might have left: the right names
            // without the columns this one reads.
            rescue.moveAside("vesk")
            Sql.openDb().transaction(function (tx) {
                tx.executeSql("CREATE TABLE user_info (name TEXT)")
                tx.executeSql("CREATE TABLE StockDictionary (code TEXT, market INTEGER, name TEXT)")
            })
        }
        Sql.movedAsideTo = ""
        compare(Sql.dbInit(rescue), "本地数据库无法读取，本地设置已重置（原文件已另存）")
        verify(/\.sqlite\.damaged-\d{8}-\d{6}Z/.test(Sql.movedAsideTo), Sql.movedAsideTo)
        if (bytes)
            compare(files.readFile(Sql.movedAsideTo).byteLength, bytes.byteLength)

        // A fresh store: the quick commands are back and it takes new rows.
        compare(Sql.dbExecuteSql("SELECT COUNT(*) AS n FROM StockDictionary WHERE market = 0").rows.item(0).n, 50)
        compare(Sql.dbGetStockCmd("61")[0].name, "沪A涨幅排名")
        Sql.dbSaveUserInfo("demo", "cipher")
        compare(Sql.dbGetUserInfo().user_name, "demo")
        // And the next start finds nothing to complain about.
        compare(Sql.dbInit(rescue), "")
    }

    function test_withoutARescueAnUnusableStoreThrows() {
        replaceStore(new ArrayBuffer(4096))
        var thrown = false
        try {
            Sql.dbInit()
        } catch (e) {
            thrown = true
        }
        verify(thrown)
        Sql.dbInit(rescue)
    }
}
