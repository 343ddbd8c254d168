// What only Windows has: another program holding a file open without sharing
// it (an editor, a virus scanner, a backup or sync tool), the read-only
// attribute, hidden files, and the long form of paths. Built only for
// Windows.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "common/durable_write.h"
#include "common/file_owner.h"
#include "common/journal.h"
#include "common/printed_file.h"
#include "common/textfile.h"
#include "platform/file_lock.h"
#include "platform/file_system.h"
#include "support/scratch_bytes.h"
#include "platform/windows/win_files.h"

namespace {


// The file held open by "another program": no sharing at all, as an editor
// may hold it, or sharing what share says (virus scanners, indexers, sync
// and backup tools share reading, writing and removal).
class HeldOpen {
public:
    explicit HeldOpen(const QString& path, DWORD share = 0)
        : h_(path.isEmpty() ? INVALID_HANDLE_VALUE
                            : CreateFileW(platform::win::WidePath(path).c_str(), GENERIC_READ, share, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldOpen() { close(); }
    bool held() const { return h_ != INVALID_HANDLE_VALUE; }
    void close() {
        if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE h_;
};

void setAttribute(const QString& path, DWORD attribute, bool on) {
    const std::wstring p = platform::win::WidePath(path);
    const DWORD a = GetFileAttributesW(p.c_str());
    ASSERT_NE(a, INVALID_FILE_ATTRIBUTES);
    DWORD now = on ? (a | attribute) : (a & ~attribute);
    ASSERT_TRUE(SetFileAttributesW(p.c_str(), now ? now : FILE_ATTRIBUTE_NORMAL));
}

const QString kHeldOpen = QStringLiteral(
    "ほかのプログラム（エディタ、ウイルス対策ソフト、バックアップや同期のソフトなど）がファイルを開いています。"
    "そのプログラムでファイルを閉じてから、やり直してください。");

TEST(WindowsPaths, AbsolutePathsTakeTheLongFormAndNetworkPathsItsUncForm) {
    struct Case {
        QString path;
        std::wstring wide;
    } const cases[] = {
        {QStringLiteral("C:/jobs/J"), L"\\\\?\\C:\\jobs\\J"},
        {QStringLiteral("C:\\jobs\\DataFile\\..\\J"), L"\\\\?\\C:\\jobs\\J"},
        {QStringLiteral("C:/"), L"\\\\?\\C:\\"},
        {QStringLiteral("//server/share/jobs/J"), L"\\\\?\\UNC\\server\\share\\jobs\\J"},
        {QStringLiteral("\\\\server\\share\\jobs"), L"\\\\?\\UNC\\server\\share\\jobs"},
        {QStringLiteral("\\\\?\\C:\\jobs"), L"\\\\?\\C:\\jobs"},
        {QStringLiteral("DataFile/J"), L"DataFile\\J"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(platform::win::WidePath(c.path), c.wide);
    }
}

TEST(WindowsErrors, TheSystemsErrorsAreToldAsTheErrnoThatMeansTheSame) {
    struct Case {
        DWORD error;
        int errnoValue;
    } const cases[] = {
        {ERROR_FILE_NOT_FOUND, ENOENT},       {ERROR_PATH_NOT_FOUND, ENOENT},  {ERROR_FILE_EXISTS, EEXIST},
        {ERROR_ALREADY_EXISTS, EEXIST},       {ERROR_ACCESS_DENIED, EACCES},   {ERROR_SHARING_VIOLATION, EBUSY},
        {ERROR_LOCK_VIOLATION, EBUSY},        {ERROR_DISK_FULL, ENOSPC},       {ERROR_HANDLE_DISK_FULL, ENOSPC},
        {1295, platform::kQuotaErrno},        {ERROR_WRITE_PROTECT, EROFS},    {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
        {ERROR_NOT_SAME_DEVICE, EXDEV},       {ERROR_INVALID_FUNCTION, ENOTSUP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(platform::win::ErrnoOf(c.error), c.errnoValue);
    }
}

class WindowsFiles : public ::testing::Test {
protected:
    void TearDown() override { SetWriteFaultHook(nullptr); }
    QTemporaryDir dir;
    QString at(const QString& name) const { return dir.filePath(name); }
};

// The store is refused with words that name the cause and the way out,
// never waited on; the file is as it was, no new file is left beside it, and
// once the other program lets go the same store goes through.
TEST_F(WindowsFiles, AFileAnotherProgramHoldsOpenIsNotReplacedAndIsOnceLetGo) {
    ASSERT_TRUE(dir.isValid());
    put(at("J"), "old\r\n");
    HeldOpen other(at("J"));
    ASSERT_TRUE(other.held());
    EXPECT_EQ(WriteTextFile(at("J"), {QStringLiteral("new")}), kHeldOpen);
    other.close();
    EXPECT_EQ(bytesOf(at("J")), "old\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("J")});
    EXPECT_EQ(WriteTextFile(at("J"), {QStringLiteral("new")}), QString());
    EXPECT_EQ(bytesOf(at("J")), "new\r\n");
}

// A store of several files under a journal: whichever of them another
// program holds open, or has the read-only attribute, the store is refused
// with the words that say so, every file reads as before, nothing of the
// store is left beside them, and it goes through once the cause is gone.
TEST_F(WindowsFiles, AStoreOfSeveralFilesIsRefusedWholeWhereverOneCannotBeReplaced) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("DataFile")));
    const QString job = at("J"), item = at("DataFile/J_Moya.text"), journal = at("J.commit");
    const QString readOnly = QStringLiteral(
        "ファイル「%1」は読み取り専用で、置き換えも削除もできません（読み取り専用の属性）。\n"
        "ファイルのプロパティで「読み取り専用」のチェックを外してから、やり直してください。");
    struct Case {
        QString file;
        bool held;  // else read-only
        int error;
        QString why;
    } const cases[] = {
        {item, true, EBUSY, kHeldOpen},
        {job, true, EBUSY, kHeldOpen},
        {item, false, EPERM, readOnly.arg(QStringLiteral("J_Moya.text"))},
        {job, false, EPERM, readOnly.arg(QStringLiteral("J"))},
    };
    const std::vector<FileChange> store{{item, false, {QStringLiteral("new item")}},
                                        {job, false, {QStringLiteral("new job")}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString() + (c.held ? " held open" : " read-only"));
        put(job, "job\r\n");
        put(item, "item\r\n");
        HeldOpen other(c.held ? c.file : QString());
        if (c.held) {
            ASSERT_TRUE(other.held());
        } else {
            setAttribute(c.file, FILE_ATTRIBUTE_READONLY, true);
        }
        const CommitOutcome out = CommitFiles(journal, store);
        EXPECT_FALSE(out.ok());
        EXPECT_TRUE(out.putBack);
        EXPECT_EQ(out.error, c.error);
        EXPECT_EQ(out.why, c.why);
        other.close();
        if (!c.held) setAttribute(c.file, FILE_ATTRIBUTE_READONLY, false);
        EXPECT_EQ(bytesOf(job), "job\r\n");
        EXPECT_EQ(bytesOf(item), "item\r\n");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("J")});
        EXPECT_EQ(QDir(at("DataFile")).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("J_Moya.text")});
        ASSERT_TRUE(CommitFiles(journal, store).ok());
        EXPECT_EQ(bytesOf(job), "new job\r\n");
        EXPECT_EQ(bytesOf(item), "new item\r\n");
    }
}

// A rename over a file any other program has open fails whatever that
// program shares: each file the program replaces (a store's and a case
// deletion's item and job files, a file written alone, the job's own
// file, a PDF over an earlier one), held in each sharing mode, is refused
// in the words of a file another program holds, never of the folder; it
// reads as before, nothing is left beside it, and once let go the same
// write goes through.
TEST(WindowsHeldFiles, AFileIsNotReplacedWhileAnotherProgramHasItOpenHoweverItShares) {
    const struct {
        const char* name;
        DWORD share;
    } shares[] = {
        {"sharing nothing", 0},
        {"sharing reading", FILE_SHARE_READ},
        {"sharing reading and writing", FILE_SHARE_READ | FILE_SHARE_WRITE},
        {"sharing reading, writing and removal", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
    };
    enum class Write { Store, CaseDeletion, Alone, OwnFiles, Pdf };
    const struct {
        const char* name;
        Write write;
        const char* held;  // the file held, below the scratch folder
    } files[] = {
        {"a store's item file", Write::Store, "DataFile/J_Moya.text"},
        {"a store's job file", Write::Store, "J"},
        {"a case deletion's item file", Write::CaseDeletion, "DataFile/J_Moya.text"},
        {"a case deletion's job file", Write::CaseDeletion, "J"},
        {"a file written alone", Write::Alone, "J"},
        {"the job's own file", Write::OwnFiles, ".J.own-files"},
        {"a PDF over an earlier one", Write::Pdf, "sheet.pdf"},
    };
    for (const auto& f : files)
        for (const auto& sh : shares) {
            SCOPED_TRACE(std::string(f.name) + ", " + sh.name);
            QTemporaryDir dir;
            ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("DataFile")));
            const QString job = dir.filePath(QStringLiteral("J")), item = dir.filePath(QStringLiteral("DataFile/J_Moya.text"));
            const QString own = dir.filePath(QStringLiteral(".J.own-files")), pdf = dir.filePath(QStringLiteral("sheet.pdf"));
            put(job, "job\r\n");
            put(item, "item\r\n");
            put(own, "own\r\n");
            put(pdf, "earlier");
            const QStringList top = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
            // The write: why it was refused (empty when done), and its errno.
            auto write = [&](int* error) -> QString {
                *error = 0;
                switch (f.write) {
                    case Write::Store:
                    case Write::CaseDeletion: {
                        const CommitOutcome out = CommitFiles(
                            dir.filePath(QStringLiteral("J.commit")),
                            {{item, false, {QStringLiteral("new item")}}, {job, false, {QStringLiteral("new job")}}},
                            f.write == Write::Store ? CommitKind::Store : CommitKind::Delete);
                        EXPECT_TRUE(out.putBack);
                        *error = out.error;
                        return out.why;
                    }
                    case Write::Alone: {
                        const QString why = WriteTextFile(job, {QStringLiteral("new job")});
                        if (!why.isEmpty()) *error = EBUSY;
                        return why;
                    }
                    case Write::OwnFiles: {
                        const durable::Failure failure =
                            durable::commitChunks(own, *durable::encodeLines({QStringLiteral("new own")}), nullptr, job);
                        *error = failure.error;
                        return failure.why;
                    }
                    case Write::Pdf: {
                        PrintedFile file;
                        const QString made = file.make(pdf, error);
                        if (!made.isEmpty()) return made;
                        put(file.writerName(), wholePdf());
                        return file.putInPlace(error);
                    }
                }
                return {};
            };
            const QString held = dir.filePath(QString::fromLatin1(f.held));
            const QByteArray before = bytesOf(held);
            {
                HeldOpen other(held, sh.share);
                ASSERT_TRUE(other.held());
                int error = 0;
                EXPECT_EQ(write(&error), kHeldOpen);
                EXPECT_EQ(error, EBUSY);
            }
            EXPECT_EQ(bytesOf(job), "job\r\n");
            EXPECT_EQ(bytesOf(item), "item\r\n");
            EXPECT_EQ(bytesOf(own), "own\r\n");
            EXPECT_EQ(bytesOf(pdf), "earlier");
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), top);
            EXPECT_EQ(QDir(dir.filePath(QStringLiteral("DataFile"))).entryList(QDir::Files | QDir::Hidden),
                      QStringList{QStringLiteral("J_Moya.text")});
            int error = 0;
            EXPECT_EQ(write(&error), QString());
            EXPECT_NE(bytesOf(held), before);
        }
}

