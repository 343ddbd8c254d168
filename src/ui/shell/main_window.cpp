/*
 * Builds a QMdiArea and puts every screen into it as a frameless subwindow, created on first use
 * and held in QPointer fields, so a child deleted elsewhere reads as absent. The menu commands
 * close the navigator, item forms, start screen and previews through helpers before a fresh start
 * screen is built. A global pointer and SetShell register the window; the ShellServices overrides
 * pass item-form requests on to the start screen, the preview host or the item form.
 * activeChildChanged swaps the menu bar between the main menus and a preview's menus whenever the
 * active child changes or a preview closes.
 */
#include "shell/main_window.h"

#include <QTimer>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "common/fonts.h"
#include "common/state.h"
#include "common/twips.h"
#include "common/ui_seam.h"
#include "items/framework/item_form.h"
#include "job/file_guard.h"
#include "job/file_messages.h"
#include "job/job_file.h"
#include "items/framework/item_registry.h"
#include "items/item_forms.h"
#include "items/item_sheets.h"
#include "shell/guide.h"
#include "shell/navigator.h"
#include "shell/preview_host.h"
#include "shell/preview_window.h"
#include "shell/program_icon.h"
#include "shell/start_screen.h"
#include "shell/version_box.h"
#include "shell/work_area.h"

namespace {
// Set by the constructor and cleared by the destructor only while it still names that window, so
// instance() is null before the first window is built and after it is destroyed.
MDIForm1* g_main = nullptr;
}

MDIForm1* MDIForm1::instance() { return g_main; }

MDIForm1::MDIForm1(QWidget* parent) : QMainWindow(parent) {
    g_main = this;
    // Registered before itemForm can create any item form.
    RegisterAllItemForms();
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QString::fromUtf8(kProgramName));
    setWindowIcon(ProgramIcon());
    area_ = new QMdiArea(this);
    area_->setObjectName(QStringLiteral("MDIClient"));
    area_->setBackground(palette().button());
    MakeWorkAreaScroll(area_);
    setCentralWidget(area_);
    // Sizes are in twips and Twips converts them to pixels; the window is then centred on the
    // primary screen's available area, and left where it is when there is no screen.
    resize(Twips(10980), Twips(7710));
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        QRect r = s->availableGeometry();
        move(r.center() - rect().center());
    }

    QMenu* f = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    f->menuAction()->setObjectName(QStringLiteral("Men_F"));
    QAction* aNew = f->addAction(QStringLiteral("新規作成(&N)"), this, [this] { FileNew(); });
    aNew->setObjectName(QStringLiteral("Men_FNew"));
    QAction* aCls = f->addAction(QStringLiteral("閉じる(&C)"), this, [this] { MenuClose(); });
    aCls->setObjectName(QStringLiteral("Men_FCls"));
    QAction* aAsk = f->addAction(QStringLiteral("文字コードを尋ね直す(&R)"), this, [this] { MenuAskAgain(); });
    aAsk->setObjectName(QStringLiteral("Men_FAsk"));
    // Only a job entered, once it has its file, has files to ask about.
    connect(f, &QMenu::aboutToShow, aAsk, [this, aAsk] { aAsk->setEnabled(mayAskAgain()); });
    f->addSeparator()->setObjectName(QStringLiteral("Men_FL1"));
    QAction* aEnd = f->addAction(QStringLiteral("終了(&X)"), this, [this] { MenuEnd(); });
    aEnd->setObjectName(QStringLiteral("Men_FEnd"));
    QMenu* h = menuBar()->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    h->menuAction()->setObjectName(QStringLiteral("Men_H"));
    QAction* aUse = h->addAction(QStringLiteral("使い方(&H)"), this, [this] { MenuGuide(); });
    aUse->setObjectName(QStringLiteral("Men_HUse"));
    aUse->setShortcut(QKeySequence(Qt::Key_F1));
    // F1 also while a preview's own menus stand in the bar.
    addAction(aUse);
    h->addSeparator()->setObjectName(QStringLiteral("Men_HL1"));
    QAction* aVer = h->addAction(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)"), this, [this] { MenuVersion(); });
    aVer->setObjectName(QStringLiteral("Men_FVer"));
    // Kept so that activeChildChanged can put the main menus back after a preview's menus have
    // replaced them.
    mainMenus_ = {f->menuAction(), h->menuAction()};
    // Japanese captions in the program's own font: no font-fallback search.
    for (QWidget* m : std::initializer_list<QWidget*>{menuBar(), f, h})
        m->setFont(FormFont(QString::fromUtf8(kPGothic), 9));

    // requestEnd calls this; it asks the event loop to return 0 rather than ending the process
    // here.
    endProgram = [] { QApplication::exit(0); };
    connect(area_, &QMdiArea::subWindowActivated, this, [this] { activeChildChanged(); });
    SetShell(this);
}

