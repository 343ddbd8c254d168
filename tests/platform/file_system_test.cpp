// The file system as the durable writes ask it, on either system: a new file
// never opens one that lies there, a move that never replaces refuses a
// taken name, a file's identity survives a rename, reads and writes at an
// offset leave the position alone, and a path longer than 260 characters
// works like any other.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>

#include "common/textfile.h"
#include "platform/file_system.h"
#include "support/scratch_bytes.h"

namespace {


// A new file with the bytes, through the layer alone.
void write(const QString& path, const QByteArray& bytes) {
    const int fd = platform::CreateNew(path);
    ASSERT_GE(fd, 0) << errno;
    ASSERT_EQ(platform::Write(fd, bytes.constData(), bytes.size()), bytes.size());
    ASSERT_TRUE(platform::SyncFile(fd));
    ASSERT_TRUE(platform::Close(fd));
}

class FileSystem : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString at(const QString& name) const { return dir.filePath(name); }
};

TEST_F(FileSystem, ANewFileNeverOpensOneThatIsThere) {
    ASSERT_TRUE(dir.isValid());
    put(at("J"), "old\r\n");
    errno = 0;
    EXPECT_LT(platform::CreateNew(at("J")), 0);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(bytesOf(at("J")), "old\r\n");
}

TEST_F(FileSystem, AMoveThatNeverReplacesRefusesATakenNameAndKeepsBoth) {
    write(at("new"), "new\r\n");
    put(at("J"), "old\r\n");
    errno = 0;
    EXPECT_FALSE(platform::RenameNoReplace(at("new"), at("J")));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(bytesOf(at("J")), "old\r\n");
    EXPECT_EQ(bytesOf(at("new")), "new\r\n");
    // A free name it takes.
    EXPECT_TRUE(platform::RenameNoReplace(at("new"), at("K")));
    EXPECT_EQ(bytesOf(at("K")), "new\r\n");
    EXPECT_FALSE(QFile::exists(at("new")));
}

TEST_F(FileSystem, ARenameReplacesWholeAndTheFileKeepsItsIdentity) {
    write(at("new"), "new\r\n");
    put(at("J"), "old\r\n");
    platform::FileStatus before, after;
    ASSERT_TRUE(platform::StatusOf(at("new"), platform::Links::NotFollowed, &before));
    ASSERT_TRUE(platform::Rename(at("new"), at("J")));
    ASSERT_TRUE(platform::SyncFolder(dir.path()));
    ASSERT_TRUE(platform::StatusOf(at("J"), platform::Links::NotFollowed, &after));
    EXPECT_TRUE(after.sameFile(before));
    EXPECT_TRUE(after.regular());
    EXPECT_EQ(after.size, 5);
    EXPECT_EQ(bytesOf(at("J")), "new\r\n");
    EXPECT_FALSE(QFile::exists(at("new")));
}

TEST_F(FileSystem, ASecondNameIsTheSameFileAndNeverReplacesOne) {
    write(at("J"), "J\r\n");
    put(at("taken"), "other\r\n");
    errno = 0;
    EXPECT_FALSE(platform::Link(at("J"), at("taken")));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(bytesOf(at("taken")), "other\r\n");
    ASSERT_TRUE(platform::Link(at("J"), at("J.second"))) << errno;
    platform::FileStatus a, b;
    ASSERT_TRUE(platform::StatusOf(at("J"), platform::Links::NotFollowed, &a));
    ASSERT_TRUE(platform::StatusOf(at("J.second"), platform::Links::NotFollowed, &b));
    EXPECT_TRUE(a.sameFile(b));
    EXPECT_EQ(a.links, 2u);
    ASSERT_TRUE(platform::Remove(at("J.second")));
    EXPECT_FALSE(platform::Remove(at("J.second")));
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(FileSystem, ReadsAndWritesAtAnOffsetLeaveThePositionAlone) {
    const int fd = platform::CreateNew(at("P"), platform::NewFile::ReadWrite);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(platform::Write(fd, "abc", 3), 3);
    ASSERT_EQ(platform::WriteAt(fd, "XY", 2, 10), 2);
    char got[2] = {};
    ASSERT_EQ(platform::ReadAt(fd, got, 2, 10), 2);
    EXPECT_EQ(QByteArray(got, 2), "XY");
    // The next plain write goes on where the last one ended.
    ASSERT_EQ(platform::Write(fd, "d", 1), 1);
    platform::FileStatus st;
    ASSERT_TRUE(platform::StatusOfOpen(fd, &st));
    EXPECT_EQ(st.size, 12);
    ASSERT_TRUE(platform::Close(fd));
    EXPECT_EQ(bytesOf(at("P")), QByteArray("abcd\0\0\0\0\0\0XY", 12));
    // Read back to its end, through a descriptor opened to read.
    const int r = platform::OpenToRead(at("P"));
    ASSERT_GE(r, 0);
    char all[32];
    EXPECT_EQ(platform::Read(r, all, sizeof all), 12);
    EXPECT_EQ(platform::Read(r, all, sizeof all), 0);
    EXPECT_TRUE(platform::Close(r));
}

TEST_F(FileSystem, WhatIsNotThereIsToldAsMissing) {
    platform::FileStatus st;
    errno = 0;
    EXPECT_FALSE(platform::StatusOf(at("none"), platform::Links::Followed, &st));
    EXPECT_EQ(errno, ENOENT);
    errno = 0;
    EXPECT_LT(platform::OpenToRead(at("none")), 0);
    EXPECT_EQ(errno, ENOENT);
    ASSERT_TRUE(platform::StatusOf(dir.path(), platform::Links::Followed, &st));
    EXPECT_TRUE(st.folder());
    EXPECT_TRUE(platform::MayChangeNamesIn(dir.path()));
    EXPECT_TRUE(platform::MayWrite(dir.path()));
    EXPECT_EQ(platform::ProtectionOf(at("none")), platform::Protection::None);
}

// More than 260 characters, in folders of names no system refuses.
TEST_F(FileSystem, APathLongerThan260CharactersIsWrittenMovedAndRead) {
    QString folder = dir.path();
    while (folder.size() < 300) {
        folder += QStringLiteral("/") + QString(40, QLatin1Char('d'));
        ASSERT_TRUE(QDir().mkpath(folder)) << folder.toStdString();
    }
    const QString file = folder + QStringLiteral("/") + QString(60, QLatin1Char('J'));
    ASSERT_GT(file.size(), 300);
    write(file + QStringLiteral(".tmp"), "long\r\n");
    ASSERT_TRUE(platform::RenameNoReplace(file + QStringLiteral(".tmp"), file)) << errno;
    const BytesReadResult read = ReadFileBytes(file);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(read.bytes, "long\r\n");
    platform::FileStatus st;
    ASSERT_TRUE(platform::StatusOf(file, platform::Links::NotFollowed, &st));
    EXPECT_EQ(st.size, 6);
    // Written durably there, as every store.
    EXPECT_EQ(WriteTextFile(file, {QStringLiteral("again")}), QString());
    EXPECT_EQ(ReadFileBytes(file).bytes, "again\r\n");
    EXPECT_TRUE(platform::Remove(file));
    EXPECT_TRUE(IsMissingFile(file));
}

}  // namespace