TEST_F(WindowsFiles, AFileAnotherProgramHoldsOpenIsNeitherMovedNorRemoved) {
    put(at("J"), "old\r\n");
    HeldOpen other(at("J"));
    ASSERT_TRUE(other.held());
    errno = 0;
    EXPECT_FALSE(platform::Remove(at("J")));
    EXPECT_EQ(errno, EBUSY);
    errno = 0;
    EXPECT_FALSE(platform::RenameNoReplace(at("J"), at("K")));
    EXPECT_EQ(errno, EBUSY);
    put(at("new"), "new\r\n");
    errno = 0;
    EXPECT_FALSE(platform::Rename(at("new"), at("J")));
    EXPECT_EQ(errno, EBUSY) << GetLastError();
    EXPECT_EQ(durable::reasonOf(EBUSY, QString()), kHeldOpen);
    // Foreseen before a job's deletion touches any file, so that every file
    // held open is named at once.
    EXPECT_EQ(WhyFileCannotBeRemoved(at("J")), kHeldOpen);
    other.close();
    EXPECT_EQ(WhyFileCannotBeRemoved(at("J")), QString());
    EXPECT_EQ(bytesOf(at("J")), "old\r\n");
}

// As Linux's immutable attribute: no permission lifts it, and the words say
// how the engineer takes it off.
TEST_F(WindowsFiles, AReadOnlyFileIsNotReplacedAndTheWordsSayHowToLiftIt) {
    put(at("J"), "old\r\n");
    setAttribute(at("J"), FILE_ATTRIBUTE_READONLY, true);
    EXPECT_EQ(platform::ProtectionOf(at("J")), platform::Protection::ReadOnly);
    EXPECT_EQ(ProtectionOfFile(at("J")), FileProtection::ReadOnly);
    // A folder's read-only attribute keeps nothing on Windows.
    EXPECT_EQ(platform::ProtectionOf(dir.path()), platform::Protection::None);
    EXPECT_EQ(WriteTextFile(at("J"), {QStringLiteral("new")}),
              QStringLiteral("ファイル「J」は読み取り専用で、置き換えも削除もできません（読み取り専用の属性）。\n"
                             "ファイルのプロパティで「読み取り専用」のチェックを外してから、やり直してください。"));
    EXPECT_EQ(bytesOf(at("J")), "old\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("J")});
    errno = 0;
    EXPECT_FALSE(platform::Remove(at("J")));
    EXPECT_EQ(errno, EPERM);
    platform::FileStatus st;
    ASSERT_TRUE(platform::StatusOf(at("J"), platform::Links::Followed, &st));
    EXPECT_EQ(st.permissions, 0444u);
    // Taken off, as the words say: stored.
    setAttribute(at("J"), FILE_ATTRIBUTE_READONLY, false);
    EXPECT_EQ(WriteTextFile(at("J"), {QStringLiteral("new")}), QString());
    EXPECT_EQ(bytesOf(at("J")), "new\r\n");
}

TEST_F(WindowsFiles, AHiddenNewFileIsShownAgainBeforeItTakesItsName) {
    const int fd = platform::CreateNew(at("P.tmp"), platform::NewFile::Hidden);
    ASSERT_GE(fd, 0);
    // The printer opens it by name while it is open here.
    {
        QFile printer(at("P.tmp"));
        ASSERT_TRUE(printer.open(QIODevice::WriteOnly)) << printer.errorString().toStdString();
        ASSERT_EQ(printer.write("%PDF"), 4);
    }
    EXPECT_TRUE(GetFileAttributesW(platform::win::WidePath(at("P.tmp")).c_str()) & FILE_ATTRIBUTE_HIDDEN);
    ASSERT_TRUE(platform::Close(fd));
    ASSERT_TRUE(platform::Unhide(at("P.tmp")));
    ASSERT_TRUE(platform::RenameNoReplace(at("P.tmp"), at("P.pdf")));
    EXPECT_FALSE(GetFileAttributesW(platform::win::WidePath(at("P.pdf")).c_str()) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(bytesOf(at("P.pdf")), "%PDF");
}

// A file whose name begins with "." (the job folder's bookkeeping) is made
// with the hidden attribute itself, whichever call makes it (a durable
// write's new file, a lock file): a rename to a name without the dot keeps
// it, where a hiding by the name alone (Wine's, for dot files) would not.
// Files with other names are made shown.
TEST_F(WindowsFiles, AFileWhoseNameBeginsWithADotIsMadeHidden) {
    const auto hidden = [this](const char* name) {
        return (GetFileAttributesW(platform::win::WidePath(at(name)).c_str()) & FILE_ATTRIBUTE_HIDDEN) != 0;
    };
    const struct {
        const char* made;
        bool lock;
    } files[] = {{".J.own-files", false}, {".J.own-files.0123abcd.tmp", false}, {".J.lock", true}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.made);
        const int fd = f.lock ? platform::CreateNewFile(at(f.made), true) : platform::CreateNew(at(f.made));
        ASSERT_GE(fd, 0) << errno;
        if (f.lock)
            platform::CloseFile(fd);
        else
            ASSERT_TRUE(platform::Close(fd));
        EXPECT_TRUE(hidden(f.made));
        ASSERT_TRUE(platform::Rename(at(f.made), at("renamed")));
        EXPECT_TRUE(hidden("renamed"));
        ASSERT_TRUE(platform::Remove(at("renamed")));
    }
    for (const bool lock : {false, true}) {
        const int fd = lock ? platform::CreateNewFile(at("J.lock"), true) : platform::CreateNew(at("J"));
        ASSERT_GE(fd, 0) << errno;
        if (lock)
            platform::CloseFile(fd);
        else
            ASSERT_TRUE(platform::Close(fd));
    }
    EXPECT_FALSE(hidden("J"));
    EXPECT_FALSE(hidden("J.lock"));
}

// A file the engineer made hidden stays so once replaced, by a store under
// the journal or a file written alone; one shown stays shown.
TEST_F(WindowsFiles, AReplacedFileKeepsItsHiddenAttribute) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("DataFile")));
    const QString job = at("J"), item = at("DataFile/J_Moya.text");
    const auto hidden = [](const QString& path) {
        return (GetFileAttributesW(platform::win::WidePath(path).c_str()) & FILE_ATTRIBUTE_HIDDEN) != 0;
    };
    for (const bool journal : {true, false})
        for (const bool wasHidden : {true, false}) {
            SCOPED_TRACE(std::string(journal ? "a store of two files" : "a file written alone") +
                         (wasHidden ? ", hidden" : ", shown"));
            for (const QString& f : {job, item}) {
                if (QFileInfo::exists(f)) setAttribute(f, FILE_ATTRIBUTE_HIDDEN, false);
                put(f, "old\r\n");
                setAttribute(f, FILE_ATTRIBUTE_HIDDEN, wasHidden);
            }
            if (journal) {
                ASSERT_TRUE(CommitFiles(at("J.commit"), {{item, false, {QStringLiteral("new")}}, {job, false, {QStringLiteral("new")}}})
                                .ok());
            } else {
                ASSERT_EQ(WriteTextFile(item, {QStringLiteral("new")}), QString());
                ASSERT_EQ(WriteTextFile(job, {QStringLiteral("new")}), QString());
            }
            for (const QString& f : {job, item}) {
                EXPECT_EQ(bytesOf(f), "new\r\n");
                EXPECT_EQ(hidden(f), wasHidden) << f.toStdString();
            }
        }
}