MDIForm1::~MDIForm1() {
    // Disconnected first, so that child windows deleted while the window is torn down cannot call
    // activeChildChanged on half-destroyed members.
    area_->disconnect(this);
    if (g_main == this) g_main = nullptr;
    if (Shell() == this) SetShell(nullptr);
    delete previews_;
}

void MDIForm1::Load() {
    show();
    // form19() builds and loads the start screen on its first call; showChild then places it at
    // 0,0 and activates it before its first option is set.
    Form19* s = form19();
    showChild(s, 0, 0);
    s->opt1()->setValue(true);
}

// Looks up the object names set in the constructor, e.g. "Men_FNew"; returns null when none
// matches.
QAction* MDIForm1::menuAction(const QString& name) const { return findChild<QAction*>(name); }

// --- Child windows ------------------------------------------------------------

QMdiSubWindow* MDIForm1::subOf(QWidget* w) const {
    // Only an adopted widget has a QMdiSubWindow as its parent, so for any other widget this is
    // null, and showChild and hideChild then do nothing.
    return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
}

namespace {
// A modal dialog is announced to every widget of the window it blocks, and
// a hidden child window keeps its hundred controls: the pair of
// announcements stops at a hidden child, which shows nothing to block.
class HiddenChildQuiet : public QObject {
public:
    using QObject::QObject;
    // Installed only on subwindows by adopt, so o is always a widget. Returning true swallows the
    // event, but only for the two blocking events and only while the subwindow is hidden.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::WindowBlocked && e->type() != QEvent::WindowUnblocked) return false;
        auto* sub = static_cast<QWidget*>(o);
        return !sub->isVisible();
    }
};
}  // namespace

QMdiSubWindow* MDIForm1::adopt(QWidget* w, bool showIt) {
    // One filter, made on first use, serves every subwindow.
    if (!quietHidden_) quietHidden_ = new HiddenChildQuiet(this);
    QMdiSubWindow* sub = area_->addSubWindow(w, Qt::FramelessWindowHint | Qt::SubWindow);
    sub->installEventFilter(quietHidden_);
    // Closing the frame deletes it and its widget, and the matching QPointer field then reads
    // null. The frame is named after its widget, e.g. "Form2_frame".
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setObjectName(w->objectName() + QStringLiteral("_frame"));
    sub->resize(w->size());
    PlaceInWorkArea(sub, 0, 0);
    if (showIt) sub->show();
    else sub->hide();
    return sub;
}

void MDIForm1::showChild(QWidget* w, int leftTwips, int topTwips) {
    QMdiSubWindow* sub = subOf(w);
    if (!sub) return;
    // Resized again to the widget's current size, in case it changed after adoption. Activating it
    // fires subWindowActivated, which reaches activeChildChanged.
    PlaceInWorkArea(sub, Twips(leftTwips), Twips(topTwips));
    sub->resize(w->size());
    w->show();
    sub->show();
    sub->raise();
    area_->setActiveSubWindow(sub);
}

void MDIForm1::hideChild(QWidget* w) {
    if (QMdiSubWindow* sub = subOf(w)) sub->hide();
}

bool MDIForm1::childVisible(QWidget* w) const {
    QMdiSubWindow* sub = subOf(w);
    return sub && sub->isVisible();
}

void MDIForm1::destroyChild(QWidget* w) {
    if (!w) return;
    // removeSubWindow only detaches the frame; deleting the frame deletes the widget inside it. A
    // widget that was never adopted is deleted directly, and null is ignored.
    if (QMdiSubWindow* sub = subOf(w)) {
        area_->removeSubWindow(sub);
        delete sub;
    } else {
        delete w;
    }
}

Form19* MDIForm1::form19() {
    if (!form19_) {
        form19_ = new Form19(this);
        adopt(form19_, true);
        // reopening_ is non-empty only while MenuAskAgain runs FileNew, so only that start screen
        // is loaded to reopen a job.
        form19_->Load(reopening_);
    }
    return form19_;
}

Form2* MDIForm1::form2() {
    if (!form2_) {
        form2_ = new Form2(this);
        adopt(form2_, true);
    }
    return form2_;
}

