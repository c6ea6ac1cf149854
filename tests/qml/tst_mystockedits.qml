import QtQuick 2.15
import QtTest 1.2
import QMyStockService 1.0
import "qrc:/qml/js/MyStockEdits.js" as Edits
import "qrc:/qml/js/Database.js" as Sql

// Watch-list edits as the view makes them: each one changes the shared
// document through the real service and queues the command the back office
// replays, in the real local store; a refused edit does neither.
TestCase {
    id: testCase
    name: "MyStockEdits"

    // Follows the document the way a view binds to it.
    property int seenVersion: myStock.version

    // Groups "1", "2" and "5"; 600000 and 000001 in the first, 600519 in the
    // second, the third empty.
    readonly property string fixture: JSON.stringify({
        "code": "0000", "msg": "success", "result": [
            { "group_id": "1", "group_name": "自选股1",
              "codes": [{ "code": "600000", "market_id": "1" }, { "code": "000001", "market_id": "2" }] },
            { "group_id": "2", "group_name": "自选股2", "codes": [{ "code": "600519", "market_id": "1" }] },
            { "group_id": "5", "group_name": "长线", "codes": [] }] })
    readonly property string fixtureLayout: "1:自选股1:600000/1,000001/2 | 2:自选股2:600519/1 | 5:长线:"

    QMyStockService { id: myStock }

    function initTestCase() {
        Sql.dbInit()
    }

    function init() {
        Sql.dbClearMyStockCmd()
        myStock.fromJson(fixture)
    }

    // Each group as "id:name:code/market,…", groups joined by " | ".
    function layout() {
        return (myStock.getJson().result || []).map(function (g) {
            return g.group_id + ":" + g.group_name + ":"
                    + g.codes.map(function (c) { return c.code + "/" + c.market_id }).join(",")
        }).join(" | ")
    }

    function queued() {
        return JSON.stringify(Sql.dbGetMyStockCmd())
    }

    function command(cmd, code, market, groupId, groupName, position) {
        var c = { "cmd": cmd, "code": { "code": code, "market_id": market }, "group_id": groupId,
                  "group_name": groupName }
        if (position !== undefined)
            c.position = position
        return c
    }

    function test_edit_data() {
        return [
            { tag: "create a group", edit: function () { return Edits.createGroup(myStock, "短线") },
              answer: { "ok": true, "message": "", "group_id": "6", "group_index": 3 },
              layout: fixtureLayout + " | 6:短线:", commands: [command("RENAME", "", 0, "6", "短线")] },
            { tag: "rename a group", edit: function () { return Edits.renameGroup(myStock, 1, "波段") },
              answer: { "ok": true, "message": "" },
              layout: "1:自选股1:600000/1,000001/2 | 2:波段:600519/1 | 5:长线:",
              commands: [command("RENAME", "", 0, "2", "波段")] },
            { tag: "rename to the same name", edit: function () { return Edits.renameGroup(myStock, 1, "自选股2") },
              answer: { "ok": true, "message": "" }, layout: fixtureLayout, commands: [] },
            { tag: "delete a group", edit: function () { return Edits.deleteGroup(myStock, 0) },
              answer: { "ok": true, "message": "", "group_id": "1" },
              layout: "2:自选股2:600519/1 | 5:长线:", commands: [command("DELGROUP", "", 0, "1", "自选股1")] },
            { tag: "add a security, market as text",
              edit: function () { return Edits.addStock(myStock, 2, "601318", "1") },
              answer: { "ok": true, "message": "" }, layout: "1:自选股1:600000/1,000001/2 | 2:自选股2:600519/1 | 5:长线:601318/1",
              commands: [command("ADD", "601318", 1, "5", "长线")] },
            { tag: "remove a security", edit: function () { return Edits.removeStock(myStock, "000001", 2) },
              answer: { "ok": true, "message": "" }, layout: "1:自选股1:600000/1 | 2:自选股2:600519/1 | 5:长线:",
              commands: [command("DEL", "000001", 2, "1", "自选股1")] },
            { tag: "move across groups", edit: function () { return Edits.moveStock(myStock, "000001", 2, 1, 1) },
              answer: { "ok": true, "message": "", "changed": true },
              layout: "1:自选股1:600000/1 | 2:自选股2:600519/1,000001/2 | 5:长线:",
              commands: [command("MOVE", "000001", 2, "2", "自选股2", 1)] },
            // The command carries the place taken, not the one asked for.
            { tag: "reorder past the end", edit: function () { return Edits.moveStock(myStock, "600000", 1, 0, 9) },
              answer: { "ok": true, "message": "", "changed": true },
              layout: "1:自选股1:000001/2,600000/1 | 2:自选股2:600519/1 | 5:长线:",
              commands: [command("MOVE", "600000", 1, "1", "自选股1", 1)] },
            { tag: "move in front of the group", edit: function () { return Edits.moveStock(myStock, "601318", 1, 2, -2) },
              answer: { "ok": true, "message": "", "changed": true },
              layout: fixtureLayout + "601318/1", commands: [command("MOVE", "601318", 1, "5", "长线", 0)] },
            { tag: "move to its own place", edit: function () { return Edits.moveStock(myStock, "600000", 1, 0, 0) },
              answer: { "ok": true, "message": "", "changed": false }, layout: fixtureLayout, commands: [] }
        ]
    }

    function test_edit(data) {
        compare(JSON.stringify(data.edit()), JSON.stringify(data.answer))
        compare(layout(), data.layout)
        compare(queued(), JSON.stringify(data.commands))
    }

    function test_refused_data() {
        return [
            { tag: "empty name", edit: function () { return Edits.createGroup(myStock, "") }, message: "分组名称不能为空" },
            { tag: "33 characters", edit: function () { return Edits.createGroup(myStock, "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三") },
              message: "分组名称不能超过32个字符" },
            { tag: "control character", edit: function () { return Edits.createGroup(myStock, "长\t线") },
              message: "分组名称不能包含控制字符" },
            { tag: "rename to nothing", edit: function () { return Edits.renameGroup(myStock, 0, "") },
              message: "分组名称不能为空" },
            { tag: "rename past the groups", edit: function () { return Edits.renameGroup(myStock, 3, "x") },
              message: "分组不存在" },
            { tag: "rename a negative index", edit: function () { return Edits.renameGroup(myStock, -1, "x") },
              message: "分组不存在" },
            { tag: "delete past the groups", edit: function () { return Edits.deleteGroup(myStock, 3) },
              message: "分组不存在" },
            { tag: "add a held security", edit: function () { return Edits.addStock(myStock, 2, "600519", 1) },
              message: "已在自选股中" },
            { tag: "add to no group", edit: function () { return Edits.addStock(myStock, 3, "601318", 1) },
              message: "分组不存在" },
            { tag: "add a malformed code", edit: function () { return Edits.addStock(myStock, 0, "60 00", 1) },
              message: "证券代码无效" },
            { tag: "add to market 256", edit: function () { return Edits.addStock(myStock, 0, "601318", 256) },
              message: "证券代码无效" },
            { tag: "remove what no group holds", edit: function () { return Edits.removeStock(myStock, "600519", 2) },
              message: "不在自选股中" },
            { tag: "move to no group", edit: function () { return Edits.moveStock(myStock, "600000", 1, 7, 0) },
              message: "分组不存在" },
            { tag: "move an empty code", edit: function () { return Edits.moveStock(myStock, "", 1, 0, 0) },
              message: "证券代码无效" }
        ]
    }

    function test_refused(data) {
        var before = myStock.version
        compare(JSON.stringify(data.edit()), JSON.stringify({ "ok": false, "message": data.message }))
        compare(layout(), fixtureLayout)
        compare(queued(), "[]")
        compare(myStock.version, before)
    }

    function test_lastGroupStays() {
        verify(Edits.deleteGroup(myStock, 2).ok)
        verify(Edits.deleteGroup(myStock, 0).ok)
        compare(JSON.stringify(Edits.deleteGroup(myStock, 0)), JSON.stringify({ "ok": false, "message": "至少保留一个分组" }))
        compare(layout(), "2:自选股2:600519/1")
        compare(Sql.dbGetMyStockCmd().length, 2)
    }

    function test_backOfficeLimits() {
        var groups = []
        for (var g = 1; g <= 64; ++g)
            groups.push({ "group_id": String(g), "group_name": "组" + g, "codes": [] })
        for (var n = 0; n < 5000; ++n)
            groups[n % 64].codes.push({ "code": String(100000 + n), "market_id": "1" })
        myStock.fromJson(JSON.stringify({ "result": groups }))

        compare(Edits.createGroup(myStock, "再一组").message, "分组数量已达上限（64个）")
        compare(Edits.addStock(myStock, 0, "999999", 1).message, "自选股数量已达上限（5000只）")
        compare(Edits.moveStock(myStock, "999999", 1, 0, 0).message, "自选股数量已达上限（5000只）")
        compare(queued(), "[]")
        // Moving a held security adds nothing, so the limit does not stop it.
        verify(Edits.moveStock(myStock, "100001", 1, 0, 0).changed)
        verify(Edits.deleteGroup(myStock, 63).ok)
        verify(Edits.createGroup(myStock, "再一组").ok)
        compare(Sql.dbGetMyStockCmd().map(function (c) { return c.cmd }).join(","), "MOVE,DELGROUP,RENAME")
    }

    function test_bindingsFollowEveryEdit() {
        var before = seenVersion
        Edits.createGroup(myStock, "短线")
        Edits.moveStock(myStock, "600000", 1, 3, 0)
        Edits.renameGroup(myStock, 3, "超短")
        Edits.deleteGroup(myStock, 3)
        compare(seenVersion, before + 4)
    }
}