// The PDF is written under a hidden name of its own beside the chosen one,
// and takes that name only once whole: held open by a viewer, the earlier
// PDF stays and the hidden file goes; let go, it is replaced and shown.
TEST_F(WindowsFiles, APdfIsWrittenHiddenAndNamedOnlyOnceWhole) {
    ASSERT_TRUE(IsWholePdf(wholePdf()));
    const QString target = at("sheet.pdf");
    put(target, "earlier");
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "held open" : "let go");
        PrintedFile file;
        int error = 0;
        ASSERT_EQ(file.make(target, &error), QString());
        const QString writer = file.writerName();
        EXPECT_NE(writer, target);
        EXPECT_EQ(QFileInfo(writer).absolutePath(), QFileInfo(target).absolutePath());
        EXPECT_TRUE(GetFileAttributesW(platform::win::WidePath(writer).c_str()) & FILE_ATTRIBUTE_HIDDEN);
        {
            QFile printer(writer);
            ASSERT_TRUE(printer.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(printer.write(wholePdf()), wholePdf().size());
        }
        HeldOpen viewer(held ? target : QString());
        const QString why = file.putInPlace(&error);
        viewer.close();
        if (held) {
            EXPECT_EQ(why, kHeldOpen);
            EXPECT_EQ(error, EBUSY);
            EXPECT_EQ(bytesOf(target), "earlier");
        } else {
            EXPECT_EQ(why, QString());
            EXPECT_EQ(bytesOf(target), wholePdf());
            EXPECT_FALSE(GetFileAttributesW(platform::win::WidePath(target).c_str()) & FILE_ATTRIBUTE_HIDDEN);
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("sheet.pdf")});
    }
}

