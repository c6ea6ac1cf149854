/*
 * Round-trips text and Unix seconds through HDatetime in the China time zone that the test
 * environment sets, and checks that unparsable text yields the value Qt gives for an invalid
 * QDateTime.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "util/HDatetime.h"

namespace {

// Expected stamps computed independently (UTC arithmetic, China time +08:00).
struct DateCase {
    const char* text;
    const char* format;
    qint64 stamp;
};

class HDatetimeTable : public ::testing::TestWithParam<DateCase> {};

TEST_P(HDatetimeTable, ParsesAndFormatsBack) {
    const DateCase& c = GetParam();
    HDatetime dt;
    EXPECT_EQ(dt.fromStringV(c.text, c.format), c.stamp);
    // formatV takes a uint, so the last row, the largest uint value, is the latest stamp it can
    // show; the row before it is the largest signed 32-bit value.
    EXPECT_EQ(dt.formatV(c.format, uint(c.stamp)), QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(ChinaTime, HDatetimeTable,
                         ::testing::Values(DateCase{"1970-01-01 08:00:00", "yyyy-MM-dd HH:mm:ss", 0},
                                           DateCase{"2024-03-15 09:30:00", "yyyy-MM-dd HH:mm:ss", 1710466200},
                                           DateCase{"2000-02-29", "yyyy-MM-dd", 951753600},
                                           DateCase{"20240315 0930", "yyyyMMdd HHmm", 1710466200},
                                           DateCase{"2038-01-19 11:14:07", "yyyy-MM-dd HH:mm:ss", 2147483647},
                                           DateCase{"2106-02-07 14:28:15", "yyyy-MM-dd HH:mm:ss", 4294967295LL}));

TEST(HDatetime, ShortFormatsReadChinaTime) {
    HDatetime dt;
    EXPECT_EQ(dt.formatV("HH:mm", 0), "08:00");
    // 1710432000 is 34200 seconds, nine and a half hours, before the 09:30 stamp in the table,
    // which lands on midnight.
    EXPECT_EQ(dt.formatV("yyyy-MM-dd", 1710432000), "2024-03-15");  // 00:00 China time
}

TEST(HDatetime, UnparsableTextGivesQtsInvalidValue) {
    HDatetime dt;
    const qint64 invalid = QDateTime().toSecsSinceEpoch();
    EXPECT_EQ(dt.fromStringV("not a date", "yyyy-MM-dd"), invalid);
    EXPECT_EQ(dt.fromStringV("2024-13-45", "yyyy-MM-dd"), invalid);
}

}  // namespace
