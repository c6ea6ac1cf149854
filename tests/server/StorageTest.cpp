// Schema migrations, password hashes, text rules and dates.
#include "Clock.h"
#include "DatabaseError.h"
#include "PasswordHasher.h"
#include "SchemaMigrator.h"
#include "SqliteDatabase.h"
#include "SqliteStatement.h"
#include "TextRules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <random>

namespace backoffice {
namespace {

// Gives each test its own randomly named database path, and afterwards removes the file together
// with the WAL and shared-memory files SQLite creates beside it.
class TempDatabase : public ::testing::Test {
protected:
    TempDatabase() {
        std::random_device rd;
        path = (std::filesystem::temp_directory_path() / ("backoffice-storage-" + std::to_string(rd()) + ".db")).string();
    }
    ~TempDatabase() override {
        // Removing a file that does not exist is not an error here, so all three suffixes can
        // always be tried.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    }
    std::string path;
};

TEST_F(TempDatabase, MigrationBringsAFreshFileToTheLatestVersionOnce) {
    {
        SqliteDatabase db(path);
        EXPECT_EQ(SchemaMigrator::currentVersion(db), 0);
        SchemaMigrator::migrate(db);
        EXPECT_EQ(SchemaMigrator::currentVersion(db), SchemaMigrator::latestVersion());
        db.execute("INSERT INTO marquee (text, position) VALUES ('kept', 99)");
    }
    SqliteDatabase db(path);
    SchemaMigrator::migrate(db);  // a second start changes nothing
    SqliteStatement count(db, "SELECT COUNT(*) FROM quick_menu WHERE menu = 'v2'");
    count.step();
    // The seeded rows were not inserted a second time: still 15 for menu v2.
    EXPECT_EQ(count.columnInt(0), 15);
    SqliteStatement kept(db, "SELECT COUNT(*) FROM marquee WHERE text = 'kept'");
    kept.step();
    // The row added between the two starts survives the second migrate.
    EXPECT_EQ(kept.columnInt(0), 1);
}

TEST_F(TempDatabase, ADatabaseFromANewerProgramIsRefusedUntouched) {
    {
        SqliteDatabase db(path);
        // user_version is the version currentVersion reports, as the check below expects.
        db.execute("PRAGMA user_version = 999");
    }
    SqliteDatabase db(path);
    EXPECT_THROW(SchemaMigrator::migrate(db), DatabaseError);
    // A refused migration leaves the newer version number as it was.
    EXPECT_EQ(SchemaMigrator::currentVersion(db), 999);
}

TEST_F(TempDatabase, AFailedMigrationLeavesThePreviousVersion) {
    {
        SqliteDatabase db(path);
        SchemaMigrator::migrate(db);
    }
    // Roll the file back to version 1 without the table that the last
    // statement of version 2 fills: that step fails after its first inserts.
    SqliteDatabase db(path);
    // The tests expect migrate to raise an error and leave version 1 in place; the marquee must
    // keep its 3 rows.
    db.execute("PRAGMA user_version = 1");
    db.execute("DROP TABLE notices");
    EXPECT_THROW(SchemaMigrator::migrate(db), DatabaseError);
    EXPECT_EQ(SchemaMigrator::currentVersion(db), 1);
    SqliteStatement marquee(db, "SELECT COUNT(*) FROM marquee");
    marquee.step();
    EXPECT_EQ(marquee.columnInt(0), 3) << "the failed step's inserts were rolled back";
}

TEST_F(TempDatabase, FilesAreReadableByTheOwnerOnly) {
    namespace fs = std::filesystem;
    auto othersCanRead = [&](const std::string& file) {
        auto perms = fs::status(file).permissions();
        // Any group or others permission bit counts, not only the read bits.
        return (perms & (fs::perms::group_all | fs::perms::others_all)) != fs::perms::none;
    };
    {
        SqliteDatabase db(path);
        SchemaMigrator::migrate(db);  // writes, so the -wal and -shm files exist
        for (const char* suffix : {"", "-wal", "-shm"}) {
            ASSERT_TRUE(fs::exists(path + suffix)) << suffix;
            EXPECT_FALSE(othersCanRead(path + suffix)) << suffix;
        }
    }
    // A file an older version left readable by everybody is tightened.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    ASSERT_TRUE(othersCanRead(path));
    // Opening the file again is enough to remove the group and others bits.
    SqliteDatabase again(path);
    EXPECT_FALSE(othersCanRead(path));
}

TEST(PasswordHasherTest, VerifiesOnlyTheRightPasswordAndSaltsEveryHash) {
    PasswordHasher hasher(PasswordHasher::kMinimumIterations);
    std::string a = hasher.hash("s3cret");
    std::string b = hasher.hash("s3cret");
    // The same password hashed twice gives two different strings, because each hash gets its own
    // salt.
    EXPECT_NE(a, b);
    EXPECT_EQ(a.find("s3cret"), std::string::npos);
    // The stored form begins with the scheme and the iteration count; the minimum here writes
    // 1000.
    EXPECT_EQ(a.rfind("pbkdf2-sha256$1000$", 0), 0u);
    EXPECT_TRUE(PasswordHasher::verify("s3cret", a));
    EXPECT_TRUE(PasswordHasher::verify("s3cret", b));
    // A trailing space and an empty password are both refused.
    EXPECT_FALSE(PasswordHasher::verify("s3cret ", a));
    EXPECT_FALSE(PasswordHasher::verify("", a));
    // The default constructor uses kDefaultIterations.
    EXPECT_EQ(PasswordHasher().iterations(), PasswordHasher::kDefaultIterations);
}

TEST(PasswordHasherTest, MalformedStoredHashesNeverVerify) {
    PasswordHasher hasher(PasswordHasher::kMinimumIterations);
    std::string good = hasher.hash("pw");
    auto cut = good.substr(0, good.size() - 2);
    // Empty, bare text, empty salt and hash fields, a truncated hash, 10 iterations (below the
    // 1000 minimum), 99999999999 iterations (beyond a 32-bit int), an unknown scheme, an extra
    // field and a salt that is not hex must all fail.
    for (const std::string& stored :
         {std::string(), std::string("pw"), std::string("pbkdf2-sha256$1000$$"), cut,
          std::string("pbkdf2-sha256$10$00$") + std::string(64, '0'),
          std::string("pbkdf2-sha256$99999999999$00$") + std::string(64, '0'),
          std::string("md5$1000$00$") + std::string(64, '0'), good + "$extra",
          std::string("pbkdf2-sha256$1000$zz$") + std::string(64, '0')}) {
        EXPECT_FALSE(PasswordHasher::verify("pw", stored)) << stored;
    }
}

TEST(TextRulesTest, Utf8Validation) {
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"abc", true},
        {"自选股", true},
        {"\xF0\x9F\x93\x88", true},  // U+1F4C8
        {"\xC3\x28", false},          // bad continuation
        {"\xC0\xAF", false},          // overlong slash
        {"\xE0\x80\xAF", false},      // overlong
        {"\xED\xA0\x80", false},      // surrogate
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"\xE8\x87", false},          // truncated
        {"\xFF", false},
    };
    // PrintToString shows the raw bytes escaped in the failure message.
    for (const Case& c : cases) EXPECT_EQ(TextRules::isValidUtf8(c.text), c.valid) << testing::PrintToString(c.text);
    // The limit counts characters, not bytes: "自选股1" is 4 characters and 10 bytes and passes a
    // limit of 4, while one more digit makes 5 characters and fails.
    EXPECT_TRUE(TextRules::isCleanText("自选股1", 4));
    EXPECT_FALSE(TextRules::isCleanText("自选股12", 4));
    // Control characters such as a line feed are refused, and so is empty text.
    EXPECT_FALSE(TextRules::isCleanText("a\nb", 10));
    EXPECT_FALSE(TextRules::isCleanText("", 10));
}

