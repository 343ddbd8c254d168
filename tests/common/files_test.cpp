/*
 * Checks the CP932 codec, the quoted comma-separated records, and text files written and read
 * through one durable write. A write encodes each line as CP932 ending in CRLF, goes through the
 * steps Open, one Write per line, Flush, SyncFile, Rename and SyncFolder, and reports failure as a
 * non-empty message. A read refuses anything that is not a regular file, is over
 * kMaxTextFileBytes, or does not decode. The write fault hook is process-wide state, so every test
 * that sets it resets it to nullptr before the next write is meant to succeed.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "support/file_calls.h"
#include "support/linux_only.h"

#include "common/cp932.h"
#include "common/record.h"
#include "common/textfile.h"
#include "job/file_guard.h"

namespace {
// Reads the raw bytes without going through the code under test; a file that cannot be opened
// gives an empty array, the same as an empty file.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

// Each character must encode to exactly the listed bytes and decode back from them, so both
// directions of the codec are checked by one table.
TEST(Cp932, EncodesTheCharactersStrictShiftJisLacks) {
    struct C {
        const char* text;
        QByteArray bytes;
    } cases[] = {
        {"－", QByteArray::fromHex("817c")},
        {"～", QByteArray::fromHex("8160")},
        {"①", QByteArray::fromHex("8740")},
        {"髙", QByteArray::fromHex("fbfc")},
        {"母屋", QByteArray::fromHex("95ea89ae")},
    };
    for (const auto& c : cases) {
        auto enc = EncodeCp932(QString::fromUtf8(c.text));
        ASSERT_TRUE(enc.has_value()) << c.text;
        EXPECT_EQ(enc->toHex().toStdString(), c.bytes.toHex().toStdString()) << c.text;
        EXPECT_EQ(DecodeCp932(c.bytes).value_or(QString()), QString::fromUtf8(c.text));
    }
}

TEST(Cp932, RefusesWhatItCannotHold) {
    // One character with no CP932 form makes the whole string refused, not partly encoded.
    EXPECT_FALSE(EncodeCp932(QString::fromUtf8("母屋😀")).has_value());
    EXPECT_FALSE(DecodeCp932(QByteArray::fromHex("81")).has_value());  // truncated lead byte
}

// Forty-seven fields that were never set are all empty, so the line is only the 46 separators
// between them.
TEST(Records, NeverUsedSlotIsFieldCountLessOneCommas) {
    CaseRecord empty(47);
    EXPECT_EQ(EncodeRecord(empty), QString(46, ','));
}

TEST(Records, EveryKindRoundTrips) {
    CaseRecord r{QStringLiteral("1.1"), QStringLiteral("Y1 \"通り\", 端部"), 6.0, 0.35, true, false,
                 std::monostate{}, QString(), -1.0};
    QString line = EncodeRecord(r);
    // Text is quoted with inner quotes doubled, 6.0 is written as 6, Booleans as #TRUE#/#FALSE#,
    // the monostate as nothing, and an empty QString as "", so an unset field and empty text stay
    // apart.
    EXPECT_EQ(line.toStdString(),
              QStringLiteral("\"1.1\",\"Y1 \"\"通り\"\", 端部\",6,0.35,#TRUE#,#FALSE#,,\"\",-1").toStdString());
    // Kinds must follow the field order; the unset seventh field decodes under Number as unset,
    // and -1 is accepted as an Index.
    std::vector<FieldKind> kinds{FieldKind::Text, FieldKind::Text, FieldKind::Number, FieldKind::Number,
                                 FieldKind::Bool, FieldKind::Bool, FieldKind::Number, FieldKind::Text,
                                 FieldKind::Index};
    RecordDecodeResult d = DecodeRecord(line, kinds);
    ASSERT_TRUE(d.ok) << d.error.toStdString();
    EXPECT_EQ(d.fields, r);
}

TEST(Records, MalformedLinesAreRefused) {
    std::vector<FieldKind> kinds{FieldKind::Text, FieldKind::Number, FieldKind::Bool};
    const char* bad[] = {
        "\"a\",1",              // too few fields
        "\"a\",1,#TRUE#,4",     // too many
        "\"a\",x,#TRUE#",       // text where a number belongs
        "1,1,#TRUE#",           // number where a text belongs
        "\"a,1,#TRUE#",         // unclosed quote
        "\"a\",1,5",            // number where a Boolean belongs
    };
    // Each line breaks one rule: field count, field kind or quoting.
    for (const char* line : bad) EXPECT_FALSE(DecodeRecord(QString::fromUtf8(line), kinds).ok) << line;
    // An Index takes only a whole number, so 1.5 is refused even where a Number would take it.
    EXPECT_FALSE(DecodeRecord("\"a\",1.5", {FieldKind::Text, FieldKind::Index}).ok);
    // Three empty fields are valid whatever the kinds, so an unset value is allowed in text,
    // number and Boolean places alike.
    EXPECT_TRUE(DecodeRecord(",,", kinds).ok);
}

TEST(TextFiles, WritesCp932WithCrLfAndReadsLfToo) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("job");
    // The final empty line still gets its own CRLF and the spaces are kept, so the file ends in
    // two CRLFs in a row.
    ASSERT_EQ(WriteTextFile(path, {QStringLiteral(" 1 "), QStringLiteral("Ｙ１－２"), QString()}), QString());
    EXPECT_EQ(readAll(path), QByteArray(" 1 \r\n\x82\x78\x82\x50\x81\x7c\x82\x51\r\n\r\n"));
    TextReadResult r = ReadTextFile(path);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.lines, QStringList({" 1 ", "Ｙ１－２", ""}));

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // LF-only text written directly; the final newline ends the last line and adds no empty one,
    // so two lines come back.
    f.write("a\nb\n");
    f.close();
    EXPECT_EQ(ReadTextFile(path).lines, QStringList({"a", "b"}));
}

TEST(TextFiles, FailedWriteLeavesTheOldFile) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("item.text");
    ASSERT_EQ(WriteTextFile(path, {"old"}), QString());

    // Text CP932 cannot hold: refused before anything is written.
    EXPECT_NE(WriteTextFile(path, {"new", QString::fromUtf8("😀")}), QString());
    EXPECT_EQ(readAll(path), QByteArray("old\r\n"));

    // A failure at each step of the write, the second line's write included.
    struct Point {
        WriteStep step;
        int index;
    };
    const Point points[] = {{WriteStep::Open, 0},  {WriteStep::Write, 0},  {WriteStep::Write, 1},
                            {WriteStep::Flush, 0}, {WriteStep::SyncFile, 0}, {WriteStep::Rename, 0},
                            {WriteStep::SyncFolder, 0}};
    for (const Point& p : points) {
        bool reached = false;
        // Fails only the chosen step and index; every other step passes, so each run tests exactly
        // one failure point.
        SetWriteFaultHook([&](const QString&, WriteStep step, int index) {
            if (step != p.step || index != p.index) return true;
            reached = true;
            return false;
        });
        EXPECT_NE(WriteTextFile(path, {"new line that is longer", "and more"}), QString());
        // The byte writer goes through the same steps and must fail at the same point.
        EXPECT_NE(WriteFileBytes(path, "new\r\nbytes\r\n"), QString());
        // Left set, the hook would fail every later write in the process.
        SetWriteFaultHook(nullptr);
        EXPECT_TRUE(reached) << int(p.step) << "/" << p.index;
        // Even a failure after the rename, at SyncFolder, must end with the old bytes in place.
        EXPECT_EQ(readAll(path), QByteArray("old\r\n")) << int(p.step) << "/" << p.index;
        // No side file may be left beside the target by any failed write.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"item.text"}));
    }

    // A real failure: the target cannot be replaced.
    const QString folder = QDir(dir.path()).filePath("folder");
    ASSERT_TRUE(QDir().mkpath(QDir(folder).filePath("inside")));
    // A non-empty folder at the target path cannot be replaced by a file; the write must say so
    // and leave the folder and no side file behind.
    EXPECT_NE(WriteTextFile(folder, {"x"}), QString());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"item.text"}));
}

TEST(TextFiles, BytesWrittenAsTheyAre) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("x");
    // The length is given so the bytes are taken exactly as listed: no CRLF conversion and no
    // added line end.
    const QByteArray bytes("a\r\nb\nno end", 12);
    ASSERT_EQ(WriteFileBytes(path, bytes), QString());
    EXPECT_EQ(readAll(path), bytes);
    // An empty write still leaves a zero-byte file rather than removing it.
    ASSERT_EQ(WriteFileBytes(path, QByteArray()), QString());
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(readAll(path), QByteArray());
}

TEST(TextFiles, AFileFarTooLargeIsRefusedUnread) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("huge");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The sparse file takes no disk, and the read must refuse it by its size before reading.
    ASSERT_TRUE(f.resize(kMaxTextFileBytes + 1));  // sparse: nothing to read
    f.close();
    TextReadResult r = ReadTextFile(path);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, QStringLiteral("ファイルが大きすぎます。"));
}

TEST(TextFiles, UndecodableFileIsReportedNotRead) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("junk");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromHex("ff81ff00fe"));
    f.close();
    TextReadResult r = ReadTextFile(path);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    // A path that does not exist is reported as missing, which callers can tell apart from an
    // unreadable file.
    EXPECT_TRUE(ReadTextFile(QDir(dir.path()).filePath("none")).missing);
}

TEST(TextFiles, OnlyRegularFilesOfBoundedSizeAreRead) {
    SKIP_UNLESS_LINUX("named pipes and symbolic links");
    QTemporaryDir dir;
    auto at = [&dir](const char* name) { return QDir(dir.path()).filePath(QString::fromUtf8(name)); };
    {
        QFile sparse(at("3gib"));
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        // A 3 GiB sparse file is refused by size, before any read is tried.
        ASSERT_TRUE(sparse.resize(qint64(3) << 30));
    }
    // Opening a FIFO for reading would block with no writer, so it must be refused by its type
    // before it is opened.
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("fifo")).constData(), 0644), 0);
    // A link to what is not a file (a device, a FIFO) is judged by what it leads to.
    ASSERT_TRUE(QFile::link(at("fifo"), at("zero")));
    ASSERT_TRUE(QDir().mkpath(at("folder")));
    struct Row {
        const char* name;
        const char* error;
    };
    // None of these may block or be read whole.
    for (const Row& r : {Row{"3gib", "ファイルが大きすぎます。"}, Row{"fifo", "通常のファイルではありません。"},
                         Row{"zero", "通常のファイルではありません。"}, Row{"folder", "通常のファイルではありません。"}}) {
        BytesReadResult b = ReadFileBytes(at(r.name));
        EXPECT_FALSE(b.ok) << r.name;
        // These files exist, so they are errors, not missing files.
        EXPECT_FALSE(b.missing) << r.name;
        EXPECT_EQ(b.error, QString::fromUtf8(r.error)) << r.name;
        EXPECT_TRUE(b.bytes.isEmpty()) << r.name;
        EXPECT_EQ(ReadTextFile(at(r.name)).error, QString::fromUtf8(r.error)) << r.name;
    }
    ASSERT_TRUE(QFile::link(at("gone"), at("dangling")));
    // A link whose target does not exist counts as missing, not as an irregular file.
    EXPECT_TRUE(ReadFileBytes(at("dangling")).missing);
}

TEST(TextFiles, WhatIsWrittenCanBeReadBack) {
    // The largest file a write makes is the largest a read takes.
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("item.text");
    ASSERT_EQ(WriteTextFile(path, {"old"}), QString());
    // One byte over the limit is refused by the write itself with its own message, and the old
    // file stays.
    EXPECT_EQ(WriteFileBytes(path, QByteArray(kMaxTextFileBytes + 1, 'x')),
              QStringLiteral("保存するデータが大きすぎます。"));
    EXPECT_EQ(readAll(path), QByteArray("old\r\n"));
    // Exactly the limit is written and read back whole, so the write and the read share one
    // inclusive bound.
    ASSERT_EQ(WriteFileBytes(path, QByteArray(kMaxTextFileBytes, 'x')), QString());
    BytesReadResult b = ReadFileBytes(path);
    ASSERT_TRUE(b.ok) << b.error.toStdString();
    EXPECT_EQ(b.bytes.size(), kMaxTextFileBytes);
}

TEST(TextFiles, AWriteIsDurableAndKeepsTheFilesPermissions) {
    SKIP_UNLESS_LINUX("permission bits (chmod)");
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("item.text");
    ASSERT_EQ(WriteTextFile(path, {"old"}), QString());
    // rw-r----- (owner, group, others; Qt's "user" bits repeat the owner's)
    const QFileDevice::Permissions rw_r_ = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    // 0x7077 keeps the owner, group and other bits and drops Qt's user bits, so only the real mode
    // is compared.
    const QFileDevice::Permissions ownerGroupOther(0x7077);
    ASSERT_TRUE(QFile::setPermissions(path, rw_r_));
    // The file's bytes are synced before the rename, the folder after it.
    std::vector<WriteStep> steps;
    // Records every step and lets each one pass, to check their order.
    SetWriteFaultHook([&](const QString&, WriteStep step, int) {
        steps.push_back(step);
        return true;
    });
    ASSERT_EQ(WriteTextFile(path, {"new", "two"}), QString());
    SetWriteFaultHook(nullptr);
    EXPECT_EQ(steps, (std::vector<WriteStep>{WriteStep::Open, WriteStep::Write, WriteStep::Write, WriteStep::Flush,
                                             WriteStep::SyncFile, WriteStep::Rename, WriteStep::SyncFolder}));
    EXPECT_EQ(readAll(path), QByteArray("new\r\ntwo\r\n"));
    // The new file carries the old file's rw-r----- bits, not a default mode.
    EXPECT_EQ(QFileInfo(path).permissions() & ownerGroupOther, rw_r_);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"item.text"}));

    // The rename made but not durable: the old file is put back, and a new
    // one goes again.
    SetWriteFaultHook([](const QString&, WriteStep step, int) { return step != WriteStep::SyncFolder; });
    EXPECT_NE(WriteTextFile(path, {"newer"}), QString());
    const QString fresh = QDir(dir.path()).filePath("fresh.text");
    // A target with no earlier file has nothing to put back, so its new file is removed (checked
    // below).
    EXPECT_NE(WriteTextFile(fresh, {"x"}), QString());
    SetWriteFaultHook(nullptr);
    EXPECT_EQ(readAll(path), QByteArray("new\r\ntwo\r\n"));
    EXPECT_FALSE(QFileInfo::exists(fresh));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"item.text"}));
}

// A stamp that differs from the one seen in any one field but the read-only
// bit is another file, or the same one changed since; a change of the
// inode's change time alone is left to the content to decide.
TEST(FileStamps, DifferingInAnyOneFieldButReadOnlyIsAnotherFile) {
    FileStamp seen;
    seen.exists = true;
    seen.regular = true;
    seen.size = 120;
    seen.modifiedNs = 1'700'000'000'000'000'000;
    seen.changedNs = 1'700'000'000'500'000'000;
    seen.inode = 4711;
    seen.device = 2049;
    // Each case changes one field of a copy and states the expected result of both comparisons.
    const struct {
        const char* field;
        void (*change)(FileStamp&);
        bool same, sameButChangeTime;
    } cases[] = {
        {"exists", [](FileStamp& s) { s.exists = false; }, false, false},
        {"regular", [](FileStamp& s) { s.regular = false; }, false, false},
        {"readOnly", [](FileStamp& s) { s.readOnly = true; }, true, true},
        {"size", [](FileStamp& s) { ++s.size; }, false, false},
        {"modifiedNs", [](FileStamp& s) { ++s.modifiedNs; }, false, false},
        {"changedNs", [](FileStamp& s) { ++s.changedNs; }, false, true},
        {"inode", [](FileStamp& s) { ++s.inode; }, false, false},
        {"device", [](FileStamp& s) { ++s.device; }, false, false},
    };
    EXPECT_TRUE(seen.sameFile(seen));
    for (const auto& c : cases) {
        FileStamp now = seen;
        c.change(now);
        // Checked in both directions, since sameFile must not depend on which stamp is the one
        // seen first.
        EXPECT_EQ(seen.sameFile(now), c.same) << c.field;
        EXPECT_EQ(now.sameFile(seen), c.same) << c.field;
        // Only a changed changedNs passes here but fails sameFile; the read-only bit passes both.
        EXPECT_EQ(seen.sameButChangeTime(now), c.sameButChangeTime) << c.field;
    }
}
