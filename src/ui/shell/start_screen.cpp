#include "shell/start_screen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "job/file_guard.h"
#include "job/file_messages.h"
#include "common/file_owner.h"
#include "common/fonts.h"
#include "common/palette.h"
#include "common/state.h"
#include "common/journal.h"
#include "common/textfile.h"
#include "common/twips.h"
#include "common/ui_seam.h"
#include "items/framework/item_form.h"
#include "job/job_delete.h"
#include "job/job_file.h"
#include "job/job_lock.h"
#include "shell/main_window.h"
#include "shell/navigator.h"

using namespace FileMessages;

namespace {

// The job list. A change of the highlighted job is a pick when the engineer
// makes it (mouse, arrow keys); the view's own choice of a first row when it
// gets the focus is not, or a refresh after a deletion followed by the focus
// coming back would ask about a job nobody chose. A click on the job already
// highlighted is a pick too.
class JobList : public QListWidget {
public:
    using QListWidget::QListWidget;
    std::function<void(int row)> onPick;
    bool quiet = false;  // refreshes and focus changes

protected:
    void focusInEvent(QFocusEvent* e) override {
        QScopedValueRollback<bool> hush(quiet, true);
        QListWidget::focusInEvent(e);
    }
    void mousePressEvent(QMouseEvent* e) override {
        QListWidgetItem* it = itemAt(e->position().toPoint());
        pressedOnCurrent_ = it && it == currentItem() && e->button() == Qt::LeftButton;
        QListWidget::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        const bool again = pressedOnCurrent_ && itemAt(e->position().toPoint()) == currentItem();
        pressedOnCurrent_ = false;
        QListWidget::mouseReleaseEvent(e);
        if (again && onPick && currentRow() >= 0) onPick(currentRow());
    }

private:
    bool pressedOnCurrent_ = false;
};

}  // namespace

Form19::Form19(MDIForm1* main) : main_(main), ctl_(this), lock_(std::make_unique<JobLock>()) {
    setObjectName(QStringLiteral("Form19"));
    setFont(NamedFont(QString::fromUtf8(kGothic), 9));
    setFixedSize(Twips(10920), Twips(7350));
    setAutoFillBackground(true);
    ctl_.build({
        {"Shape1", CtlKind::Box, 1560, 1200, 7815, 4575},
        {"Line1", CtlKind::HLine, 1560, 2040, 7800, 30},
        {"Label1", CtlKind::Label, 3060, 1380, 4815, 495, "Vardenel", kGothic, 24},
        {"opt1", CtlKind::PushOpt, 2040, 2460, 3255, 435, "新規建物の計算"},
        {"opt2", CtlKind::PushOpt, 5640, 2460, 3255, 435, "既計算建物の再計算"},
        {"Label3", CtlKind::Label, 2040, 3000, 1155, 195, "件名(ﾌｧｲﾙ名)"},
        {"lbl3", CtlKind::Label, 3180, 3000, 2175, 195, "件名を入力してください。"},
        {"Label2", CtlKind::Label, 5700, 3000, 975, 195, "件名の選択"},
        {"lbl2", CtlKind::Label, 6720, 3000, 2175, 195, "件名を選択してください。"},
        {"txt_Kenmei", CtlKind::Text, 2040, 3240, 3255, 285, "", kGothic, 9.75},
        {"cmd1", CtlKind::Button, 2040, 3720, 3255, 435, "計　算"},
        {"opt3", CtlKind::PushOpt, 5640, 4860, 3255, 435, "件名（計算データ）の削除"},
        {"cmd2", CtlKind::Button, 2040, 4860, 3255, 435, "終　了"},
        {"lbl1", CtlKind::Label, 5880, 5340, 2895, 195, "削除する件名を選択してください。"},
    });
    ctl_.get<QFrame>("Shape1")->setLineWidth(2);
    auto* title = ctl_.get<QLabel>("Label1");
    SetTextColour(title, RoleColor(PaletteRole::Title));
    title->setAlignment(Qt::AlignCenter);
    for (const char* hint : {"lbl1", "lbl2", "lbl3"}) {
        auto* l = ctl_.get<QLabel>(hint);
        SetTextColour(l, RoleColor(PaletteRole::Help));
        l->hide();
    }
    auto* jobs = new JobList(this);
    file1_ = jobs;
    file1_->setObjectName(QStringLiteral("File1"));
    PlaceTwips(file1_, 5640, 3240, 3255, 1530);
    file1_->setEnabled(false);
    ctl_.add(QStringLiteral("File1"), file1_);

    TextBox* name = txt_Kenmei();
    name->setBordered(false);

    for (const char* o : {"opt1", "opt2", "opt3"}) mode_.add(ctl_.get<PushOption>(o));
    opt1()->onClick = [this] { modeNew(); };
    opt2()->onClick = [this] { modeRecalc(); };
    opt3()->onClick = [this] { modeDelete(); };
    connect(ctl_.get<QPushButton>("cmd1"), &QPushButton::clicked, this, [this] { Calculate(); });
    connect(ctl_.get<QPushButton>("cmd2"), &QPushButton::clicked, this, [this] { End(); });
    jobs->onPick = [this](int row) { Pick(file1_->item(row)->text()); };
    connect(file1_, &QListWidget::currentRowChanged, this, [this, jobs](int row) {
        if (jobs->quiet || row < 0) return;
        Pick(file1_->item(row)->text());
    });
}

