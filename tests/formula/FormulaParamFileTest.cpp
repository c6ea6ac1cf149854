// The parameter file "index.param": format, round trip, the completion flag
// and damaged content.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

#include "formula/FormulaService.h"
#include "formula/FormulaSetUp.h"

namespace {

class ParamFile : public ::testing::Test {
protected:
    // Each test gets a fresh service holding the built-in formulas at their defaults, plus an
    // empty temporary directory.
    ParamFile() { formula::registerBuiltinFormulas(registry); }

    std::string path() const { return QFile::encodeName(dir.filePath("index.param")).toStdString(); }
    void write(const QByteArray& content) const {
        QFile file(dir.filePath("index.param"));
        // ASSERT_TRUE in this helper only returns from the helper, not from the calling test.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray read() const {
        QFile file(dir.filePath("index.param"));
        // A missing or unreadable file reads as empty bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Assumes the name is registered; the result of find() is dereferenced unchecked.
    float value(const char* name, size_t i) const { return registry.find(name)->params()[i].value; }

    QTemporaryDir dir;
    formula::FormulaService registry;
};

TEST_F(ParamFile, WritesTheFlagThenEveryFormulaInRegistrationOrder) {
    registry.find("CCI")->params()[0].value = 0.015f;
    ASSERT_TRUE(registry.saveParams(path()));
    const QList<QByteArray> lines = read().split('\n');
    ASSERT_EQ(lines.size(), int(registry.formulas().size()) + 2);  // flag, formulas, empty after the last end
    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(lines[1], "MLINE\t");
    EXPECT_EQ(lines[8], "MACD\t12\t9\t26\t");
    EXPECT_EQ(lines[15], "CCI\t0.015\t");
    EXPECT_EQ(lines[20], "MA2\t5\t10\t20\t60\t120\t250\t0\t0\t0\t0\t");
    EXPECT_EQ(lines[24], "资金动向\t");
    EXPECT_EQ(lines.last(), "");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"index.param"}) << "no temporary file left";
}

TEST_F(ParamFile, RoundTrip) {
    registry.find("MACD")->params()[0].value = 8;
    registry.find("BOLL")->params()[0].value = 12.35f;
    registry.find("泽岐标")->params()[0].value = 99;
    ASSERT_TRUE(registry.saveParams(path()));

    formula::FormulaService next;
    formula::registerBuiltinFormulas(next);
    // Only SHORT was changed, so LONG staying 26 shows that untouched values are written and read
    // back too, and defaultParams are not overwritten by the load.
    ASSERT_TRUE(next.loadParams(path()));
    EXPECT_EQ(next.find("MACD")->params()[0].value, 8.0f);
    EXPECT_EQ(next.find("MACD")->params()[2].value, 26.0f);
    EXPECT_EQ(next.find("BOLL")->params()[0].value, 12.35f);
    EXPECT_EQ(next.find("泽岐标")->params()[0].value, 99.0f);
    EXPECT_EQ(next.find("MACD")->defaultParams()[0].value, 12.0f);
}

// What a write cut short leaves behind: the flag still 0.
TEST_F(ParamFile, AnInterruptedWriteIsIgnored) {
    write("0\nMACD\t1\t2\t3\t\nBOLL\t4\t\n");
    // The leading 0 rejects the whole file, so none of its lines is applied.
    EXPECT_FALSE(registry.loadParams(path()));
    EXPECT_EQ(value("MACD", 0), 12.0f);
    EXPECT_EQ(value("BOLL", 0), 26.0f);
}

TEST_F(ParamFile, MissingEmptyOrFlaglessFilesKeepTheDefaults) {
    EXPECT_FALSE(registry.loadParams(path()));
    // Covers an empty file, a lone newline, no flag line, a non-numeric flag and raw bytes; each
    // is rejected and MACD keeps its default.
    for (const QByteArray& content : {QByteArray(), QByteArray("\n"), QByteArray("MACD\t1\t2\t3\t\n"),
                                      QByteArray("x\nMACD\t1\t2\t3\t\n"), QByteArray("\x01\x02\xff")}) {
        write(content);
        EXPECT_FALSE(registry.loadParams(path())) << content.toStdString();
        EXPECT_EQ(value("MACD", 0), 12.0f);
    }
}

TEST_F(ParamFile, ReadsWhatALineHoldsAndSkipsWhatItCannotUse) {
    write("1\r\n"
          "MACD\t20\t\r\n"            // fewer values: the rest stay
          "BOLL\t1e39\t\n"            // beyond a float: ignored
          "MA\tabc\t7\tnan\t-inf\t3\t\n"  // not numbers: those parameters stay
          "KDJ 5 4 3\n"               // any white space separates
          "NOSUCH\t1\t2\t\n"          // unknown names are skipped
          "\n"
          "RSI\t1\t2\t3\t4\t5\t\n"    // more values than parameters
          "macd\t99\t\n");            // names are case-sensitive
    ASSERT_TRUE(registry.loadParams(path()));
    // Values fill parameters from the first one on. For MA, abc, nan and -inf are skipped in their
    // slots, 7 goes to M2 and the trailing 3 has no parameter left. The blank line, CR before LF
    // and the unknown name do not stop the load, and the lowercase line leaves MACD at 20.
    EXPECT_EQ(value("MACD", 0), 20.0f);
    EXPECT_EQ(value("MACD", 1), 9.0f);
    EXPECT_EQ(value("BOLL", 0), 26.0f);
    EXPECT_EQ(value("MA", 0), 5.0f);
    EXPECT_EQ(value("MA", 1), 7.0f);
    EXPECT_EQ(value("MA", 2), 20.0f);
    EXPECT_EQ(value("MA", 3), 60.0f);
    EXPECT_EQ(value("KDJ", 0), 5.0f);
    EXPECT_EQ(value("KDJ", 2), 3.0f);
    EXPECT_EQ(value("RSI", 2), 3.0f);
}

TEST_F(ParamFile, ValuesOutsideAParametersRangeTakeTheNearestEnd) {
    // MACD's periods allow 2..200, BOLL's 2..999, MA's 1..9999.
    write("1\n"
          "MACD\t-5\t500\t26\t\n"
          "BOLL\t0\t\n"
          "MA\t-1\t1e6\t30\t\n");
    ASSERT_TRUE(registry.loadParams(path()));
    // MACD -5 becomes the minimum 2 and 500 the maximum 200, while the in-range 26 is kept.
    EXPECT_EQ(value("MACD", 0), 2.0f);
    EXPECT_EQ(value("MACD", 1), 200.0f);
    EXPECT_EQ(value("MACD", 2), 26.0f);
    EXPECT_EQ(value("BOLL", 0), 2.0f);
    EXPECT_EQ(value("MA", 0), 1.0f);
    EXPECT_EQ(value("MA", 1), 9999.0f);
    EXPECT_EQ(value("MA", 2), 30.0f);
}

TEST_F(ParamFile, AFailedWriteKeepsThePreviousFile) {
    write("1\nMACD\t1\t2\t3\t\n");
    const std::string unwritable = QFile::encodeName(dir.filePath("missing/index.param")).toStdString();
    // The missing subdirectory makes the save fail, and the existing file keeps its content.
    EXPECT_FALSE(registry.saveParams(unwritable));
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/index.param")));
    EXPECT_EQ(read(), "1\nMACD\t1\t2\t3\t\n");
}

}  // namespace
