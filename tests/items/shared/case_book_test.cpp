// An item's cases on their own, without any window: the slot a store goes
// into, and store, change and delete with the item file and the job file,
// each put back whole when a write fails at any step.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "common/state.h"
#include "common/textfile.h"
#include "items/framework/case_book.h"
#include "items/framework/case_session.h"
#include "job/file_guard.h"
#include "job/job_file.h"
#include "job/job_lock.h"

namespace {

// Three slots of three fields: a § number, a place, a value.
ItemFileLayout layout() { return {3, 3, {FieldKind::Text, FieldKind::Text, FieldKind::Number}, {}}; }

CaseRecord rec(const char* no, const char* place, double v) {
    return {QString::fromUtf8(no), QString::fromUtf8(place), v};
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class CaseBookTest : public ::testing::Test {
protected:
    // The job is held, as by the window that has it.
    void SetUp() override {
        ForgetSeenFiles();
        State().ProgramFolder = dir.path();
        State().JobName = QStringLiteral("J");
        ASSERT_EQ(lock.acquire(jobPath).result, JobLock::Result::Locked);
    }
    void TearDown() override {
        SetWriteFaultHook(nullptr);
        ForgetSeenFiles();
        lock.release();
        State() = AppState{};
    }
    // Stores a case through the book, the job file always written.
    CaseBook::Outcome store(const char* no, const char* place, double v) {
        return book.store([=] { return rec(no, place, v); }, QString::fromUtf8(place), file, [this] { return draft(); },
                          [this](int n) { book.select(n); });
    }
    CaseBook::Outcome remove(std::vector<std::string>* steps = nullptr) {
        CaseBook::RemoveSteps s;
        s.before = [steps] { if (steps) steps->push_back("before"); };
        s.cleared = [steps] {
            if (steps) steps->push_back("cleared");
            return CaseRecord{QString(), QString(), 0.0};
        };
        s.emptied = [steps] { if (steps) steps->push_back("emptied"); };
        s.undoForm = [steps] { if (steps) steps->push_back("undoForm"); };
        return book.remove(file, [this] { return draft(); }, s);
    }
    // The job file: the book's captions and ticks.
    JobFileDraft draft() {
        ++jobWrites;
        QStringList lines = book.captions();
        for (int t : book.ticks()) lines << QString::number(t);
        return {jobPath, lines, jobFileWrites ? QString() : QStringLiteral("no room")};
    }

    QTemporaryDir dir;
    QString path = QDir(dir.path()).filePath(QStringLiteral("J_Test.text"));
    QString jobPath = QDir(dir.path()).filePath(QStringLiteral("J"));
    ItemFile file{path, layout()};
    CaseBook book{3};
    int jobWrites = 0;
    bool jobFileWrites = true;
    JobLock lock;
};

}  // namespace

TEST(CaseSessions, EachItemKeepsItsOwnAndAJobEnteredForgetsThem) {
    struct Shown {
        bool valid = false;
        double ratio = 0;
    };
    for (const DesignItem& it : DesignItems()) {
        CaseSession& s = CaseSessionOf(it.id);
        s.setInput(1, 2.5);
        s.setInput(it.recordFields, 7);
        s.setInput(it.recordFields + 1, 9);  // past the fields: dropped
        s.setShownResult(Shown{true, static_cast<double>(it.id)});
        s.setResultShown(true);
        s.paging.PageOffsetY = 7000;
        s.readFailed = true;
    }
    for (const DesignItem& it : DesignItems()) {
        const CaseSession& s = CaseSessionOf(it.id);
        EXPECT_EQ(s.input(1), 2.5);
        EXPECT_EQ(s.input(it.recordFields), 7);
        EXPECT_EQ(s.input(it.recordFields + 1), 0);
        EXPECT_EQ(s.shownResult<Shown>().ratio, static_cast<double>(it.id)) << it.itemWord;
    }
    ResetJobState();
    for (const DesignItem& it : DesignItems()) {
        const CaseSession& s = CaseSessionOf(it.id);
        EXPECT_EQ(s.input(1), 0) << it.itemWord;
        EXPECT_EQ(s.shownResult<Shown>().ratio, 0);
        EXPECT_FALSE(s.shownResult<Shown>().valid);
        EXPECT_FALSE(s.shownResultValid());
        EXPECT_FALSE(s.resultShown());
        EXPECT_EQ(s.paging.PageOffsetY, 0);
        EXPECT_FALSE(s.readFailed);
    }
}

TEST(CaseBookSlots, AStoreGoesToTheSelectedSlotUnderChangeElseAFreeOne) {
    struct Row {
        const char* name;
        std::vector<int> ticks;
        QStringList captions;
        int selected;
        int target;
        bool reopen;
    };
    const Row rows[] = {
        {"nothing stored, slot 1 selected", {0, 0, 0}, {"", "", ""}, 1, 1, false},
        {"nothing selected", {0, 0, 0}, {"", "", ""}, 0, 1, true},
        {"the selected case is under change", {1, 0, 1}, {"A", "B", "C"}, 2, 2, false},
        {"the selected case shows: a free slot", {1, 1, 0}, {"A", "B", ""}, 1, 3, true},
        {"a free slot before a case under change", {0, 1, 0}, {"A", "B", ""}, 2, 3, true},
        {"no free slot: the first one unticked", {1, 0, 1}, {"A", "B", "C"}, 1, 2, true},
        {"a greyed slot is not ticked", {1, 2, 1}, {"A", "B", "C"}, 3, 2, true},
        {"every slot ticked", {1, 1, 1}, {"A", "B", "C"}, 1, 0, true},
    };
    for (const Row& r : rows) {
        CaseBook b(3);
        b.setBlock(r.captions, r.ticks);
        b.select(r.selected);
        bool reopen = false;
        EXPECT_EQ(b.storeTarget(&reopen), r.target) << r.name;
        if (r.target) {
            EXPECT_EQ(reopen, r.reopen) << r.name;
        }
    }
}

TEST(CaseBookSlots, TheJobFileBlockGoesInAndOutAndTheViewHearsOfEachChange) {
    CaseBook b(3);
    std::vector<int> heard;
    b.setView(&b, [&heard](int n) { heard.push_back(n); });
    b.setBlock({"P1", "", "P3"}, {1, 0, 2});
    EXPECT_EQ(b.captions(), QStringList({"P1", "", "P3"}));
    EXPECT_EQ(b.ticks(), std::vector<int>({1, 0, 2}));
    b.select(3);
    b.setTick(3, 2);  // no change, nothing heard
    b.setCaption(2, QStringLiteral("P2"));
    b.change();  // the selected case goes under change
    EXPECT_EQ(b.tick(3), 0);
    EXPECT_EQ(heard, std::vector<int>({0, 0, 2, 3}));
    // Another window's leaving does not take this view away.
    int other = 0;
    b.clearView(&other);
    b.select(1);
    EXPECT_EQ(heard.back(), 0);
    EXPECT_EQ(heard.size(), 5u);
    b.clear();
    EXPECT_FALSE(b.anyCaption());
    EXPECT_EQ(b.selected(), 0);
    EXPECT_EQ(b.ticks(), std::vector<int>({0, 0, 0}));
    // Slot numbers outside the book read as empty and change nothing.
    b.setCaption(4, QStringLiteral("X"));
    EXPECT_EQ(b.caption(4), QString());
    EXPECT_EQ(b.caption(0), QString());
}

// A book whose job this process does not hold (a window that opened the job
// to read) writes nothing, and is as it was.
TEST_F(CaseBookTest, AJobNotHeldIsNeverWritten) {
    ASSERT_EQ(store("1", "S1", 0.5).result, CaseBook::Result::Done);
    const QByteArray item = bytesOf(path), job = bytesOf(jobPath);
    lock.release();
    const CaseBook::Outcome out = store("2", "S2", 0.6);
    EXPECT_EQ(out.result, CaseBook::Result::Guarded);
    EXPECT_EQ(out.guard, FileGuard::NotHeld);
    book.select(1);
    EXPECT_EQ(remove().guard, FileGuard::NotHeld);
    EXPECT_EQ(book.caption(1), QStringLiteral("S1"));
    EXPECT_EQ(book.caption(2), QString());
    EXPECT_EQ(bytesOf(path), item);
    EXPECT_EQ(bytesOf(jobPath), job);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"J", "J_Test.text"}));
}