Form19::~Form19() = default;

void Form19::Load(const QString& reopening) {
    State().CurrentFolder = State().ProgramFolder;
    resolveCutSaves(reopening);
    RefreshList();
}

void Form19::Activate() { State().CurrentFolder = State().ProgramFolder; }

void Form19::RefreshList() {
    auto* jobs = static_cast<JobList*>(file1_);
    QScopedValueRollback<bool> hush(jobs->quiet, true);
    file1_->clear();
    QDir dir(State().ProgramFolder);
    const auto entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& fi : entries) {
        if (fi.fileName().contains('.') || fi.isHidden()) continue;
        file1_->addItem(fi.fileName());
    }
    file1_->setCurrentRow(-1);
}

void Form19::modeNew() {
    // A new job entered to read only (its lock could not be made) stays,
    // its windows hidden with what was typed: its name typed again, as its
    // refusals advise, enters it again with them.
    if (!keepsNewJobToRead()) {
        main_->closeWorkWindows();
        enteredJob_.clear();
        lock_->release();
    }
    TextBox* name = txt_Kenmei();
    name->setBordered(true);
    name->setEnabled(true);
    name->setFocus();
    file1_->setEnabled(false);
    name->clear();
    ctl_.widget("lbl1")->hide();
    ctl_.widget("lbl2")->hide();
    ctl_.widget("lbl3")->show();
    ctl_.widget("cmd1")->setEnabled(true);
}

void Form19::modeRecalc() {
    file1_->setEnabled(true);
    TextBox* name = txt_Kenmei();
    name->clear();
    name->setBordered(false);
    name->setEnabled(false);
    ctl_.widget("lbl1")->hide();
    ctl_.widget("lbl3")->hide();
    ctl_.widget("lbl2")->show();
    ctl_.widget("cmd1")->setEnabled(true);
}

void Form19::modeDelete() {
    file1_->setEnabled(true);
    TextBox* name = txt_Kenmei();
    name->clear();
    name->setBordered(false);
    ctl_.widget("lbl1")->show();
    ctl_.widget("lbl2")->hide();
    ctl_.widget("lbl3")->hide();
    ctl_.widget("cmd1")->setEnabled(false);
}

void Form19::Pick(const QString& picked) {
    TextBox* name = txt_Kenmei();
    name->setEnabled(true);
    name->setText(picked);
    State().JobFilePath = JobFilePathFor(picked);
    if (opt2()->value()) {
        readJobFile(picked);
    } else if (opt3()->value()) {
        Ui().beep();
        MessageRequest r{QStringLiteral("削除しますか？"), QString::fromUtf8(kProgramName), MsgButtons::YesNo,
                         MsgAnswer::Yes, MsgIcon::None};
        if (Ui().message(r) != MsgAnswer::Yes) return;
        deleteJob(picked);
    }
}

void Form19::OpenAgain(const QString& job) {
    if (!opt2()->value()) opt2()->setValue(true);
    const QList<QListWidgetItem*> rows = file1_->findItems(job, Qt::MatchExactly);
    if (rows.isEmpty()) return;
    file1_->setCurrentItem(rows.first());
    // A pick refused has said why; "計　算" would only say it again, but for
    // a refusal left to it.
    if (failedPick_ == job && !failedPickLeftToCalculate_) return;
    Calculate();
}

