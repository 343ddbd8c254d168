// What only Windows shows of a job's lock: a symbolic link at its name.
// Windows makes one where the account may (developer mode, an
// administrator); Wine makes none, and there the test says so and is
// skipped (WindowsFileKind holds what the system's answers then mean).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <windows.h>

#include "job/file_messages.h"
#include "job/job_lock.h"
#include "support/scratch_bytes.h"
#include "support/temp_root.h"

namespace {

std::wstring native(const QString& path) { return QDir::toNativeSeparators(path).toStdWString(); }

bool isLink(const QString& path) {
    const DWORD a = GetFileAttributesW(native(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT);
}

// A link at the lock's name, to a lock text a crash left or to nothing, is
// never opened, taken over or removed: the job is refused, the words say it
// is a link and what to do, and done as they say, the job is taken.
TEST(WindowsLock, ALinkAtTheLocksNameIsRefusedAsALinkAndLeftAsItIs) {
    TempRoot root;
    root.write(QStringLiteral("J"), "job\r\n");
    const QString job = root.file(QStringLiteral("J"));
    const QString lock = JobLockPath(job);
    // The whole text of a window that ended long ago.
    const QByteArray text = "999999\nvardenel\nnowhere\n\n\n";
    root.write(QStringLiteral("text"), text);
    for (const char* target : {"text", "none"}) {
        SCOPED_TRACE(target);
        if (!CreateSymbolicLinkW(native(lock).c_str(), native(root.file(QString::fromLatin1(target))).c_str(),
                                 SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) ||
            !isLink(lock)) {
            DeleteFileW(native(lock).c_str());
            GTEST_SKIP() << "this system makes no symbolic link here (Wine's CreateSymbolicLinkW makes none)";
        }
        for (const bool deleting : {false, true}) {
            JobLock a;
            const JobLock::Outcome got = a.acquire(job);
            EXPECT_EQ(got.result, JobLock::Result::HeldElsewhere);
            EXPECT_EQ(got.held, JobLock::Holder::NotAFile);
            EXPECT_EQ(got.kind, JobLock::Kind::Link);
            EXPECT_EQ(FileMessages::HeldElsewhere(QStringLiteral("J"), got, deleting),
                      (deleting ? QStringLiteral("件名「J」のロックファイル「%1」は、ファイルではなくシンボリックリンクのため、件名を削除できません。")
                                : QStringLiteral("件名「J」のロックファイル「%1」は、ファイルではなくシンボリックリンクです。"))
                              .arg(QDir::toNativeSeparators(lock)) +
                          QStringLiteral("\n「%1」をフォルダ「%2」の外に移すか、名前を変えてから、やり直してください。")
                              .arg(QDir::toNativeSeparators(lock), QDir::toNativeSeparators(root.path())));
        }
        EXPECT_TRUE(isLink(lock));
        EXPECT_EQ(bytesOf(root.file(QStringLiteral("text"))), text);
        // As the words say: its name changed, the job is taken.
        const QString renamed = lock + QStringLiteral(".link");
        ASSERT_TRUE(MoveFileW(native(lock).c_str(), native(renamed).c_str()));
        JobLock a;
        EXPECT_EQ(a.acquire(job).result, JobLock::Result::Locked);
        a.release();
        EXPECT_TRUE(isLink(renamed));
        ASSERT_TRUE(DeleteFileW(native(renamed).c_str()));
    }
}

}  // namespace