TEST_F(CaseBookTest, StoringWritesTheRecordAndTheJobFileAndOpensAFreeSlot) {
    ASSERT_EQ(store("1", "P1", 0.5).result, CaseBook::Result::Done);
    ASSERT_EQ(store("2", "P2", 0.6).result, CaseBook::Result::Done);  // slot 1 shows a case: slot 2
    EXPECT_EQ(book.captions(), QStringList({"P1", "P2", ""}));
    EXPECT_EQ(book.ticks(), std::vector<int>({1, 1, 0}));
    EXPECT_EQ(book.selected(), 2);
    EXPECT_EQ(book.caseNo, 4);
    EXPECT_EQ(jobWrites, 2);
    EXPECT_EQ(bytesOf(path), QByteArray("\"1\",\"P1\",0.5\r\n\"2\",\"P2\",0.6\r\n,,\r\n"));
    EXPECT_TRUE(book.isStored(2));
    EXPECT_FALSE(book.isStored(3));
    ASSERT_NE(book.storedRecord(1, 3), nullptr);
    EXPECT_EQ(book.storedRecord(1, 4), nullptr);  // not every field of the item
    EXPECT_EQ(book.sectionNo(2), QStringLiteral("2"));

    // Slot 1 under change is stored again in place, not opened again.
    book.select(1);
    book.change();
    const CaseBook::Outcome again = store("1", "P1b", 0.7);
    EXPECT_EQ(again.slot, 1);
    EXPECT_EQ(book.caption(1), QStringLiteral("P1b"));
    EXPECT_EQ(book.tick(1), 1);

    // Every slot ticked: nothing is written.
    book.setBlock(book.captions(), {1, 1, 1});
    const QByteArray full = bytesOf(path);
    EXPECT_EQ(store("4", "P4", 0.8).result, CaseBook::Result::NoSlot);
    EXPECT_EQ(bytesOf(path), full);
    EXPECT_EQ(jobWrites, 3);
}