namespace {

// "保存するときは、…" or "削除するときは、…", after the command refused.
QString AdviceFor(const QString& advice, FileCommand command = FileCommand::Store) {
    return AdviceForCommand(advice, command == FileCommand::Delete);
}

}  // namespace


Form19::LockState Form19::lockJob(const QString& job, JobLock& lock, bool opening) {
    notHeldMessage_.clear();
    notHeldAdvice_.clear();
    const JobLock::Outcome got = lock.acquire(JobFilePathFor(job));
    switch (got.result) {
        case JobLock::Result::Locked: return LockState::Locked;
        case JobLock::Result::HeldElsewhere:
            failedPickWhy_ = HeldElsewhere(job, got, false);
            ShowError(failedPickWhy_);
            return LockState::Refused;
        case JobLock::Result::Unremovable:
            // An opening says so once the job's files are known to be readable.
            notHeldAdvice_ = StuckLockAdvice(got, job, opening ? PickAgain() : NewJobAgain());
            notHeldMessage_ = StuckLock(job, got, opening ? StuckFor::Opening : StuckFor::NewJob);
            // Deleting the lock would not let this user store where the
            // job's files are another user's too: the message says both.
            if (opening) {
                const std::vector<ForeignFile> foreign =
                    FilesThisUserCannotChange(JobFilesOf(job), {DataFileFolder()});
                if (!foreign.empty()) {
                    notHeldAdvice_ = ForeignFilesAdvice(job, foreign, LockFileText(job));
                    notHeldMessage_ =
                        StuckLock(job, got, StuckFor::FactsOnly) + ForeignFilesMessage(job, foreign, notHeldAdvice_);
                }
            }
            if (!opening) ShowError(notHeldMessage_);
            return LockState::ReadOnly;
        case JobLock::Result::NotMade: break;
    }
    // No lock: the job is read and printed, never written, since another
    // window could open it meanwhile. An opening says so once the job's
    // files are known to be readable.
    if (got.cannotStore) {
        notHeldAdvice_ = opening ? WritableAdvice(job) : NewJobWritableAdvice();
        notHeldMessage_ = ReadOnlyFolder(job, opening);
    } else {
        notHeldAdvice_ = LockNotMadeAdvice(job, opening ? PickAgain() : NewJobAgain());
        notHeldMessage_ = LockNotMade(job, opening, got.why, AdviceFor(notHeldAdvice_));
    }
    if (!opening) ShowError(notHeldMessage_);
    return LockState::ReadOnly;
}

namespace {

// What an undo of a cut command did, told once it is done. quiet: a plain
// undo is not told (a file kept beside the job's always is).
void TellUndone(const QString& job, const CutCommit& cut, bool quiet) {
    const QString command = CutCommandName(cut.deleting);
    // A file kept beside the job's is always told, where it is and why.
    if (!cut.kept.empty()) {
        QString text = CutCommandEnded(job, command) + KeptFilesText(cut, command, false);
        // Only where a file was put back (or never changed): not where every
        // file was kept.
        const bool anyAsBefore = std::any_of(cut.touched.begin(), cut.touched.end(), [&cut](const QString& t) {
            return std::none_of(cut.kept.begin(), cut.kept.end(), [&t](const auto& k) { return k.first == t; });
        });
        if (anyAsBefore) text += OthersPutBack(command);
        text += CompareKeptFiles(command);
        Ui().message({text, QString::fromUtf8(kProgramName), MsgButtons::Ok, MsgAnswer::Ok, MsgIcon::Exclamation});
    } else if (cut.undone && !quiet) {
        Ui().message({CutCommandUndone(job, cut.deleting),
                      QString::fromUtf8(kProgramName), MsgButtons::Ok, MsgAnswer::Ok, MsgIcon::Exclamation});
    }
    // An answer or a take-back cut before it was written is named as what it
    // was: it changed nothing, and what it was for is not known yet.
    if (cut.cutAlone != CutCommit::Alone::None && !quiet)
        Ui().message({cut.cutAlone == CutCommit::Alone::TakeBack ? TakeBackCut(job) : AnswerNoteCut(job),
                      QString::fromUtf8(kProgramName), MsgButtons::Ok, MsgAnswer::Ok, MsgIcon::Exclamation});
}

}  // namespace

