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

QString LockFileText(const QString& job) { return QDir::toNativeSeparators(JobLockPath(JobFilePathFor(job))); }

// The refusal, with the holder of the lock where the lock says who it is,
// and the way out: a window known to live closes the job; only a holder the
// program cannot see (another computer's, one seen through another view of
// the folder or from another process-number space) may have its lock file
// removed. A lock that names nobody is not known to be any window's.
QString HeldElsewhere(const QString& job, const JobLock::Outcome& got, bool deleting) {
    const QString lockFile = LockFileText(job);
    if (got.held == JobLock::Holder::Unknown) {
        return (deleting ? QStringLiteral("件名「%1」のロックファイル「%2」は、書き込み中か壊れているため、件名を削除できません。")
                         : QStringLiteral("件名「%1」のロックファイル「%2」は、書き込み中か壊れています。"))
                   .arg(job, lockFile) +
               QStringLiteral("\n数秒たつと使えるようになるので、そのあとでやり直してください。\n"
                              "数秒たっても同じメッセージが出るときは、この件名を開いているウィンドウがないことを"
                              "確かめてから、ロックファイル「%1」を削除してください。")
                   .arg(lockFile);
    }
    // Another user's lock file that this user cannot open (made under umask
    // 077): whether that user's window has the job cannot be seen, so the way
    // out is that user's, or an administrator's. Its owner is named as a
    // lock this user may not remove names it.
    if (got.held == JobLock::Holder::Unreadable && got.onJobFile) {
        const QString jobFile = QDir::toNativeSeparators(JobFilePathFor(job));
        return (deleting ? QStringLiteral("件名「%1」のファイル「%2」は、このユーザーでは読み取れないため、件名を削除できません。")
                         : QStringLiteral("件名「%1」のファイル「%2」は、このユーザーでは読み取れません。"))
                   .arg(job, jobFile) +
               QStringLiteral("\n（ファイルの所有者：ユーザー「%1」）\n"
                              "この件名を開いているウィンドウがあるかどうか、確かめられません。\n"
                              "ユーザー「%1」がこの件名を開いているときは、そのウィンドウでメニューの「ﾌｧｲﾙ」→「閉じる」を選んでから、"
                              "やり直してください。\n"
                              "開いていないときは、ユーザー「%1」か管理者にファイル「%2」をこのユーザーが読み取れるようにしてもらってから、"
                              "やり直してください。")
                   .arg(got.owner, jobFile);
    }
    if (got.held == JobLock::Holder::Unreadable) {
        return (deleting ? QStringLiteral("件名「%1」のロックファイル「%2」は、このユーザーでは読み取れないため、件名を削除できません。")
                         : QStringLiteral("件名「%1」のロックファイル「%2」は、このユーザーでは読み取れません。"))
                   .arg(job, lockFile) +
               QStringLiteral("\n（ファイルの所有者：ユーザー「%1」）\n"
                              "この件名を開いているウィンドウがあるかどうか、確かめられません。\n"
                              "ユーザー「%1」がこの件名を開いているときは、そのウィンドウでメニューの「ﾌｧｲﾙ」→「閉じる」を選んでから、"
                              "やり直してください。\n"
                              "開いていないときは、ユーザー「%1」か管理者がロックファイル「%2」を削除するか、"
                              "このユーザーが読み取れるようにしてから、やり直してください。")
                   .arg(got.owner, lockFile);
    }
    // Another program's lock: removing the file would break that program's
    // exclusion, so the way out is to wait for it.
    if (got.held == JobLock::Holder::OtherProgram) {
        if (got.onJobFile)
            return (deleting ? QStringLiteral("件名「%1」のファイル「%2」は、ほかのプログラムがロックしているため、件名を削除できません。")
                             : QStringLiteral("件名「%1」のファイル「%2」は、ほかのプログラムがロックしています。"))
                       .arg(job, QDir::toNativeSeparators(JobFilePathFor(job))) +
                   QStringLiteral("\nそのプログラムがロックを解いてから、やり直してください。");
        return (deleting ? QStringLiteral("件名「%1」のロックファイル「%2」は、ほかのプログラムがロックしているため、件名を削除できません。")
                         : QStringLiteral("件名「%1」のロックファイル「%2」は、ほかのプログラムがロックしています。"))
                   .arg(job, lockFile) +
               QStringLiteral("\nそのプログラムがロックを解いてから、やり直してください。");
    }
    // Nothing of this program's at the lock's name: it is never removed
    // here, so the engineer moves it aside. The folder it lies in is named,
    // since the lock file's name alone looks like the program's own.
    if (got.held == JobLock::Holder::NotAFile || got.held == JobLock::Holder::Stranger) {
        QString what;
        switch (got.kind) {
            case JobLock::Kind::Folder: what = QStringLiteral("フォルダ"); break;
            case JobLock::Kind::Pipe: what = QStringLiteral("名前付きパイプ"); break;
            case JobLock::Kind::Device: what = QStringLiteral("デバイスファイル"); break;
            case JobLock::Kind::Socket: what = QStringLiteral("ソケット"); break;
            case JobLock::Kind::Link: what = QStringLiteral("シンボリックリンク"); break;
        }
        const QString m =
            got.held == JobLock::Holder::Stranger
                ? (deleting ? QStringLiteral("件名「%1」のロックファイル「%2」は、このプログラムが作ったものではないため、件名を削除できません。")
                            : QStringLiteral("件名「%1」のロックファイル「%2」は、このプログラムが作ったものではありません。"))
                      .arg(job, lockFile)
                : (deleting ? QStringLiteral("件名「%1」のロックファイル「%2」は、ファイルではなく%3のため、件名を削除できません。")
                            : QStringLiteral("件名「%1」のロックファイル「%2」は、ファイルではなく%3です。"))
                      .arg(job, lockFile, what);
        return m + QStringLiteral("\n「%1」をフォルダ「%2」の外に移すか、名前を変えてから、やり直してください。")
                       .arg(lockFile, QDir::toNativeSeparators(QFileInfo(JobLockPath(JobFilePathFor(job))).absolutePath()));
    }
    QString m;
    if (got.held == JobLock::Holder::Unseen) {
        m = (deleting ? QStringLiteral("件名「%1」は、このウィンドウからは見えないウィンドウで開かれているかもしれないため、削除できません。")
                      : QStringLiteral("件名「%1」は、このウィンドウからは見えないウィンドウで開かれているかもしれません。"))
                .arg(job);
    } else if (got.held == JobLock::Holder::WindowOrProgram) {
        // The system's lock is held, by a window this one cannot see or by
        // another program: the way out of each is said.
        const QString file = got.onJobFile ? QStringLiteral("ファイル「%1」").arg(QDir::toNativeSeparators(JobFilePathFor(job)))
                                           : QStringLiteral("ロックファイル「%1」").arg(lockFile);
        m = (deleting ? QStringLiteral("件名「%1」は、別のウィンドウで開かれているか、%2をほかのプログラムがロックしているため、削除できません。")
                      : QStringLiteral("件名「%1」は、別のウィンドウで開かれているか、%2をほかのプログラムがロックしています。"))
                .arg(job, file);
    } else {
        m = (deleting ? QStringLiteral("件名「%1」は、別のウィンドウで開かれているため削除できません。")
                      : QStringLiteral("件名「%1」は、別のウィンドウで開かれています。"))
                .arg(job);
    }
    if (!got.holder.isEmpty()) m += QStringLiteral("\n（%1）").arg(got.holder);
    switch (got.held) {
        case JobLock::Holder::Alive:
            // The start screen's button keeps the job open behind it.
            return m + QStringLiteral("\nこの件名を開いているウィンドウで、メニューの「ﾌｧｲﾙ」→「閉じる」か"
                                      "「ﾌｧｲﾙ」→「終了」を選ぶか、別の件名を開いてから、やり直してください。\n"
                                      "そのウィンドウの「＜ 起動画面」ボタンで起動画面に戻っても、件名は開いたままです。");
        case JobLock::Holder::OtherComputer:
            return m + QStringLiteral("\nそのコンピュータでこの件名を開いていないとき（電源が切れているときなど）は、"
                                      "ロックファイル「%1」を削除してかまいません。")
                           .arg(lockFile);
        case JobLock::Holder::WindowOrProgram:
            return m + QStringLiteral("\n別のウィンドウで開かれているときは、そのウィンドウでメニューの「ﾌｧｲﾙ」→「閉じる」を選んでから、"
                                      "ほかのプログラムがロックしているときは、そのプログラムがロックを解いてから、やり直してください。");
        case JobLock::Holder::Unseen:
        case JobLock::Holder::OtherProgram:
        case JobLock::Holder::NotAFile:
        case JobLock::Holder::Stranger:
        case JobLock::Holder::Unreadable:
        case JobLock::Holder::Unknown: break;
    }
    // Most often the lock came with a copy of the folder; a window through
    // another view of the folder, or in a container, is rarer.
    return m + QStringLiteral("\nよくある順に、次のことが考えられます。\n"
                              "・このフォルダは、件名を開いていたフォルダをロックファイルごとコピーしたものです。\n"
                              "・同じフォルダを別の経路（FUSE やオーバーレイのマウントなど）から開いたウィンドウが、"
                              "この件名を開いています。\n"
                              "・別のコンテナーで動いているウィンドウが、この件名を開いています。\n"
                              "フォルダをコピーしたときや、どのウィンドウでもこの件名を開いていないときは、"
                              "ロックファイル「%1」を削除してから、やり直してください。\n"
                              "ほかのウィンドウで開いているときは、そのウィンドウでメニューの「ﾌｧｲﾙ」→「閉じる」を選んでから、"
                              "やり直してください。")
                   .arg(lockFile);
}

