#pragma once
// An item's file of case records (DataFile/<job><suffix>, one line per case
// slot): read whole and checked before anything is used, written only with
// the job file as one command (the case book's commit), and removed with the
// last case. It returns reasons and never shows a message;
// it notes what it read, wrote or removed, so that nothing is written over a
// file another program changed since, or over one that could not be read.
#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

#include "common/record.h"
#include "common/journal.h"
#include "common/textfile.h"
#include "job/file_guard.h"

struct ItemFileLayout {
    int lines = 0;                 // lines, one per case slot
    int fields = 0;                // fields every record is written with
    std::vector<FieldKind> kinds;  // what each field must hold when read
    // Checks a decoded record; "" when sound.
    std::function<QString(const CaseRecord&)> check;
};

class ItemFile {
public:
    ItemFile(QString path, ItemFileLayout layout);

    const QString& path() const { return path_; }
    // Not known to be missing: a file this user may not look at is there,
    // and its read says whose it is.
    bool exists() const;

    struct Read {
        bool ok = false;
        bool missing = false;
        std::vector<CaseRecord> records;  // one per slot when ok
        QString why;                      // why it was refused
    };
    // A refused file is noted as such and never written over while it stays.
    Read load(JobRead use = JobRead::Taken) const;

    // Every record, sized to the layout's fields, as one change of a command
    // over several files (CommitFiles), and the file going; noteWritten once
    // the command is done. The file is never written alone.
    FileChange change(const std::vector<CaseRecord>& records) const;
    FileChange removal() const { return {path_, true, {}}; }
    void noteWritten() const;

    // The file as it is: a file that cannot be read whole (a folder in its
    // place, one too large) is not known, and nothing is written over it.
    struct Copy {
        bool known = false;    // read whole (or known to be absent)
        bool existed = false;
        QByteArray bytes;
    };
    Copy copy() const;

    // Removes the file when it is the one this program last saw; a file that
    // another program changed, or one that was refused, is left alone.
    void removeIfOwn() const;

private:
    QString path_;
    ItemFileLayout layout_;
};
