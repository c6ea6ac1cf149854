/*
 * Checks that time axis labels, the crosshair label, bar dates, mark labels and script date
 * functions all read China time, whatever zone the machine is in. Each test repeats its checks
 * inside a ScopedTimeZone for every entry of kZones, tagging each failure with the zone's name.
 * Stamps near midnight China time are chosen so that reading them in UTC or New York time would
 * give another date.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "PaintTestSupport.h"
#include "chart/IntervalStatistics.h"
#include "chart/KData.h"
#include "chart/KDataMerger.h"
#include "chart/TimeBar.h"
#include "paint/CPaintFullRect.h"
#include "support/ScopedTimeZone.h"
#include "util/ChinaTimeText.h"
#include "util/HDatetime.h"

using namespace painttest;

// Market times read as China time on a machine in any zone. Every stamp
// below is a literal worked out from UTC (China = UTC+8, no daylight saving).
namespace {

constexpr int64_t kDec11_0930 = 1796952600;  // 2026-12-11 09:30 China = 01:30 UTC
constexpr int64_t kDec08_0030 = 1796661000;  // 2026-12-08 00:30 China = 2026-12-07 16:30 UTC
constexpr int64_t kJul01_2330 = 1782919800;  // 2026-07-01 23:30 China = 15:30 UTC (New York in summer time)

const char* const kZones[] = {"UTC", "America/New_York"};

// Keeps only the strings, in paint order. The axis labels come first and the cursor label last.
std::vector<QString> labels(TimeBar& bar) {
    TextRecorder recorder(int(bar.width()), int(bar.height()));
    {
        QPainter painter(&recorder);
        bar.paint(&painter);
    }
    std::vector<QString> out;
    for (const RecordedText& t : recorder.texts())
        out.push_back(t.text);
    return out;
}

}  // namespace

TEST(ForeignZone, MinuteAxisAndCrosshairReadChinaTime) {
    for (const char* zone : kZones) {
        ScopedTimeZone inZone(zone);
        TimeBar bar;
        bar.setWidth(800);
        bar.setHeight(20);
        QList<int> scales;
        // The offsets of 0, 1, 2, 3.5, 4.5 and 5.5 hours from 09:30 give 10:30, 11:30, 13:00,
        // 14:00 and 15:00 China time.
        for (int64_t offset : {0, 3600, 7200, 12600, 16200, 19800})
            scales << int(kDec11_0930 + offset);
        bar.setScales(scales);
        bar.setCurX(145);  // between the first two labels, covering neither
        bar.setCurScales(uint(kDec11_0930 + 60));
        EXPECT_EQ(labels(bar), (std::vector<QString>{"09:30", "10:30", "11:30/13:00", "14:00", "15:00", "12-11 09:31"}))
            << zone;
    }
}

TEST(ForeignZone, DailyAxisKeepsTheChinaDateNearMidnight) {
    for (const char* zone : kZones) {
        ScopedTimeZone inZone(zone);
        TimeBar bar;
        bar.setWidth(600);
        bar.setHeight(20);
        bar.setChartType("kline");
        bar.setChartCycle(33);
        // Both bars fall at 00:30 China time. Read in UTC or New York time, their dates would be
        // one day earlier.
        bar.setScales({int(kDec08_0030), int(kDec08_0030 + 86400)});
        bar.setCurX(300);
        bar.setCurScales(uint(kDec08_0030));
        EXPECT_EQ(labels(bar), (std::vector<QString>{"2026-12-08", "2026-12-09", "2026-12-08"})) << zone;
    }
}

TEST(ForeignZone, BarDatesAndMarkLabelsReadChinaTime) {
    for (const char* zone : kZones) {
        ScopedTimeZone inZone(zone);
        // The encoding is (year - 1900) * 10000 + month * 100 + day, so 2026-12-08 becomes
        // 1261208.
        EXPECT_EQ(KDataMerger::chinaDate(kDec08_0030), (126 * 100 + 12) * 100 + 8) << zone;
        EXPECT_EQ(KDataMerger::chinaDate(kJul01_2330), (126 * 100 + 7) * 100 + 1) << zone;
        KData minuteBar{};
        minuteBar.time = uint32_t(kDec08_0030);
        minuteBar.date = int32_t(minuteBar.time);
        EXPECT_EQ(IntervalStatistics::dateText(minuteBar), QStringLiteral("2026-12-08")) << zone;
        EXPECT_EQ(CPaintFullRect::timeLabel(uint32_t(kJul01_2330)), QStringLiteral("2026-07-01 23:30")) << zone;
    }
}

TEST(ForeignZone, ScriptDateTimeFormatsAndParsesChinaTime) {
    for (const char* zone : kZones) {
        ScopedTimeZone inZone(zone);
        HDatetime dt;
        // formatV and fromStringV must both work in China time, so 23:30 on July 1 parses back to
        // the same stamp in every zone.
        EXPECT_EQ(dt.formatV("yyyy-MM-dd HH:mm", uint(kDec08_0030)), QStringLiteral("2026-12-08 00:30")) << zone;
        EXPECT_EQ(dt.fromStringV("2026-07-01 23:30", "yyyy-MM-dd HH:mm"), kJul01_2330) << zone;
        EXPECT_EQ(ChinaTimeText::date(kDec08_0030), QDate(2026, 12, 8)) << zone;
        EXPECT_EQ(ChinaTimeText::now().offsetFromUtc(), 8 * 3600) << zone;
    }
}