TEST_F(CaseBookTest, AStoreOrDeleteThatCannotWriteAFilePutsBookAndFilesBack) {
    ASSERT_EQ(store("1", "P1", 0.5).result, CaseBook::Result::Done);
    ASSERT_EQ(store("2", "P2", 0.7).result, CaseBook::Result::Done);
    book.select(1);
    const CaseBook::Saved before = book.save();
    const QByteArray bytes = bytesOf(path);
    const QByteArray jobBytes = bytesOf(jobPath);
    // Every step of either file's write, and of the journal, failing as a
    // failing disk would: the store and the delete (which rewrites the item
    // file, slot 2 keeping its case) change neither file, and leave nothing
    // beside them.
    const QString journal = CommitJournalPath(jobPath);
    struct Row {
        const QString* file;
        WriteStep step;
        CaseBook::Result result;
    };
    const Row rows[] = {
        {&path, WriteStep::Open, CaseBook::Result::ItemFileFailed},
        {&path, WriteStep::Write, CaseBook::Result::ItemFileFailed},
        {&path, WriteStep::Flush, CaseBook::Result::ItemFileFailed},
        {&path, WriteStep::SyncFile, CaseBook::Result::ItemFileFailed},
        {&path, WriteStep::Backup, CaseBook::Result::ItemFileFailed},
        {&path, WriteStep::SyncFolder, CaseBook::Result::ItemFileFailed},
        {&path, WriteStep::Rename, CaseBook::Result::ItemFileFailed},
        {&jobPath, WriteStep::Open, CaseBook::Result::JobFileFailed},
        {&jobPath, WriteStep::SyncFile, CaseBook::Result::JobFileFailed},
        {&jobPath, WriteStep::Backup, CaseBook::Result::JobFileFailed},
        {&jobPath, WriteStep::Rename, CaseBook::Result::JobFileFailed},
        {&jobPath, WriteStep::SyncFolder, CaseBook::Result::JobFileFailed},
        {&journal, WriteStep::Open, CaseBook::Result::JournalFailed},
        {&journal, WriteStep::Rename, CaseBook::Result::JournalFailed},
    };
    for (const Row& r : rows) {
        const std::string name = QFileInfo(*r.file).fileName().toStdString() + " step " + std::to_string(int(r.step));
        SetWriteFaultHook([&r](const QString& p, WriteStep step, int) { return !(p == *r.file && step == r.step); });
        const CaseBook::Outcome s = store("3", "P3", 0.6);
        EXPECT_EQ(s.result, r.result) << name;
        EXPECT_FALSE(s.why.isEmpty()) << name;
        EXPECT_TRUE(s.putBackWhy.isEmpty()) << name;
        std::vector<std::string> steps;
        EXPECT_EQ(remove(&steps).result, r.result) << name;
        EXPECT_EQ(steps, std::vector<std::string>({"before", "cleared", "emptied", "undoForm"})) << name;
        SetWriteFaultHook(nullptr);
        EXPECT_EQ(book.save(), before) << name;
        EXPECT_EQ(bytesOf(path), bytes) << name;
        EXPECT_EQ(bytesOf(jobPath), jobBytes) << name;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"J", "J.lock", "J_Test.text"})) << name;
    }

    // A record the item file's code cannot hold: refused before anything is written.
    EXPECT_EQ(store("3", "P3😀", 0.6).result, CaseBook::Result::ItemFileFailed);
    EXPECT_EQ(book.save(), before);
    EXPECT_EQ(bytesOf(path), bytes);
    EXPECT_EQ(bytesOf(jobPath), jobBytes);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"J", "J.lock", "J_Test.text"}));

    // The job file cannot be written: the item file is put back too.
    jobFileWrites = false;
    EXPECT_EQ(store("2", "P2", 0.6).result, CaseBook::Result::JobFileFailed);
    EXPECT_EQ(book.save(), before);
    EXPECT_EQ(bytesOf(path), bytes);
    std::vector<std::string> steps;
    EXPECT_EQ(remove(&steps).result, CaseBook::Result::JobFileFailed);
    EXPECT_EQ(steps, std::vector<std::string>({"before", "cleared", "emptied", "undoForm"}));
    EXPECT_EQ(book.save(), before);
    EXPECT_EQ(bytesOf(path), bytes);
}

