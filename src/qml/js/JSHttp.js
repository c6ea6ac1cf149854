.pragma library
.import Network 1.0 as Network

// The one road to the back office: GET and POST over the HTTP request
// object, with a time-out and a callback that fires exactly once.
//
// callback(ok, value, status):
//   ok true:  value is the parsed JSON reply (an object or array); a 200
//             reply that is not a JSON object or array arrives as {msg: text}
//             so that callers testing `code` or `result` see a content failure.
//   ok false: value is the text to show the user; status is the request's
//             status (a network error number, 200 never) for callers that
//             must tell a refusal from a transport failure.

var DEFAULT_TIMEOUT = 15000
var REQUEST_ERROR = "数据请求错误，请重试！"
var TIMEOUT_ERROR = "请求数据超时"

// Requests in flight. A request made by the factory belongs to the script
// engine; without a reference here it could be collected before it
// finishes, and its callback would never run.
var inFlight = {}
var nextTicket = 1

// Escapes only what would change the shape of a query or form body, so a
// password or name holding "&", "=", "+", "%" or "#" arrives intact while
// ordinary text (codes, ids, Chinese names) travels as it is.
function escapeComponent(value) {
    return String(value).replace(/[%&=+#]/g, function (ch) {
        return "%" + ch.charCodeAt(0).toString(16).toUpperCase()
    })
}

function formatQuery(params) {
    var parts = []
    if (params === null || params === undefined)
        return ""
    for (var key in params)
        parts.push(escapeComponent(key) + "=" + escapeComponent(params[key]))
    return parts.join("&")
}

function withQuery(url, params) {
    var query = formatQuery(params)
    if (query.length === 0)
        return url
    return url + (url.indexOf("?") < 0 ? "?" : "&") + query
}

function isJsonHeaders(headers) {
    for (var key in headers) {
        if (String(headers[key]) === "application/json")
            return true
    }
    return false
}

function parseReply(text) {
    try {
        var value = JSON.parse(text)
        if (value !== null && typeof value === "object")
            return value
    } catch (e) {
    }
    return { "msg": text }
}

function start(method, url, body, headers, callback, timeout) {
    var request = Network.HttpRequestFactory.create()
    var ticket = nextTicket++
    inFlight[ticket] = request

    var settled = false
    function settle(ok, value) {
        if (settled)
            return
        settled = true
        request.finished.disconnect(onFinished)
        request.error.disconnect(onError)
        request.timeout.disconnect(onTimeout)
        var status = request.status
        delete inFlight[ticket]
        if (typeof callback === "function")
            callback(ok, value, status)
    }
    function onFinished() {
        if (request.status === 200)
            settle(true, parseReply(request.responseText))
        else
            settle(false, REQUEST_ERROR)
    }
    function onError() { settle(false, REQUEST_ERROR) }
    function onTimeout() { settle(false, TIMEOUT_ERROR) }

    request.finished.connect(onFinished)
    request.error.connect(onError)
    request.timeout.connect(onTimeout)

    request.open(method, url)
    request.setTimeout(timeout === undefined || timeout === null ? DEFAULT_TIMEOUT : timeout)
    for (var key in headers)
        request.setRequestHeader(key, String(headers[key]))
    if (body === undefined)
        request.send()
    else
        request.send(body)
    return request
}

function getData(url, params, headers, callback, timeout) {
    return start("GET", withQuery(String(url), params), undefined, headers || {}, callback, timeout)
}

function postData(url, params, headers, callback, timeout) {
    headers = headers || {}
    var body = isJsonHeaders(headers) ? JSON.stringify(params === undefined ? null : params)
                                      : formatQuery(params)
    return start("POST", String(url), body, headers, callback, timeout)
}

// Number of requests still waiting for their answer (for tests and shut-down).
function pendingCount() {
    return Object.keys(inFlight).length
}