// A lock no window holds that this user cannot remove (another user's, in a
// folder with the sticky bit): it never frees itself, so the engineer is
// told whose it is and who can remove it.
enum class StuckFor { Opening, NewJob, Deleting, FactsOnly };
QString StuckLock(const QString& job, const JobLock::Outcome& got, StuckFor asked) {
    const QString lockFile = LockFileText(job);
    QString m = QStringLiteral("件名「%1」のロックファイル「%2」は、閉じずに終わったウィンドウが残したもので、"
                               "どのウィンドウも使っていませんが、このユーザーでは削除できません。\n（ファイルの所有者：ユーザー「%3」")
                    .arg(job, lockFile, got.owner);
    if (!got.holder.isEmpty()) m += QStringLiteral("、%1").arg(got.holder);
    m += QStringLiteral("）\n");
    switch (asked) {
        case StuckFor::Opening:
            m += QStringLiteral("件名は、読み取りと印刷のためだけに開きます。計算結果の保存と削除はできません。\n");
            break;
        case StuckFor::NewJob:
            m += QStringLiteral("件名「%1」の計算結果の保存と削除はできません。\n").arg(job);
            break;
        case StuckFor::FactsOnly: return m;
        case StuckFor::Deleting:
            return m + QStringLiteral("件名は削除しませんでした。\nユーザー「%1」か管理者がロックファイル「%2」を削除してから、"
                                      "やり直してください。")
                           .arg(got.owner, lockFile);
    }
    return m + QStringLiteral("ユーザー「%1」か管理者がロックファイル「%2」を削除してから件名を開き直すと、"
                              "保存できるようになります。")
                   .arg(got.owner, lockFile);
}