Form19::CutSave Form19::resolveCutSave(const QString& job, bool quiet, bool opening) {
    const QString journal = CommitJournalPath(JobFilePathFor(job));
    // Told before the journal goes.
    bool told = false;
    const CutCommit cut = ResolveCutCommit(journal, AllJobFilesOf(job), [&](const CutCommit& undone) {
        told = true;
        TellUndone(job, undone, quiet);
    });
    // A cut delete is named as one; a store (or a write that left no
    // journal to tell) keeps the store's words.
    const QString command = CutCommandName(cut.deleting);
    cutCommand_ = command;
    cutHeldWhy_.clear();
    // Nothing was undone: said once, with the way out, and again at 計　算.
    if (cut.journalHeld) {
        cutHeldWhy_ = CutJournalHeldOpen(job, command, journal);
        ShowError(cutHeldWhy_);
        return CutSave::Failed;
    }
    if (!cut.resolved && cut.cannotWrite && opening) {
        // Nothing can be written there: the job can still be read and
        // printed, as it was before that save where that can be told.
        notHeldAdvice_ = WritableAdvice(job);
        QString shown;
        if (cut.beforeKnown) {
            ReadJobFilesAsBefore(cut.before);
            shown = OpensAsBeforeCut(command);
            // Never a backup over what changed since the cut command.
            if (!cut.changedSince.isEmpty()) shown += QLatin1Char('\n') + KeptFilesText(cut, command, true);
        } else {
            QStringList files;
            for (const QString& t : cut.touched) files << QFileInfo(t).fileName();
            shown = OpensWithCutPart(command, files) + KeptFilesText(cut, command, false);
        }
        ShowError(CutNotUndoneReadOnly(job, command, cut.why, shown, AdviceFor(notHeldAdvice_)));
        return CutSave::ReadOnly;
    }
    if (!cut.resolved) {
        // A spoiled journal, or one that cannot be undone where the job is
        // not being opened (at the start, before a deletion).
        ShowError(CutNotUndone(job, command, cut.why, KeptFilesText(cut, command, false), journal, DataFileFolder()));
        return cut.cannotWrite ? CutSave::ReadOnly : CutSave::Failed;
    }
    if (!told) TellUndone(job, cut, quiet);
    return CutSave::Resolved;
}

Form19::CutDelete Form19::resolveCutDeletion(const QString& job, bool quiet) {
    const CutDeletion cut = ResolveCutDeletion(AllJobFilesOf(job));
    if (!cut.found) return CutDelete::None;
    if (!cut.resolved) {
        const bool decided = std::any_of(cut.left.begin(), cut.left.end(), [&job](const auto& f) {
            return QFileInfo(f.first).absoluteFilePath() == QFileInfo(JobFilePathFor(job)).absoluteFilePath();
        });
        ShowError(CutDeleteStuck(job, decided, cut.why) + SetAsideLines(cut.left));
        return CutDelete::Failed;
    }
    // A file kept beside the job's is always told, where it is and why.
    if (!cut.kept.empty()) {
        QString text = CutDeleteUndone(job) + QLatin1Char('\n');
        for (const auto& [file, earlier] : cut.kept) text += CutDeletePlacedFile(file, earlier);
        text += ComparePlacedFiles();
        Ui().message({text, QString::fromUtf8(kProgramName), MsgButtons::Ok, MsgAnswer::Ok, MsgIcon::Exclamation});
    } else if (cut.undone && !quiet) {
        Ui().message({CutDeleteUndone(job),
                      QString::fromUtf8(kProgramName), MsgButtons::Ok, MsgAnswer::Ok, MsgIcon::Exclamation});
    }
    if (!cut.finished) return CutDelete::Undone;
    // A job file there now belongs to a job made since under that name (a
    // window that did not see the cut deletion): what was finished were the
    // earlier job's files alone, and this job is whole.
    const QFileInfo now(JobFilePathFor(job));
    return now.exists() || now.isSymLink() ? CutDelete::None : CutDelete::Finished;
}