TEST_F(CaseBookTest, AFirstStoreWhoseJobFileFailsLeavesNoItemFile) {
    jobFileWrites = false;
    EXPECT_EQ(store("1", "P1", 0.5).result, CaseBook::Result::JobFileFailed);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(book.anyCaption());
    EXPECT_EQ(book.ticks(), std::vector<int>({0, 0, 0}));
}

TEST_F(CaseBookTest, DeletingClearsTheRecordAndThenTheCaption) {
    ASSERT_EQ(store("1", "P1", 0.5).result, CaseBook::Result::Done);
    ASSERT_EQ(store("2", "P2", 0.6).result, CaseBook::Result::Done);
    book.select(1);
    std::vector<std::string> steps;
    ASSERT_EQ(remove(&steps).result, CaseBook::Result::Done);
    EXPECT_EQ(steps, std::vector<std::string>({"before", "cleared", "emptied"}));
    EXPECT_EQ(book.captions(), QStringList({"", "P2", ""}));
    EXPECT_EQ(book.tick(1), 0);
    EXPECT_FALSE(book.isStored(1));
    EXPECT_EQ(bytesOf(path), QByteArray("\"\",\"\",0\r\n\"2\",\"P2\",0.6\r\n,,\r\n"));
    // With no slot selected only the job file is written.
    book.select(0);
    steps.clear();
    const int writes = jobWrites;
    ASSERT_EQ(remove(&steps).result, CaseBook::Result::Done);
    EXPECT_EQ(steps, std::vector<std::string>({"emptied"}));
    EXPECT_EQ(jobWrites, writes + 1);
}

TEST_F(CaseBookTest, AnItemFileThatCannotBeCopiedIsNeverWrittenOver) {
    // A folder in the file's place: no copy to put back, so nothing starts.
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_EQ(store("2", "P2", 0.6).result, CaseBook::Result::Unreadable);
    book.select(1);
    EXPECT_EQ(remove().result, CaseBook::Result::Unreadable);
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(jobWrites, 0);
    EXPECT_FALSE(book.anyCaption());
    EXPECT_EQ(book.selected(), 1);
}

