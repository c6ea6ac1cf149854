import QtQuick 2.15
import QtTest 1.2
import HFileIO 1.0
import HUtil 1.0
import LocalStoreRescue 1.0
import QCrypto 1.0
import QBaseService 1.0
import QMyStockService 1.0
import "qrc:/qml/js/LoginFlow.js" as LoginFlow
import "qrc:/qml/js/Database.js" as Sql
import "qrc:/qml/js/ClientConfig.js" as ClientConfig
import TerminalEnvironment 1.0

// The login sequence against the real back office: addresses, wrong and
// right passwords, the first login's ten watch-list groups, the reference
// files, remembered credentials, and the login window itself.
TestCase {
    id: testCase
    name: "Login"

    property var messages: []
    property int messageCount: 0
    property var loadingTexts: []
    property int closed: 0
    property bool ready: false
    property int finished: 0
    property bool finishedOk: false

    QBaseService { id: base }
    HFileIO { id: files }
    HUtil { id: util }
    QCrypto { id: crypto }
    QMyStockService { id: myStock }
    LocalStoreRescue { id: rescue }

    function context() {
        return {
            "base": base, "files": files, "crypto": crypto, "util": util, "myStock": myStock, "timeout": 5000,
            "ui": {
                "showLoading": function (text) { loadingTexts.push(text) },
                "hideLoading": function () {},
                // Acknowledged at once, as a user pressing "确定".
                "message": function (text, onAck) {
                    messages.push(text)
                    testCase.messageCount = messages.length
                    if (onAck)
                        onAck()
                },
                "focusUser": function () {},
                "focusPassword": function () {},
                "setReady": function (value) { testCase.ready = value },
                "close": function () { testCase.closed += 1 }
            }
        }
    }

    function done(ok) {
        finishedOk = ok
        finished += 1
    }

    function requireBackOffice() {
        if (!backOffice.available)
            skip("back office not available: " + backOffice.error)
    }

    function newUser(name) {
        compare(backOffice.admin(["user-add", name, "--password", "secret1"]), 0)
    }

    function connect() {
        LoginFlow.fetchServerAddress(context(), backOffice.controlUrl, null)
        tryCompare(testCase, "ready", true, 5000)
    }

    function init() {
        messages = []
        messageCount = 0
        loadingTexts = []
        closed = 0
        ready = false
        finished = 0
        finishedOk = false
        Sql.dbInit()
        Sql.dbCleanAllUserInfo()
        Sql.dbClearActionCmd()
        myStock.fromJson("{}")
        base.setLoginInfo({})
    }

    function test_controlUrlOrder_data() {
        return [
            { tag: "default", environment: "", file: "", expected: "http://127.0.0.1:8600/v3clientcontrol" },
            { tag: "settings file", environment: "", file: '{"controlUrl": "http://10.0.0.1:9/v3clientcontrol"}',
              expected: "http://10.0.0.1:9/v3clientcontrol" },
            { tag: "damaged settings file", environment: "", file: '{"controlUrl": ', 
              expected: "http://127.0.0.1:8600/v3clientcontrol" },
            { tag: "environment first", environment: "http://127.0.0.1:7/v3clientcontrol",
              file: '{"controlUrl": "http://10.0.0.1:9/v3clientcontrol"}', expected: "http://127.0.0.1:7/v3clientcontrol" }
        ]
    }

    function test_controlUrlOrder(data) {
        files.writedFileDefaultPath("backoffice.json", data.file)
        compare(ClientConfig.controlUrl(files, data.environment), data.expected)
        files.writedFileDefaultPath("backoffice.json", "")
    }

    function test_environmentIsReadable() {
        compare(typeof TerminalEnvironment.controlUrl, "string")
    }

    function test_unreachableServerClosesAfterTheMessage() {
        LoginFlow.fetchServerAddress(context(), "http://127.0.0.1:1/v3clientcontrol", null)
        tryCompare(testCase, "closed", 1, 5000)
        compare(messages, ["链接服务器失败，\n稍后重试！"])
        compare(loadingTexts[0], "获取服务器信息，请稍候...")
        compare(ready, false)
    }

    function test_addressesEnableLoginAndSaveTheCarousel() {
        requireBackOffice()
        files.writedFileDefaultPath("start_image.json", "")
        connect()
        compare(messages.length, 0)
        verify(String(base.getServerAddressValue("url.login")).indexOf(backOffice.baseUrl) === 0)
        // Stored as paths from the base: the next start's port is another.
        var stored = JSON.parse(files.readFileDefaultPath("start_image.json"))
        verify(stored.length > 0)
        compare(stored[0], "/static/start/1.svg")
        var images = LoginFlow.savedStartImages(context(), backOffice.controlUrl)
        compare(images.length, stored.length)
        compare(images[0], backOffice.baseUrl + "/static/start/1.svg")
    }

    // A file from an earlier start, read on a start whose back office listens
    // on another port.
    function test_savedBannersFollowTheCurrentBackOffice_data() {
        return [
            { tag: "path from the base", saved: "/static/start/2.svg",
              expected: "http://127.0.0.1:43117/static/start/2.svg" },
            { tag: "older file, same host, earlier port", saved: "http://127.0.0.1:39001/static/start/2.svg",
              expected: "http://127.0.0.1:43117/static/start/2.svg" },
            { tag: "image from another host", saved: "https://cdn.example.cn/b/3.png",
              expected: "https://cdn.example.cn/b/3.png" },
            { tag: "protocol-relative address", saved: "//cdn.example.cn/b/3.png",
              expected: "//cdn.example.cn/b/3.png" }
        ]
    }

    function test_savedBannersFollowTheCurrentBackOffice(data) {
        files.writedFileDefaultPath("start_image.json", JSON.stringify([data.saved, "", 7]))
        compare(LoginFlow.savedStartImages(context(), "http://127.0.0.1:43117/v3clientcontrol"), [data.expected])
    }

    function test_windowShowsStoredBannersFromTheCurrentBackOfficeAndDropsBrokenOnes() {
        requireBackOffice()
        files.writedFileDefaultPath("start_image.json", JSON.stringify(
            ["http://127.0.0.1:1/static/start/1.svg", "/static/start/no-such-image.svg"]))
        var component = Qt.createComponent("qrc:/qml/LoginView.qml")
        compare(component.status, Component.Ready, component.errorString())
        var window = component.createObject(null, { "controlUrl": backOffice.controlUrl, "autoConnect": false })
        verify(window !== null)
        // The old port's image is asked of the current back office, which has
        // it; the missing one leaves the carousel quietly.
        tryCompare(findChild(window.contentItem, "carousel"), "count", 2, 5000)
        compare(window.banners, [window.builtInBanner, backOffice.baseUrl + "/static/start/1.svg"])
        compare(window.messageBox.visible, false)
        window.destroy()
    }

    function test_emptyFieldsAreRefused_data() {
        return [
            { tag: "user", user: "", password: "x", text: "用户名不能为空" },
            { tag: "password", user: "demo", password: "", text: "密码不能为空" }
        ]
    }

    function test_emptyFieldsAreRefused(data) {
        verify(!LoginFlow.login(context(), data.user, data.password, false, done))
        compare(messages, [data.text])
        compare(loadingTexts.length, 0)
    }

    function test_passwordWithFormSeparatorsLogsIn() {
        requireBackOffice()
        compare(backOffice.admin(["user-add", "separators", "--password", "p&w=1+2%3#"]), 0)
        connect()
        LoginFlow.login(context(), "separators", "p&w=1+2%3#", false, done)
        tryCompare(testCase, "finished", 1, 10000)
        verify(finishedOk, JSON.stringify(messages))
    }

    function test_wrongPasswordShowsTheServersText() {
        requireBackOffice()
        connect()
        LoginFlow.login(context(), "demo", "not-the-password", true, done)
        tryCompare(testCase, "messageCount", 1, 5000)
        compare(messages[0], "用户名或密码错误")
        compare(ready, true)
        compare(closed, 0)
        compare(finished, 0)
        compare(base.getLoginValue("sessionId"), undefined)
        compare(Sql.dbGetUserInfo(), null)      // nothing remembered for a failed login
        compare(Sql.dbGetActionCmd().length, 0)
    }

    function test_firstLoginCreatesTenGroupsAndWritesTheFiles() {
        requireBackOffice()
        newUser("first_login")
        for (var f of ["formula.json", "StockPool.json", "board.json", "stock_rating.json", "stock_rzrq.json"])
            files.writedFileDefaultPath(f, "")
        connect()
        LoginFlow.login(context(), "first_login", "secret1", true, done)
        tryCompare(testCase, "finished", 1, 10000)
        verify(finishedOk, JSON.stringify(messages))
        compare(closed, 1)
        compare(messages.length, 0)
        compare(loadingTexts.slice(1), ["请求认证信息，请稍候...", "同步自选股数据，请稍候...", "同步自选股数据，请稍候...",
                                        "同步数据模型，请稍候...", "更新股票池数据，请稍候...", "更新板块数据，请稍候...",
                                        "更新评级数据，请稍候...", "更新融券数据，请稍候..."])

        var groups = myStock.getJson().result
        compare(groups.length, 10)
        for (var n = 1; n <= 10; ++n) {
            compare(groups[n - 1].group_id, String(n))
            compare(groups[n - 1].group_name, "自选股" + n)
        }

        verify(String(base.getLoginValue("sessionId")).length > 0)
        verify(String(base.getLoginValue("user.sid")).length > 0)

        var pool = JSON.parse(files.readFileDefaultPath("StockPool.json"))
        compare(pool.code, "0000")
        compare(pool.msg, "success")
        verify(pool.result.length > 0)
        for (var g of pool.result) {
            verify(g.codes.length > 0, g.group_name)
            compare(typeof g.codes[0].market_id, "string")
            compare(typeof g.codes[0].code, "string")
        }
        for (var file of ["formula.json", "board.json", "stock_rating.json", "stock_rzrq.json"]) {
            var text = files.readFileDefaultPath(file)
            verify(text.length > 2, file + ": " + text)
        }

        var actions = Sql.dbGetActionCmd()
        compare(actions.length, 1)
        compare(actions[0].do_action, "LOGIN")
        compare(actions[0].remark, base.getBaseInfo().appVer)

        // Remembered, and readable as the window's first step reads it.
        var saved = LoginFlow.savedCredentials(context())
        compare(saved.user, "first_login")
        compare(saved.password, "secret1")
        verify(Sql.dbGetUserInfo().user_password !== "secret1")

        // The next login finds the groups and creates none.
        init()
        connect()
        LoginFlow.login(context(), "first_login", "secret1", false, done)
        tryCompare(testCase, "finished", 1, 10000)
        compare(loadingTexts.filter(function (t) { return t === "同步自选股数据，请稍候..." }).length, 1)
        compare(myStock.getJson().result.length, 10)
        compare(Sql.dbGetUserInfo(), null)  // unticked: the stored credentials are gone
    }

    function test_stockPoolConversion() {
        var reply = [
            { "group_id": 1, "group_name": "甲", "stocks": [{ "tradingcode": "600000", "exchangecode": 1 },
                                                             { "tradingcode": "000001", "exchangecode": "2" }] },
            { "group_id": 2, "group_name": "空", "stocks": [] },
            { "group_id": 3, "group_name": "缺" }
        ]
        var converted = LoginFlow.convertStockPool(reply)
        compare(JSON.stringify(converted), JSON.stringify({
            "code": "0000", "msg": "success",
            "result": [{ "group_id": 1, "group_name": "甲",
                         "codes": [{ "code": "600000", "market_id": "1" }, { "code": "000001", "market_id": "2" }] }]
        }))
        compare(LoginFlow.convertStockPool({ "msg": "<html>" }).result.length, 0)
    }

    // ---- the window ----------------------------------------------------------

    Component {
        id: loginComponent
        Loader {
            source: "qrc:/qml/LoginView.qml"
        }
    }

    function findChild(item, objectName) {
        if (!item)
            return null
        if (item.objectName === objectName)
            return item
        var kids = []
        for (var k = 0; item.children && k < item.children.length; ++k)
            kids.push(item.children[k])
        if (item.contentItem && kids.indexOf(item.contentItem) < 0)
            kids.push(item.contentItem)
        for (var i = 0; i < kids.length; ++i) {
            var found = findChild(kids[i], objectName)
            if (found)
                return found
        }
        return null
    }

    function test_windowWrongPasswordThenDemo() {
        requireBackOffice()
        var component = Qt.createComponent("qrc:/qml/LoginView.qml")
        compare(component.status, Component.Ready, component.errorString())
        var window = component.createObject(null, { "controlUrl": backOffice.controlUrl })
        verify(window !== null)
        compare(window.width, 560)
        compare(window.height, 290)
        compare(window.title, "金融终端")
        tryCompare(window, "ready", true, 5000)

        var root = window.contentItem
        var user = findChild(root, "userField")
        var password = findChild(root, "passwordField")
        var button = findChild(root, "loginButton")
        verify(button.enabled)
        compare(findChild(root, "carousel").count >= 2, true)

        user.text = "demo"
        password.text = "wrong"
        window.login()
        tryCompare(window.messageBox, "visible", true, 5000)
        compare(window.messageBox.text, "用户名或密码错误")
        verify(window.ready)
        verify(!findChild(root, "loading").visible)
        window.messageBox.accept()
        tryCompare(window.messageBox, "visible", false)

        password.text = backOffice.demoPassword()
        window.login()
        tryCompare(window, "loggedIn", true, 10000)
        tryCompare(window, "visible", false, 5000)
        window.destroy()
    }

    function test_windowWithADamagedLocalStoreSaysSoAndLogsIn() {
        requireBackOffice()
        Sql.dbSaveUserInfo("someone", "cipher")
        rescue.closeStore("vesk")
        var path = rescue.storePath("vesk")
        verify(rescue.moveAside("vesk").length > 0)
        verify(files.writeFile(path, "this is not a database, and never was one; " + new Array(200).join("?")))

        var component = Qt.createComponent("qrc:/qml/LoginView.qml")
        compare(component.status, Component.Ready, component.errorString())
        var window = component.createObject(null, { "controlUrl": backOffice.controlUrl })
        verify(window !== null)
        compare(window.messageBox.visible, true)
        compare(window.messageBox.text, "本地数据库无法读取，本地设置已重置（原文件已另存）")
        tryCompare(window, "ready", true, 5000)
        window.messageBox.accept()
        tryCompare(window.messageBox, "visible", false)

        var root = window.contentItem
        // The saved credentials went with the old store.
        compare(findChild(root, "userField").text, "")
        compare(Sql.dbGetStockCmd("06")[0].name, "自选股")
        findChild(root, "userField").text = "demo"
        findChild(root, "passwordField").text = backOffice.demoPassword()
        window.login()
        tryCompare(window, "loggedIn", true, 10000)
        window.destroy()
    }
}