void Form19::resolveCutSaves(const QString& reopening) {
    // A deletion cut short first: a save is never cut after it began. The
    // job opened again at once is left to its pick, which says it once.
    for (const QString& job : JobsWithCutDeletion()) {
        if (job == reopening || lock_->holds(JobFilePathFor(job))) continue;
        JobLock lock;
        if (lock.acquire(JobFilePathFor(job)).result != JobLock::Result::Locked) continue;
        resolveCutDeletion(job);
    }
    const QString ending = QStringLiteral(".commit");
    // Filtered here, not by a name pattern: a pattern costs a regular
    // expression compiled at every start.
    const QStringList files = QDir(State().ProgramFolder).entryList(QDir::Files);
    for (const QString& name : files) {
        if (!name.endsWith(ending, Qt::CaseInsensitive)) continue;
        const QString job = name.chopped(ending.size());
        if (!IsValidJobName(job) || job == reopening || lock_->holds(JobFilePathFor(job))) continue;
        // A job another window has open is its own to resolve.
        JobLock lock;
        if (lock.acquire(JobFilePathFor(job)).result != JobLock::Result::Locked) continue;
        resolveCutSave(job, false, false);
    }
    // The lock of a deleted job whose removal failed then.
    RemoveLeftJobLocks(State().ProgramFolder, [](const QString& job) { return IsValidJobName(job); });
}

void Form19::noteJobFilesSeen(const QString& job) {
    for (const QString& path : JobFilesOf(job)) NoteFileSighted(path);
}

void Form19::deleteJob(const QString& picked) {
    // Never under a window that has the job open.
    const QString jobPath = JobFilePathFor(picked);
    const bool own = lock_->holds(jobPath);
    JobLock lock;
    if (!own) {
        const JobLock::Outcome got = lock.acquire(jobPath);
        if (got.result == JobLock::Result::HeldElsewhere) {
            ShowError(HeldElsewhere(picked, got, true));
            return;
        }
        // A lock this user cannot remove: the job is another user's to delete.
        if (got.result == JobLock::Result::Unremovable) {
            ShowError(StuckLock(picked, got, StuckFor::Deleting));
            return;
        }
    }
    // What a cut save or deletion left goes first, so that nothing of it
    // outlives the job.
    if (resolveCutSave(picked, true, false) != CutSave::Resolved) return;
    if (resolveCutDeletion(picked, true) == CutDelete::Failed) return;
    // Exactly this job's files: its nine item files by name, and its job
    // file. All of them or none (DeleteJobFiles), so that the job is never
    // left listed with some items' cases gone, and no new job of its name
    // takes over what is left.
    State().CurrentFolder = DataFileFolder();
    const JobDeletion d = DeleteJobFiles(AllJobFilesOf(picked));
    if (d.deleted && own) {
        enteredJob_.clear();
        lock_->release();
    }
    txt_Kenmei()->clear();
    RefreshList();
    State().CurrentFolder = State().ProgramFolder;
    if (!d.deleted && !d.kept.isEmpty()) {
        QString m = JobNotDeleted(picked, d.kept, d.why);
        // Set aside before the refusal, and still so.
        if (!d.left.empty())
            m += SetAsideNotNamedBack(SetAsideLines(d.left), d.leftWhy);
        ShowError(m);
    } else if (d.deleted && !d.left.empty()) {
        ShowError(JobDeletedFilesLeft(picked, SetAsideLines(d.left), d.leftWhy));
    }
}

