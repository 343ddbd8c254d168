#pragma once
// What the program says about a job's files, its lock and its encodings,
// each message in one place. The start screen, the forms and the core call
// these for their words; the guide quotes them, and its test holds the two
// together. Each takes the variable parts of its message.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "common/file_owner.h"
#include "common/journal.h"
#include "job/job_lock.h"
#include "platform/file_status.h"

namespace FileMessages {

// What lies at a file's name that is not a file, as "ファイルではなく…"
// names it.
QString KindWord(platform::FileKind kind);

// A file of the job as the messages name it (name: its file name): an
// item's file in "DataFile", or the job file.
QString ItemFileNamed(const QString& name);
QString JobFileNamed(const QString& name);

// The job's lock file, as its path is shown.
QString LockFileText(const QString& job);

// The job is held elsewhere (another window, another program, a lock that
// is not the program's, one being written): who holds it and the way out.
// deleting: refused for "件名（計算データ）の削除" rather than for opening.
QString HeldElsewhere(const QString& job, const JobLock::Outcome& got, bool deleting);

// A lock no window holds that this user cannot remove: whose it is (or the
// attribute that keeps it), and what it means for the command asked.
enum class StuckFor { Opening, NewJob, Deleting, FactsOnly };
QString StuckLock(const QString& job, const JobLock::Outcome& got, StuckFor asked);

// How a job opened to read is opened again to be written.
QString PickAgain();
// The same, from a window that holds typed cases: picked again, the job
// keeps them; a new job likewise, its name typed again.
QString PickAgainKeeping();
QString NewJobAgainKeeping();
// A new job is entered again from the start.
QString NewJobAgain();

// The advice of a job opened to read, said after the command it is for:
// "保存するときは、…", or "削除するときは、…" for a refused delete.
QString AdviceForCommand(const QString& advice, bool deleting);

// What to do about a folder that cannot be written, to store again; first:
// what is done before the job is opened again.
QString WritableAdvice(const QString& job, const QString& first = QStringLiteral("フォルダに書き込めるようにしてから"));
QString NewJobWritableAdvice();

// A job in a folder that takes no change: read and printed, never written.
// opening: the job is picked, rather than entered as a new one.
QString ReadOnlyFolder(const QString& job, bool opening);

// The job's files and folders this user cannot change: what to do
// (stuckLock: the job's lock file, another user's too, that has to go
// first), and the message with that advice.
QString ForeignFilesAdvice(const QString& job, const std::vector<ForeignFile>& foreign, const QString& stuckLock = {});
QString ForeignFilesMessage(const QString& job, const std::vector<ForeignFile>& foreign, const QString& advice);

// Where each file of a deletion lies under the name it was set aside under.
QString SetAsideLines(const std::vector<std::pair<QString, QString>>& left);

// The advice of a window that holds typed cases: the ways back to the start
// screen that keep them, in place of PickAgain() and NewJobAgain().
QString KeepingCases(const QString& advice);

// A new job's name that an existing job has; one whose job file is hidden
// (path: that file), so that the list leaves it out.
QString JobNameTaken();
QString JobNameTakenByHiddenFile(const QString& path);

// --- Files the program cannot read as its own, and their encodings ---

// What is done once a file is put right: the job opened again (pressAgain
// empty), or the refused command pressed again.
QString ThenWords(const QString& pressAgain);

// The way out of a file that could not be read: saved back in Shift_JIS, or
// (restoreOnly: its lines are spoiled) put back from a copy.
QString UnreadableWayOut(bool restoreOnly, const QString& pressAgain);

// The way out of a file this user may not read (what: ThisFile() or the
// folder it lies in, owner: whose it is).
QString ThisFile();
QString FolderNamed(const QString& folder);
QString DeniedWayOut(const QString& what, const QString& owner, const QString& pressAgain);
// A file another program holds open (HeldOpenReason): closed there, then
// the job opened again or the command pressed again.
QString HeldOpenWayOut(const QString& pressAgain);
// A store or delete refused where another program holds a file open.
QString HeldOpenNotWritten(const QString& what, bool deleting);

// Said after the way out where the engineer took a file valid both ways for
// UTF-8: the job opened again asks once more.
QString ShiftJisAfterAll();

// The question about a file valid as Shift_JIS and as UTF-8 alike (title:
// the file as JobFileTitle names it): its head, the heads of its two
// columns, how many more texts differ than are shown, and its tail, which
// says where the answer is kept only until the program ends (notKept).
QString BothWaysHead(const QString& title);
QString BothWaysAsShiftJis();
QString BothWaysAsUtf8();
QString BothWaysMore(int more);
// Why the answer is kept only until the program ends, where it is, and what
// the next start does: asks again, or (a take-back kept only until the
// program ends) reads with the answer given before it.
enum class NotKept { No, FolderTakesNothing, OnlyReading };
enum class NextStart { AsksAgain, ReadsAsBeforeTakeBack };
QString BothWaysTail(NotKept notKept, NextStart next = NextStart::AsksAgain);
// The question in plain text (rows: "「…」　｜　「…」" a differing text,
// BothWaysMore last where more differ than are shown).
QString BothWaysQuestion(const QString& title, const QStringList& rows, NotKept notKept,
                         NextStart next = NextStart::AsksAgain);

// The job's ".<件名>.own-files", which keeps the program's own files and the
// answers about encodings, cannot be used (name: its file name, folder: the
// data folder): something else at its name (detail: what it is), another
// user's file (owner) this user cannot read or write, one larger than the
// program reads, one whose read failed (detail: why), or one a store could
// not replace: protected by an attribute, or another cause (detail: why).
// One another program holds open, at its read or its replace, is the
// program's own all the same: closed there, it is read and written again.
enum class OwnFilesFault {
    NotAFile,
    Unreadable,
    Unwritable,
    TooLarge,
    ReadFailed,
    ReadHeldOpen,
    Immutable,
    AppendOnly,
    ReadOnly,
    HeldOpen,
    NotReplaced
};
QString OwnFilesCannotBeKept(const QString& job, const QString& name, const QString& folder, OwnFilesFault fault,
                             const QString& detail, const QString& owner);

// What a job knows of its files, written in a file whose owner is neither
// the job file's owner nor this user, is not used (owner: that file's,
// jobOwner: the job file's, empty where it is this user's). The job's own
// file (name; replaceable: this user's next store makes it anew), or the
// folder-wide record of earlier versions.
QString OwnFilesNotTrusted(const QString& job, const QString& name, const QString& owner, const QString& jobOwner,
                           bool replaceable);
QString EarlierRecordNotTrusted(const QString& job, const QString& owner, const QString& jobOwner);

// "文字コードを尋ね直す": the job's windows close first, and where the
// take-back cannot be written it is kept only until the program ends.
QString AskAgainCloses();
QString TakeBackNotKept(const QString& job);
// A write of what the job knows alone, cut before the file took its name:
// a take-back ("文字コードを尋ね直す"), or an answer to the question.
QString TakeBackCut(const QString& job);
QString AnswerNoteCut(const QString& job);

// The tip of the store and delete buttons of a job opened to read.
QString OpenedToReadTip(const QString& job);

// A store or delete refused at one of the job's files (what: the file as
// JobFileTitle names it): changed outside this window, read with a refusal
// (wayOut: what the read said to do), read-only, or the job opened to read.
QString ChangedOutside(const QString& what, bool deleting);
QString UnreadNotWritten(const QString& what, bool deleting, const QString& wayOut);
QString ReadOnlyNotWritten(const QString& what, bool deleting);
QString OpenedToReadNotWritten(const QString& job, bool deleting);

// --- An item's file and the job's file at a store or delete (file: the
// item file's name, why: what went wrong) ---
QString ItemFileUnread(const QString& file, const QString& why);
QString ItemFileNotSaved(const QString& file, const QString& why);
QString ItemCaseNotDeleted(const QString& file, const QString& why);
// The files may hold the new state: the job is read again.
QString StoreNotPutBack(const QString& file, const QString& job, const QString& why);
// Every file is as before: what to do (remedy: MakeDiskSpace() or
// MakeFolderWritable()) before the command again.
QString MakeDiskSpace();
QString MakeFolderWritable();
QString NothingDoneTryAgain(bool deleting, const QString& remedy);
QString JobFileNotWritten(const QString& job, bool deleting, const QString& why);
// The journal of a command cut short that cannot be put back (cutDelete:
// that command was a delete) stands in the way of this one.
QString CutCommandInTheWay(const QString& job, bool cutDelete, bool deleting, const QString& refused,
                           const QString& journal, const QString& dataFolder);
QString JournalNotWritten(const QString& job, const QString& journalName, bool deleting, const QString& why);
// The item file is gone: the n-th case cannot be opened, or nothing can be
// printed until the next store.
QString CaseFileMissing(const QString& file, int n, const QString& caption);
QString ItemFileMissingToPrint(const QString& file);
QString ItemFileMissing(const QString& file);

// --- The job's lock not made, and commands cut short ---

// What to do about a lock no window holds that this user cannot remove, or
// one that could not be made (openAgain: PickAgain() or NewJobAgain()).
QString StuckLockAdvice(const JobLock::Outcome& got, const QString& job, const QString& openAgain);
QString LockNotMadeAdvice(const QString& job, const QString& openAgain);
// opening: the job is picked (read and printed), else entered as new.
QString LockNotMade(const QString& job, bool opening, const QString& why, const QString& advice);

// A store or a delete cut short, as its command is named ("保存", "削除").
QString CutCommandName(bool deleting);
// What the undo kept as it found it, one sentence a file: the file, and
// where its earlier version is now. reading: the job opens to read, with
// the files that changed since the cut command read as they are.
QString KeptFilesText(const CutCommit& cut, const QString& command, bool reading);
QString CutCommandEnded(const QString& job, const QString& command);
QString OthersPutBack(const QString& command);
QString CompareKeptFiles(const QString& command);
QString CutCommandUndone(const QString& job, bool deleting);
// A cut command that cannot be undone where nothing can be written: the
// job opens as it was before it, or with a part of it (files: those it may
// have changed).
QString OpensAsBeforeCut(const QString& command);
QString OpensWithCutPart(const QString& command, const QStringList& files);
QString CutNotUndoneReadOnly(const QString& job, const QString& command, const QString& why, const QString& shown,
                             const QString& advice);
QString CutNotUndone(const QString& job, const QString& command, const QString& why, const QString& keptFiles,
                     const QString& journal, const QString& dataFolder);
// A cut command whose journal another program has open: nothing undone or
// changed, until that program lets go and the job is picked again.
QString CutJournalHeldOpen(const QString& job, const QString& command, const QString& journal);
// A deletion cut short (decided: the job file was already gone).
QString CutDeleteStuck(const QString& job, bool decided, const QString& why);
QString CutDeleteUndone(const QString& job);
QString CutDeletePlacedFile(const QString& file, const QString& earlier);
QString ComparePlacedFiles();

// --- Deleting a job, picking one, entering a new one, reading it again ---

// kept: the files that could not be deleted, why: why each, one a line;
// setAside: SetAsideLines of the files renamed for the deletion.
QString JobNotDeleted(const QString& job, const QStringList& kept, const QStringList& why);
QString SetAsideNotNamedBack(const QString& setAside, const QStringList& why);
QString JobDeletedFilesLeft(const QString& job, const QString& setAside, const QStringList& why);
// A pick refused, and what "計　算" says of it again.
QString JobDeletedNotOpened(const QString& job);
QString CutDeleteFinished(const QString& job);
QString CutDeleteNotOpened(const QString& job);
QString CutCommandNotOpened(const QString& job, const QString& command);
QString JobFileNotOpened(const QString& job, const QString& why);
QString JobFileUnread(const QString& job, const QString& why);
// A new job's name whose earlier item files lie in the data folder.
QString EarlierItemFilesLeft(const QString& job, const QString& dataFolder, const QStringList& files);
// The job file read again after a refused store or delete.
QString JobFileNotReread(const QString& job, const QString& why);
QString JobFileGone(const QString& job, bool deleting);

}  // namespace FileMessages
