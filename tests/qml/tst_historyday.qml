import QtQuick 2.15
import QtTest 1.2
import "qrc:/qml/js/HistoryDay.js" as HistoryDay

// The price board of a past day's minute chart: the day's figures come from
// its minute bars, and its title names the day in China time.
TestCase {
    name: "HistoryDay"

    // Minute bars of a small day: opens 10.00 after 9.80, trades down to
    // 9.90 and up to 10.30, closes 10.20.
    readonly property var bars: [
        { open: 10.00, high: 10.05, low: 9.95, close: 10.02, vol: 1000, sum: 10020, p_close: 9.80, avg_price: 10.02 },
        { open: 10.02, high: 10.30, low: 10.01, close: 10.25, vol: 3000, sum: 30600, p_close: 9.80, avg_price: 10.15 },
        { open: 0, high: 0, low: 0, close: 0, vol: 0, sum: 0, p_close: 9.80, avg_price: 0 },
        { open: 10.25, high: 10.26, low: 9.90, close: 10.20, vol: 2000, sum: 20300, p_close: 9.80, avg_price: 10.15 }
    ]

    function test_summary_data() {
        return [
            { tag: "open", key: "open", expected: 10.00 },
            { tag: "high", key: "high", expected: 10.30 },
            { tag: "low", key: "low", expected: 9.90 },
            { tag: "close", key: "close", expected: 10.20 },
            { tag: "close before", key: "pre_close", expected: 9.80 },
            { tag: "volume of the whole day", key: "vol", expected: 6000 },
            { tag: "amount of the whole day", key: "sum", expected: 60920 },
            { tag: "change", key: "rf_value", expected: 0.40 },
            { tag: "change rate", key: "rf_rate", expected: 0.40 / 9.80 },
            { tag: "amplitude", key: "amplitude", expected: 0.40 / 9.80 },
            { tag: "average price of the last minute", key: "avg_price", expected: 10.15 }
        ]
    }

    function test_summary(data) {
        var day = HistoryDay.summary(bars, 2)
        verify(Math.abs(day[data.key] - data.expected) < 1e-9, data.key + " " + day[data.key])
    }

    function test_noBarsLeaveTheBoardEmpty() {
        var day = HistoryDay.summary([], 2)
        compare([day.open, day.high, day.low, day.close, day.vol, day.sum], [0, 0, 0, 0, 0, 0])
        verify(isNaN(day.rf_rate) && isNaN(day.vol_rate) && isNaN(day.swap))
        compare(day.buy_price.length, 0, "no order book for a past day")
    }

    // 2023-11-14 23:30 UTC is already the 15th in China.
    function test_titleNamesTheChinaDay_data() {
        return [
            { tag: "late evening UTC", seconds: Date.UTC(2023, 10, 14, 23, 30) / 1000, expected: "历史分时 2023-11-15" },
            { tag: "market hours", seconds: Date.UTC(2023, 10, 15, 2, 0) / 1000, expected: "历史分时 2023-11-15" },
            { tag: "before China midnight", seconds: Date.UTC(2023, 10, 15, 15, 59) / 1000, expected: "历史分时 2023-11-15" }
        ]
    }

    function test_titleNamesTheChinaDay(data) {
        compare(HistoryDay.title(data.seconds), data.expected)
    }
}
