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
