import QtQuick 2.15
import QtTest 1.2
import "qrc:/qml/js/JSHttp.js" as JSHttp

// The back-office road: query formatting, JSON and text replies, transport
// failures and time-outs, each answered exactly once.
TestCase {
    id: testCase
    name: "JSHttp"

    property var calls: []
    property int callCount: 0

    function record(ok, value, status) {
        calls.push({ "ok": ok, "value": value, "status": status })
        callCount = calls.length
    }

    function init() {
        calls = []
        callCount = 0
    }

    function requireBackOffice() {
        if (!backOffice.available)
            skip("back office not available: " + backOffice.error)
    }

    function test_formatQuery_data() {
        return [
            { tag: "order kept", params: { "b": 2, "a": "x y" }, expected: "b=2&a=x y" },
            { tag: "empty", params: {}, expected: "" },
            { tag: "null", params: null, expected: "" },
            { tag: "plain text as it is", params: { "name": "上证指数", "code": "600000" }, expected: "name=上证指数&code=600000" },
            { tag: "separators escaped", params: { "pw": "a&b=c+d%e#f" }, expected: "pw=a%26b%3Dc%2Bd%25e%23f" }
        ]
    }

    function test_formatQuery(data) {
        compare(JSHttp.formatQuery(data.params), data.expected)
    }

    function test_withQuery() {
        compare(JSHttp.withQuery("http://h/p", { "a": 1 }), "http://h/p?a=1")
        compare(JSHttp.withQuery("http://h/p?x=0", { "a": 1 }), "http://h/p?x=0&a=1")
        compare(JSHttp.withQuery("http://h/p", {}), "http://h/p")
    }

    function test_getJsonReply() {
        requireBackOffice()
        JSHttp.getData(backOffice.controlUrl, { "appName": "TAVIKStockPro", "appVer": "tavik_winpc_tax1_1.000006" },
                       {}, record)
        tryCompare(testCase, "callCount", 1, 5000)
        verify(calls[0].ok)
        compare(calls[0].value.code, "0000")
        verify(calls[0].value.url.login.indexOf(backOffice.baseUrl) === 0)
        compare(JSHttp.pendingCount(), 0)
    }

    function test_textReplyArrivesAsMsg() {
        requireBackOffice()
        JSHttp.getData(backOffice.baseUrl + "/static/start/1.svg", {}, {}, record)
        tryCompare(testCase, "callCount", 1, 5000)
        verify(calls[0].ok)
        verify(calls[0].value.msg.indexOf("<svg") === 0)
    }

    function test_errorStatusGivesTheRequestError() {
        requireBackOffice()
        JSHttp.getData(backOffice.baseUrl + "/no/such/route", {}, {}, record)
        tryCompare(testCase, "callCount", 1, 5000)
        compare(calls[0].ok, false)
        compare(calls[0].value, "数据请求错误，请重试！")
        wait(200)
        compare(calls.length, 1)
    }

    function test_refusedConnectionGivesTheRequestError() {
        JSHttp.getData("http://127.0.0.1:1/nothing", {}, {}, record)
        tryCompare(testCase, "callCount", 1, 5000)
        compare(calls[0].ok, false)
        compare(calls[0].value, "数据请求错误，请重试！")
    }

    function test_timeoutFiresOnce() {
        JSHttp.getData(silentServer.url, {}, {}, record, 200)
        tryCompare(testCase, "callCount", 1, 5000)
        compare(calls[0].ok, false)
        compare(calls[0].value, "请求数据超时")
        // The aborted reply still completes with an error afterwards.
        wait(300)
        compare(calls.length, 1)
        compare(JSHttp.pendingCount(), 0)
    }

    function test_postJsonAndForm() {
        requireBackOffice()
        // A form login with a wrong password answers JSON with result "false".
        JSHttp.postData(backOffice.baseUrl + "/api/login", { "username": "demo", "password": "wrong" },
                        { "Content-Type": "application/x-www-form-urlencoded" }, record)
        tryCompare(testCase, "callCount", 1, 5000)
        verify(calls[0].ok)
        compare(calls[0].value.result, "false")
        // The same as a JSON body.
        JSHttp.postData(backOffice.baseUrl + "/api/login", { "username": "demo", "password": "demo123" },
                        { "Content-Type": "application/json" }, record)
        tryCompare(testCase, "callCount", 2, 5000)
        verify(calls[1].ok)
        compare(calls[1].value.result, "true")
    }
}
