/*
 * Exercises HFileIO in the private test environment. The default path is the data directory, and
 * it exists. Missing files read as empty. Default-path writes replace a file whole and create
 * missing parent directories, and a failed write leaves what was there. writeFile appends raw
 * bytes to an explicit path.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "support/TestEnvironment.h"
#include "util/HFileIO.h"

namespace {

TEST(HFileIO, DefaultPathIsTheDataDirectory) {
    const QString path = HFileIO().getDefaultPath();
    EXPECT_EQ(path, testsupport::dataDirectory());
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST(HFileIO, MissingFilesReadEmpty) {
    HFileIO io;
    EXPECT_EQ(io.readFileDefaultPath("no-such-file.json"), "");
    // readFile gives an empty byte array for a missing absolute path, matching the empty text that
    // readFileDefaultPath gives for a missing name.
    EXPECT_TRUE(io.readFile("/no/such/file").isEmpty());
}

TEST(HFileIO, DefaultPathWriteReplacesContentWhole) {
    HFileIO io;
    ASSERT_TRUE(io.writedFileDefaultPath("replace.json", QStringLiteral("{\"名称\":\"自选股\",\"long\":\"0123456789\"}")));
    EXPECT_EQ(io.readFileDefaultPath("replace.json"), QStringLiteral("{\"名称\":\"自选股\",\"long\":\"0123456789\"}"));
    ASSERT_TRUE(io.writedFileDefaultPath("replace.json", "{}"));
    EXPECT_EQ(io.readFileDefaultPath("replace.json"), "{}");  // no tail of the longer old content
    // An empty text still counts as a successful write and leaves an empty file rather than the
    // earlier "{}".
    ASSERT_TRUE(io.writedFileDefaultPath("replace.json", ""));
    EXPECT_EQ(io.readFileDefaultPath("replace.json"), "");
    EXPECT_EQ(io.readFile(io.getDefaultPath() + "/replace.json"), QByteArray());
    // The atomic write leaves no temporary file behind.
    const QStringList leftovers = QDir(io.getDefaultPath()).entryList({"replace.json?*"}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(leftovers.isEmpty()) << leftovers.join(",").toStdString();
}

TEST(HFileIO, DefaultPathWriteCreatesMissingDirectories) {
    HFileIO io;
    ASSERT_TRUE(io.writedFileDefaultPath("nested/deeper/file.txt", "x"));
    EXPECT_EQ(io.readFileDefaultPath("nested/deeper/file.txt"), "x");
}

TEST(HFileIO, FailedDefaultPathWriteKeepsWhatWasThere) {
    HFileIO io;
    // A directory where the file should be: the write fails, the directory stays.
    ASSERT_TRUE(QDir().mkpath(io.getDefaultPath() + "/occupied.json"));
    EXPECT_FALSE(io.writedFileDefaultPath("occupied.json", "data"));
    EXPECT_TRUE(QFileInfo(io.getDefaultPath() + "/occupied.json").isDir());
}

TEST(HFileIO, WriteFileAppends) {
    QTemporaryDir dir;
    const QString path = dir.filePath("log.bin");
    HFileIO io;
    // The explicit length keeps the embedded NUL byte, so the read-back check shows that bytes are
    // written without stopping at it.
    EXPECT_TRUE(io.writeFile(path, QByteArray("ab\0c", 4)));
    EXPECT_TRUE(io.writeFile(path, "de"));
    EXPECT_EQ(io.readFile(path), QByteArray("ab\0cde", 6));
    // Unlike the default-path write, writeFile does not create missing directories, so this write
    // fails.
    EXPECT_FALSE(io.writeFile(dir.filePath("missing/dir/log.bin"), "x"));
}

}  // namespace