// A leftover of a killed print that another program has open (a viewer, a
// virus scanner, however it shares it) is nobody's to remove: it stays, and
// the print into its folder goes through; once let go, the next print
// removes it.
TEST_F(WindowsFiles, ALeftoverPdfAnotherProgramHasOpenStaysUntilLetGo) {
    const QString left = at(durable::ownSideName(QStringLiteral("sheet.pdf"), 0x1234, "tmp", durable::kPrintedKind));
    put(left, "%PDF-1.4\ncut short");
    HANDLE viewer = CreateFileW(platform::win::WidePath(left).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(viewer, INVALID_HANDLE_VALUE);
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "held open" : "let go");
        if (!open) CloseHandle(viewer);
        PrintedFile file;
        int error = 0;
        ASSERT_EQ(file.make(at("sheet.pdf"), &error), QString());
        put(file.writerName(), wholePdf());
        ASSERT_EQ(file.putInPlace(&error), QString()) << error;
        EXPECT_EQ(bytesOf(at("sheet.pdf")), wholePdf());
        EXPECT_EQ(QFileInfo::exists(left), open);
    }
}

// A store of the item and job files killed (TerminateProcess) before each of
// its steps in turn, in a process of its own: the next start's undo leaves
// both files as they were, or, once the store was whole, both as stored, and
// nothing of the store beside them.
const char* const kKillStep = "VARDENEL_TEST_KILL_STEP";
const char* const kKillFolder = "VARDENEL_TEST_KILL_FOLDER";

