/*
 * Tests the HUtil helpers, mostly through tables with one input and its expected output per row:
 * price, rate, volume and fixed-point formatting, rise and fall colours, and text width. The
 * device cases feed fixed cpuinfo and machine-id text into the static builders, so they give the
 * same result on any host; for the live values they check only the form and the stability. The
 * updater cases run in a temporary current directory, where a shell script named UpDate1 records
 * how it was started.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include "formula/QBaseService.h"
#include "util/HUtil.h"

namespace {

const QString kRise = "#FF3D3D";
const QString kFall = "#0FC351";
const QString kFlat = "#FFFFFF";

// ---- formatting ------------------------------------------------------------

struct PriceCase {
    float price;
    uint fixed;
    const char* expected;
};

class FormatPriceTable : public ::testing::TestWithParam<PriceCase> {};

TEST_P(FormatPriceTable, Formats) {
    const PriceCase& c = GetParam();
    EXPECT_EQ(HUtil().formatPrice(c.price, c.fixed), QString::fromUtf8(c.expected));
}

// Zero and negative zero both print "-", while 1e-7, non-zero but below the shown precision,
// prints "0.00"; the last row's 20 decimals show that the digit count is capped at 20.
INSTANTIATE_TEST_SUITE_P(Cases, FormatPriceTable,
                         ::testing::Values(PriceCase{0.0f, 2, "-"}, PriceCase{-0.0f, 2, "-"},
                                           PriceCase{10.5f, 2, "10.50"}, PriceCase{3.14159f, 0, "3"},
                                           PriceCase{1e-7f, 2, "0.00"}, PriceCase{-2.5f, 1, "-2.5"},
                                           PriceCase{1234.5678f, 3, "1234.568"},
                                           // a script's -1 arrives as a huge uint: capped, not four billion digits
                                           PriceCase{10.5f, 4294967295u, "10.50000000000000000000"}));

struct RateCase {
    float value;
    uint fixed;
    float curClose;
    const char* expected;
};

class FormatRateTable : public ::testing::TestWithParam<RateCase> {};

TEST_P(FormatRateTable, Formats) {
    const RateCase& c = GetParam();
    EXPECT_EQ(HUtil().formatRate(c.value, c.fixed, c.curClose), QString::fromUtf8(c.expected));
}

// A zero rate prints "-" only when curClose is also zero; with a price it shows "0.00%" in both
// rows, even when three decimals are asked for. A non-zero rate keeps its requested decimals when
// curClose is zero.
INSTANTIATE_TEST_SUITE_P(Cases, FormatRateTable,
                         ::testing::Values(RateCase{0.0f, 2, 0.0f, "-"}, RateCase{0.0f, 2, 9.8f, "0.00%"},
                                           RateCase{0.0f, 3, 9.8f, "0.00%"}, RateCase{-1.234f, 2, 9.8f, "-1.23%"},
                                           RateCase{5.678f, 1, 0.0f, "5.7%"}, RateCase{10.0f, 2, 11.0f, "10.00%"}));

struct VolCase {
    float vol;
    const char* expected;
};

class FormatVolTable : public ::testing::TestWithParam<VolCase> {};

TEST_P(FormatVolTable, Formats) {
    EXPECT_EQ(HUtil().formatVol(GetParam().vol), QString::fromUtf8(GetParam().expected));
}

// Up to 10000 a volume prints as a whole number, so 9999.4 gives "9999". Above 10000 it is divided
// by 10000 and gets two decimals and 万: 123456 gives "12.35万". 100000000 still prints as
// "10000.00万", so 亿 starts only above it. 100000008 is the next float after 100000000 and gives
// "1.00亿".
INSTANTIATE_TEST_SUITE_P(Cases, FormatVolTable,
                         ::testing::Values(VolCase{0.0f, "0"}, VolCase{9999.4f, "9999"}, VolCase{10000.0f, "10000"},
                                           VolCase{10001.0f, "1.00万"}, VolCase{123456.0f, "12.35万"},
                                           VolCase{100000000.0f, "10000.00万"}, VolCase{100000008.0f, "1.00亿"},
                                           VolCase{2e8f, "2.00亿"}, VolCase{123456789.0f, "1.23亿"}));

struct FixedCase {
    float value;
    uint fixed;
    const char* expected;
};

class FormatFixedTable : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FormatFixedTable, Formats) {
    EXPECT_EQ(HUtil().formatFixed(GetParam().value, GetParam().fixed), QString::fromUtf8(GetParam().expected));
}

// Unlike formatPrice, formatFixed prints zero as digits rather than "-", and a zero fixed count
// gives no decimal point.
INSTANTIATE_TEST_SUITE_P(Cases, FormatFixedTable,
                         ::testing::Values(FixedCase{0.0f, 2, "0.00"}, FixedCase{0.0f, 0, "0"},
                                           FixedCase{3.14159f, 3, "3.142"}, FixedCase{12.0f, 0, "12"},
                                           FixedCase{-7.25f, 2, "-7.25"}));

// ---- colours ---------------------------------------------------------------

struct ColorCase {
    float close;
    float pclose;
    const QString* expected;
};

class PriceColorTable : public ::testing::TestWithParam<ColorCase> {};

TEST_P(PriceColorTable, PicksColour) {
    EXPECT_EQ(HUtil().getPriceColor(GetParam().close, GetParam().pclose), *GetParam().expected);
}

// A close of 0 counts as no price and stays flat even below pclose, while a pclose of 0 lets the
// close of 9.8 show as a rise.
INSTANTIATE_TEST_SUITE_P(Cases, PriceColorTable,
                         ::testing::Values(ColorCase{9.9f, 9.8f, &kRise}, ColorCase{9.7f, 9.8f, &kFall},
                                           ColorCase{9.8f, 9.8f, &kFlat}, ColorCase{0.0f, 9.8f, &kFlat},
                                           ColorCase{0.0f, 0.0f, &kFlat}, ColorCase{9.8f, 0.0f, &kRise}));

// Only the exact single letters B and S pick a colour; the lower-case, empty and longer tags here
// fall back to the flat colour.
TEST(HUtilColours, WindColourFollowsTag) {
    HUtil util;
    EXPECT_EQ(util.getWindColor("B"), kRise);
    EXPECT_EQ(util.getWindColor("S"), kFall);
    EXPECT_EQ(util.getWindColor("b"), kFlat);
    EXPECT_EQ(util.getWindColor(""), kFlat);
    EXPECT_EQ(util.getWindColor("BS"), kFlat);
}

// ---- text width ------------------------------------------------------------

TEST(HUtilText, WidthGrowsWithTextAndWeight) {
    HUtil util;
    // The 12-point, weight-50 width is the reference that the longer text, the larger size and the
    // other weights are compared with.
    const int sample = util.stringWidth("99999.99", "Microsoft YaHei", 12, 50);
    EXPECT_GT(sample, 20);
    EXPECT_GT(util.stringWidth("99999.9999", "Microsoft YaHei", 12, 50), sample);
    EXPECT_GT(util.stringWidth("99999.99", "Microsoft YaHei", 24, 50), sample);
    EXPECT_EQ(util.stringWidth("", "Microsoft YaHei", 12, 50), 0);
    // Out-of-range weights (CSS-style 700, negative) are clamped, not fatal.
    EXPECT_GE(util.stringWidth("99999.99", "Microsoft YaHei", 12, 700), sample);
    EXPECT_GT(util.stringWidth("99999.99", "Microsoft YaHei", 12, -5), 0);
    EXPECT_GT(util.stringWidth("涨跌幅", "Microsoft YaHei", 12, 50), 0);
}

// ---- device identifiers ----------------------------------------------------

TEST(HUtilDevice, MacIsGreatestRunningHardwareAddress) {
    const QString mac = HUtil().mac();
    // A machine with no address to report gives empty text, so the format is checked only when one
    // is found.
    if (!mac.isEmpty()) {
        EXPECT_TRUE(QRegularExpression("^([0-9A-F]{2}:){5}[0-9A-F]{2}$").match(mac).hasMatch()) << mac.toStdString();
    }
}

struct CpuCase {
    const char* name;
    const char* cpuinfo;
    const char* processorId;
};

// Expected values are the processor ids Windows reports for the same parts.
const CpuCase kCpuCases[] = {
    {"intel_coffee_lake",
     "processor\t: 0\nvendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t\t: 158\nstepping\t: 10\n"
     "flags\t\t: fpu vme de pse tsc msr pae mce cx8 apic sep mtrr pge mca cmov pat pse36 clflush dts acpi mmx "
     "fxsr sse sse2 ss ht tm pbe syscall nx lm\n\nprocessor\t: 1\ncpu family\t: 99\n",
     "BFEBFBFF000906EA"},
    {"amd_zen2",
     "processor\t: 0\nvendor_id\t: AuthenticAMD\ncpu family\t: 23\nmodel\t\t: 113\nstepping\t: 0\n"
     "flags\t\t: fpu vme de pse tsc msr pae mce cx8 apic sep mtrr pge mca cmov pat pse36 clflush mmx fxsr sse "
     "sse2 ht syscall\n",
     "178BFBFF00870F10"},
    {"virtual_xeon",
     "processor\t: 0\ncpu family\t: 6\nmodel\t\t: 167\nstepping\t: 1\n"
     "flags\t\t: fpu vme de pse tsc msr pae mce cx8 apic sep mtrr pge mca cmov pat pse36 clflush mmx fxsr sse "
     "sse2 ss ht syscall\n",
     "1F8BFBFF000A0671"},
    {"arm_cortex_a76",
     "processor\t: 0\nBogoMIPS\t: 50.00\nCPU implementer\t: 0x41\nCPU architecture: 8\nCPU variant\t: 0x4\n"
     "CPU part\t: 0xd0b\nCPU revision\t: 1\n",
     "00000000414FD0B1"},
    {"empty", "", ""},
    {"garbage", "\x01\x02 no fields here\n::::\n", ""},
};

class CpuIdTable : public ::testing::TestWithParam<CpuCase> {};

// The Intel sample adds a second processor block with another family. The virtual sample has no
// vendor_id line, and the ARM sample uses the implementer and part fields. Empty text and text
// without fields must give an empty id.
TEST_P(CpuIdTable, RebuildsProcessorId) {
    EXPECT_EQ(HUtil::processorIdFromCpuInfo(GetParam().cpuinfo), QString::fromLatin1(GetParam().processorId));
}

INSTANTIATE_TEST_SUITE_P(Samples, CpuIdTable, ::testing::ValuesIn(kCpuCases),
                         [](const auto& info) { return std::string(info.param.name); });

// cpuIdFrom appends the machine id, upper-cased and without its trailing newline, to the processor
// id. With empty cpuinfo only the machine id remains, and with both inputs empty the result is
// empty.
TEST(HUtilDevice, CpuIdJoinsProcessorIdAndMachineId) {
    EXPECT_EQ(HUtil::cpuIdFrom(kCpuCases[0].cpuinfo, "3d1219c7c4c5404aaa1f6d2a48adfda4\n"),
              "BFEBFBFF000906EA3D1219C7C4C5404AAA1F6D2A48ADFDA4");
    EXPECT_EQ(HUtil::cpuIdFrom("", "abc\n"), "ABC");
    EXPECT_EQ(HUtil::cpuIdFrom("", ""), "");
}

TEST(HUtilDevice, IdentifiersAreStableWithinTheProcess) {
    HUtil util;
    // These are live values from this machine; only their form and their equality across instances
    // are checked, since the real ids differ from host to host.
    const QString cpu = util.getCpuId();
    EXPECT_FALSE(cpu.isEmpty());
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]+$").match(cpu).hasMatch()) << cpu.toStdString();
    EXPECT_EQ(HUtil().getCpuId(), cpu);
    EXPECT_EQ(HUtil().getDiskNum(), util.getDiskNum());
}

// ---- updater ---------------------------------------------------------------

class UpdaterLaunch : public ::testing::Test {
protected:
    // The updater is looked up relative to the current directory, so each case moves into its own
    // temporary directory and TearDown restores the previous one.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        previous_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
    }
    void TearDown() override { QDir::setCurrent(previous_); }

    // Polls every 20 ms for up to 10 seconds because the updater runs as a separate process. The
    // text is returned only once it ends with the END line, so a half-written file is not taken.
    // An empty array means the script never finished.
    QByteArray waitForFile(const QString& path) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) {
                const QByteArray text = file.readAll();
                if (text.endsWith("END\n")) return text;
            }
            QThread::msleep(20);
        }
        return {};
    }

    QTemporaryDir dir_;
    QString previous_;
};

TEST_F(UpdaterLaunch, MissingUpdaterStartsNothing) {
    // With no UpDate1 in the directory, updateExe reports failure and makes no UpDate1run copy.
    EXPECT_FALSE(HUtil().updateExe());
    EXPECT_FALSE(QFile::exists(dir_.filePath("UpDate1run")));
}

TEST_F(UpdaterLaunch, StartsACopyWithNameVersionFileAndAddress) {
    QBaseService().setServerAddress(QJsonObject{{"url", QJsonObject{{"update1", "http://127.0.0.1:1/update"}}}});
    QFile updater(dir_.filePath("UpDate1"));
    ASSERT_TRUE(updater.open(QIODevice::WriteOnly));
    // The script writes $0, its working directory, each argument and a closing END line into
    // launched.txt.
    updater.write("#!/bin/sh\n{ echo \"$0\"; pwd; for a in \"$@\"; do echo \"$a\"; done; echo END; } > launched.txt\n");
    updater.close();
    updater.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A stale copy from an earlier launch is replaced.
    QFile stale(dir_.filePath("UpDate1run"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("stale");
    stale.close();

    ASSERT_TRUE(HUtil().updateExe());

    // The updater runs as a UpDate1run copy that replaces the stale file. It must start in the
    // temporary directory, with the application name, version.json and the update1 address as its
    // arguments.
    const QList<QByteArray> lines = waitForFile(dir_.filePath("launched.txt")).split('\n');
    ASSERT_GE(lines.size(), 6);
    EXPECT_TRUE(lines[0].endsWith("/UpDate1run")) << lines[0].toStdString();
    EXPECT_EQ(QDir(QString::fromLocal8Bit(lines[1])).canonicalPath(), QDir(dir_.path()).canonicalPath());
    EXPECT_EQ(lines[2], "TAVIKStockPro");
    EXPECT_EQ(lines[3], "version.json");
    EXPECT_EQ(lines[4], "http://127.0.0.1:1/update");
    EXPECT_EQ(lines[5], "END");
}

}  // namespace
