#pragma once
// Commands that change several files together, under a journal that undoes
// one cut short.
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "common/textfile.h"

// A command that changes several files (a case and the job's file) changes
// them together. Every new file is written and made durable beside its
// target, and every old one keeps a second name, before the journal records
// how to undo the command; only then do the files take their names, and the
// journal goes last. A command cut short at any instant (a crash, a power
// cut) leaves the journal, and ResolveCutCommit undoes it: the files read
// wholly as before. A failure while the program runs is undone at once.
struct FileChange {
    QString path;
    bool remove = false;  // the file goes (it may be absent already)
    QStringList lines;    // else its new lines
    QString modeOf = {};  // the file whose owner and permissions it takes (empty: its own)
};
struct CommitOutcome {
    bool ok() const { return failed < 0; }
    int failed = -1;       // the change that could not be made (0 for the journal)
    bool journal = false;  // it was the journal that could not be written or removed
    // The failed change's file is UTF-8 as it lies: its new CP932 lines
    // would make it half of each, so nothing was written.
    bool fileIsUtf8 = false;
    QString why;
    int error = 0;         // the errno of the call that failed (0 when none told)
    bool putBack = true;   // false: the files may hold the new state (the journal stays)
};
// The journal names the command, so that an undo of one cut short says what
// it undid.
enum class CommitKind { Store, Delete };
CommitOutcome CommitFiles(const QString& journal, const std::vector<FileChange>& changes,
                          CommitKind kind = CommitKind::Store);

// Why the file at path could not be removed now, in the words a failed
// removal gives (a folder of that name, another user's file in a folder with
// the sticky bit, a file or folder whose attribute forbids it, a folder that
// takes no change); empty where it can go or is
// not there. So that a command removing several files can check them all
// before it removes any.
QString WhyFileCannotBeRemoved(const QString& path);

// Undoes a command the journal records as cut short, then removes what a cut
// write of this program left beside the targets (".<8 hex>.tmp" and
// ".<8 hex>.old" names, the journal's own temporary file). A target whose
// new file is still under its own name was never changed and stays. A target
// that changed since the command (it no longer holds what the command wrote
// there, or its old file) is kept as it is, and its old file stays beside it
// under a name of its own ("<target>.保存前", or 削除前 after a delete, with a
// number where that is taken), which no cleanup removes; so is a target
// removed since the command put its new file there (a removal the command
// made itself is put back). A journal of the first version records nothing
// of what the command wrote: there a target whose bytes are not its old
// file's is kept. What is kept is recorded in the journal before any name
// changes, so that an undo cut short and run again keeps and names the same,
// and names only files really put back as put back. Only the targets
// named are touched; a journal that names another file, or a second name that
// is not a regular file (a link, a folder, a FIFO), is not followed. A
// command cut before its journal changed no name: its side files go, but a
// target removed since, or a folder or a link put at its name, keeps its old
// file beside it, named as above, and the names of its new files say whether
// it was a store or a delete. On a disk without hard links the journal takes
// its name as a whole copy renamed onto the empty name it reserved: a command
// cut between the two is read from that copy (judged by its content: a whole
// journal of the job's files, the bytes of the journal's first name), so it
// is undone and named as it was; an empty file with no such copy beside it
// is another's, and refused. The copies of the journal such cuts left go
// with it.
struct CutCommit {
    bool found = false;     // a journal or a temporary file of a cut write
    bool undone = false;    // a file was put back, or a cut write's file cleared
    bool deleting = false;  // the cut command was a delete (its journal or its new files say so)
    // Each target kept as it was found, and the name its old file has now
    // (empty where there was no old file).
    std::vector<std::pair<QString, QString>> kept;
    // Among them, the targets removed since the command: they stay absent.
    QStringList removedSince;
    bool resolved = true;   // false: the journal stays, the files may disagree
    bool cannotWrite = false;  // unresolved because the files could not be changed
    // Unresolved because another program has the journal open (a virus
    // scanner, a backup or sync tool): it could not go once the files were
    // put back, so nothing was changed.
    bool journalHeld = false;
    QString why;
    // Unresolved because the files could not be changed: where each target
    // reads as it was before the cut command (its own name, a second name,
    // or empty where it was not there; its own name where it changed since),
    // when that could be judged.
    bool beforeKnown = false;
    std::vector<std::pair<QString, QString>> before;
    QStringList changedSince;  // among them, the targets read as they are: they changed since
    QStringList touched;       // the targets the journal names
    // A write of what the job knows alone (an answer to the question how to
    // read a file, a take-back of answers) cut before it took its name: it
    // changed nothing, and its new file went.
    enum class Alone { None, Answer, TakeBack } cutAlone = Alone::None;
};
// tell, where given, is called with what an undo did (resolved) before its
// journal goes: an undo cut at any step is done again and told by the next.
CutCommit ResolveCutCommit(const QString& journal, const QStringList& targets,
                           const std::function<void(const CutCommit&)>& tell = {});

// Why ResolveCutCommit would refuse the journal, in its words; empty where
// there is none or it would be followed. Nothing changes. *deleting: the
// journal names a delete.
QString WhyCutCommitIsNotFollowed(const QString& journal, const QStringList& targets, bool* deleting = nullptr);