std::vector<FileChange> killedStore(const QString& folder) {
    return {{folder + QStringLiteral("/DataFile/J_Moya.text"), false, {QStringLiteral("new item")}},
            {folder + QStringLiteral("/J"), false, {QStringLiteral("new job")}}};
}

// The child: stores, and is killed before the step the parent names.
TEST(WindowsKill, TheChildStoresAndIsKilledBeforeItsStep) {
    const QByteArray step = qgetenv(kKillStep), folder = qgetenv(kKillFolder);
    if (step.isEmpty()) GTEST_SKIP() << "run by WindowsKill.AStoreKilledBeforeAnyStepIsUndoneOrWholeAtTheNextStart";
    int seen = 0;
    const int killAt = step.toInt();
    SetWriteFaultHook([&seen, killAt](const QString&, WriteStep, int) {
        if (++seen == killAt) TerminateProcess(GetCurrentProcess(), 77);
        return true;
    });
    const QString f = QString::fromUtf8(folder);
    const CommitOutcome out = CommitFiles(f + QStringLiteral("/J.commit"), killedStore(f));
    SetWriteFaultHook(nullptr);
    ASSERT_TRUE(out.ok()) << out.why.toStdString();
}

DWORD runChild(int step, const QString& folder) {
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring line = L"\"" + std::wstring(exe) + L"\" --gtest_filter=WindowsKill.TheChildStoresAndIsKilledBeforeItsStep";
    qputenv(kKillStep, QByteArray::number(step));
    qputenv(kKillFolder, folder.toUtf8());
    // The child runs its one test whatever shard this process is.
    const QByteArray shards = qgetenv("GTEST_TOTAL_SHARDS"), shard = qgetenv("GTEST_SHARD_INDEX");
    qunsetenv("GTEST_TOTAL_SHARDS");
    qunsetenv("GTEST_SHARD_INDEX");
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    DWORD code = 0xffffffff;
    if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi)) {
        WaitForSingleObject(pi.hProcess, INFINITE);
        GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    qunsetenv(kKillStep);
    qunsetenv(kKillFolder);
    if (!shards.isEmpty()) qputenv("GTEST_TOTAL_SHARDS", shards);
    if (!shard.isEmpty()) qputenv("GTEST_SHARD_INDEX", shard);
    return code;
}