bool Form19::readJobFile(const QString& picked) {
    const QString path = JobFilePathFor(picked);
    failedPick_ = picked;
    failedPickLeftToCalculate_ = false;
    ReadJobFilesAsBefore({});
    // Opened again, as the refusal of a file taken for UTF-8 advises: asked again.
    AskAgainHowToRead();
    // Locked before anything is read: a cut save is undone under the lock.
    const bool own = lock_->holds(path);
    JobLock lock;
    LockState locked = own ? LockState::Locked : lockJob(picked, lock, true);
    if (locked == LockState::Refused) return false;
    // A job whose files this user cannot replace is read and printed only:
    // known before anything is written, not at the first store.
    if (locked == LockState::Locked) {
        const std::vector<ForeignFile> foreign = FilesThisUserCannotChange(JobFilesOf(picked), {DataFileFolder()});
        if (!foreign.empty()) {
            notHeldAdvice_ = ForeignFilesAdvice(picked, foreign);
            notHeldMessage_ = ForeignFilesMessage(picked, foreign, notHeldAdvice_);
            locked = LockState::ReadOnly;
            lock.release();
        }
    }
    // A deletion cut short is finished or undone before the job is read.
    switch (resolveCutDeletion(picked)) {
        case CutDelete::None:
        case CutDelete::Undone: break;
        case CutDelete::Finished:
            RefreshList();
            failedPickWhy_ = JobDeletedNotOpened(picked);
            ShowError(CutDeleteFinished(picked));
            return false;
        case CutDelete::Failed:
            failedPickWhy_ = CutDeleteNotOpened(picked);
            return false;
    }
    const CutSave cut = resolveCutSave(picked);
    if (cut == CutSave::Failed) {
        failedPickWhy_ = cutHeldWhy_.isEmpty() ? CutCommandNotOpened(picked, cutCommand_) : cutHeldWhy_;
        return false;
    }
    JobFileContent content;
    QString why;
    if (!ReadJobFile(path, &content, &why)) {
        ReadJobFilesAsBefore({});
        failedPickWhy_ = JobFileNotOpened(picked, why);
        // Asked about just now (taken for UTF-8, or gone or changed after
        // the answer): 計　算 says why, once.
        failedPickLeftToCalculate_ = AskedHowToReadJustNow(path);
        if (!failedPickLeftToCalculate_)
            ShowError(JobFileUnread(picked, why));
        return false;
    }
    // Said once: a save left cut short has said it already.
    if (locked == LockState::ReadOnly && cut != CutSave::ReadOnly) ShowError(notHeldMessage_);
    // A job opened to read holds no lock, whatever becomes of its folder.
    if (cut == CutSave::ReadOnly || locked == LockState::ReadOnly) {
        lock_->release();
    } else if (!own) {
        lock_->adopt(lock);
    }
    failedPick_.clear();
    failedPickWhy_.clear();
    // The job this window opened to read, picked again (as its refusals
    // advise, to store once its folder takes changes): its windows stay
    // with what was typed in them, over its files as they are now.
    if (picked == enteredJob_ && main_->openedToRead() && main_->hasForm2()) {
        ForgetSeenFiles();
        takeJobKeepingInputs(content);
        main_->hideChild(main_->form2());
        enteredAdvice_ = lock_->holds(path) ? QString() : notHeldAdvice_;
        main_->SetOpenedToRead(!lock_->holds(path));
        return true;
    }
    main_->closeWorkWindows();
    ResetJobState();
    noteJobFilesSeen(picked);
    Form2* nav = main_->form2();
    main_->hideChild(nav);
    nav->clearOptions();
    // The ticks and cases go into the job's ticks and the items' books; an
    // item's window is built when the engineer first chooses it.
    EnterJobFile(content);
    // The current item is the last one read that has a number.
    for (ItemId id : BlockOrder())
        if (content.blocks.count(id) && Item(id).itemNo) State().CurrentItemNo = *Item(id).itemNo;
    main_->hideChild(nav);
    enteredJob_ = picked;
    enteredAdvice_ = lock_->holds(path) ? QString() : notHeldAdvice_;
    main_->SetOpenedToRead(!lock_->holds(path));
    return true;
}

