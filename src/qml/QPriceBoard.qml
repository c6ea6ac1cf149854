import QtQuick 2.15
import "theme"
import "js/IndexFormat.js" as IndexFormat

// The figures of an index's price board from a PriceModel: the day's open,
// high, low and previous close, volume, amount and amplitude, and how many
// of its constituents rose, stayed flat and fell, with a bar of the three
// shares.
Rectangle {
    id: board

    property var price: null
    readonly property real preClose: price ? price.pre_close : 0
    readonly property int rise: price ? price.rise_count : 0
    readonly property int flat: price ? price.flat_count : 0
    readonly property int fall: price ? price.fall_count : 0
    readonly property int members: rise + flat + fall

    function tone(v) {
        if (!price || !IndexFormat.valid(v) || v <= 0 || preClose <= 0)
            return Theme.text
        return IndexFormat.tone(v - preClose)
    }

    color: Theme.panel
    height: column.height + 12

    Column {
        id: column
        x: 8
        y: 6
        width: board.width - 16
        spacing: 3

        Grid {
            columns: 2
            columnSpacing: 12
            rowSpacing: 3
            Repeater {
                model: [
                    ["今开", board.price ? IndexFormat.price(board.price.open) : "--", board.tone(board.price ? board.price.open : 0)],
                    ["昨收", board.price ? IndexFormat.price(board.price.pre_close) : "--", Theme.text],
                    ["最高", board.price ? IndexFormat.price(board.price.high) : "--", board.tone(board.price ? board.price.high : 0)],
                    ["最低", board.price ? IndexFormat.price(board.price.low) : "--", board.tone(board.price ? board.price.low : 0)],
                    ["成交量", board.price ? IndexFormat.amount(board.price.vol / 100) + "手" : "--", Theme.accent],
                    ["成交额", board.price ? IndexFormat.amount(board.price.sum) : "--", Theme.accent],
                    ["振幅", board.price ? IndexFormat.percent(board.price.amplitude).replace("+", "") : "--", Theme.text],
                    ["涨跌", board.price && board.price.close > 0 ? IndexFormat.signed(board.price.rf_value) : "--",
                     board.tone(board.price ? board.price.close : 0)]
                ]
                Row {
                    width: (column.width - 12) / 2
                    Text {
                        width: 46
                        text: modelData[0]
                        color: Theme.textDim
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontNormal
                    }
                    Text {
                        width: parent.width - 46
                        horizontalAlignment: Text.AlignRight
                        text: modelData[1]
                        color: modelData[2]
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontNormal
                    }
                }
            }
        }

        Rectangle { width: parent.width; height: 1; color: Theme.border }

        Row {
            width: parent.width
            Text {
                objectName: "indexRiseCount"
                width: parent.width / 3
                text: "上涨 " + board.rise
                color: IndexFormat.RISE
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
            }
            Text {
                width: parent.width / 3
                horizontalAlignment: Text.AlignHCenter
                text: "平盘 " + board.flat
                color: IndexFormat.FLAT
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
            }
            Text {
                objectName: "indexFallCount"
                width: parent.width / 3
                horizontalAlignment: Text.AlignRight
                text: "下跌 " + board.fall
                color: IndexFormat.FALL
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
            }
        }

        // The shares of risers, flat and fallers.
        Row {
            width: parent.width
            height: 6
            visible: board.members > 0
            Rectangle { width: parent.width * board.rise / Math.max(1, board.members); height: 6; color: IndexFormat.RISE }
            Rectangle { width: parent.width * board.flat / Math.max(1, board.members); height: 6; color: "#8C939D" }
            Rectangle { width: parent.width * board.fall / Math.max(1, board.members); height: 6; color: IndexFormat.FALL }
        }
    }
}
