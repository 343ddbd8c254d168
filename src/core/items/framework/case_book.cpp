/*
 * Keeps each item's case slots (caption and tick), the selected slot and the item file's records,
 * and carries out store, rewrite and remove as one command over the item file and the job file.
 * Each command saves the book, changes it, then hands the file changes to commit. commit checks
 * every file with CheckBeforeWrite, writes them together through CommitFiles, and restores the
 * saved book on any refusal or failure. Every change to a slot or the selection is passed to the
 * window's view through changed. CaseBookOf, DraftJobFile and EnterJobFile tie the books of all
 * items to the entered job and its job file.
 */
#include "items/framework/case_book.h"

#include "job/file_guard.h"
#include "common/state.h"
#include "items/framework/job_item_state.h"

// A zero or negative count gives a book with no slots, so every slot number then reads as an empty
// slot.
CaseBook::CaseBook(int slotCount) : slots_(static_cast<size_t>(slotCount > 0 ? slotCount : 0)) {}

QString CaseBook::caption(int n) const {
    return n >= 1 && n <= slotCount() ? slots_[static_cast<size_t>(n - 1)].caption : QString();
}

int CaseBook::tick(int n) const { return n >= 1 && n <= slotCount() ? slots_[static_cast<size_t>(n - 1)].tick : 0; }

void CaseBook::setCaption(int n, const QString& caption) {
    // Setting the caption a slot already has returns early, so the view is told only of real
    // changes.
    if (n < 1 || n > slotCount() || slots_[static_cast<size_t>(n - 1)].caption == caption) return;
    slots_[static_cast<size_t>(n - 1)].caption = caption;
    changed(n);
}

void CaseBook::setTick(int n, int value) {
    if (n < 1 || n > slotCount() || slots_[static_cast<size_t>(n - 1)].tick == value) return;
    slots_[static_cast<size_t>(n - 1)].tick = value;
    changed(n);
}

void CaseBook::select(int n) {
    // Unlike the slot setters, 0 is accepted here and clears the selection. The view is told with
    // 0 because a change of selection concerns every slot.
    if (n < 0 || n > slotCount() || n == selected_) return;
    selected_ = n;
    changed(0);
}

void CaseBook::changed(int n) const {
    if (view_) view_(n);
}

bool CaseBook::anyCaption() const {
    for (const Slot& s : slots_)
        if (!s.caption.isEmpty()) return true;
    return false;
}

// records can be shorter than the slots, since it is empty until the first read or store, so the
// bound here is the records' size and not slotCount.
bool CaseBook::isStored(int n) const {
    if (n < 1 || n > static_cast<int>(records.size())) return false;
    const CaseRecord& r = records[static_cast<size_t>(n - 1)];
    return !r.empty() && !FieldText(r[0]).isEmpty();
}

bool CaseBook::anyStored() const {
    for (int n = 1; n <= slotCount(); ++n)
        if (isStored(n)) return true;
    return false;
}

const CaseRecord* CaseBook::storedRecord(int n, int fields) const {
    // A slot past slotCount is refused even when records is longer. A record whose field count
    // differs gives null, e.g. a 12-field record asked for with fields 14.
    if (n > slotCount() || !isStored(n)) return nullptr;
    const CaseRecord& r = records[static_cast<size_t>(n - 1)];
    return static_cast<int>(r.size()) == fields ? &r : nullptr;
}

QString CaseBook::sectionNo(int n) const {
    if (n < 1 || n > static_cast<int>(records.size()) || records[static_cast<size_t>(n - 1)].empty()) return {};
    return FieldText(records[static_cast<size_t>(n - 1)][0]);
}

// Missing captions read as empty and missing ticks as 0, so a short block empties the remaining
// slots, and extra entries are ignored. E.g. with 3 slots and ticks {1}, the ticks become 1, 0, 0.
void CaseBook::setBlock(const QStringList& captions, const std::vector<int>& ticks) {
    for (int n = 1; n <= slotCount(); ++n) {
        Slot& s = slots_[static_cast<size_t>(n - 1)];
        s.caption = captions.value(n - 1);
        s.tick = n <= static_cast<int>(ticks.size()) ? ticks[static_cast<size_t>(n - 1)] : 0;
    }
    changed(0);
}

QStringList CaseBook::captions() const {
    QStringList out;
    for (const Slot& s : slots_) out << s.caption;
    return out;
}

std::vector<int> CaseBook::ticks() const {
    std::vector<int> out;
    for (const Slot& s : slots_) out.push_back(s.tick);
    return out;
}