void Form19::Calculate() {
    TextBox* name = txt_Kenmei();
    const QString job = name->text();
    if (job.isEmpty()) {
        ShowError(JobNameRefusal(job));
        if (opt2()->value()) {
            file1_->setFocus();
        } else {
            name->focusCaretAtStart();
        }
        return;
    }
    auto refuseName = [&](const QString& text) {
        ShowError(text);
        name->setEnabled(true);
        name->focusCaretAtStart();
    };
    if (const QString why = JobNameRefusal(job, opt2()->value() ? JobNameUse::Existing : JobNameUse::New); !why.isEmpty()) {
        refuseName(why);
        return;
    }
    if (job != enteredJob_) {
        // A job picked in the list that could not be opened: say why again,
        // rather than that its name is taken.
        if (opt2()->value() && job == failedPick_) {
            ShowError(failedPickWhy_);
            file1_->setFocus();
            return;
        }
        // A job other than the one the item windows belong to: it must not
        // take over another job's files, and no case of the earlier job may
        // reach it.
        // What a cut first save of this name left is undone first (under the
        // lock: a save of another window is its own), so that its files do
        // not count as an earlier job's.
        JobLock lock;
        bool locked = false;
        auto takeLock = [&] {
            if (!locked && lockJob(job, lock, false) == LockState::Refused) {
                name->setEnabled(true);
                name->focusCaretAtStart();
                return false;
            }
            locked = true;
            return true;
        };
        // Any name there, a link to nothing too: the journal is refused as a
        // pick refuses it, never passed over.
        if (const QFileInfo journal(CommitJournalPath(JobFilePathFor(job))); journal.exists() || journal.isSymLink()) {
            if (!takeLock()) return;
            if (resolveCutSave(job, true, false) != CutSave::Resolved) {
                name->setEnabled(true);
                name->focusCaretAtStart();
                return;
            }
        }
        if (QFileInfo::exists(JobFilePathFor(job)) || JobNameTakenInAnyCase(job)) {
            // A hidden job file is left out of the list: said, and how to show it.
            const QString hidden = HiddenFileTakingJobName(job);
            refuseName(hidden.isEmpty() ? JobNameTaken() : JobNameTakenByHiddenFile(hidden));
            return;
        }
        // Item files left by an earlier job of this name would show up as
        // its cases.
        QStringList left;
        for (const QString& item : JobFilesOf(job).mid(1)) {
            const QFileInfo fi(item);
            if (fi.exists() || fi.isSymLink()) left << fi.fileName();
        }
        if (!left.isEmpty()) {
            refuseName(EarlierItemFilesLeft(job, DataFileFolder(), left));
            return;
        }
        if (!takeLock()) return;
        // A new job has no files yet; what a cut first write left beside them
        // goes. A journal put there since is refused as above: a job whose
        // cut command cannot be undone is not entered.
        if (resolveCutSave(job, true, false) != CutSave::Resolved) {
            name->setEnabled(true);
            name->focusCaretAtStart();
            return;
        }
        ReadJobFilesAsBefore({});
        lock_->adopt(lock);
        enteredAdvice_ = lock_->holds(JobFilePathFor(job)) ? QString() : notHeldAdvice_;
        main_->closeWorkWindows();
        ResetJobState();
        noteJobFilesSeen(job);
    } else if (opt1()->value() && keepsNewJobToRead()) {
        // The new job entered to read, its name typed again: its lock is
        // asked for again, its windows kept.
        JobLock lock;
        if (lockJob(job, lock, false) == LockState::Refused) {
            name->setEnabled(true);
            name->focusCaretAtStart();
            return;
        }
        lock_->adopt(lock);
        enteredAdvice_ = lock_->holds(JobFilePathFor(job)) ? QString() : notHeldAdvice_;
    }
    enterJob(job);
}

bool Form19::keepsNewJobToRead() const {
    const QString path = JobFilePathFor(enteredJob_);
    return !enteredJob_.isEmpty() && main_->openedToRead() && !lock_->holds(path) && !QFileInfo::exists(path) &&
           !QFileInfo(path).isSymLink();
}

void Form19::enterJob(const QString& job) {
    main_->hideItemForms();
    main_->hideChild(this);
    Form2* nav = main_->form2();
    main_->showChild(nav, 0, 0);
    State().JobName = job;
    enteredJob_ = job;
    main_->SetOpenedToRead(!lock_->holds(JobFilePathFor(job)));
    State().CurrentFolder = DataFileFolder();
    for (const DesignItem& it : DesignItems()) {
        if (nav->option(it.id)->value()) {
            main_->showChild(main_->itemForm(it.id), 1815, 0);
            break;
        }
    }
}

void Form19::leaveJob() {
    ReadJobFilesAsBefore({});
    main_->closeWorkWindows();
    ResetJobState();
    enteredJob_.clear();
    lock_->release();
    State().JobName.clear();
    if (!opt2()->value()) opt2()->setValue(true);
    txt_Kenmei()->clear();
    RefreshList();
    main_->showChild(this, 0, 0);
}

namespace {
// Nothing at the job file's name, not even a link: the next store or delete
// writes it again from the window's cases.
bool JobFileGone(const QString& path) { return !QFileInfo::exists(path) && !QFileInfo(path).isSymLink(); }
}  // namespace

void Form19::ReadAgainKeepingInputs(FileCommand command) {
    const QString job = State().JobName;
    if (job.isEmpty() || job != enteredJob_) return;
    const QString path = JobFilePathFor(job);
    if (resolveCutSave(job) == CutSave::Failed) {
        leaveJob();
        return;
    }
    // A file these reads cannot take is put right and the refused command
    // pressed again: opening the job again would drop what was typed.
    const ReadsAfterRefusal after(command == FileCommand::Delete ? QStringLiteral("削除")
                                                                 : QStringLiteral("計算結果の保存"));
    JobFileContent content;
    QString why;
    if (!ReadJobFile(path, &content, &why)) {
        // The window stays on the job with its cases and what was typed: the
        // read has marked a file it could not read, so nothing is written
        // over it, and a job file gone is written again by the next store
        // or delete.
        if (!JobFileGone(path))
            ShowError(JobFileNotReread(job, why));
        else if (command == FileCommand::Delete)
            ShowError(JobFileGone(job, true));
        else
            ShowError(JobFileGone(job, false));
        return;
    }
    takeJobKeepingInputs(content);
}

