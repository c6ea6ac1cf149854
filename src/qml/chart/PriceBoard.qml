import QtQuick 2.15
import "../theme"
import "../js/IndexFormat.js" as IndexFormat

// The price board beside the chart: last price and change, the five levels
// of the order book and the day's figures, from the view's PriceModel.
Rectangle {
    id: board

    property var price: null
    property string securityName: ""
    property string code: ""
    readonly property int decimals: price && price.decimal > 0 ? price.decimal : 2
    readonly property real preClose: price ? price.pre_close : 0

    color: Theme.panel
    height: column.height + 8

    function fixed(v) {
        if (v === undefined || v === null || !isFinite(v) || v === 0)
            return "-"
        return Number(v).toFixed(decimals)
    }

    function volume(v) {
        if (v === undefined || v === null || !isFinite(v) || v <= 0)
            return "-"
        if (v >= 1e8)
            return (v / 1e8).toFixed(2) + "亿"
        if (v >= 1e4)
            return (v / 1e4).toFixed(2) + "万"
        return String(Math.round(v))
    }

    // The record carries rates as fractions.
    function percent(v) {
        if (v === undefined || v === null || !isFinite(v))
            return "-"
        return (Number(v) * 100).toFixed(2) + "%"
    }

    // Rising red, falling green, unchanged white, as against the close
    // before.
    function tone(v) {
        if (!isFinite(v) || v === 0 || preClose === 0 || v === preClose)
            return "#E6E6E6"
        return v > preClose ? "#FF3D3D" : "#0FC351"
    }

    Column {
        id: column
        x: 8
        y: 4
        width: board.width - 16
        spacing: 2

        Row {
            spacing: 8
            Text { text: board.securityName; color: "#FFD200"; font.pixelSize: 16; font.bold: true }
            Text { text: board.code; color: "#C8CCD4"; font.pixelSize: 14; anchors.baseline: parent.children[0].baseline }
        }
        Row {
            spacing: 12
            Text {
                objectName: "lastPrice"
                text: board.price ? board.fixed(board.price.close) : "-"
                color: board.price ? board.tone(board.price.close) : "#E6E6E6"
                font.pixelSize: 22
                font.bold: true
            }
            Text {
                anchors.bottom: parent.bottom
                text: board.price ? (board.price.rf_value > 0 ? "+" : "") + board.fixed(board.price.rf_value) : "-"
                color: board.price ? board.tone(board.price.close) : "#E6E6E6"
                font.pixelSize: 14
            }
            Text {
                anchors.bottom: parent.bottom
                text: board.price ? (board.price.rf_rate > 0 ? "+" : "") + board.percent(board.price.rf_rate) : "-"
                color: board.price ? board.tone(board.price.close) : "#E6E6E6"
                font.pixelSize: 14
            }
        }
        Rectangle { width: parent.width; height: 1; color: "#30343B" }

        // Sell levels 5..1 (the model lists them in that order), then buy
        // levels 1..5.
        Repeater {
            model: 10
            Row {
                readonly property bool sell: index < 5
                readonly property int level: sell ? index : index - 5
                readonly property var tags: board.price ? (sell ? board.price.sell_tag : board.price.buy_tag) : []
                readonly property var prices: board.price ? (sell ? board.price.sell_price : board.price.buy_price) : []
                readonly property var vols: board.price ? (sell ? board.price.sell_vol : board.price.buy_vol) : []
                readonly property real p: prices && prices.length > level ? Number(prices[level]) : 0
                width: column.width
                Text {
                    width: 50
                    text: tags && tags.length > level ? tags[level] : ""
                    color: "#9BA1AB"
                    font.pixelSize: 13
                }
                Text { width: 90; text: board.fixed(p); color: board.tone(p); font.pixelSize: 13; horizontalAlignment: Text.AlignRight }
                Text {
                    width: column.width - 140
                    text: vols && vols.length > level ? board.volume(Number(vols[level])) : "-"
                    color: "#FFD200"; font.pixelSize: 13; horizontalAlignment: Text.AlignRight
                }
            }
        }
        Rectangle { width: parent.width; height: 1; color: "#30343B" }

        Grid {
            columns: 2
            columnSpacing: 4
            rowSpacing: 2
            Repeater {
                model: [
                    ["今开", board.price ? board.fixed(board.price.open) : "-", board.price ? board.tone(board.price.open) : ""],
                    ["最高", board.price ? board.fixed(board.price.high) : "-", board.price ? board.tone(board.price.high) : ""],
                    ["最低", board.price ? board.fixed(board.price.low) : "-", board.price ? board.tone(board.price.low) : ""],
                    ["昨收", board.price ? board.fixed(board.price.pre_close) : "-", "#E6E6E6"],
                    ["总量", board.price ? board.volume(board.price.vol) : "-", "#FFD200"],
                    ["金额", board.price ? board.volume(board.price.sum) : "-", "#FFD200"],
                    ["换手", board.price ? board.percent(board.price.swap) : "-", "#E6E6E6"],
                    ["量比", board.price ? IndexFormat.volumeRatio(board.price.vol_rate) : "-", "#E6E6E6"],
                    ["振幅", board.price ? board.percent(board.price.amplitude) : "-", "#E6E6E6"],
                    ["均价", board.price ? board.fixed(board.price.avg_price) : "-", board.price ? board.tone(board.price.avg_price) : ""]
                ]
                Row {
                    width: (column.width - 4) / 2
                    Text { width: 40; text: modelData[0]; color: "#9BA1AB"; font.pixelSize: 13 }
                    Text {
                        width: parent.width - 40
                        text: modelData[1]
                        color: modelData[2].length > 0 ? modelData[2] : "#E6E6E6"
                        font.pixelSize: 13
                        horizontalAlignment: Text.AlignRight
                    }
                }
            }
        }
    }
}
