.pragma library

// The security view's chart layout rules: the panel layout file
// ("formula_map.json"), the superposed securities ("superposition.json"),
// the zoom and selection arithmetic and the panel heights. Pure functions
// over plain values, so the view and its tests share them.

var layoutFileName = "formula_map.json"
var superpositionFileName = "superposition.json"

// Colours of superposed securities, in the order they are handed out.
var overlayColours = [0xFFcccccc, 0xFFA84000, 0xFF009654, 0xFF005496, 0xFF960054]
var overlayColourTexts = ["#cccccc", "#A84000", "#009654", "#005496", "#960054"]

function entry(fname, s, c) {
    return { fname: fname, s: s, c: c }
}

function defaultLayout() {
    return {
        kline: {
            main_charts: [entry("KLINE", "KSCALES", "KCROSSHAIR"), entry("龙禅", "NO", "NO")],
            sub_charts: [entry("缠论MACD", "KSCALES", "KCROSSHAIR"), entry("吻", "KSCALES", "KCROSSHAIR"),
                         entry("VOL", "KSCALES", "KCROSSHAIR")]
        },
        mline: {
            main_charts: [entry("MLINE", "MSCALES", "MCROSSHAIR")],
            sub_charts: [entry("分时成交", "KSCALES", "KCROSSHAIR"), entry("MACD", "KSCALES", "KCROSSHAIR")]
        }
    }
}

function isEntry(e) {
    return e !== null && typeof e === "object" && typeof e.fname === "string" && e.fname.length > 0
}

function cleanEntries(list) {
    var out = []
    if (!Array.isArray(list))
        return out
    for (var i = 0; i < list.length; ++i) {
        if (!isEntry(list[i]))
            continue
        out.push(entry(list[i].fname,
                       typeof list[i].s === "string" ? list[i].s : "KSCALES",
                       typeof list[i].c === "string" ? list[i].c : "KCROSSHAIR"))
    }
    return out
}

function cleanKind(kind, fallback) {
    if (kind === null || typeof kind !== "object")
        return fallback
    return { main_charts: cleanEntries(kind.main_charts), sub_charts: cleanEntries(kind.sub_charts) }
}

// Reads the layout file's text. Answers { layout, rewrite }: rewrite is set
// when the text was missing, empty or unreadable, so the defaults are
// written back. Kinds that are missing or malformed take their defaults;
// malformed entries are dropped.
function parseLayout(text) {
    var defaults = defaultLayout()
    if (text === undefined || text === null || String(text).trim().length === 0)
        return { layout: defaults, rewrite: true }
    var doc
    try {
        doc = JSON.parse(String(text))
    } catch (e) {
        console.warn(layoutFileName + " is not JSON; using the default layout")
        return { layout: defaults, rewrite: true }
    }
    if (doc === null || typeof doc !== "object" || Array.isArray(doc) || Object.keys(doc).length === 0)
        return { layout: defaults, rewrite: true }
    return {
        layout: { kline: cleanKind(doc.kline, defaults.kline), mline: cleanKind(doc.mline, defaults.mline) },
        rewrite: false
    }
}

// Adding a formula appends it to the kind's sub-charts unless an entry of
// that name exists anywhere in the kind. Answers whether it was added.
function addFormula(layout, kind, fname) {
    var k = layout[kind]
    var all = k.main_charts.concat(k.sub_charts)
    for (var i = 0; i < all.length; ++i)
        if (all[i].fname === fname)
            return false
    k.sub_charts.push(entry(fname, "KSCALES", "KCROSSHAIR"))
    return true
}

// Choosing a formula group: the K-line layout keeps only its "KLINE" and
// "MLINE" entries, then the group's formulas follow as sub-charts.
function applyGroup(layout, formulas) {
    var k = layout.kline
    k.main_charts = k.main_charts.filter(function (e) { return e.fname === "KLINE" || e.fname === "MLINE" })
    k.sub_charts = k.sub_charts.filter(function (e) { return e.fname === "KLINE" || e.fname === "MLINE" })
    for (var i = 0; i < formulas.length; ++i)
        k.sub_charts.push(entry(formulas[i], "KSCALES", "KCROSSHAIR"))
}

