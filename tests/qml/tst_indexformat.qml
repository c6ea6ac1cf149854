import QtQuick 2.15
import QtTest 1.2
import "qrc:/qml/js/IndexFormat.js" as IndexFormat

// The number texts of the index and sector boards, and the news times,
// which are China time whatever the machine's zone.
TestCase {
    name: "IndexFormat"

    function test_numbersAndColours() {
        var cases = [
            [IndexFormat.percent(0.0123), "+1.23%"], [IndexFormat.percent(-0.005), "-0.50%"],
            [IndexFormat.percent(0), "0.00%"], [IndexFormat.percent(NaN), "--"],
            [IndexFormat.amount(123456789012), "1234.57亿"], [IndexFormat.amount(56789), "5.68万"],
            [IndexFormat.amount(9999), "9999"], [IndexFormat.amount(0), "--"],
            [IndexFormat.price(3303.5), "3303.50"], [IndexFormat.price(0), "--"],
            [IndexFormat.signed(8.861), "+8.86"], [IndexFormat.signed(-0.004), "0.00"], [IndexFormat.percent(0.00001), "0.00%"],
            [IndexFormat.tone(0.1), "#FF3D3D"], [IndexFormat.tone(-0.1), "#0FC351"], [IndexFormat.tone(0), "#FFFFFF"]
        ]
        for (var i = 0; i < cases.length; ++i)
            compare(cases[i][0], cases[i][1], "case " + i)
    }

    // The record's vol_rate is the ratio times 100.
    function test_volumeRatio_data() {
        return [
            { tag: "above the usual volume", volRate: 153.86, expected: "1.54" },
            { tag: "below the usual volume", volRate: 48.2, expected: "0.48" },
            { tag: "exactly the usual volume", volRate: 100, expected: "1.00" },
            { tag: "no figure yet", volRate: 0, expected: "--" },
            { tag: "not a number", volRate: NaN, expected: "--" }
        ]
    }

    function test_volumeRatio(data) {
        compare(IndexFormat.volumeRatio(data.volRate), data.expected)
    }

    function test_newsTimesInChinaTime() {
        // 2026-12-13 17:30 UTC is already 2026-12-14 01:30 in China.
        var late = Date.UTC(2026, 11, 13, 17, 30)
        compare(IndexFormat.chinaToday(late), "2026-12-14")
        compare(IndexFormat.chinaToday(Date.UTC(2026, 11, 13, 15, 59)), "2026-12-13")
        compare(IndexFormat.newsTime("2026-12-14 09:41:00", "2026-12-14"), "09:41")
        compare(IndexFormat.newsTime("2026-12-13 22:05:00", "2026-12-14"), "12-13")
        compare(IndexFormat.newsTime("", "2026-12-14"), "")
    }
}