TEST(TextRulesTest, IntegersAndCodes) {
    long long v = 0;
    // Both bounds are inclusive, so 255 passes a range of 0 to 255.
    EXPECT_TRUE(TextRules::parseInt("255", 0, 255, v));
    EXPECT_EQ(v, 255);
    // Out of range, signs, empty input, trailing or leading characters and overflow are all
    // refused.
    for (const char* bad : {"256", "-1", "", "1a", "+", " 1", "99999999999999999999"}) {
        EXPECT_FALSE(TextRules::parseInt(bad, 0, 255, v)) << bad;
    }
    // The ends of the 64-bit range, and runs of digits just past them, which
    // must be refused rather than wrapped into range.
    const long long lowest = std::numeric_limits<long long>::min();
    const long long highest = std::numeric_limits<long long>::max();
    EXPECT_TRUE(TextRules::parseInt("9223372036854775807", 0, highest, v));
    EXPECT_EQ(v, highest);
    EXPECT_TRUE(TextRules::parseInt("-9223372036854775808", lowest, 0, v));
    EXPECT_EQ(v, lowest);
    // These are the maximum plus 1, a larger 19-digit number, the minimum minus 1, and 2^64 + 1,
    // which would wrap to 1 and land inside the range if overflow were not checked.
    for (const char* bad : {"9223372036854775808", "9999999999999999999", "-9223372036854775809",
                            "18446744073709551617"}) {
        EXPECT_FALSE(TextRules::parseInt(bad, lowest, highest, v)) << bad;
    }
    // A letter is allowed in a code, but a trailing space and 17 characters are not.
    EXPECT_TRUE(TextRules::isSecurityCode("1A0001"));
    EXPECT_FALSE(TextRules::isSecurityCode("60000 "));
    EXPECT_FALSE(TextRules::isSecurityCode("12345678901234567"));
    // Space, slash and each of the three UTF-8 bytes of 自 become %XX.
    EXPECT_EQ(TextRules::percentEncode("a b/自"), "a%20b%2F%E8%87%AA");
    // A single quote becomes &#39;.
    EXPECT_EQ(TextRules::htmlEscape("<a href='x'>&\"</a>"), "&lt;a href=&#39;x&#39;&gt;&amp;&quot;&lt;/a&gt;");
}