// How a job opened to read is opened again to be written.
const char* const kPickAgain = "起動画面の「既計算建物の再計算」でこの件名を選び直してください。";
// The same, from a window that holds typed cases: picked again, the job
// keeps them; a new job likewise, its name typed again.
const char* const kPickAgainKeeping =
    "「＜ 起動画面」ボタンで起動画面に戻り、「既計算建物の再計算」でこの件名を選び直して「計　算」をクリックしてください。"
    "入力した値とケースは、このウィンドウにそのまま残ります。";
const char* const kNewJobAgainKeeping =
    "「＜ 起動画面」ボタンで起動画面に戻り、「新規建物の計算」でこの件名をもう一度入力して「計　算」をクリックしてください。"
    "入力した値とケースは、このウィンドウにそのまま残ります。";

// The advice of a job opened to read is said after the command it is for:
// "保存するときは、…" at the opening and a refused store, "削除するときは、…"
// at a refused delete.
QString AdviceFor(const QString& advice, FileCommand command = FileCommand::Store) {
    if (advice.isEmpty()) return {};
    return (command == FileCommand::Delete ? QStringLiteral("削除するときは、") : QStringLiteral("保存するときは、")) +
           advice;
}

// What to do about a folder that cannot be written, to store again.
// A lock file copied with the folder names the file it was made as, so the
// copy's is refused as one whose window cannot be seen: it goes first.
QString WritableAdvice(const QString& job,
                       const QString& first = QStringLiteral("フォルダに書き込めるようにしてから")) {
    const QString root = QDir::toNativeSeparators(State().ProgramFolder);
    return QStringLiteral("%4件名を開き直すか、"
                          "フォルダ「%1」をフォルダ「DataFile」ごと書き込める場所にコピーし、"
                          "プログラムをそのフォルダで起動して（vardenel --data コピー先のフォルダ）、そこで件名を開いてください。"
                          "コピーにロックファイル「%2.lock」があれば、それを削除してから開いてください。\n"
                          "件名を開き直すには、%3")
        .arg(root, job, QString::fromUtf8(kPickAgain), first);
}

