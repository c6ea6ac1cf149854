import QtQuick 2.15
import QtTest 1.2
import HFileIO 1.0
import HUtil 1.0
import QCrypto 1.0
import QBaseService 1.0
import QMyStockService 1.0
import "qrc:/qml/js/LoginFlow.js" as LoginFlow
import "qrc:/qml/js/SessionSync.js" as SessionSync
import "qrc:/qml/js/JSHttp.js" as JSHttp
import "qrc:/qml/js/Database.js" as Sql
import "qrc:/qml/js/MyStockEdits.js" as Edits

// Session upkeep against the real back office: queued edits and actions
// reach it and leave the queue only once accepted, the heartbeat ends the
// session the back office ended, and transport failures are counted.
TestCase {
    id: testCase
    name: "Session"

    property int exits: 0
    property string exitMessage: ""
    property int loggedIn: 0
    property int answers: 0
    property var lastAnswer: null
    property var addresses: null

    QBaseService { id: base }
    HFileIO { id: files }
    HUtil { id: util }
    QCrypto { id: crypto }
    QMyStockService { id: myStock }

    Component {
        id: serviceComponent
        Loader { source: "qrc:/qml/QSessionService.qml" }
    }

    SignalSpy {
        id: exitSpy
        signalName: "exitWindow"
    }

    function loginContext() {
        var noop = function () {}
        return { "base": base, "files": files, "crypto": crypto, "util": util, "myStock": myStock, "timeout": 5000,
                 "ui": { "showLoading": noop, "hideLoading": noop, "message": function (t) { console.warn(t) },
                         "focusUser": noop, "focusPassword": noop, "setReady": noop, "close": noop } }
    }

    function sessionContext() {
        return { "base": base, "util": util, "timeout": 2000,
                 "exit": function (msg) { testCase.exits += 1; testCase.exitMessage = msg } }
    }

    function requireBackOffice() {
        if (!backOffice.available)
            skip("back office not available: " + backOffice.error)
    }

    // A fresh account, logged in through the real sequence.
    function loginAs(name) {
        compare(backOffice.admin(["user-add", name, "--password", "secret1"]), 0)
        var ready = false
        LoginFlow.fetchServerAddress(loginContext(), backOffice.controlUrl, function () { ready = true })
        tryVerify(function () { return ready }, 5000)
        addresses = JSON.parse(JSON.stringify({ "url": {
            "mystock": base.getServerAddressValue("url.mystock"),
            "heartbeat": base.getServerAddressValue("url.heartbeat"),
            "user_action": base.getServerAddressValue("url.user_action") } }))
        loggedIn = 0
        LoginFlow.login(loginContext(), name, "secret1", false, function (ok) { if (ok) testCase.loggedIn = 1 })
        tryCompare(testCase, "loggedIn", 1, 10000)
    }

    function pointAt(path, url) {
        var table = JSON.parse(JSON.stringify(addresses))
        table.url[path] = url
        base.setServerAddress(table)
    }

    function restoreAddresses() {
        base.setServerAddress(addresses)
    }

    function fetchGroups() {
        answers = 0
        JSHttp.getData(addresses.url.mystock, { "user_id": base.getLoginValue("user.id"), "cmd": "get" }, {},
                       function (ok, reply) { testCase.lastAnswer = reply; testCase.answers += 1 })
        tryCompare(testCase, "answers", 1, 5000)
        return lastAnswer.result
    }

    function init() {
        exits = 0
        exitMessage = ""
        exitSpy.clear()
        Sql.dbInit()
        Sql.dbClearMyStockCmd()
        Sql.dbClearActionCmd()
    }

    function test_failedUploadKeepsTheQueueUntilAccepted() {
        requireBackOffice()
        loginAs("upload_user")
        var state = SessionSync.newState()
        Sql.dbAddMyStockCmd("ADD", "600000", 1, "1", "自选股1")
        Sql.dbAddMyStockCmd("ADD", "000001", 2, "1", "自选股1")

        pointAt("mystock", "http://127.0.0.1:1/api/mystock")
        var accepted = null
        SessionSync.uploadMyStock(sessionContext(), state, function (ok) { accepted = ok })
        tryVerify(function () { return accepted !== null }, 5000)
        compare(accepted, false)
        compare(Sql.dbGetMyStockCmd().length, 2)

        // An edit queued while the next upload is in flight stays queued.
        restoreAddresses()
        accepted = null
        SessionSync.uploadMyStock(sessionContext(), state, function (ok) { accepted = ok })
        Sql.dbAddMyStockCmd("ADD", "600519", 1, "2", "自选股2")
        tryVerify(function () { return accepted !== null }, 5000)
        compare(accepted, true)
        var left = Sql.dbGetMyStockCmd()
        compare(left.length, 1)
        compare(left[0].code.code, "600519")

        var groups = fetchGroups()
        var first = groups.filter(function (g) { return g.group_id === "1" })[0]
        compare(first.codes.map(function (c) { return c.code }).sort().join(","), "000001,600000")
    }

    function test_refusedRowIsDroppedAlone() {
        requireBackOffice()
        loginAs("refused_user")
        var state = SessionSync.newState()
        Sql.dbAddMyStockCmd("ADD", "600000", 1, "1", "自选股1")
        Sql.dbAddMyStockCmd("NOT_A_COMMAND", "600001", 1, "1", "")
        Sql.dbAddMyStockCmd("ADD", "000001", 2, "1", "自选股1")
        // The back office refuses the whole batch; the queue then goes up
        // row by row until only the malformed row was dropped.
        for (var i = 0; i < 6 && Sql.dbGetMyStockCmd().length > 0; ++i) {
            var answered = false
            SessionSync.uploadMyStock(sessionContext(), state, function () { answered = true })
            tryVerify(function () { return answered }, 5000)
        }
        compare(Sql.dbGetMyStockCmd().length, 0)
        compare(state.myStockOneByOne, false)
        var first = fetchGroups().filter(function (g) { return g.group_id === "1" })[0]
        compare(first.codes.map(function (c) { return c.code }).sort().join(","), "000001,600000")
    }

    // Each group as "id:name:code/market,…", groups joined by " | ".
    function layoutOf(groups) {
        return groups.map(function (g) {
            return g.group_id + ":" + g.group_name + ":"
                    + g.codes.map(function (c) { return c.code + "/" + c.market_id }).join(",")
        }).join(" | ")
    }

    function uploadAll(state) {
        for (var i = 0; i < 6 && Sql.dbGetMyStockCmd().length > 0; ++i) {
            var answered = false
            SessionSync.uploadMyStock(sessionContext(), state, function () { answered = true })
            tryVerify(function () { return answered }, 5000)
        }
        compare(Sql.dbGetMyStockCmd().length, 0)
    }

    // The view's edits, queued as made, leave the back office holding the
    // terminal's document, and a new login brings back exactly that.
    function test_editsReachTheBackOfficeAsMade() {
        requireBackOffice()
        loginAs("editing_user")
        var created = Edits.createGroup(myStock, "新分组")
        compare(created.group_id, "11")
        var fresh = created.group_index
        verify(Edits.addStock(myStock, 0, "600000", 1).ok)
        verify(Edits.addStock(myStock, 0, "000001", 2).ok)
        verify(Edits.addStock(myStock, fresh, "600519", 1).ok)
        verify(Edits.moveStock(myStock, "000001", 2, fresh, 0).changed)
        verify(Edits.moveStock(myStock, "000001", 2, fresh, 5).changed)  // reorder: to the end
        verify(Edits.renameGroup(myStock, 1, "长线").ok)
        verify(Edits.deleteGroup(myStock, 0).ok)  // the old group, with 600000
        var expected = "2:长线: | 3:自选股3: | 4:自选股4: | 5:自选股5: | 6:自选股6: | 7:自选股7: | 8:自选股8: | "
                + "9:自选股9: | 10:自选股10: | 11:新分组:600519/1,000001/2"
        compare(layoutOf(myStock.getJson().result), expected)

        uploadAll(SessionSync.newState())
        compare(layoutOf(fetchGroups()), expected)

        myStock.fromJson("{}")
        loggedIn = 0
        LoginFlow.login(loginContext(), "editing_user", "secret1", false, function (ok) { if (ok) testCase.loggedIn = 1 })
        tryCompare(testCase, "loggedIn", 1, 10000)
        compare(layoutOf(myStock.getJson().result), expected)
    }

    function test_sixthTickSendsHeartbeatAndActions() {
        requireBackOffice()
        loginAs("action_user")
        compare(Sql.dbGetActionCmd().length, 1)  // the queued LOGIN
        var state = SessionSync.newState()
        for (var i = 0; i < 5; ++i)
            SessionSync.tick(sessionContext(), state)
        wait(200)
        compare(Sql.dbGetActionCmd().length, 1)
        SessionSync.tick(sessionContext(), state)
        tryVerify(function () { return Sql.dbGetActionCmd().length === 0 }, 5000)
        compare(state.heartbeatFailures, 0)
        compare(exits, 0)
    }

    function test_heartbeatFailuresEndTheSessionAtTen() {
        requireBackOffice()
        loginAs("flaky_user")
        var state = SessionSync.newState()
        pointAt("heartbeat", "http://127.0.0.1:1/api/heartbeat")
        for (var i = 1; i <= 9; ++i) {
            SessionSync.heartbeat(sessionContext(), state)
            tryCompare(state, "heartbeatFailures", i, 5000)
        }
        compare(exits, 0)
        // One answer resets the count: the session survives.
        restoreAddresses()
        SessionSync.heartbeat(sessionContext(), state)
        tryCompare(state, "heartbeatFailures", 0, 5000)
        compare(exits, 0)

        pointAt("heartbeat", "http://127.0.0.1:1/api/heartbeat")
        for (i = 1; i <= 10; ++i)
            SessionSync.heartbeat(sessionContext(), state)
        tryCompare(testCase, "exits", 1, 5000)
        compare(exitMessage, "连接认证系统失败，点击确定退出！")
        compare(state.running, false)
        SessionSync.tick(sessionContext(), state)  // a stopped session does nothing more
        wait(100)
        compare(exits, 1)
    }

    function test_serviceEndsWhenTheBackOfficeEndsTheSession() {
        requireBackOffice()
        loginAs("ended_user")
        var loader = createTemporaryObject(serviceComponent, testCase)
        tryCompare(loader, "status", Loader.Ready)
        var service = loader.item
        exitSpy.target = service
        service.interval = 20
        service.start()
        tryVerify(function () { return service.ticks >= 7 }, 5000)
        compare(exitSpy.count, 0)
        verify(service.active)

        compare(backOffice.admin(["session-end", "--user", "ended_user"]), 0)
        exitSpy.wait(5000)
        compare(exitSpy.count, 1)
        verify(String(exitSpy.signalArguments[0][0]).length > 0)
        verify(!service.active)
    }
}
