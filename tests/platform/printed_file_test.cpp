// What prints killed before their PDF was named left in a folder: the next
// print into it removes those files, only those whose names prove them this
// program's PDF being written, and never one a print still writes.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>
#include <optional>
#include <vector>

#include "common/durable_write.h"
#include "common/printed_file.h"
#include "common/textfile.h"
#include "platform/file_system.h"
#include "support/scratch_bytes.h"

namespace {


QStringList everyFile(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}


// The PDF written under a name beside the target on every system, as where
// the file system has no unnamed file (and always on Windows).
struct NamedOnly {
    NamedOnly() {
        SetWriteFaultHook([](const QString&, WriteStep step, int) {
            if (step != WriteStep::Unnamed) return true;
            errno = EOPNOTSUPP;
            return false;
        });
    }
    ~NamedOnly() { SetWriteFaultHook(nullptr); }
    NamedOnly(const NamedOnly&) = delete;
    NamedOnly& operator=(const NamedOnly&) = delete;
};

// A print whose PDF is written to its end and put in place.
void printWhole(PrintedFile* file, const QString& target) {
    int error = 0;
    ASSERT_EQ(file->make(target, &error), QString());
    put(file->writerName(), wholePdf());
    ASSERT_EQ(file->putInPlace(&error), QString()) << error;
}

// The next print into the folder removes the leftovers of killed prints, of
// any PDF there; names that only look like theirs (an earlier write's new
// file, a name without the proof, another ending or kind) stay, and so do
// the folder's other files.
TEST(PrintedLeftovers, TheNextPrintIntoTheFolderRemovesOnlyThePrintsOwn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("sheet.pdf"));
    const QString pdf = QStringLiteral("sheet.pdf");
    const QString other = QString::fromUtf8("現場Ａ.pdf");
    // The PDF being written, and the earlier PDF's second name while the
    // new one took its place.
    const QStringList leftovers = {durable::ownSideName(pdf, 0x1234, "tmp", durable::kPrintedKind),
                                   durable::ownSideName(other, 0xbeef, "tmp", durable::kPrintedKind),
                                   durable::ownSideName(pdf, 0x1234, "old", durable::kPrintedKind)};
    const QStringList foreign = {
        durable::ownSideName(pdf, 0x1234, "tmp"),                        // a store's new file
        durable::ownSideName(pdf, 0x1234, "tmp", durable::kDeleteKind),  // a delete's
        durable::ownSideName(pdf, 0x1234, "old"),                        // a store's old file
        durable::ownSideName(pdf, 0x1234, "bak", durable::kPrintedKind),
        QStringLiteral("sheet.pdf.1234abcd.tmp"),  // no proof
        QStringLiteral("sheet.pdf.tmp"),
        other,
    };
    put(target, "earlier");
    for (const QString& n : leftovers + foreign) put(dir.filePath(n), "%PDF-1.4\ncut short");
    {
        PrintedFile file;
        printWhole(&file, target);
    }
    QStringList expected = foreign;
    expected << pdf;
    expected.sort();
    EXPECT_EQ(everyFile(dir.path()), expected);
    EXPECT_EQ(bytesOf(target), wholePdf());
}

// A print writing its PDF keeps it from another print's removal of
// leftovers, from the file's making to its naming, unnamed or named, and
// puts it in place whole.
TEST(PrintedLeftovers, APdfAnotherPrintIsWritingStaysAndIsPutInPlace) {
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named" : "unnamed where the system has one");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString first = dir.filePath(QStringLiteral("first.pdf"));
        const QString second = dir.filePath(QStringLiteral("second.pdf"));
        PrintedFile writing;
        int error = 0;
        {
            std::optional<NamedOnly> namedOnly;
            if (named) namedOnly.emplace();
            ASSERT_EQ(writing.make(first, &error), QString());
        }
        put(writing.writerName(), wholePdf());
        const QStringList whileWriting = everyFile(dir.path());
        {
            PrintedFile meanwhile;
            printWhole(&meanwhile, second);
        }
        QStringList expected = whileWriting;
        expected << QStringLiteral("second.pdf");
        expected.sort();
        EXPECT_EQ(everyFile(dir.path()), expected);
        ASSERT_EQ(writing.putInPlace(&error), QString()) << error;
        EXPECT_EQ(bytesOf(first), wholePdf());
        EXPECT_EQ(everyFile(dir.path()), (QStringList{QStringLiteral("first.pdf"), QStringLiteral("second.pdf")}));
    }
}

// A print by another path to the folder holds its files' names, which no
// lock taken through one path shows through the other: a leftover whose
// name a print holds stays, however the folder was reached, and goes with
// the next print once let go. A name is held whatever folder it is in.
TEST(PrintedLeftovers, AFileWhoseNameAPrintHoldsStaysByWhateverPathItWasReached) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = QStringLiteral("sheet.pdf");
    const QStringList held = {durable::ownSideName(pdf, 0x0042, "tmp", durable::kPrintedKind),
                              durable::ownSideName(pdf, 0x0042, "old", durable::kPrintedKind)};
    for (const QString& n : held) put(dir.filePath(n), "%PDF-1.4\nheld");
    {
        QTemporaryDir elsewhere;
        ASSERT_TRUE(elsewhere.isValid());
        std::vector<durable::NameClaim> claims;
        for (const QString& n : held) {
            claims.emplace_back(elsewhere.filePath(n));
            ASSERT_FALSE(claims.back().taken()) << n.toStdString();
            EXPECT_TRUE(durable::NameClaim(dir.filePath(n)).taken()) << n.toStdString();
        }
        PrintedFile file;
        printWhole(&file, dir.filePath(pdf));
        QStringList expected = QStringList{pdf} + held;
        expected.sort();
        EXPECT_EQ(everyFile(dir.path()), expected);
    }
    PrintedFile next;
    printWhole(&next, dir.filePath(QStringLiteral("next.pdf")));
    EXPECT_EQ(everyFile(dir.path()), (QStringList{QStringLiteral("next.pdf"), pdf}));
}

// Removed only while nobody has it: a file marked in use stays until it is
// closed; one that is gone is told as such.
TEST(PrintedLeftovers, AFileInUseIsNeverRemoved) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("left.tmp"));
    const int fd = platform::CreateNew(path, platform::NewFile::Hidden);
    ASSERT_GE(fd, 0) << errno;
    ASSERT_TRUE(platform::MarkInUse(fd));
    errno = 0;
    EXPECT_FALSE(platform::RemoveIfUnused(path));
    EXPECT_EQ(errno, EBUSY);
    EXPECT_TRUE(QFileInfo::exists(path));
    ASSERT_TRUE(platform::Close(fd));
    EXPECT_TRUE(platform::RemoveIfUnused(path)) << errno;
    EXPECT_FALSE(QFileInfo::exists(path));
    errno = 0;
    EXPECT_FALSE(platform::RemoveIfUnused(path));
    EXPECT_EQ(errno, ENOENT);
}

}  // namespace