// A new job is entered again from the start.
QString NewJobAgain() {
    return QStringLiteral("起動画面の「新規建物の計算」でこの件名をもう一度入力してください。");
}

QString NewJobWritableAdvice() {
    return QStringLiteral("フォルダに書き込めるようにしてから、%1").arg(NewJobAgain());
}

// A job in a folder that takes no change: read and printed, never written.
QString ReadOnlyFolder(const QString& job, bool opening) {
    const QString root = QDir::toNativeSeparators(State().ProgramFolder);
    if (!opening)
        return QStringLiteral("フォルダ「%1」に書き込めません。件名「%2」の計算結果は、保存も削除もできません。\n%3")
            .arg(root, job, AdviceFor(NewJobWritableAdvice()));
    return QStringLiteral("フォルダ「%1」に書き込めません。件名「%2」は、読み取りと印刷のためだけに開きます。\n"
                          "計算結果の保存と削除は、フォルダに書き込めるようになっても、件名を開き直すまでできません。\n%3")
        .arg(root, job, AdviceFor(WritableAdvice(job)));
}

// The job's files and folders this user cannot change (another user's files
// in a folder with the sticky bit, a folder it cannot write): what to do.
bool HasFolder(const std::vector<ForeignFile>& foreign) {
    return std::any_of(foreign.begin(), foreign.end(), [](const ForeignFile& f) { return f.folder; });
}

// stuckLock: the job's lock file, another user's too, that has to go first.
QString ForeignFilesAdvice(const QString& job, const std::vector<ForeignFile>& foreign, const QString& stuckLock = {}) {
    QStringList owners;
    for (const ForeignFile& f : foreign)
        if (!owners.contains(QStringLiteral("ユーザー「%1」").arg(f.owner))) owners << QStringLiteral("ユーザー「%1」").arg(f.owner);
    const QString lock = stuckLock.isEmpty() ? QString() : QStringLiteral("ロックファイル「%1」を削除し、").arg(stuckLock);
    return WritableAdvice(job, QStringLiteral("%1か管理者に、%2これらの%3をこのユーザーのものにしてもらってから")
                                   .arg(owners.join(QStringLiteral("、")), lock,
                                        HasFolder(foreign) ? QStringLiteral("ファイルやフォルダ") : QStringLiteral("ファイル")));
}

QString ForeignFilesMessage(const QString& job, const std::vector<ForeignFile>& foreign, const QString& advice) {
    QString m = QStringLiteral("件名「%1」の次の%2は別のユーザーのもので、このユーザーでは書き換えられません。\n")
                    .arg(job, HasFolder(foreign) ? QStringLiteral("ファイルやフォルダ") : QStringLiteral("ファイル"));
    for (const ForeignFile& f : foreign)
        m += (f.folder ? QStringLiteral("フォルダ「%1」（所有者：ユーザー「%2」、このユーザーはファイルを作成できません）\n")
                       : QStringLiteral("ファイル「%1」（所有者：ユーザー「%2」）\n"))
                 .arg(QDir::toNativeSeparators(f.path), f.owner);
    if (std::any_of(foreign.begin(), foreign.end(), [](const ForeignFile& f) { return !f.folder; }))
        m += QStringLiteral("フォルダにスティッキービットがあるため、ほかのユーザーのファイルは置き換えも削除もできません。\n");
    return m + QStringLiteral("件名は、読み取りと印刷のためだけに開きます。計算結果の保存と削除はできません。\n") +
           AdviceFor(advice);
}

