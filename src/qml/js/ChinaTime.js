.pragma library

// Texts of market times. Market times are China time (UTC+8; China has kept
// no daylight saving since 1991) wherever the terminal runs: a time is moved
// on by eight hours and read in UTC, so the machine's zone never shows.

var OFFSET_MS = 8 * 3600 * 1000
var WEEKDAYS = ["星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"]

function pad2(n) {
    return (n < 10 ? "0" : "") + n
}

// China wall clock of a time stamp in seconds since 1970, as a Date whose
// UTC fields hold it.
function wallClock(seconds) {
    return new Date(seconds * 1000 + OFFSET_MS)
}

// "yyyy-MM-dd"
function dateText(seconds) {
    var d = wallClock(seconds)
    return d.getUTCFullYear() + "-" + pad2(d.getUTCMonth() + 1) + "-" + pad2(d.getUTCDate())
}

// "HH:mm"
function clockText(seconds) {
    var d = wallClock(seconds)
    return pad2(d.getUTCHours()) + ":" + pad2(d.getUTCMinutes())
}

// "HH:mm:ss"
function secondsClockText(seconds) {
    return clockText(seconds) + ":" + pad2(wallClock(seconds).getUTCSeconds())
}

// "星期一" … "星期日"
function weekdayText(seconds) {
    return WEEKDAYS[wallClock(seconds).getUTCDay()]
}

// "yyyy-MM-dd HH:mm:ss" of now (or of `nowMs`, milliseconds since 1970).
function nowText(nowMs) {
    var seconds = Math.floor((nowMs === undefined ? Date.now() : nowMs) / 1000)
    return dateText(seconds) + " " + secondsClockText(seconds)
}

// Today's date in China, "yyyy-MM-dd".
function today(nowMs) {
    return dateText((nowMs === undefined ? Date.now() : nowMs) / 1000)
}
