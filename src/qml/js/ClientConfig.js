.pragma library

// Where the terminal finds the back office's client-control endpoint, first
// match wins:
//   1. the environment variable TERMINAL_CONTROL_URL;
//   2. the member "controlUrl" of "backoffice.json" in the data directory
//      (for machines where the terminal is not started from a shell);
//   3. the back office's default address on this machine.

var DEFAULT_CONTROL_URL = "http://127.0.0.1:8600/v3clientcontrol"
var SETTINGS_FILE = "backoffice.json"

function fromSettings(text) {
    try {
        var settings = JSON.parse(text)
        if (settings !== null && typeof settings.controlUrl === "string")
            return settings.controlUrl.trim()
    } catch (e) {
    }
    return ""
}

// files: HFileIO; environmentUrl: the value of TERMINAL_CONTROL_URL.
function controlUrl(files, environmentUrl) {
    var url = String(environmentUrl || "").trim()
    if (url.length === 0)
        url = fromSettings(files.readFileDefaultPath(SETTINGS_FILE))
    return url.length > 0 ? url : DEFAULT_CONTROL_URL
}