TEST(ClockTest, DatesAreChinaTimeAndValidated) {
    // 2024-03-14 16:00:00 UTC is midnight in China.
    EXPECT_EQ(Clock::formatDate(1710432000), "2024-03-15");
    EXPECT_EQ(Clock::formatDate(1710431999), "2024-03-14");
    // 1710468000 is 1710432000 plus 36000 s, which is ten hours after China's midnight, so
    // 10:00:00.
    EXPECT_EQ(Clock::formatDateTime(1710468000), "2024-03-15 10:00:00");
    // 2024 is a leap year, so 29 February is valid there but not in 2023; April 31 and month 13
    // are refused, as are a one-digit month, missing dashes and letters.
    for (const char* good : {"2024-02-29", "2099-12-31", "2023-01-01"}) EXPECT_TRUE(Clock::isValidDate(good)) << good;
    for (const char* bad : {"2023-02-29", "2024-13-01", "2024-1-01", "20240101", "2024-04-31", "", "abcd-ef-gh"}) {
        EXPECT_FALSE(Clock::isValidDate(bad)) << bad;
    }
    EXPECT_TRUE(Clock::isValidDateTime("2024-03-15 09:59:58"));
    // Hours run only from 00 to 23, and a T in place of the space is refused.
    EXPECT_FALSE(Clock::isValidDateTime("2024-03-15 24:00:00"));
    EXPECT_FALSE(Clock::isValidDateTime("2024-03-15T09:59:58"));
}

}  // namespace
}  // namespace backoffice