TEST(WindowsKill, AStoreKilledBeforeAnyStepIsUndoneOrWholeAtTheNextStart) {
    bool whole = false;
    int killed = 0;
    for (int step = 1; step < 200 && !whole; ++step) {
        SCOPED_TRACE(step);
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("DataFile")));
        const QString job = dir.filePath(QStringLiteral("J")), item = dir.filePath(QStringLiteral("DataFile/J_Moya.text"));
        put(job, "job\r\n");
        put(item, "item\r\n");
        const DWORD code = runChild(step, dir.path());
        ASSERT_TRUE(code == 0 || code == 77) << code;
        whole = code == 0;
        killed += code == 77;
        const CutCommit cut = ResolveCutCommit(dir.filePath(QStringLiteral("J.commit")), {item, job});
        EXPECT_TRUE(cut.resolved) << cut.why.toStdString();
        const bool stored = bytesOf(job) == "new job\r\n";
        EXPECT_EQ(bytesOf(job), stored ? "new job\r\n" : "job\r\n");
        EXPECT_EQ(bytesOf(item), stored ? "new item\r\n" : "item\r\n");
        EXPECT_TRUE(stored || !whole);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("J")});
        EXPECT_EQ(QDir(dir.filePath(QStringLiteral("DataFile"))).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("J_Moya.text")});
    }
    EXPECT_TRUE(whole) << "the store never ended";
    // Every step of a store under the journal: its files written, synced,
    // their second names, the journal, the renames, the removals.
    EXPECT_GT(killed, 10);
}

