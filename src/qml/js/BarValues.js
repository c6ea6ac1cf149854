.pragma library
.import "ChinaTime.js" as ChinaTime

// The rows of the security view's data pop-up: the values of one bar as a
// trader reads them (time, prices, change, volume, amount), with the quote
// colours. Pure functions of the bar; the view reads the bar from the main
// chart (getPosDataF / getPosTime).

var RISE = "#FF3D3D"
var FALL = "#0FC351"
var FLAT = "#FFFFFF"
var PLAIN = "#C8CCD4"
var TIME = "#F0B90B"

// The engine's "no value" marker is a huge negative float; a missing bar,
// a missing average price and anything not finite read as no value.
function hasValue(v) {
    return typeof v === "number" && isFinite(v) && Math.abs(v) < 1e30
}

function pad2(n) {
    return (n < 10 ? "0" : "") + n
}

// Daily, weekly and monthly bars carry a date; every other bar a time of day.
function isDayCycle(kind, cycle) {
    return kind === "kline" && (cycle === 33 || cycle === 39 || cycle === 40)
}

// China time texts of a bar time (seconds since the epoch).
function dateText(seconds) {
    return ChinaTime.dateText(seconds)
}

function clockText(seconds) {
    return ChinaTime.clockText(seconds)
}

function weekdayText(seconds) {
    return ChinaTime.weekdayText(seconds)
}

function fixed(v, decimals) {
    return hasValue(v) ? v.toFixed(decimals) : "-"
}

// 万 above ten thousand, 亿 above a hundred million, as everywhere else.
function volumeText(v) {
    if (!hasValue(v))
        return "-"
    if (v > 1e8)
        return (v / 1e8).toFixed(2) + "亿"
    if (v > 1e4)
        return (v / 1e4).toFixed(2) + "万"
    return v.toFixed(0)
}

function colourOf(v, reference) {
    if (!hasValue(v) || !hasValue(reference) || v === reference)
        return FLAT
    return v > reference ? RISE : FALL
}

function row(label, text, colour) {
    return { label: label, text: text, colour: colour }
}

// bar: {time, open, high, low, close, vol, sum, avg_price} of the crosshair
// bar; reference: the close the change is measured against (the previous
// bar's close in a K-line view, the previous day's close in a minute view;
// no value when there is none); kind "kline"/"mline"; cycle; decimals of
// the security's prices.
function rows(bar, reference, kind, cycle, decimals) {
    if (!bar || !hasValue(bar.close))
        return []
    var out = []
    if (isDayCycle(kind, cycle)) {
        out.push(row("日期", dateText(bar.time), TIME))
        out.push(row("", weekdayText(bar.time), TIME))
    } else {
        out.push(row("日期", dateText(bar.time), TIME))
        out.push(row("时间", clockText(bar.time), TIME))
    }
    var haveRef = hasValue(reference) && reference !== 0
    var change = haveRef ? bar.close - reference : NaN
    if (kind === "kline") {
        out.push(row("开盘", fixed(bar.open, decimals), colourOf(bar.open, reference)))
        out.push(row("最高", fixed(bar.high, decimals), colourOf(bar.high, reference)))
        out.push(row("最低", fixed(bar.low, decimals), colourOf(bar.low, reference)))
        out.push(row("收盘", fixed(bar.close, decimals), colourOf(bar.close, reference)))
    } else {
        out.push(row("价格", fixed(bar.close, decimals), colourOf(bar.close, reference)))
        out.push(row("均价", fixed(bar.avg_price, decimals), colourOf(bar.avg_price, reference)))
    }
    out.push(row("涨跌", haveRef ? fixed(change, decimals) : "-", colourOf(bar.close, reference)))
    out.push(row("涨幅", haveRef ? (change / reference * 100).toFixed(2) + "%" : "-", colourOf(bar.close, reference)))
    if (kind === "kline")
        out.push(row("振幅", haveRef && hasValue(bar.high) && hasValue(bar.low)
                     ? ((bar.high - bar.low) / reference * 100).toFixed(2) + "%" : "-", PLAIN))
    out.push(row("成交量", volumeText(bar.vol), PLAIN))
    out.push(row("成交额", volumeText(bar.sum), PLAIN))
    return out
}