// The view and its owner are not part of Saved, so restoring keeps the window that currently draws
// the book.
CaseBook::Saved CaseBook::save() const { return {slots_, selected_, records, caseNo}; }

void CaseBook::restore(const Saved& saved) {
    slots_ = saved.slotList;
    selected_ = saved.selected;
    records = saved.records;
    caseNo = saved.caseNo;
    changed(0);
}

// The fresh slot list has the old length, so the slot count survives a new job and the view is
// still told with 0.
void CaseBook::clear() { restore(Saved{std::vector<Slot>(slots_.size()), 0, {}, 0}); }

int CaseBook::storeTarget(bool* reopen) const {
    *reopen = false;
    // A selected slot with tick 0 or 2 is written over in place and not reopened. A ticked
    // selection would overwrite a stored case, so the search goes on.
    if (selected_ && tick(selected_) != 1) return selected_;
    *reopen = true;
    // A free slot first, so that a case under change is not replaced while
    // a free slot is left.
    for (int n = 1; n <= slotCount(); ++n)
        if (tick(n) != 1 && caption(n).isEmpty()) return n;
    // Reached only when every unticked slot has a caption. E.g. ticks 1, 2, 0 with all captions
    // set gives slot 2; all ticks 1 gives 0.
    for (int n = 1; n <= slotCount(); ++n)
        if (tick(n) != 1) return n;
    return 0;
}

void CaseBook::commit(const FileChange* item, const ItemFile& file, const JobFileSink& jobFile, const Saved& before,
                      const std::function<void()>& undoForm, bool deleting, Outcome* out) {
    // Without a sink the draft is empty: its empty path adds no job file change, and its empty why
    // does not fail the command.
    const JobFileDraft job = jobFile ? jobFile() : JobFileDraft{};
    std::vector<FileChange> changes;
    if (item) changes.push_back(*item);
    // This is the index the job file's change takes: 1 after an item change, 0 without one. A
    // failed index below it therefore means the item file failed.
    const int jobIndex = static_cast<int>(changes.size());
    if (!job.path.isEmpty()) changes.push_back({job.path, false, job.lines});
    // Whatever path led here: no file refused when read, or changed by
    // another program since, is written over.
    for (const FileChange& c : changes) {
        // Every file is checked before any is written, so a refusal leaves both files untouched.
        // Only the first refused file is reported.
        const FileGuard g = CheckBeforeWrite(c.path);
        if (g == FileGuard::Ok) continue;
        out->result = Result::Guarded;
        out->guard = g;
        out->guardedPath = c.path;
        if (undoForm) undoForm();
        restore(before);
        return;
    }
    CommitOutcome done;
    // A refused job name ends the command without calling CommitFiles. Setting failed to jobIndex
    // makes it count as a job file failure below.
    if (!job.why.isEmpty()) {
        done.failed = jobIndex;
        done.why = job.why;
    } else if (!changes.empty()) {
        done = CommitFiles(CommitJournalPath(job.path), changes, deleting ? CommitKind::Delete : CommitKind::Store);
    }
    if (done.ok()) {
        if (item) file.noteWritten();
        if (!job.path.isEmpty()) NoteFileWritten(job.path);
        return;
    }
    // A file UTF-8 as it lies is refused as its read refuses one: the same
    // reason and way out, ending with the command pressed again.
    if (done.fileIsUtf8)
        done.why += QLatin1Char('\n') + UnreadableFileWayOut(changes[static_cast<size_t>(done.failed)].path,
                                                             deleting ? QStringLiteral("削除") : QStringLiteral("計算結果の保存"));
    // A journal failure is reported ahead of either file; otherwise the failing index decides
    // which file is named.
    out->result = done.journal               ? Result::JournalFailed
                  : done.failed < jobIndex ? Result::ItemFileFailed
                                           : Result::JobFileFailed;
    out->why = done.why;
    out->error = done.error;
    // Set only when CommitFiles reports that the files were not put back, so the caller learns the
    // files may hold the new state while the book is restored.
    if (!done.putBack) out->putBackWhy = done.why;
    if (undoForm) undoForm();
    restore(before);
}

