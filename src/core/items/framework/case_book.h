#pragma once
// An item's cases in the entered job: the caption and tick of every case
// slot (the job file's block), the selected slot, the records of the item
// file and the current case number. It lives for the job, whether or not the
// item's window has been built; the window's slot controls only draw it and
// send the engineer's clicks to it.
//
// Storing and deleting a case change the book, the item file and the job
// file together, as one command over both files (CommitFiles): when either
// cannot be written, the book and both files are as before, so that book and
// files never disagree, also after a crash. The job file's new lines are
// drafted from the entered job's ticks and books (DraftJobFile), or come
// from a sink the caller gives. No message is shown here: the outcome says
// what went wrong.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "common/design_item.h"
#include "common/record.h"
#include "items/framework/item_file.h"
#include "job/file_guard.h"
#include "job/job_file.h"

JobFileDraft DraftJobFile();


class CaseBook {
    struct Slot {
        QString caption;
        int tick = 0;
        bool operator==(const Slot&) const = default;
    };

public:
    explicit CaseBook(int slotCount = 0);

    int slotCount() const { return static_cast<int>(slots_.size()); }
    // Slot n is 1-based; a number outside the slots reads as an empty slot.
    QString caption(int n) const;
    int tick(int n) const;  // 0, 1 (stored and shown) or 2 (greyed)
    int selected() const { return selected_; }  // 0 when none
    void setCaption(int n, const QString& caption);
    void setTick(int n, int value);
    void select(int n);  // 0: none

    bool anyCaption() const;
    // Record n has a § number (a stored case).
    bool isStored(int n) const;
    bool anyStored() const;
    // Record n when slot n holds a stored case with all of the item's fields.
    const CaseRecord* storedRecord(int n, int fields) const;
    QString sectionNo(int n) const;  // field 1 of record n

    // The job file's block of the item: captions, then ticks, a line a slot.
    void setBlock(const QStringList& captions, const std::vector<int>& ticks);
    QStringList captions() const;
    std::vector<int> ticks() const;

    // The item file's records (index 0 is slot 1; empty until first read or
    // store) and the current case (<Word>CaseNo).
    std::vector<CaseRecord> records;
    int caseNo = 0;

    // The whole book as it was before a command; restoring it does not open
    // the selected slot again.
    struct Saved {
        std::vector<Slot> slotList;
        int selected = 0;
        std::vector<CaseRecord> records;
        int caseNo = 0;
        bool operator==(const Saved&) const = default;
    };
    Saved save() const;
    void restore(const Saved& saved);

    // The slot "計算結果の保存" writes into: the selected slot unless it shows
    // a stored case (ticked); else the first slot with neither tick nor
    // caption, then the first one without a tick. 0 when every slot is
    // ticked. *reopen: whether the slot is selected and opened afterwards.
    int storeTarget(bool* reopen) const;

    // Guarded: a file of the command may not be written (guard, guardedPath).
    // JournalFailed: the record of the command over both files could not be
    // made or removed (both files are as before).
    enum class Result {
        Done,
        NoSlot,
        Unreadable,
        Guarded,
        ItemFileFailed,
        JobFileFailed,
        JournalFailed
    };
    struct Outcome {
        Result result = Result::Done;
        int slot = 0;
        FileGuard guard = FileGuard::Ok;
        QString guardedPath;
        QString why;         // why the failing file was not written
        int error = 0;       // the errno of the call that failed (0 when none told)
        QString putBackWhy;  // the files could not be put back: they may hold the new state
    };
    // The job file as the book now is.
    using JobFileSink = std::function<JobFileDraft()>;

    // "計算結果の保存": the record and caption go into the store target.
    // opened(n) runs after both files are written, when the slot is to be
    // selected and opened.
    Outcome store(const std::function<CaseRecord()>& record, const QString& caption, const ItemFile& file,
                  const JobFileSink& jobFile, const std::function<void(int)>& opened);
    // The same, the job file drafted from the entered job.
    Outcome store(const std::function<CaseRecord()>& record, const QString& caption, const ItemFile& file,
                  const std::function<void(int)>& opened) {
        return store(record, caption, file, DraftJobFile, opened);
    }

    // The item file and the job file written again from the book as it is,
    // nothing stored: the press that makes a file gone again from the
    // window's cases, with nothing new on the form.
    Outcome rewrite(const ItemFile& file, const JobFileSink& jobFile);
    Outcome rewrite(const ItemFile& file) { return rewrite(file, DraftJobFile); }

    // "削除": the selected case's record is replaced by the cleared one
    // (before runs first, cleared after the tick goes) and its caption
    // emptied; emptied runs before the job file is drafted. The item file
    // goes when no slot holds a caption or a stored case any more. With no
    // slot selected only emptied and the job file run. When a file cannot be
    // written, undoForm runs before the book is put back.
    struct RemoveSteps {
        std::function<void()> before;
        std::function<CaseRecord()> cleared;
        std::function<void()> emptied;
        std::function<void()> undoForm;
    };
    Outcome remove(const ItemFile& file, const JobFileSink& jobFile, const RemoveSteps& steps);
    Outcome remove(const ItemFile& file, const RemoveSteps& steps) { return remove(file, DraftJobFile, steps); }

    // "変更": the selected case is under change (its tick goes).
    void change();

    // The window that draws the book: told of every change (0: all slots).
    // A window closing takes only its own view away.
    using View = std::function<void(int slot)>;
    void setView(const void* owner, View view) {
        viewOwner_ = owner;
        view_ = std::move(view);
    }
    void clearView(const void* owner) {
        if (owner != viewOwner_) return;
        viewOwner_ = nullptr;
        view_ = nullptr;
    }

    // A new job: no captions, ticks, selection or records.
    void clear();

private:
    void changed(int n) const;
    // Writes the item file's change (none: the job file alone) and the job
    // file together; on failure the book is put back (undoForm first).
    // deleting: the command is "削除", else "計算結果の保存".
    void commit(const FileChange* item, const ItemFile& file, const JobFileSink& jobFile, const Saved& before,
                const std::function<void()>& undoForm, bool deleting, Outcome* out);

    std::vector<Slot> slots_;
    int selected_ = 0;
    const void* viewOwner_ = nullptr;
    View view_;
};

// The book of each item in the entered job; emptied when a job is entered.
CaseBook& CaseBookOf(ItemId id);

// The entered job's file as its ticks and the items' case books now are.
JobFileDraft DraftJobFile();
// A job file read whole goes into the ticks and every item's book (captions
// and ticks of its slots; records to be read again from the item file).
void EnterJobFile(const JobFileContent& content);