// The system's calls this test program's own code makes, watched through
// its import table as Linux's test programs watch fsync and rename: each
// flush by the name of the file flushed, each move with its names and
// whether it is written through. Qt's DLLs have tables of their own and are
// not watched.
std::vector<std::wstring> g_calls;
using FlushCall = BOOL(WINAPI*)(HANDLE);
using MoveCall = BOOL(WINAPI*)(LPCWSTR, LPCWSTR, DWORD);
FlushCall g_realFlush = nullptr;
MoveCall g_realMove = nullptr;

std::wstring fileNameOf(std::wstring path) {
    const size_t cut = path.find_last_of(L"\\/");
    return cut == std::wstring::npos ? path : path.substr(cut + 1);
}

BOOL WINAPI watchedFlush(HANDLE h) {
    wchar_t name[MAX_PATH * 4];
    const DWORD n = GetFinalPathNameByHandleW(h, name, DWORD(std::size(name)), FILE_NAME_NORMALIZED);
    g_calls.push_back(L"flush " + fileNameOf(n > 0 && n < std::size(name) ? std::wstring(name, n) : std::wstring(L"?")));
    return g_realFlush(h);
}

BOOL WINAPI watchedMove(LPCWSTR from, LPCWSTR to, DWORD flags) {
    g_calls.push_back(L"move " + fileNameOf(from) + L" " + fileNameOf(to) +
                      ((flags & MOVEFILE_WRITE_THROUGH) ? L" written through" : L" left to the cache"));
    return g_realMove(from, to, flags);
}

// Points every entry of this program's import table that holds the system's
// function at another; the entries' earlier value, or nullptr where none.
void* replaceImport(void* function, void* by) {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    void* was = nullptr;
    for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); d->Name; ++d)
        for (auto* t = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk); t->u1.Function; ++t) {
            if (reinterpret_cast<void*>(t->u1.Function) != function) continue;
            DWORD protect = 0;
            VirtualProtect(&t->u1.Function, sizeof t->u1.Function, PAGE_READWRITE, &protect);
            was = reinterpret_cast<void*>(t->u1.Function);
            t->u1.Function = reinterpret_cast<ULONG_PTR>(by);
            VirtualProtect(&t->u1.Function, sizeof t->u1.Function, protect, &protect);
        }
    return was;
}

class WatchedCalls {
public:
    WatchedCalls() {
        const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
        g_realFlush = reinterpret_cast<FlushCall>(reinterpret_cast<void*>(GetProcAddress(kernel, "FlushFileBuffers")));
        g_realMove = reinterpret_cast<MoveCall>(reinterpret_cast<void*>(GetProcAddress(kernel, "MoveFileExW")));
        // Not in the table: this program never calls it.
        flushes_ = replaceImport(reinterpret_cast<void*>(g_realFlush), reinterpret_cast<void*>(&watchedFlush));
        moves_ = replaceImport(reinterpret_cast<void*>(g_realMove), reinterpret_cast<void*>(&watchedMove));
        g_calls.clear();
    }
    ~WatchedCalls() {
        replaceImport(reinterpret_cast<void*>(&watchedFlush), reinterpret_cast<void*>(g_realFlush));
        replaceImport(reinterpret_cast<void*>(&watchedMove), reinterpret_cast<void*>(g_realMove));
    }
    bool flushes() const { return flushes_; }
    bool moves() const { return moves_; }

private:
    bool flushes_ = false, moves_ = false;
};

