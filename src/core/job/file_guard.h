#pragma once
// What the program last saw of each file of the open job, so that it never
// writes over a file another program changed since, nor over one it could
// not read.
//
// Every read of a job's file goes through ReadJobText, which notes what it
// saw: a file it could not read, or whose lines its check refused, stays
// refused until it reads whole again or this program writes it. Nothing
// else clears that mark.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <utility>
#include <vector>

#include "common/textfile.h"

struct FileStamp {
    bool exists = false;
    bool regular = false;
    bool readOnly = false;  // no write permission bit at all
    qint64 size = 0;
    qint64 modifiedNs = 0;
    // The inode's change time: a rewrite that puts the size and modification
    // time back (touch -r) cannot put this back, where the file system keeps
    // one of its own (exFAT does not). Only the bytes tell everywhere.
    qint64 changedNs = 0;
    quint64 inode = 0;
    quint64 device = 0;
    // Read-only is a property of the file, not a sign of another writer.
    bool sameFile(const FileStamp& o) const { return sameButChangeTime(o) && changedNs == o.changedNs; }
    // All but the change time, which a change of mode or of links moves too:
    // then the content decides.
    bool sameButChangeTime(const FileStamp& o) const {
        return exists == o.exists && regular == o.regular && size == o.size && modifiedNs == o.modifiedNs &&
               inode == o.inode && device == o.device;
    }
};

FileStamp StampOf(const QString& path);
// Test seam: stamps as a file system of coarse times shows them (exFAT: whole
// seconds, no change time of its own, read as the modification time).
void SetCoarseFileTimesForTests(bool coarse);

// Checks the decoded lines of a file; "" when sound, else why not.
using LinesCheck = std::function<QString(const QStringList& lines)>;
// Reads a file of the job whole, decodes it and runs the check; notes what
// was seen, refused unless both passed. A missing file is seen as absent.
// The reason of a refusal ends with UnreadableFileWayOut(path). A file whose
// bytes read as CP932 and as UTF-8 alike is read as the engineer decides,
// asked once for those bytes (never for bytes this window took whole).
// A read that only looks (before a printer dialog) keeps what was seen of a
// file that reads whole: the window did not take its content, so a change
// made outside must still stop the next store.
// Bytes this program wrote, or the engineer took as Shift_JIS, in this start
// or an earlier one, are its own and asked about never again. The answer is
// for the bytes the question showed: a file changed while the question was
// open is read again. Bytes the engineer took for UTF-8 are not asked about
// again until AskAgainHowToRead (a pick of the job).
enum class JobRead { Taken, Looked };
TextReadResult ReadJobText(const QString& path, const LinesCheck& check = {}, JobRead use = JobRead::Taken);
// Whether the last read of the file asked the engineer how to read it.
bool AskedHowToReadJustNow(const QString& path);
// Whether the last read of the file was refused because the engineer took
// those bytes for UTF-8 at an earlier read since the job was picked: the
// refusal was said then, and is said once a pick.
bool TakenForUtf8Before(const QString& path);
// Forgets what the engineer took for UTF-8, so that the next read asks again.
void AskAgainHowToRead();
// Forgets how the engineer said the files are read, here and in the data
// folder's record, so that the next read of bytes valid both ways asks again
// (an answer taken back); versions the program wrote stay known. Never
// refused: a data folder that takes nothing forgets for this start (false:
// the next start reads as before).
bool AskAgainAbout(const QStringList& paths);

// A job opened to read whose save was cut short and could not be undone is
// read as it was before that save: each file named here is read from the
// name beside it (empty: the file was not there). Empty puts the plain
// reads back; entering another job does too.
void ReadJobFilesAsBefore(std::vector<std::pair<QString, QString>> from);

// What the engineer does about a job's file the program could not read, said
// alike by the read and by every command it stops: saving it back in CP932
// or restoring it, or only restoring it where its lines are spoiled. Moving
// the file away is no way out: the job would show its captions over empty
// records, and the next store would write a new file holding that one case.
// pressAgain: the caption of the store or delete button whose command was
// refused; that command pressed again once the file is put right stores (a
// file put back as this window last read or wrote it lets the same press
// through, and so does one it never read whole, which that press reads
// first), and what was typed stays. Empty: the job is opened again.
QString UnreadableFileWayOut(const QString& path, const QString& pressAgain = {});
// While it lives, the reads of the job's files follow a refused store or
// delete: a file they cannot read gives that command's way out.
class ReadsAfterRefusal {
public:
    explicit ReadsAfterRefusal(const QString& pressAgain);
    ~ReadsAfterRefusal();
    ReadsAfterRefusal(const ReadsAfterRefusal&) = delete;
    ReadsAfterRefusal& operator=(const ReadsAfterRefusal&) = delete;

private:
    QString outer_;
};

// The file as written or removed by this program just now.
void NoteFileWritten(const QString& path);
// The file as it is, not read (the job's files when it is entered): noted
// only where nothing was seen of it yet, so it never clears a refusal.
void NoteFileSighted(const QString& path);
// Forgets every file that is no longer as it was seen (entering a job): what
// is still true of a file, a refusal included, stays.
void ForgetSeenFiles();

// A file of a job as the engineer knows it: "件名のファイル「J」" for a job
// file, "計算データのファイル「<name>」" for an item file (in DataFile).
QString JobFileTitle(const QString& path);

// A file this window refused when it read it and has never read whole since:
// its cases hold none of the file's records, so writing the file from them
// would lose every case it holds. What lies at its name now: None where the
// file is not such a one (read whole, or never seen), Unchanged as it was
// refused, Changed (put right, or saved again: the press that follows reads
// it before anything is written), Gone (nothing is written at its name
// until it is put back or the job opened again).
enum class UntakenRefusal { None, Unchanged, Changed, Gone };
UntakenRefusal UntakenRefusalOf(const QString& path);

enum class FileGuard {
    Ok,
    Changed,   // another program changed, made or removed it since it was seen
    Refused,   // it could not be read, and is still that file
    ReadOnly,  // it may not be written
    NotHeld,   // this window does not hold the job's lock: it only reads the job
    HeldOpen,  // another program holds it open: neither read nor replaced until it lets go
};
// Asked before every write of a file of the entered job (State().JobName).
// The bytes decide where the window saw any: a same-size edit whose time was
// put back, on a disk of whole-second times, is a change all the same.
FileGuard CheckBeforeWrite(const QString& path);
