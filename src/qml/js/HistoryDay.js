.pragma library
.import "ChinaTime.js" as ChinaTime

// The figures of one past day for the price board of a historical minute
// chart, read from that day's minute bars (today's snapshot would show the
// wrong day). Bars: [{open, high, low, close, vol, sum, p_close, avg_price}]
// in time order; vol and sum are each minute's own.

function positive(v) {
    return v !== undefined && v !== null && isFinite(v) && v > 0
}

// An object with the members the price board reads; the order book and the
// figures a minute bar does not carry (turnover, volume ratio) stay empty.
function summary(bars, decimal) {
    var day = { "decimal": decimal === undefined ? 2 : decimal, "open": 0, "high": 0, "low": 0, "close": 0,
                "pre_close": 0, "vol": 0, "sum": 0, "avg_price": 0, "rf_value": NaN, "rf_rate": NaN,
                "amplitude": NaN, "swap": NaN, "vol_rate": NaN,
                "buy_tag": [], "sell_tag": [], "buy_price": [], "sell_price": [], "buy_vol": [], "sell_vol": [] }
    for (var i = 0; i < bars.length; ++i) {
        var b = bars[i]
        if (!positive(b.close))
            continue
        if (day.open === 0) {
            day.open = positive(b.open) ? b.open : b.close
            day.pre_close = positive(b.p_close) ? b.p_close : 0
        }
        var high = positive(b.high) ? Math.max(b.high, b.close) : b.close
        var low = positive(b.low) ? Math.min(b.low, b.close) : b.close
        day.high = Math.max(day.high, high)
        day.low = day.low === 0 ? low : Math.min(day.low, low)
        day.close = b.close
        if (positive(b.vol))
            day.vol += b.vol
        if (positive(b.sum))
            day.sum += b.sum
        if (positive(b.avg_price))
            day.avg_price = b.avg_price
    }
    if (day.pre_close > 0 && day.close > 0) {
        day.rf_value = day.close - day.pre_close
        day.rf_rate = day.rf_value / day.pre_close
        day.amplitude = (day.high - day.low) / day.pre_close
    }
    return day
}

// The bars of a chart's data set 0 (a QChart: getPointCount, getPosDataF).
function barsOf(chart) {
    var bars = []
    if (!chart)
        return bars
    var n = chart.getPointCount(0)
    for (var i = 0; i < n; ++i) {
        bars.push({ "open": chart.getPosDataF(i, "open"), "high": chart.getPosDataF(i, "high"),
                    "low": chart.getPosDataF(i, "low"), "close": chart.getPosDataF(i, "close"),
                    "vol": chart.getPosDataF(i, "vol"), "sum": chart.getPosDataF(i, "sum"),
                    "p_close": chart.getPosDataF(i, "p_close"), "avg_price": chart.getPosDataF(i, "avg_price") })
    }
    return bars
}

// "历史分时 yyyy-MM-dd" of a time of the day (seconds), in China time.
function title(seconds) {
    return "历史分时 " + ChinaTime.dateText(seconds)
}
