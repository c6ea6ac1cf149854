import QtQuick 2.15
import QtTest 1.2
import "qrc:/qml/js/ChinaTime.js" as ChinaTime
import "qrc:/qml/js/BarValues.js" as BarValues

// Market times in the scripts read as China time whatever the machine's
// zone: this case runs with TZ=UTC (see CMakeLists.txt), where a text that
// follows the machine's zone is eight hours off. Stamps are literals worked
// out from UTC.
TestCase {
    name: "ChinaTime"

    readonly property int dec11_0930: 1796952600  // 2026-12-11 09:30 China = 01:30 UTC
    readonly property int dec08_0030: 1796661000  // 2026-12-08 00:30 China = 2026-12-07 16:30 UTC

    function test_runsOutsideChina() {
        compare(new Date(0).getTimezoneOffset(), 0, "this case must run with TZ=UTC")
    }

    function test_texts() {
        var cases = [
            [ChinaTime.clockText(dec11_0930), "09:30"], [ChinaTime.clockText(dec11_0930 + 5.5 * 3600), "15:00"],
            [ChinaTime.dateText(dec08_0030), "2026-12-08"], [ChinaTime.weekdayText(dec08_0030), "星期二"],
            [ChinaTime.secondsClockText(dec08_0030 + 7), "00:30:07"],
            [ChinaTime.nowText(dec08_0030 * 1000 + 999), "2026-12-08 00:30:00"],
            [ChinaTime.today(dec08_0030 * 1000), "2026-12-08"]
        ]
        for (var i = 0; i < cases.length; ++i)
            compare(cases[i][0], cases[i][1], "case " + i)
    }

    function test_popupRowsReadChinaTime() {
        var bar = { time: dec11_0930 + 60, open: 10, high: 10.2, low: 9.9, close: 10.1, vol: 100, sum: 1000, avg_price: 10 }
        var minute = BarValues.rows(bar, 10, "mline", 35, 2)
        compare(minute[0].text, "2026-12-11")
        compare(minute[1].text, "09:31")
        bar.time = dec08_0030
        var daily = BarValues.rows(bar, 10, "kline", 33, 2)
        compare(daily[0].text, "2026-12-08")
        compare(daily[1].text, "星期二")
    }
}