ItemForm* MDIForm1::itemForm(ItemId id) {
    // The ItemId value indexes the nine-entry array.
    auto& p = items_[static_cast<size_t>(id)];
    if (!p) {
        // Built hidden: it shows when the engineer chooses the item.
        p = CreateItemForm(id, nullptr);
        adopt(p, false);
    }
    return p;
}

void MDIForm1::hideItemForms() {
    // hasItemForm guards the call, so no form is built just to be hidden.
    for (ItemId id : FormOrder())
        if (hasItemForm(id)) hideChild(itemForm(id));
}

void MDIForm1::closeNavigator() { destroyChild(form2_); }

void MDIForm1::closeItemForms() {
    // destroyChild ignores null, so item forms that were never built are skipped.
    for (ItemId id : FormOrder()) destroyChild(items_[static_cast<size_t>(id)]);
    // No job's windows are left to be read only.
    SetOpenedToRead(false);
}

namespace {
const char* const kReadOnlyMark = "（読み取り専用）";
}  // namespace

void MDIForm1::SetOpenedToRead(bool toRead) {
    openedToRead_ = toRead;
    // The title is rewritten every time, so passing false removes the mark.
    setWindowTitle(QString::fromUtf8(kProgramName) + (toRead ? QString::fromUtf8(kReadOnlyMark) : QString()));
    for (ItemId id : FormOrder())
        if (hasItemForm(id)) markOpenedToRead(itemForm(id));
}

void MDIForm1::markOpenedToRead(ItemForm* f) const {
    f->lbl_k()->setCaption(State().JobName + (openedToRead_ ? QString::fromUtf8(kReadOnlyMark) : QString()));
    const QString why = openedToRead_ ? FileMessages::OpenedToReadTip(State().JobName) : QString();
    // An empty tip clears the reason once the job is writable; a form without one of these buttons
    // is skipped.
    for (const char* b : {"cmd_H", "cmd_E"})
        if (QPushButton* button = f->cmd(b)) button->setToolTip(why);
}

void MDIForm1::closeStartScreen() { destroyChild(form19_); }

void MDIForm1::closePreviews() { previews().CloseBoth(); }

void MDIForm1::closeWorkWindows() {
    closeNavigator();
    closeItemForms();
    closePreviews();
}

ItemForm* MDIForm1::pagedItemForm(bool currentOnly) {
    // The current item when its sheet has a next page; the previous-page
    // menu otherwise goes back to the built item that has one, whose next
    // page may still stand in the preview.
    auto paged = [this](ItemId id) { return hasItemForm(id) && ItemSheet(id).drawNextPage; };
    // The current item is chosen by matching CurrentItemLetter. Example: the current letter's form
    // is built and its sheet has drawNextPage, so that form is returned; otherwise currentOnly
    // gives null, else the first built paged item in DesignItems order.
    for (const DesignItem& it : DesignItems())
        if (State().CurrentItemLetter == QLatin1String(it.itemLetter) && paged(it.id)) return itemForm(it.id);
    if (currentOnly) return nullptr;
    for (const DesignItem& it : DesignItems())
        if (paged(it.id)) return itemForm(it.id);
    return nullptr;
}

PreviewHost& MDIForm1::previews() {
    // Built on first use. Next page draws only the current item's form, while first page may fall
    // back to another paged form. Closing a preview restores the menus.
    if (!previews_) {
        previews_ = new PreviewHost(area_);
        Previews& p = previews_->previews();
        p.drawNextPage = [this] {
            if (ItemForm* f = pagedItemForm(true)) f->PreviewNextPage();
        };
        p.drawFirstPage = [this] {
            if (ItemForm* f = pagedItemForm(false)) f->PreviewFirstPage();
        };
        p.closed = [this] { activeChildChanged(); };
    }
    return *previews_;
}

// --- Menus ------------------------------------------------------------------------

void MDIForm1::FileNew() {
    closeNavigator();
    closeItemForms();
    // The old start screen is destroyed here so that form19() below builds a fresh one and runs
    // its Load.
    closeStartScreen();
    closePreviews();
    Form19* s = form19();
    showChild(s, 0, 0);
}

// 閉じる's question, after why the job's windows close where another
// command closes them: what was typed and not stored goes.
static bool closingAgreed(const QString& why = {}) {
    // The default answer is Cancel; why, when given, comes before the question.
    MessageRequest r{why + QStringLiteral("閉じてもよろしいですか？"), QStringLiteral("確認"), MsgButtons::OkCancel,
                     MsgAnswer::Cancel, MsgIcon::Question};
    return Ui().message(r) == MsgAnswer::Ok;
}