void Form19::takeJobKeepingInputs(const JobFileContent& content) {
    // The selected slots and which are under change, before the books take
    // the job file's; the records each book holds, as its file last read
    // whole.
    std::array<bool, kItemCount> underChange{};
    std::array<QString, kItemCount> selectedCaption;
    std::array<std::vector<CaseRecord>, kItemCount> records;
    for (const DesignItem& it : DesignItems()) {
        const CaseBook& book = CaseBookOf(it.id);
        const int sel = book.selected();
        const auto i = static_cast<size_t>(it.id);
        underChange[i] = sel && book.tick(sel) != 1 && !book.caption(sel).isEmpty();
        selectedCaption[i] = book.caption(sel);
        records[i] = book.records;
    }
    EnterJobFile(content);
    for (const DesignItem& it : DesignItems()) {
        CaseBook& book = CaseBookOf(it.id);
        const auto i = static_cast<size_t>(it.id);
        if (main_->hasItemForm(it.id)) {
            ItemForm* form = main_->itemForm(it.id);
            const QString path = form->itemFile().path();
            if (!form->itemFile().exists()) {
                // Gone: the next store writes it again from the cases the
                // window holds; noted as gone, so that that store is let
                // through. One the window never read whole stays refused.
                if (UntakenRefusalOf(path) == UntakenRefusal::None) {
                    form->itemFile().load();
                    book.records = std::move(records[i]);
                }
            } else if (!form->Yomitori()) {
                // A file that cannot be read leaves its records as they
                // were: put back as it was read, it is that file again.
                book.records = std::move(records[i]);
            }
        }
        // The slot chosen stays chosen, and the case being changed is still
        // being changed, only where the slot holds what it held: a case
        // stored there meanwhile is not the engineer's to write over, and
        // the next store takes a free slot.
        const int sel = book.selected();
        if (!sel) continue;
        if (book.caption(sel) != selectedCaption[i]) {
            book.select(0);
            continue;
        }
        if (underChange[i]) book.setTick(sel, 0);
    }
    noteJobFilesSeen(State().JobName);
}

bool Form19::MayWrite(ItemId id, FileCommand command) {
    const QString targets[] = {ItemFilePath(id), JobFilePathFor(State().JobName)};
    QStringList changed;
    bool jobFileGone = false;
    for (const QString& path : targets) {
        switch (const FileGuard g = CheckBeforeWrite(path)) {
            case FileGuard::Ok: break;
            case FileGuard::NotHeld: {
                // Said with the way back to the start screen that keeps this
                // window's cases: the menu's 新規作成 closes them.
                const QString advice =
                    AdviceFor(KeepingCases(enteredAdvice_), command);
                ShowError(FileGuardRefusal(g, JobFileTitle(path), command) +
                          (advice.isEmpty() ? QString() : QLatin1Char('\n') + advice));
                return false;
            }
            case FileGuard::Changed:
                changed << JobFileTitle(path);
                jobFileGone = jobFileGone || (path == targets[1] && JobFileGone(path));
                break;
            case FileGuard::Refused:
            case FileGuard::HeldOpen:
            case FileGuard::ReadOnly: ShowError(FileGuardRefusal(g, JobFileTitle(path), command, path)); return false;
        }
    }
    if (changed.isEmpty()) return true;
    // A job file gone is told by the read that follows, alone: nothing can
    // be read again, and the press it advises writes the file.
    if (!jobFileGone)
        ShowError(FileGuardRefusal(FileGuard::Changed, changed.join(QStringLiteral("と")), command));
    // After the item window's own command has returned.
    QTimer::singleShot(0, this, [this, command] { ReadAgainKeepingInputs(command); });
    return false;
}

void Form19::End() {
    MessageRequest r{QStringLiteral("終了してもよろしいですか？"), QStringLiteral("確認"), MsgButtons::YesNo,
                     MsgAnswer::No, MsgIcon::None};
    if (Ui().message(r) != MsgAnswer::No) main_->requestEnd();
}

