#pragma once
// Form19: where work on a job begins (new job, re-calculation, deletion).
// A re-calculation pick reads the job file into the job's ticks and books.
#include <QWidget>

#include <memory>

#include "common/design_item.h"
#include "items/framework/case_book.h"
#include "items/framework/controls.h"
#include "items/framework/form_builder.h"
#include "items/framework/shell_services.h"
#include "job/job_file.h"

class QListWidget;
class MDIForm1;
class JobLock;

class Form19 : public QWidget {
public:
    explicit Form19(MDIForm1* main);
    ~Form19() override;
    // reopening: a job opened again at once after (its pick resolves what a
    // cut command left there, and says it).
    void Load(const QString& reopening = {});
    void Activate();

    PushOption* opt1() const { return ctl_.get<PushOption>("opt1"); }
    PushOption* opt2() const { return ctl_.get<PushOption>("opt2"); }
    PushOption* opt3() const { return ctl_.get<PushOption>("opt3"); }
    TextBox* txt_Kenmei() const { return ctl_.get<TextBox>("txt_Kenmei"); }
    QListWidget* File1() const { return file1_; }
    QWidget* control(const QString& name) const { return ctl_.widget(name); }

    void Calculate();  // cmd1 "計　算"
    void End();        // cmd2 "終　了"
    // Whether a store or delete in the item may write its item file and the
    // job file (see ShellServices::MayWrite).
    bool MayWrite(ItemId id, FileCommand command);
    // The open job's cases read again from its files after a store or
    // delete was refused, the item windows kept with what was typed in them:
    // a slot under change stays so. A job file that cannot be read, or is
    // gone, leaves the window on the job as it was, after a message.
    // command: the refused one, whose press again the way out of a file that
    // cannot be read names.
    void ReadAgainKeepingInputs(FileCommand command = FileCommand::Store);
    void RefreshList();
    void Pick(const QString& name);  // a pick in the list
    // The job picked in the list and entered, as the engineer would.
    void OpenAgain(const QString& job);

private:
    void modeNew();
    void modeRecalc();
    void modeDelete();
    // The entered job is a new one opened to read (no lock could be had, no
    // job file yet): "新規建物の計算" keeps its windows for its name typed again.
    bool keepsNewJobToRead() const;
    bool readJobFile(const QString& name);
    // The books take the job file's content, each built item window its
    // file's records; what was typed stays, a slot under change stays so.
    void takeJobKeepingInputs(const JobFileContent& content);
    void deleteJob(const QString& name);
    void enterJob(const QString& name);
    // Back to the start with no job: its windows closed, its lock given up.
    void leaveJob();
    // Takes the job's lock into lock. Refused after a message when another
    // window has the job open. ReadOnly when no lock can be had (a folder
    // that takes no change, a full disk, a lock nobody holds that cannot be
    // removed): the job opens to read and print (an opening leaves its
    // message, notHeldMessage_, to its caller).
    enum class LockState { Locked, ReadOnly, Refused };
    LockState lockJob(const QString& name, JobLock& lock, bool opening);
    // Undoes what a cut save of the job left (the job locked), with a
    // message when it cannot be done: ReadOnly when nothing can be written
    // there (a job being opened still opens, to read and print). quiet: no
    // word of a save undone (a file kept as changed since is always told).
    // opening: the job is being opened.
    enum class CutSave { Resolved, ReadOnly, Failed };
    CutSave resolveCutSave(const QString& name, bool quiet = false, bool opening = true);
    // Every job whose save was cut short, at the program's start.
    void resolveCutSaves(const QString& reopening);
    // Finishes or undoes a deletion of the job that was cut short (the job
    // locked), with a message when it cannot be done. quiet: no word of a
    // deletion undone.
    enum class CutDelete { None, Undone, Finished, Failed };
    CutDelete resolveCutDeletion(const QString& name, bool quiet = false);
    void noteJobFilesSeen(const QString& name);

    MDIForm1* main_;
    ControlSet ctl_;
    OptionGroup mode_{OptionGroup::TabStops::Every};
    QListWidget* file1_ = nullptr;
    QString enteredJob_;  // the job the item windows belong to
    // Held while a job is entered, unless it was opened to read. Kept out of
    // this header, which every test of a window includes.
    std::unique_ptr<JobLock> lock_;
    // A job opened to read (no lock could be had): what was said at the
    // opening, and what to do to store.
    QString notHeldMessage_;
    QString notHeldAdvice_;
    // The advice of the job the item windows belong to: a later pick that
    // opens nothing leaves it as it was.
    QString enteredAdvice_;
    // The last pick that opened nothing, and why: "計　算" says it again.
    QString failedPick_;
    QString failedPickWhy_;
    // That pick said nothing: its refusal was left to "計　算" (a file asked
    // about just then).
    bool failedPickLeftToCalculate_ = false;
    QString cutCommand_;  // the last cut command resolved: 保存 or 削除
    QString cutHeldWhy_;  // what it said where another program held its journal
};