function removeSubChart(layout, kind, fname) {
    var k = layout[kind]
    k.sub_charts = k.sub_charts.filter(function (e) { return e.fname !== fname })
}

// The formula tool bar of a kind leaves out the other kind's volume.
function toolBarHides(kind, fname) {
    return (kind === "kline" && fname === "分时成交") || (kind === "mline" && fname === "VOL")
}

// Superposition file: { kline: [{code, market}], mline: [...] }.
function parseSuperposition(text) {
    var out = { kline: [], mline: [] }
    if (text === undefined || text === null || String(text).trim().length === 0)
        return out
    var doc
    try {
        doc = JSON.parse(String(text))
    } catch (e) {
        console.warn(superpositionFileName + " is not JSON; no superposed securities")
        return out
    }
    if (doc === null || typeof doc !== "object")
        return out
    var kinds = ["kline", "mline"]
    for (var k = 0; k < kinds.length; ++k) {
        var list = doc[kinds[k]]
        if (!Array.isArray(list))
            continue
        for (var i = 0; i < list.length; ++i) {
            var s = list[i]
            if (s !== null && typeof s === "object" && typeof s.code === "string" && s.code.length > 0
                    && Number.isFinite(Number(s.market)))
                out[kinds[k]].push({ code: s.code, market: Number(s.market) })
        }
    }
    return out
}

// The n-th superposed security (0-based) of a view: its colour and slot.
function overlayColour(n) {
    return overlayColours[n % overlayColours.length]
}

function overlayColourText(n) {
    return overlayColourTexts[n % overlayColourTexts.length]
}

// Up: fewer bars, never below 8. Down: more bars.
function zoomIn(shown) {
    return Math.max(Math.floor(shown / 1.5), 8)
}

function zoomOut(shown) {
    return Math.ceil(shown * 1.5)
}

// A selection rectangle from bar `first` to bar `last` (already mapped
// from pixels) over `count` bars: the window it zooms to, at least 9 bars
// wide plus one, fewer when the data ends first.
function selectionWindow(first, last, count) {
    var b = Math.max(first, 0)
    var e = Math.min(last, count)
    var s = e - b + 1
    if (s < 9) {
        s = 9
        e = Math.min(b + s, count)
        s = e - b + 1
    }
    return { begin: b, end: e, shown: s, crosshair: b + Math.floor(s / 2) }
}

// One hold-mode scroll step: leftwards pointer movement shows later bars.
// The crosshair stays on its bar while that bar is in the new window, else
// it moves to the window's nearest bar.
function holdScroll(begin, end, shown, count, leftwards, crosshair) {
    var b = leftwards ? Math.min(begin + 1, end) : Math.max(begin - 1, 0)
    var e = Math.min(b + shown - 1, count)
    var c = crosshair === undefined ? b : Math.max(Math.min(crosshair, e, count - 1), b)
    return { begin: b, end: e, crosshair: c }
}

// Panel heights for n sub-charts in a view of `height` pixels.
function panelHeights(height, n) {
    if (n <= 0)
        return { main: { preferred: height, minimum: height / 2, maximum: height }, sub: null }
    var count = 4 + (n - 1)
    var h = height / count
    return {
        main: { preferred: h * (count - n), minimum: h * (count - n) - n * h / 2, maximum: height },
        sub: { preferred: h, minimum: h / 2, maximum: 1.5 * h }
    }
}

// Whether a double-click on the main chart opens the historical minute
// chart of the bar under the crosshair.
function opensHistoryMinute(lineType, cycle, crosshair, lastBar, mouseY, highY, lowY) {
    if (lineType !== "kline" || cycle !== 33 || crosshair < 0 || crosshair >= lastBar)
        return false
    var top = Math.min(highY, lowY) - 5
    var bottom = Math.max(highY, lowY) + 5
    return mouseY >= top && mouseY <= bottom
}