void MDIForm1::MenuClose() {
    // Cancel leaves every window open.
    if (!closingAgreed()) return;
    closeNavigator();
    closeItemForms();
    closeStartScreen();
    closePreviews();
}

void MDIForm1::MenuEnd() {
    MessageRequest r{QStringLiteral("終了してもよろしいですか？"), QStringLiteral("確認"), MsgButtons::YesNo,
                     MsgAnswer::No, MsgIcon::None};
    // Anything other than No ends the program.
    if (Ui().message(r) != MsgAnswer::No) requestEnd();
}

bool MDIForm1::mayAskAgain() const {
    // Needs a navigator, a job name and that job's file on disk.
    return hasForm2() && !State().JobName.isEmpty() && QFileInfo::exists(JobFilePathFor(State().JobName));
}

void MDIForm1::MenuAskAgain() {
    // Checked again here, because the menu item's enabled state is only refreshed when the menu
    // opens.
    if (!mayAskAgain()) return;
    const QString job = State().JobName;
    // The job's windows close, as at 閉じる: with an item's window open the
    // engineer is asked first.
    const bool items = std::any_of(FormOrder().begin(), FormOrder().end(), [this](ItemId id) { return hasItemForm(id); });
    if (items && !closingAgreed(FileMessages::AskAgainCloses()))
        return;
    // Where only this start forgets, the engineer learns it before the
    // question: the next start reads as before.
    if (!AskAgainAbout(JobFilesOf(job)))
        Ui().message({FileMessages::TakeBackNotKept(job),
                      QString::fromUtf8(kProgramName), MsgButtons::Ok, MsgAnswer::Ok, MsgIcon::Exclamation});
    // Opened again as a pick opens it: the question comes at once.
    reopening_ = job;
    FileNew();
    reopening_.clear();
    form19()->OpenAgain(job);
}

void MDIForm1::MenuGuide() { OpenGuide(GuideIndex()); }

void MDIForm1::MenuVersion() {
    // A modal box on the stack: exec returns when it is dismissed, and it is destroyed on return.
    Form22 box(this);
    box.exec();
}

void MDIForm1::closeEvent(QCloseEvent* e) {
    MessageRequest r{QStringLiteral("終了してもよろしいですか?"), QString::fromUtf8(kProgramName),
                     MsgButtons::YesNo, MsgAnswer::Yes, MsgIcon::None};
    // Unlike MenuEnd, the default here is Yes, and only an explicit No keeps the window open.
    if (Ui().message(r) == MsgAnswer::No) {
        e->ignore();
        return;
    }
    e->accept();
    requestEnd();
}

void MDIForm1::activeChildChanged() {
    QMdiSubWindow* sub = area_->activeSubWindow();
    QWidget* w = sub ? sub->widget() : nullptr;
    // A start screen that becomes active is told so through Activate.
    if (w && w == form19_) form19_->Activate();
    // While a preview is the active child its own menus stand in the bar.
    QList<QAction*> want = mainMenus_;
    // A preview's menus are used only when the active child is visible and the host has menus for
    // it; otherwise the main menus return.
    if (previews_ && w && w->isVisible()) {
        QList<QAction*> pm = previews_->menuActionsFor(w);
        if (!pm.isEmpty()) want = pm;
    }
    // When the bar already holds these actions, nothing is rebuilt.
    if (want == menuBar()->actions()) return;
    for (QAction* a : menuBar()->actions()) menuBar()->removeAction(a);
    menuBar()->addActions(want);
}

// --- Services to the item forms ---------------------------------------------

void MDIForm1::JobFileWritten() {
    // With no start screen there is no list to refresh.
    if (form19_) form19_->RefreshList();
}

void MDIForm1::RereadJob(FileCommand command) {
    // After the item window's own command has returned.
    if (form19_) QTimer::singleShot(0, form19_, [f = form19_, command] { f->ReadAgainKeepingInputs(command); });
}

// With no start screen, writing is refused.
bool MDIForm1::MayWrite(ItemId id, FileCommand command) { return form19_ ? form19_->MayWrite(id, command) : false; }

DrawingSurface* MDIForm1::ShowPreview(bool keepNext) {
    // Next stays enabled only when keepNext is true; the menus are then updated, because the
    // preview may now be the active child.
    DrawingSurface* page = previews().ShowForm24();
    if (!keepNext) previews().DisableNext();
    activeChildChanged();
    return page;
}

bool MDIForm1::ReloadItem(ItemId id, bool checkOnly, QString* why) {
    // itemForm builds the form hidden when it does not exist yet.
    return itemForm(id)->ReloadForPrint(checkOnly, why);
}