CaseBook::Outcome CaseBook::store(const std::function<CaseRecord()>& record, const QString& caption,
                                  const ItemFile& file, const JobFileSink& jobFile,
                                  const std::function<void(int)>& opened) {
    Outcome out;
    bool reopen = false;
    const int target = storeTarget(&reopen);
    out.slot = target;
    if (!target) {
        out.result = Result::NoSlot;
        return out;
    }
    // before is taken ahead of the file check and every change, so commit can restore all of it.
    // An unreadable item file returns with the book untouched.
    const Saved before = save();
    if (!file.copy().known) {
        out.result = Result::Unreadable;
        return out;
    }
    setTick(target, 1);
    setCaption(target, caption);
    // records is made exactly one per slot, so the target index exists and the item file change
    // covers every slot.
    records.resize(static_cast<size_t>(slotCount()));
    records[static_cast<size_t>(target - 1)] = record();
    // After a store, caseNo is always slotCount + 1, whichever slot was written.
    caseNo = slotCount() + 1;
    const FileChange item = file.change(records);
    commit(&item, file, jobFile, before, nullptr, false, &out);
    // opened runs only after both files are written, and only when the target was not the
    // selected, unticked slot.
    if (out.result == Result::Done && reopen && opened) opened(target);
    return out;
}

CaseBook::Outcome CaseBook::rewrite(const ItemFile& file, const JobFileSink& jobFile) {
    Outcome out;
    // Nothing in the book changes apart from sizing records to the slots; the reported slot is the
    // selection, 0 when there is none.
    out.slot = selected_;
    const Saved before = save();
    if (!file.copy().known) {
        out.result = Result::Unreadable;
        return out;
    }
    records.resize(static_cast<size_t>(slotCount()));
    const FileChange item = file.change(records);
    commit(&item, file, jobFile, before, nullptr, false, &out);
    return out;
}

CaseBook::Outcome CaseBook::remove(const ItemFile& file, const JobFileSink& jobFile, const RemoveSteps& steps) {
    Outcome out;
    const int sel = selected_;
    out.slot = sel;
    const Saved before = save();
    if (!file.copy().known) {
        out.result = Result::Unreadable;
        return out;
    }
    if (sel) {
        if (steps.before) steps.before();
        // The tick goes before cleared runs, and the caption is emptied only after the cleared
        // record is in place.
        setTick(sel, 0);
        const CaseRecord cleared = steps.cleared ? steps.cleared() : CaseRecord{};
        records.resize(static_cast<size_t>(slotCount()));
        records[static_cast<size_t>(sel - 1)] = cleared;
        caseNo = slotCount() + 1;
        setCaption(sel, QString());
    }
    if (steps.emptied) steps.emptied();
    // The item file goes with the last case, in the same command as the job
    // file; when nothing of it changes, the job file goes alone.
    const FileChange item = anyCaption() || anyStored() ? file.change(records) : file.removal();
    // With no selection and no removal, the item file is left out and only the job file is
    // written.
    commit(item.remove || sel ? &item : nullptr, file, jobFile, before, steps.undoForm, true, &out);
    return out;
}

void CaseBook::change() {
    // Only the tick goes; the caption and record stay, so storeTarget picks this slot again.
    if (selected_) setTick(selected_, 0);
}

CaseBook& CaseBookOf(ItemId id) {
    // The first lambda builds the item's book with its caseSlots; the second empties an existing
    // one.
    return JobItemState<CaseBook>(
        id, [](const DesignItem& it) { return CaseBook(it.caseSlots); }, [](CaseBook& b) { b.clear(); });
}

JobFileDraft DraftJobFile() {
    // The job the item windows belong to.
    const QString job = State().JobName;
    // The path is put into State before drafting, so State and the draft name the same file.
    State().JobFilePath = JobFilePathFor(job);
    JobFileContent content;
    content.ticks = EnteredJobTicks().lines();
    for (ItemId id : BlockOrder()) {
        // Only items whose tick line is 1 get a block in the job file; the other items' books are
        // left out.
        if (content.ticks[TickLineIndex(id)] != 1) continue;
        const CaseBook& book = CaseBookOf(id);
        content.blocks[id] = {book.captions(), book.ticks()};
    }
    // The job name's refusal becomes the draft's why, which commit reports as a job file failure.
    return JobFileDraft{State().JobFilePath, JobFileLines(content), JobNameRefusal(job)};
}

void EnterJobFile(const JobFileContent& content) {
    EnteredJobTicks().setLines(content.ticks);
    for (const DesignItem& it : DesignItems()) {
        CaseBook& book = CaseBookOf(it.id);
        auto b = content.blocks.find(it.id);
        // An item with no block in the content gets empty captions and zero ticks. Its records are
        // cleared so they are read again from the item file.
        book.setBlock(b == content.blocks.end() ? QStringList() : b->second.captions,
                      b == content.blocks.end() ? std::vector<int>() : b->second.ticks);
        book.records.clear();
    }
}
