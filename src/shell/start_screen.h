#pragma once
// Form19: where work on a job begins (new job, re-calculation, deletion).
// Also writes the job file (FileSave) and reads it on a re-calculation pick.
#include <QWidget>

#include "items/framework/controls.h"
#include "items/framework/form_builder.h"

class QListWidget;
class MDIForm1;

class Form19 : public QWidget {
public:
    explicit Form19(MDIForm1* main);
    void Load();
    void Activate();

    PushOption* opt1() const { return ctl_.get<PushOption>("opt1"); }
    PushOption* opt2() const { return ctl_.get<PushOption>("opt2"); }
    PushOption* opt3() const { return ctl_.get<PushOption>("opt3"); }
    TextBox* txt_Kenmei() const { return ctl_.get<TextBox>("txt_Kenmei"); }
    QListWidget* File1() const { return file1_; }
    QWidget* control(const QString& name) const { return ctl_.widget(name); }

    void Calculate();  // cmd1 "計　算"
    void End();        // cmd2 "終　了"
    bool FileSave();
    void RefreshList();
    void Pick(const QString& name);  // a pick in the list

private:
    void modeNew();
    void modeRecalc();
    void modeDelete();
    void readJobFile(const QString& name);
    void deleteJob(const QString& name);

    MDIForm1* main_;
    ControlSet ctl_;
    OptionGroup mode_{OptionGroup::TabStops::Every};
    QListWidget* file1_ = nullptr;
    QString enteredJob_;  // the job the item windows belong to
};
