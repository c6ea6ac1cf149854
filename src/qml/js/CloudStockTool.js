.pragma library

// Opening the stock-picking tool: the application name of the base
// information, the picking server's address, the user and the session.
var OPTION_WINDOW = 1
var TEXT_NOT_INSTALLED = "未找到选股工具，请重新安装本程序"

function toolArguments(base) {
    var value = function (v) { return v === undefined || v === null ? "" : String(v) }
    return {
        "appName": value(base.getBaseInfoValue("appName")),
        "host": value(base.getServerAddressValue("url.condition_stock")),
        "user": value(base.getLoginValue("user.id")),
        "auth": value(base.getLoginValue("sessionId"))
    }
}

// True when the tool opened.
function open(cloudStock, base) {
    var a = toolArguments(base)
    return cloudStock.showCloudStock(a.appName, a.host, a.user, a.auth, OPTION_WINDOW)
}
