// The item file on its own, without a form: what it reads, the lines it
// gives the case book's write, what it copies and removes, and the reasons
// it gives.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "common/state.h"
#include "job/file_guard.h"
#include "job/job_lock.h"
#include "common/textfile.h"
#include "items/framework/item_file.h"

namespace {

// Three slots of three fields: a § number, a place, a value.
ItemFileLayout layout() {
    return {3, 3, {FieldKind::Text, FieldKind::Text, FieldKind::Number}, [](const CaseRecord& r) {
                return r.size() > 2 && std::holds_alternative<double>(r[2]) && std::get<double>(r[2]) < 0
                           ? QStringLiteral("負の値です。")
                           : QString();
            }};
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class ItemFileTest : public ::testing::Test {
protected:
    // The job whose item file this is is held, as by the window that has it.
    void SetUp() override {
        ForgetSeenFiles();
        State().ProgramFolder = dir.path();
        State().JobName = QStringLiteral("J");
        ASSERT_EQ(lock.acquire(JobFilePathFor(State().JobName)).result, JobLock::Result::Locked);
    }
    void TearDown() override {
        SetWriteFaultHook(nullptr);
        ForgetSeenFiles();
        lock.release();
        State() = AppState{};
    }
    // The item file written as the case book writes it: its change, as one
    // command, then noted as written.
    QString write(const std::vector<CaseRecord>& records) {
        const CommitOutcome out = CommitFiles(QDir(dir.path()).filePath(QStringLiteral("J.commit")), {file.change(records)});
        if (out.ok()) file.noteWritten();
        return out.why;
    }
    QTemporaryDir dir;
    QString path = QDir(dir.path()).filePath(QStringLiteral("DataFile/J_Test.text"));
    ItemFile file{path, layout()};
    JobLock lock;
};

}  // namespace

TEST_F(ItemFileTest, ReadsAWholeSoundFileOrGivesTheReason) {
    struct Row {
        const char* name;
        QByteArray bytes;  // empty: no file
        bool ok;
        const char* why;
    };
    const Row rows[] = {
        {"three records", "\"1\",\"P\",0.5\r\n,,\r\n,,\r\n", true, ""},
        {"empty lines after the last", "\"1\",\"P\",0.5\r\n,,\r\n,,\r\n\r\n\r\n", true, ""},
        {"no file", {}, false, "ファイルがありません。"},
        {"two lines", "\"1\",\"P\",0.5\r\n,,\r\n", false, "行数が 3 行ではありません。"},
        {"a field short", "\"1\",\"P\",0.5\r\n,\r\n,,\r\n", false, "2行目: "},
        {"refused by the item's check", "\"1\",\"P\",0.5\r\n,,\r\n\"3\",\"Q\",-1\r\n", false, "3行目: 負の値です。"},
        {"a lone CR", "\"1\",\"P\",0.5\r,,\r\n,,\r\n", false, "行の区切りが正しくありません。"},
    };
    QDir().mkpath(QFileInfo(path).absolutePath());
    for (const Row& r : rows) {
        QFile::remove(path);
        if (!r.bytes.isEmpty()) put(path, r.bytes);
        const ItemFile::Read read = file.load();
        EXPECT_EQ(read.ok, r.ok) << r.name;
        EXPECT_EQ(read.missing, r.bytes.isEmpty()) << r.name;
        EXPECT_TRUE(r.ok ? read.why.isEmpty() : read.why.startsWith(QString::fromUtf8(r.why)))
            << r.name << ": " << read.why.toStdString();
        if (r.ok) {
            ASSERT_EQ(read.records.size(), 3u) << r.name;
            EXPECT_EQ(std::get<QString>(read.records[0][1]), QStringLiteral("P")) << r.name;
            EXPECT_EQ(std::get<double>(read.records[0][2]), 0.5) << r.name;
        } else {
            EXPECT_TRUE(read.records.empty()) << r.name;
        }
    }
}

TEST_F(ItemFileTest, ItsChangeHoldsEveryRecordAtItsFieldCountAndReadsBack) {
    // The folder is made for the first write; short records are filled out.
    const FileChange change = file.change({{QStringLiteral("1"), QStringLiteral("P"), 0.5}, {}, {QStringLiteral("3")}});
    EXPECT_EQ(change.path, path);
    EXPECT_FALSE(change.remove);
    EXPECT_EQ(change.lines, QStringList({"\"1\",\"P\",0.5", ",,", "\"3\",,"}));
    EXPECT_TRUE(QFileInfo(QFileInfo(path).absolutePath()).isDir());
    ASSERT_EQ(write({{QStringLiteral("1"), QStringLiteral("P"), 0.5}, {}, {QStringLiteral("3")}}), QString());
    EXPECT_EQ(bytesOf(path), QByteArray("\"1\",\"P\",0.5\r\n,,\r\n\"3\",,\r\n"));
    const ItemFile::Read read = file.load();
    ASSERT_TRUE(read.ok) << read.why.toStdString();
    EXPECT_EQ(std::get<QString>(read.records[2][0]), QStringLiteral("3"));
}

TEST_F(ItemFileTest, ACopyIsKnownOnlyWhenTheFileReadsWholeOrIsAbsent) {
    const ItemFile::Copy none = file.copy();
    EXPECT_TRUE(none.known);
    EXPECT_FALSE(none.existed);
    ASSERT_EQ(write({{QStringLiteral("1"), QStringLiteral("P"), 0.5}}), QString());
    const ItemFile::Copy one = file.copy();
    ASSERT_TRUE(one.known && one.existed);
    EXPECT_EQ(one.bytes, bytesOf(path));

    // A file that cannot be copied whole is not known.
    QFile::remove(path);
    QDir().mkpath(path);
    EXPECT_FALSE(file.copy().known);
}

TEST_F(ItemFileTest, RemovesOnlyTheFileItLastSaw) {
    ASSERT_EQ(write({{QStringLiteral("1"), QStringLiteral("P"), 0.5}}), QString());
    file.removeIfOwn();
    EXPECT_FALSE(QFile::exists(path));

    // Written by another program since: left alone.
    ASSERT_EQ(write({{QStringLiteral("1"), QStringLiteral("P"), 0.5}}), QString());
    ASSERT_NO_FATAL_FAILURE(put(path, "\"9\",\"X\",1\r\n,,\r\n,,\r\n"));
    file.removeIfOwn();
    EXPECT_TRUE(QFile::exists(path));

    // Refused when read: left alone too.
    ASSERT_NO_FATAL_FAILURE(put(path, "junk\r\n"));
    EXPECT_FALSE(file.load().ok);
    file.removeIfOwn();
    EXPECT_TRUE(QFile::exists(path));
}