// The entered job's file, drafted from its ticks and the items' books alone:
// no window takes part.
class EnteredJob : public ::testing::Test {
protected:
    void SetUp() override {
        State() = AppState{};
        State().ProgramFolder = dir.path();
        State().JobName = QStringLiteral("J");
        ResetJobState();
        ASSERT_EQ(lock.acquire(JobFilePathFor(State().JobName)).result, JobLock::Result::Locked);
    }
    void TearDown() override {
        lock.release();
        State() = AppState{};
        ResetJobState();
    }
    static QStringList lines(std::initializer_list<const char*> l) {
        QStringList out;
        for (const char* s : l) out << QString::fromUtf8(s);
        return out;
    }
    static QStringList emptyBlock() { return lines({"", "", "", "", "", "", "", "", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 "}); }
    QTemporaryDir dir;
    JobLock lock;
};

TEST_F(EnteredJob, AJobFileReadIsDraftedBackLineForLineAndANewJobStartsBare) {
    // Snow entry ticked; purlins and folded plates ticked, the folded-plate
    // block first; a ticked item with no case keeps its empty block.
    QStringList file = lines({" 1 ", " 0 ", " 1 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 1 ", " 0 ", " 1 "});
    file << lines({"折板A", "", "", "", "", "", "", "", " 1 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 "})
         << lines({"", "P2", "", "", "", "", "", "", " 0 ", " 1 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 "})
         << emptyBlock();
    JobFileContent content;
    QString why;
    ASSERT_TRUE(ParseJobFile(file, &content, &why)) << why.toStdString();
    EnterJobFile(content);
    EXPECT_EQ(EnteredJobTicks().item(ItemId::Moya), 1);
    EXPECT_EQ(EnteredJobTicks().item(ItemId::Doubuti), 0);
    EXPECT_EQ(CaseBookOf(ItemId::Seppan).caption(1), QStringLiteral("折板A"));
    EXPECT_EQ(CaseBookOf(ItemId::Moya).tick(2), 1);

    JobFileDraft draft = DraftJobFile();
    EXPECT_EQ(draft.path, QDir(dir.path()).filePath(QStringLiteral("J")));
    EXPECT_TRUE(draft.why.isEmpty());
    EXPECT_EQ(draft.lines, file);

    // Unticking an item drops its block, whatever its book holds.
    EnteredJobTicks().setItem(ItemId::Moya, 0);
    EXPECT_EQ(DraftJobFile().lines.mid(11, 16), file.mid(11, 16));
    EXPECT_EQ(DraftJobFile().lines.size(), 11 + 16 + 16);

    // A job entered starts with no tick and no case.
    ResetJobState();
    EXPECT_EQ(DraftJobFile().lines, QStringList(11, QStringLiteral(" 0 ")));
    EXPECT_FALSE(CaseBookOf(ItemId::Seppan).anyCaption());

    // A name no job may have is refused before anything is written.
    State().JobName = QStringLiteral("a/b");
    EXPECT_EQ(DraftJobFile().why,
              QStringLiteral("件名に使用できない文字が含まれています。\n"
                             "「/」は件名に使えません。\n"
                             "件名には \\ / : * ? \" < > | と「.」（件名のファイルには拡張子を付けません）、制御文字、"
                             "Shift_JIS（CP932）で表せない文字は使えません。末尾の空白と「DataFile」という名前も使えません。"
        "CON、CONIN$、CONOUT$、PRN、AUX、NUL、COM0～COM9、LPT0～LPT9 も、Windows ではファイルの名前にできないため使えません（大文字と小文字は区別しません）。"));
}

TEST_F(EnteredJob, AStoreAndADeleteWriteTheJobFileTheBooksAndTicksMake) {
    ASSERT_TRUE(QDir().mkpath(DataFileFolder()));
    const ItemFile file{ItemFilePath(ItemId::Stairs), {8, 3, {FieldKind::Text, FieldKind::Text, FieldKind::Number}, {}}};
    CaseBook& book = CaseBookOf(ItemId::Stairs);
    EnteredJobTicks().setItem(ItemId::Stairs, 1);  // what the window does as a store begins
    const CaseBook::Outcome out = book.store([] { return rec("1", "S1", 0.5); }, QStringLiteral("S1"), file,
                                             [&book](int n) { book.select(n); });
    ASSERT_EQ(out.result, CaseBook::Result::Done) << out.why.toStdString();
    QByteArray want = QByteArray(" 0 \r\n").repeated(8) + " 1 \r\n" + QByteArray(" 0 \r\n").repeated(2) + "S1\r\n" +
                      QByteArray("\r\n").repeated(7) + " 1 \r\n" + QByteArray(" 0 \r\n").repeated(7);
    EXPECT_EQ(bytesOf(JobFilePathFor(QStringLiteral("J"))), want);
    EXPECT_EQ(bytesOf(file.path()), QByteArray("\"1\",\"S1\",0.5\r\n") + QByteArray(",,\r\n").repeated(7));

    // The delete of the last case: the window unticks the item as the slot
    // empties, and the job file loses the block in the same command.
    CaseBook::RemoveSteps steps;
    steps.emptied = [] { EnteredJobTicks().setItem(ItemId::Stairs, 0); };
    ASSERT_EQ(book.remove(file, steps).result, CaseBook::Result::Done);
    EXPECT_EQ(bytesOf(JobFilePathFor(QStringLiteral("J"))), QByteArray(" 0 \r\n").repeated(11));
    EXPECT_FALSE(QFileInfo::exists(file.path()));
}