// Where each file of a deletion lies under the name it was set aside under.
QString SetAsideLines(const std::vector<std::pair<QString, QString>>& left) {
    QStringList lines;
    for (const auto& [file, aside] : left)
        lines << QStringLiteral("ファイル「%1」は「%2」という名前で残っています。")
                     .arg(QFileInfo(file).fileName(), QDir::toNativeSeparators(aside));
    return lines.join(QLatin1Char('\n'));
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
            notHeldAdvice_ = QStringLiteral("ユーザー「%1」か管理者がロックファイル「%2」を削除してから、%3")
                                 .arg(got.owner, LockFileText(job),
                                      opening ? QString::fromUtf8(kPickAgain) : NewJobAgain());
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
        notHeldAdvice_ = QStringLiteral("ロックファイル「%1」を作成できるようにしてから（ディスクの空きを作るなど）、%2")
                             .arg(LockFileText(job), opening ? QString::fromUtf8(kPickAgain) : NewJobAgain());
        // A new job has nothing yet to read or print.
        notHeldMessage_ = (opening ? QStringLiteral("件名「%1」のロックファイル「%2」を作成できませんでした。\n%3\n"
                                                    "別のウィンドウでもこの件名を開けるため、このウィンドウでは読み取りと印刷のためだけに開きます。"
                                                    "計算結果の保存と削除はできません。\n%4")
                                   : QStringLiteral("件名「%1」のロックファイル「%2」を作成できませんでした。\n%3\n"
                                                    "別のウィンドウでも同じ件名を使えるため、このウィンドウでは、件名「%1」の"
                                                    "計算結果は保存も削除もできません。\n%4"))
                              .arg(job, LockFileText(job), got.why, AdviceFor(notHeldAdvice_));
    }
    if (!opening) ShowError(notHeldMessage_);
    return LockState::ReadOnly;
}