// Every new file is flushed before it takes its target's name, and every
// move is written through (MoveFileExW returns once the rename is on the
// disk, which is all a folder's sync does on Linux): a store of two files
// under the journal, a file written alone, a PDF over an earlier one. A
// power cut after the store never leaves a target named for bytes the disk
// has not got.
TEST(WindowsDurability, EveryNewFileIsFlushedBeforeItTakesItsNameAndEveryMoveIsWrittenThrough) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("DataFile")));
    const QString job = dir.filePath(QStringLiteral("J")), item = dir.filePath(QStringLiteral("DataFile/J_Moya.text"));
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    put(job, "job\r\n");
    put(item, "item\r\n");
    put(pdf, "earlier");
    const struct {
        const char* name;
        std::function<void()> write;
        std::vector<std::wstring> targets;  // the names that must be moved into
    } writes[] = {
        {"a store of two files",
         [&] {
             ASSERT_TRUE(CommitFiles(dir.filePath(QStringLiteral("J.commit")),
                                     {{item, false, {QStringLiteral("new item")}}, {job, false, {QStringLiteral("new job")}}})
                             .ok());
         },
         {L"J.commit", L"J_Moya.text", L"J"}},
        {"a file written alone", [&] { ASSERT_EQ(WriteTextFile(job, {QStringLiteral("alone")}), QString()); }, {L"J"}},
        {"a PDF over an earlier one",
         [&] {
             PrintedFile file;
             int error = 0;
             ASSERT_EQ(file.make(pdf, &error), QString());
             put(file.writerName(), wholePdf());
             ASSERT_EQ(file.putInPlace(&error), QString()) << error;
         },
         {L"sheet.pdf"}},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.name);
        std::vector<std::wstring> calls;
        {
            WatchedCalls watch;
            ASSERT_TRUE(watch.flushes()) << "FlushFileBuffers is never called";
            ASSERT_TRUE(watch.moves()) << "MoveFileExW is never called";
            w.write();
            calls = g_calls;
        }
        std::wstring all;
        for (const std::wstring& c : calls) all += c + L"\n";
        for (const std::wstring& target : w.targets) {
            SCOPED_TRACE(QString::fromStdWString(target).toStdString());
            // The move into the target, and the flush of the file moved.
            const auto move = std::find_if(calls.begin(), calls.end(), [&](const std::wstring& c) {
                return c.starts_with(L"move ") && c.find(L" " + target + L" ") != std::wstring::npos;
            });
            ASSERT_NE(move, calls.end()) << QString::fromStdWString(all).toStdString();
            const std::wstring from = move->substr(5, move->find(L' ', 5) - 5);
            EXPECT_TRUE(move->ends_with(L" written through")) << QString::fromStdWString(*move).toStdString();
            EXPECT_NE(std::find(calls.begin(), move, L"flush " + from), move)
                << QString::fromStdWString(all).toStdString();
        }
        for (const std::wstring& c : calls) {
            if (c.starts_with(L"move ")) {
                EXPECT_TRUE(c.ends_with(L" written through")) << QString::fromStdWString(c).toStdString();
            }
        }
    }
}

TEST(WindowsUsers, TheProcesssUserIsItsSidAndHasAName) {
    const platform::UserId me = platform::CurrentUser();
    ASSERT_TRUE(me.known());
    EXPECT_TRUE(me.key.startsWith("S-1-")) << me.key.toStdString();
    EXPECT_NE(platform::UserNameOf(me), QString::fromLatin1(me.key));
    QTemporaryDir dir;
    put(dir.filePath(QStringLiteral("mine")), "x");
    platform::FileStatus st;
    ASSERT_TRUE(platform::StatusOf(dir.filePath(QStringLiteral("mine")), platform::Links::Followed, &st));
    EXPECT_TRUE(st.owner.known());
}

}  // namespace
