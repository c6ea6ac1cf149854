.pragma library

// Where the terminal finds the back office's client-control endpoint, first
// match wins:
//   1. the command-line switch --control-url=URL (or "--control-url URL");
//   2. "client.json" in the data directory: {"control_url": "URL"};
//   3. the back office's default address on this machine.

var DEFAULT_CONTROL_URL = "http://127.0.0.1:8600/v3clientcontrol"
var SWITCH = "--control-url"

function fromArguments(args) {
    for (var i = 0; i < args.length; ++i) {
        var arg = String(args[i])
        if (arg.indexOf(SWITCH + "=") === 0)
            return arg.substring(SWITCH.length + 1)
        if (arg === SWITCH && i + 1 < args.length)
            return String(args[i + 1])
    }
    return ""
}

function fromSettings(text) {
    try {
        var settings = JSON.parse(text)
        if (settings !== null && typeof settings.control_url === "string")
            return settings.control_url
    } catch (e) {
    }
    return ""
}

// files: HFileIO; args: the process's arguments.
function controlUrl(files, args) {
    var url = fromArguments(args || [])
    if (url.length === 0)
        url = fromSettings(files.readFileDefaultPath("client.json"))
    return url.length > 0 ? url : DEFAULT_CONTROL_URL
}