namespace {

// What the undo kept as it found it, one sentence a file: the file, and where
// its earlier version is now. reading: the job opens to read, with the files
// that changed since the cut command read as they are.
QString KeptFilesText(const CutCommit& cut, const QString& command, bool reading) {
    QString text;
    auto earlierOf = [&cut](const QString& target) {
        for (const auto& [t, earlier] : cut.kept)
            if (t == target) return earlier;
        return QString();
    };
    if (reading) {
        for (const QString& target : cut.changedSince) {
            text += (cut.removedSince.contains(target)
                         ? QStringLiteral("ファイル「%1」は、途中で終わった%2のあとで削除されているため、ないものとして読み取ります。")
                         : QStringLiteral("ファイル「%1」は、途中で終わった%2のあとで書き換えられているため、そのまま読み取ります。"))
                        .arg(QDir::toNativeSeparators(target), command);
            if (const QString earlier = earlierOf(target); !earlier.isEmpty())
                text += QStringLiteral("%1の前のファイルは「%2」として残してあります。").arg(command, QDir::toNativeSeparators(earlier));
            text += QLatin1Char('\n');
        }
        return text;
    }
    for (const auto& [target, earlier] : cut.kept) {
        if (cut.removedSince.contains(target)) {
            text += QStringLiteral("ファイル「%1」は、途中で終わった%2のあとで削除されていたため、削除されたままにしました。"
                                   "%2の前のファイルは「%3」として残してあります。\n")
                        .arg(QDir::toNativeSeparators(target), command, QDir::toNativeSeparators(earlier));
            continue;
        }
        text += earlier.isEmpty()
                    ? QStringLiteral("ファイル「%1」は、途中で終わった%2のあとで作られていたため、そのまま残しました"
                                     "（%2の前にはなかったファイルです）。\n")
                          .arg(QDir::toNativeSeparators(target), command)
                    : QStringLiteral("ファイル「%1」は、途中で終わった%2のあとで書き換えられていたため、書き換えられたまま残しました。"
                                     "%2の前のファイルは「%3」として残してあります。\n")
                          .arg(QDir::toNativeSeparators(target), command, QDir::toNativeSeparators(earlier));
    }
    return text;
}

// What an undo of a cut command did, told once it is done. quiet: a plain
// undo is not told (a file kept beside the job's always is).
void TellUndone(const QString& job, const CutCommit& cut, bool quiet) {
    const QString command = cut.deleting ? QStringLiteral("削除") : QStringLiteral("保存");
    // A file kept beside the job's is always told, where it is and why.
    if (!cut.kept.empty()) {
        QString text = QStringLiteral("件名「%1」の前回の%2は途中で終わっていました。\n").arg(job, command) +
                       KeptFilesText(cut, command, false);
        // Only where a file was put back (or never changed): not where every
        // file was kept.
        const bool anyAsBefore = std::any_of(cut.touched.begin(), cut.touched.end(), [&cut](const QString& t) {
            return std::none_of(cut.kept.begin(), cut.kept.end(), [&t](const auto& k) { return k.first == t; });
        });
        if (anyAsBefore) text += QStringLiteral("ほかのファイルは%1の前の状態に戻しました。\n").arg(command);
        text += QStringLiteral("書き換えられたファイルと%1の前のファイルを見比べて、件名のケースが正しいか確かめてください。").arg(command);
        Ui().message({text, QString::fromUtf8(kProgramName), MsgButtons::Ok, MsgAnswer::Ok, MsgIcon::Exclamation});
    } else if (cut.undone && !quiet) {
        Ui().message({cut.deleting ? QStringLiteral("件名「%1」の前回の削除は途中で終わっていたため、削除前の状態に戻しました。\n"
                                                    "最後に削除したケースが残っているか確かめて、必要ならもう一度削除してください。")
                                         .arg(job)
                                   : QStringLiteral("件名「%1」の前回の保存は途中で終わっていたため、保存前の状態に戻しました。\n"
                                                    "最後に保存したケースが残っているか確かめてください。")
                                         .arg(job),
                      QString::fromUtf8(kProgramName), MsgButtons::Ok, MsgAnswer::Ok, MsgIcon::Exclamation});
    }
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
    const QString command = cut.deleting ? QStringLiteral("削除") : QStringLiteral("保存");
    cutCommand_ = command;
    if (!cut.resolved && cut.cannotWrite && opening) {
        // Nothing can be written there: the job can still be read and
        // printed, as it was before that save where that can be told.
        notHeldAdvice_ = WritableAdvice(job);
        QString shown;
        if (cut.beforeKnown) {
            ReadJobFilesAsBefore(cut.before);
            shown = QStringLiteral("件名は、途中で終わった%1の前の状態で、読み取りと印刷のためだけに開きます。").arg(command);
            // Never a backup over what changed since the cut command.
            if (!cut.changedSince.isEmpty()) shown += QLatin1Char('\n') + KeptFilesText(cut, command, true);
        } else {
            QStringList files;
            for (const QString& t : cut.touched) files << QFileInfo(t).fileName();
            shown = QStringLiteral("件名は読み取りと印刷のためだけに開きますが、%1の前の状態を読み取れないため、"
                                   "表示と印刷の内容には途中で終わった%1の一部が含まれているかもしれません。\n"
                                   "その%1で書き換えられた可能性のあるファイル：%2\n")
                        .arg(command, files.join(QStringLiteral("、"))) +
                    KeptFilesText(cut, command, false);
        }
        ShowError(QStringLiteral("件名「%1」の途中で終わった%2を、フォルダに書き込めないため元に戻せませんでした。\n%3\n"
                                 "%4計算結果の保存と削除は、フォルダに書き込めるようになっても、件名を開き直すまでできません。\n%5")
                      .arg(job, command, cut.why, shown, AdviceFor(notHeldAdvice_)));
        return CutSave::ReadOnly;
    }
    if (!cut.resolved) {
        // A spoiled journal, or one that cannot be undone where the job is
        // not being opened (at the start, before a deletion).
        ShowError(QStringLiteral("件名「%1」の途中で終わった%2を元に戻せませんでした。\n%3\n%4"
                                 "ファイル「%5」と、フォルダ「%6」の件名「%1」のファイルを確かめてください。")
                      .arg(job, command, cut.why, KeptFilesText(cut, command, false), QDir::toNativeSeparators(journal),
                           QDir::toNativeSeparators(DataFileFolder())));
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
        ShowError((decided ? QStringLiteral("件名「%1」の途中で終わった削除を、最後まで終えられませんでした。\n%2\n")
                           : QStringLiteral("件名「%1」の途中で終わった削除を元に戻せませんでした。\n%2\n"))
                      .arg(job, cut.why) +
                  SetAsideLines(cut.left));
        return CutDelete::Failed;
    }
    // A file kept beside the job's is always told, where it is and why.
    if (!cut.kept.empty()) {
        QString text = QStringLiteral("件名「%1」の前回の削除は途中で終わっていたため、削除前の状態に戻しました。"
                                      "件名は削除されていません。\n")
                           .arg(job);
        for (const auto& [file, earlier] : cut.kept)
            text += QStringLiteral("ファイル「%1」は、途中で終わった削除のあとで同じ名前のファイルが置かれていたため、"
                                   "置かれたファイルをそのまま残しました。削除の前のファイルは「%2」として残してあります。\n")
                        .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(earlier));
        text += QStringLiteral("置かれたファイルと削除の前のファイルを見比べて、件名のケースが正しいか確かめてください。");
        Ui().message({text, QString::fromUtf8(kProgramName), MsgButtons::Ok, MsgAnswer::Ok, MsgIcon::Exclamation});
    } else if (cut.undone && !quiet) {
        Ui().message({QStringLiteral("件名「%1」の前回の削除は途中で終わっていたため、削除前の状態に戻しました。"
                                     "件名は削除されていません。")
                          .arg(job),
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
        QString m = QStringLiteral("件名「%1」の次のファイルを削除できないため、件名を削除しませんでした。"
                                   "どのファイルも削除していません。\n%2\n%3")
                        .arg(picked, d.kept.join('\n'), d.why.join('\n'));
        // Set aside before the refusal, and still so.
        if (!d.left.empty())
            m += QStringLiteral("\n削除のために名前を変えた次のファイルは、元の名前に戻せませんでした。\n%1\n%2\n"
                                "この件名をもう一度選ぶか、プログラムを起動し直すと、元の名前に戻します。")
                     .arg(SetAsideLines(d.left), d.leftWhy.join('\n'));
        ShowError(m);
    } else if (d.deleted && !d.left.empty()) {
        ShowError(QStringLiteral("件名「%1」を削除しましたが、次のファイルを削除できませんでした。"
                                 "プログラムを次に起動したときに、もう一度削除します。\n%2\n%3")
                      .arg(picked, SetAsideLines(d.left), d.leftWhy.join('\n')));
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
            failedPickWhy_ = QStringLiteral("件名「%1」は削除されているため、開けません。").arg(picked);
            ShowError(QStringLiteral("件名「%1」の前回の削除は途中で終わっていたため、削除を最後まで終えました。").arg(picked));
            return false;
        case CutDelete::Failed:
            failedPickWhy_ = QStringLiteral("件名「%1」の前回の削除が途中で終わったままのため、開けません。").arg(picked);
            return false;
    }
    const CutSave cut = resolveCutSave(picked);
    if (cut == CutSave::Failed) {
        failedPickWhy_ = QStringLiteral("件名「%1」の途中で終わった%2を元に戻せなかったため、開けません。").arg(picked, cutCommand_);
        return false;
    }
    JobFileContent content;
    QString why;
    if (!ReadJobFile(path, &content, &why)) {
        ReadJobFilesAsBefore({});
        failedPickWhy_ = QStringLiteral("「%1」は件名のファイルとして読み込めなかったため、開けません。\n%2").arg(picked, why);
        // Asked about just now (taken for UTF-8, or gone or changed after
        // the answer): 計　算 says why, once.
        failedPickLeftToCalculate_ = AskedHowToReadJustNow(path);
        if (!failedPickLeftToCalculate_)
            ShowError(QStringLiteral("「%1」は件名のファイルとして読み込めませんでした。\n%2").arg(picked, why));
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
    if (const QString why = JobNameRefusal(job); !why.isEmpty()) {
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
        if (QFileInfo::exists(JobFilePathFor(job))) {
            refuseName(QStringLiteral("その件名は既に使われています。"));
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
            refuseName(QStringLiteral("件名「%1」の以前の計算データのファイルが残っているため、この件名は使えません。\n"
                                      "フォルダ「%2」の次のファイルを移すか削除してください。\n%3")
                           .arg(job, QDir::toNativeSeparators(DataFileFolder()), left.join('\n')));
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
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            ShowError(QStringLiteral("件名のファイル「%1」を読み込み直せませんでした。入力した値とケースは、このウィンドウにそのまま残しています。\n%2")
                          .arg(job, why));
        else if (command == FileCommand::Delete)
            ShowError(QStringLiteral("件名のファイル「%1」がなくなっています。入力した値とケースは、このウィンドウにそのまま残しています。\n"
                                     "もう一度「削除」をクリックすると、ケースを削除して、このウィンドウの残りのケースで件名のファイルを作り直します。")
                          .arg(job));
        else
            ShowError(QStringLiteral("件名のファイル「%1」がなくなっています。入力した値とケースは、このウィンドウにそのまま残しています。\n"
                                     "「計算結果の保存」をクリックすると、このウィンドウのケースで件名のファイルを作り直します。")
                          .arg(job));
        return;
    }
    takeJobKeepingInputs(content);
}

void Form19::takeJobKeepingInputs(const JobFileContent& content) {
    // The slots under change, before the books take the job file's; the
    // records each book holds, as its file last read whole.
    std::array<bool, kItemCount> underChange{};
    std::array<std::vector<CaseRecord>, kItemCount> records;
    for (const DesignItem& it : DesignItems()) {
        const CaseBook& book = CaseBookOf(it.id);
        const int sel = book.selected();
        underChange[static_cast<size_t>(it.id)] = sel && book.tick(sel) != 1 && !book.caption(sel).isEmpty();
        records[static_cast<size_t>(it.id)] = book.records;
    }
    EnterJobFile(content);
    for (const DesignItem& it : DesignItems()) {
        CaseBook& book = CaseBookOf(it.id);
        const int sel = book.selected();
        if (main_->hasItemForm(it.id)) {
            ItemForm* form = main_->itemForm(it.id);
            // A file that cannot be read leaves its records as they were:
            // put back as it was read, it is that file again.
            if (form->itemFile().exists() && !form->Yomitori())
                book.records = std::move(records[static_cast<size_t>(it.id)]);
        }
        // The case being changed is still being changed.
        if (underChange[static_cast<size_t>(it.id)] && !book.caption(sel).isEmpty()) book.setTick(sel, 0);
    }
    noteJobFilesSeen(State().JobName);
}

bool Form19::MayWrite(ItemId id, FileCommand command) {
    const QString targets[] = {ItemFilePath(id), JobFilePathFor(State().JobName)};
    QStringList changed;
    for (const QString& path : targets) {
        switch (const FileGuard g = CheckBeforeWrite(path)) {
            case FileGuard::Ok: break;
            case FileGuard::NotHeld: {
                // Said with the way back to the start screen that keeps this
                // window's cases: the menu's 新規作成 closes them.
                const QString advice =
                    AdviceFor(QString(enteredAdvice_)
                                  .replace(QString::fromUtf8(kPickAgain), QString::fromUtf8(kPickAgainKeeping))
                                  .replace(NewJobAgain(), QString::fromUtf8(kNewJobAgainKeeping)),
                              command);
                ShowError(FileGuardRefusal(g, JobFileTitle(path), command) +
                          (advice.isEmpty() ? QString() : QLatin1Char('\n') + advice));
                return false;
            }
            case FileGuard::Changed: changed << JobFileTitle(path); break;
            case FileGuard::Refused:
            case FileGuard::ReadOnly: ShowError(FileGuardRefusal(g, JobFileTitle(path), command, path)); return false;
        }
    }
    if (changed.isEmpty()) return true;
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

