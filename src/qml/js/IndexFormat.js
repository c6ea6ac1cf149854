.pragma library
.import "ChinaTime.js" as ChinaTime

// Number texts and colours of the index and sector boards: prices with two
// decimals, change rates as signed percentages (the records carry
// fractions), amounts in 万 and 亿, red for a rise, green for a fall.

var RISE = "#FF3D3D"
var FALL = "#0FC351"
var FLAT = "#FFFFFF"

function valid(v) {
    return v !== undefined && v !== null && isFinite(v)
}

function tone(change) {
    if (!valid(change) || change === 0)
        return FLAT
    return change > 0 ? RISE : FALL
}

function price(v, decimals) {
    if (!valid(v) || v <= 0)
        return "--"
    return Number(v).toFixed(decimals === undefined ? 2 : decimals)
}

function signed(v, decimals) {
    if (!valid(v))
        return "--"
    var places = decimals === undefined ? 2 : decimals
    var text = Number(v).toFixed(places)
    if (Number(text) === 0)
        return (0).toFixed(places)  // no "-0.00" nor "+0.00"
    return v > 0 ? "+" + text : text
}

function percent(fraction) {
    if (!valid(fraction))
        return "--"
    return signed(fraction * 100, 2) + "%"
}

// 量比 of a quote record: the record carries the volume ratio times 100
// (153.86 for a day trading 1.54 times the usual volume).
function volumeRatio(volRate) {
    if (!valid(volRate) || volRate <= 0)
        return "--"
    return (volRate / 100).toFixed(2)
}

// Amounts and volumes: "1234.56亿", "5678.90万", plain below ten thousand.
function amount(v) {
    if (!valid(v) || v <= 0)
        return "--"
    if (v >= 1e8)
        return (v / 1e8).toFixed(2) + "亿"
    if (v >= 1e4)
        return (v / 1e4).toFixed(2) + "万"
    return String(Math.round(v))
}

// "09:41" of a back-office time text "yyyy-MM-dd HH:mm:ss" when it is of
// `today` ("yyyy-MM-dd"), else "MM-dd".
function newsTime(text, today) {
    var t = String(text || "")
    if (t.length < 16)
        return t
    return t.substring(0, 10) === today ? t.substring(11, 16) : t.substring(5, 10)
}

// Today's date in China time ("yyyy-MM-dd"), whatever the machine's zone.
function chinaToday(nowMs) {
    return ChinaTime.today(nowMs)
}
