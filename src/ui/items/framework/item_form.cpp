#include "items/framework/item_form.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <iterator>
#include <optional>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QScopedValueRollback>

#include "common/file_owner.h"
#include "common/fonts.h"
#include "common/journal.h"
#include "common/numfmt.h"
#include "common/palette.h"
#include "common/textfile.h"
#include "common/twips.h"
#include "common/ui_seam.h"
#include "items/framework/case_slots_panel.h"
#include "items/framework/results.h"
#include "items/framework/sheet_commands.h"
#include "items/framework/shell_services.h"
#include "items/item_sheets.h"
#include "job/file_guard.h"
#include "job/file_messages.h"
#include "job/job_file.h"

namespace {
void message(const QString& text) { ShowError(text); }

}  // namespace

ItemForm::ItemForm(ItemId id, const ItemRecord& record, QWidget* parent)
    : QWidget(parent), ctl_(this), item_(Item(id)), record_(record) {
    // A new window shows nothing and has read nothing.
    session().clear();
    setObjectName(QString::fromUtf8(item_.form));
    setFont(FormFont(QString::fromUtf8(kGothic), 9));
    setFixedSize(Twips(9105), Twips(7350));
    setAutoFillBackground(true);
    lblK_ = static_cast<CaptionLabel*>(ctl_.build({"lbl_k", CtlKind::Caption, 3960, 120, 4995, 195}));
    lblK_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblK_->setElided(true);  // a long job name
}

ItemForm::~ItemForm() {
    if (State().CatalogueForm == this) State().CatalogueForm = nullptr;
}

PushOption* ItemForm::slotOption(int n) const { return slots_->option(n); }
TickBox* ItemForm::slotTick(int n) const { return slots_->tick(n); }

void ItemForm::buildCaseControls(const SlotLayout& L) {
    struct Btn {
        const char* name;
        const char* caption;
        int left, top, width, height;
        PaletteRole colour;
    };
    const int x = L.saveLeft;
    const Btn buttons[] = {
        {"cmd_H", "計算結果の保存", x, L.buttonsTop, L.saveWidth, L.buttonsHeight, PaletteRole::SaveButton},
        {"cmd_I", "表示", x + L.saveWidth - 15, L.buttonsTop, L.smallWidth, L.buttonsHeight, PaletteRole::ShowButton},
        {"cmd_C", "変更", x + L.saveWidth + L.smallWidth - 30, L.buttonsTop, L.smallWidth, L.buttonsHeight,
         PaletteRole::ChangeButton},
        {"cmd_E", "削除", x + L.saveWidth + 2 * L.smallWidth - 45, L.buttonsTop, L.smallWidth, L.buttonsHeight,
         PaletteRole::DeleteButton},
        {"cmd2", "全頁印刷", x, L.printTop, L.printAllWidth, L.printHeight, PaletteRole::PrintButton},
        {"cmd3", "表示頁印刷", x + L.printAllWidth - 15, L.printTop, L.printOneWidth, L.printHeight,
         PaletteRole::PrintButton},
    };
    for (const Btn& b : buttons) {
        auto* w = static_cast<ColourButton*>(ctl_.build({b.name, CtlKind::Button, b.left, b.top, b.width, b.height, b.caption}));
        w->setColours(RoleColor(b.colour), ColourButton::Greying::Grey);
        // Fitted again for the room the colours' frame leaves.
        w->setFont(font());
        w->setText(QString::fromUtf8(b.caption));
        FitCaption(w);
    }
    slots_ = std::make_unique<CaseSlotsPanel>(ctl_, L, book(), [this](int n) { OpenSlot(n); });
    // Tab through the case controls: the four case buttons, the slots, their
    // ticks, the print buttons. A form with its own order sets it afterwards.
    std::vector<QWidget*> order;
    for (const char* n : {"cmd_H", "cmd_I", "cmd_C", "cmd_E"}) order.push_back(cmd(n));
    order.insert(order.end(), slots_->options().begin(), slots_->options().end());
    order.insert(order.end(), slots_->tickBoxes().begin(), slots_->tickBoxes().end());
    for (const char* n : {"cmd2", "cmd3"}) order.push_back(cmd(n));
    for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    connect(cmd("cmd_H"), &QPushButton::clicked, this, [this] { SaveCase(); });
    connect(cmd("cmd_I"), &QPushButton::clicked, this, [this] { ShowSheet(); });
    connect(cmd("cmd_C"), &QPushButton::clicked, this, [this] { ChangeCase(); });
    connect(cmd("cmd_E"), &QPushButton::clicked, this, [this] { DeleteCase(); });
    connect(cmd("cmd2"), &QPushButton::clicked, this, [this] { PrintSheets(true); });
    connect(cmd("cmd3"), &QPushButton::clicked, this, [this] { PrintSheets(false); });
    if (auto* calc = dynamic_cast<QPushButton*>(ctl_.find(QStringLiteral("cmd1"))))
        connect(calc, &QPushButton::clicked, this, [this] { Calculate(); });
    if (CaptionLabel* r = resultLabel()) {
        r->onChange = [this, r] {
            if (r->caption().isEmpty()) Hyouji_1();
        };
    }
}

CaptionLabel* ItemForm::resultLabel() const {
    return ctl_.get<CaptionLabel>(QString::fromUtf8(item_.resultLabel));
}

QPushButton* ItemForm::cmd(const char* name) const { return ctl_.get<QPushButton>(QString::fromUtf8(name)); }

SectionList* ItemForm::sectionList() { return dynamic_cast<ListBox*>(ctl_.find(QStringLiteral("cbo1"))); }
SectionList* ItemForm::boltList() { return dynamic_cast<ListBox*>(ctl_.find(QStringLiteral("cbo2"))); }

QString ItemForm::FileName() const { return State().JobName + QString::fromUtf8(item_.fileSuffix); }

QString ItemForm::CaseCaption() const {
    if (auto* n = dynamic_cast<TextBox*>(ctl_.find(QStringLiteral("txt_N")))) return n->text();
    return {};
}

bool ItemForm::IsStoredCase(int n) const { return book().isStored(n); }

const CaseRecord* ItemForm::storedRecord(int n) const { return book().storedRecord(n, item_.recordFields); }

SectionProperties ItemForm::ChosenSection() {
    const SectionProperties saved = CurrentSection();
    RefreshSection();
    SectionProperties chosen = CurrentSection();
    CurrentSection() = saved;
    return chosen;
}

void ItemForm::clearVerdictOfStoredCase() {
    // The case stays stored: emptying the result label must not take the
    // item file with it, even when no slot shows a caption.
    QScopedValueRollback<bool> restoring(restoring_, true);
    emptyResults();
}

bool ItemForm::storedCaseRefused(int n, QString* why) const {
    if (!IsStoredCase(n)) return false;
    CaseRecord r = book().records[static_cast<size_t>(n - 1)];
    r.resize(static_cast<size_t>(item_.recordFields));
    *why = record_.storedInputs ? record_.storedInputs(r) : QString();
    return !why->isEmpty();
}

void ItemForm::SetCaseButtons(bool enabled) {
    for (const char* n : {"cmd_H", "cmd_I", "cmd_C", "cmd_E", "cmd2", "cmd3"})
        if (auto* b = cmd(n)) b->setEnabled(enabled);
}

// --- Item file ------------------------------------------------------------

ItemFile ItemForm::itemFile() const {
    return ItemFile(QDir(DataFileFolder()).filePath(FileName()), record_.layout(item_.caseSlots));
}

bool ItemForm::Yomitori() {
    QString why;
    if (readItemFile(&why)) return true;
    // Taken for UTF-8 earlier in this pick: said then, once.
    if (!TakenForUtf8Before(itemFile().path())) message(why);
    return false;
}

bool ItemForm::readItemFile(QString* why, bool* missing, bool intoBook) {
    ItemFile::Read r = itemFile().load(intoBook ? JobRead::Taken : JobRead::Looked);
    session().readFailed = !r.ok;
    if (missing) *missing = r.missing;
    if (!r.ok) {
        *why = FileMessages::ItemFileUnread(FileName(), r.why);
        return false;
    }
    if (!intoBook) return true;
    book().records = std::move(r.records);
    book().caseNo = item_.caseSlots + 1;
    return true;
}

bool ItemForm::readUntakenFile(FileCommand command) {
    // The press its refusal advised, once the file is put right: the file
    // this window never read whole is read now, so that the command writes
    // every case it holds; one still unreadable says why and how once more.
    const QString path = itemFile().path();
    if (UntakenRefusalOf(path) != UntakenRefusal::Changed) return true;
    const ReadsAfterRefusal after(command == FileCommand::Delete ? QStringLiteral("削除")
                                                                 : QStringLiteral("計算結果の保存"));
    QString why;
    if (readItemFile(&why)) return true;
    // Bytes taken for UTF-8 at an earlier read of this pick: the refusal
    // that follows says so.
    if (TakenForUtf8Before(path)) return true;
    message(why);
    return false;
}

bool ItemForm::Kakunou() {
    if (!readUntakenFile(FileCommand::Store)) return false;
    if (!Shell()->MayWrite(item_.id, FileCommand::Store)) return false;
    const WindowState before = saveWindowState();
    // A stored case: the item's block goes into the job file.
    Hyouji_2();
    const CaseBook::Outcome out =
        remakesGoneFiles()
            ? book().rewrite(itemFile())
            : book().store([this] { return BuildRecord(); }, CaseCaption(), itemFile(),
                           [this](int n) { slotOption(n)->setValue(true); });
    commandEnded(out, before);
    if (out.result != CaseBook::Result::Done) return false;
    for (const char* b : {"cmd_I", "cmd_C", "cmd_E", "cmd2", "cmd3"}) cmd(b)->setEnabled(true);
    return true;
}

bool ItemForm::remakesGoneFiles() {
    // The refusal that found the item file or the job file gone says that
    // this press makes it again from the window's cases. With the selected
    // stored case on the form as it was stored there is nothing new to
    // store: a copy of it would print that case twice.
    const int sel = selectedSlot();
    if (!sel || book().tick(sel) != 1 || !IsStoredCase(sel)) return false;
    if (!IsMissingFile(itemFile().path()) && !IsMissingFile(JobFilePathFor(State().JobName))) return false;
    CaseRecord shown = BuildRecord(), stored = book().records[static_cast<size_t>(sel - 1)];
    shown.resize(static_cast<size_t>(item_.recordFields));
    stored.resize(static_cast<size_t>(item_.recordFields));
    return EncodeRecord(shown) == EncodeRecord(stored);
}

FileCommand ItemForm::command() const { return deleting_ ? FileCommand::Delete : FileCommand::Store; }

void ItemForm::unreadableFile() {
    message(FileGuardRefusal(FileGuard::Refused, JobFileTitle(itemFile().path()), command(), itemFile().path()));
}

bool ItemForm::folderTakesNoChange(int error) const {
    if (error == EROFS) return true;
    if (error != EACCES && error != EPERM) return false;
    // Another user's file in a folder with the sticky bit, or a file or
    // folder an attribute protects, says whose it is or what to do.
    const QString files[] = {itemFile().path(), JobFilePathFor(State().JobName),
                             CommitJournalPath(JobFilePathFor(State().JobName))};
    return std::none_of(std::begin(files), std::end(files), [error](const QString& f) {
        return !AnotherUsersFileReason(f, error).isEmpty() || !ProtectedFileReason(f, error).isEmpty();
    });
}

void ItemForm::writeFailed(const QString& why) {
    message(FileMessages::ItemFileNotSaved(FileName(), why));
}

ItemForm::WindowState ItemForm::saveWindowState() const {
    WindowState st;
    st.navTick = EnteredJobTicks().item(item_.id);
    for (const char* n : {"cmd_H", "cmd_I", "cmd_C", "cmd_E", "cmd2", "cmd3"})
        st.buttons.push_back(cmd(n) && cmd(n)->isEnabled());
    return st;
}

void ItemForm::restoreWindowState(const WindowState& st) {
    EnteredJobTicks().setItem(item_.id, st.navTick);
    const char* names[] = {"cmd_H", "cmd_I", "cmd_C", "cmd_E", "cmd2", "cmd3"};
    for (size_t i = 0; i < st.buttons.size(); ++i)
        if (auto* b = cmd(names[i])) b->setEnabled(st.buttons[i]);
}

void ItemForm::restoreInputs(const CaseRecord& inputs, bool hadResult) {
    QScopedValueRollback<bool> restoring(restoring_, true);
    openRecord(inputs);
    if (hadResult) {
        Hensuu();
        Keisan_H1();
        showResults();
    }
}

void ItemForm::commandEnded(const CaseBook::Outcome& out, const WindowState& before) {
    if (out.result == CaseBook::Result::Done) {
        Shell()->JobFileWritten();
        return;
    }
    restoreWindowState(before);
    if (!out.putBackWhy.isEmpty()) {
        // The files may hold the new state: the screen must not say otherwise.
        message(FileMessages::StoreNotPutBack(FileName(), State().JobName, out.putBackWhy));
        Shell()->RereadJob(command());
        return;
    }
    // Every file is as before the command: a full disk, or a folder that
    // takes no change, says what to do.
    QString why = out.why;
    const QString remedy = DiskIsFull(out.error)                ? FileMessages::MakeDiskSpace()
                           : folderTakesNoChange(out.error) ? FileMessages::MakeFolderWritable()
                                                            : QString();
    if (!remedy.isEmpty()) why += FileMessages::NothingDoneTryAgain(deleting_, remedy);
    switch (out.result) {
        case CaseBook::Result::Done:
        case CaseBook::Result::NoSlot: return;
        case CaseBook::Result::Unreadable: unreadableFile(); return;
        case CaseBook::Result::Guarded:
            message(FileGuardRefusal(out.guard, JobFileTitle(out.guardedPath), command(), out.guardedPath));
            if (out.guard == FileGuard::Changed) Shell()->RereadJob(command());
            return;
        case CaseBook::Result::ItemFileFailed:
            if (deleting_) {
                message(FileMessages::ItemCaseNotDeleted(FileName(), why));
                return;
            }
            writeFailed(why);
            return;
        case CaseBook::Result::JobFileFailed:
            message(FileMessages::JobFileNotWritten(State().JobName, deleting_, why));
            return;
        case CaseBook::Result::JournalFailed: {
            // A journal of another command lay there, one a pick would refuse
            // too: that is why, not the write. Said in the pick's words, with
            // the way on from this window.
            const QString journal = CommitJournalPath(JobFilePathFor(State().JobName));
            bool cutDelete = false;
            if (const QString refused = WhyCutCommitIsNotFollowed(journal, AllJobFilesOf(State().JobName), &cutDelete);
                !refused.isEmpty()) {
                message(FileMessages::CutCommandInTheWay(State().JobName, cutDelete, deleting_, refused, journal,
                                                         DataFileFolder()));
                return;
            }
            message(FileMessages::JournalNotWritten(
                State().JobName, QFileInfo(CommitJournalPath(JobFilePathFor(State().JobName))).fileName(), deleting_, why));
            return;
        }
    }
}

void ItemForm::Hyouji_1() {
    // The item file goes only when no slot holds a stored case any more; a
    // case under change keeps its caption and so keeps the file.
    // Nor while the item's records still hold one (a job file that lost its
    // captions), nor when the file is not the one this window last saw.
    if (book().anyCaption() || anyStoredCase() || restoring_) return;
    EnteredJobTicks().setItem(item_.id, 0);
    // Within a delete the file goes in the same command as the job file.
    if (!deleting_) itemFile().removeIfOwn();
}

void ItemForm::Hyouji_2() { EnteredJobTicks().setItem(item_.id, 1); }

void ItemForm::Hyouji_3() {
    emptyResults();
    SetCaseButtons(false);
    const int sel = selectedSlot();
    if (sel && !book().caption(sel).isEmpty()) book().setTick(sel, 0);
}

// --- Case commands ----------------------------------------------------------

bool ItemForm::readQuietlyWithoutCases() {
    // Where the job records no case of the item, a file this user may not
    // read (another user's closed DataFile) holds nothing of the job's to
    // lose: its read is noted, so that a store that meets it says whose it
    // is, and nothing is said now.
    if (book().anyCaption() || book().anyStored() || !ReadFileBytes(itemFile().path()).denied) return false;
    QString why;
    readItemFile(&why);
    return true;
}

void ItemForm::OpenSlot(int n) {
    if (!itemFile().exists()) {
        // The job file says the slot holds a stored case, but its record is gone.
        if (!book().caption(n).isEmpty())
            message(FileMessages::CaseFileMissing(FileName(), n, book().caption(n)));
        if (!book().caption(n).isEmpty()) slots_->putBackSelection();
        return;
    }
    if (readQuietlyWithoutCases() || !Yomitori()) {
        slots_->putBackSelection();
        return;
    }
    book().caseNo = n;
    CaseRecord rec = n <= static_cast<int>(book().records.size()) ? book().records[n - 1] : CaseRecord{};
    rec.resize(static_cast<size_t>(item_.recordFields));
    openRecord(rec);
    // A stored case that "計　算" would refuse gets no verdict, not even the
    // captions it was stored with.
    QString why;
    bool refused = storedCaseRefused(n, &why);
    if (refused) {
        clearVerdictOfStoredCase();
    } else if (book().tick(n) == 1 && !recalculateStoredCase()) {
        // No results to show (no section, results no mask can print): say
        // why, as "計　算" would have.
        refused = true;
        why = whyNotCalculated();
    }
    Hyouji_2();
    if (!book().caption(n).isEmpty()) {
        book().setTick(n, 1);
        if (auto* b = cmd("cmd_I")) b->setEnabled(true);
    }
    AfterOpenSlot(n);
    if (refused)
        message(QStringLiteral("%1番目の計算データ「%2」は入力値のチェックを通らないため、判定を表示しません。\n%3")
                    .arg(n)
                    .arg(book().caption(n), why));
}

void ItemForm::SaveCase() {
    if (!hasResult()) {
        askToCalculate();
        return;
    }
    bool reopen = false;
    const bool remake = remakesGoneFiles();
    if (!book().storeTarget(&reopen) && !remake) {
        message(QStringLiteral("空いているケースがありません。\n"
                               "保存するには、変更するケースを選んで「変更」をクリックするか、不要なケースを削除してください。"));
        return;
    }
    RefreshSection();
    if (!remake && !CanStore()) return;
    Kakunou();
}

bool ItemForm::askToCalculate() {
    message(QStringLiteral("「計算」をクリックしてください。"));
    if (auto* c = cmd("cmd1")) c->setFocus();
    return false;
}

void ItemForm::ChangeCase() {
    book().change();
    cmd("cmd_I")->setEnabled(false);
}

void ItemForm::DeleteCase() {
    if (!readUntakenFile(FileCommand::Delete)) return;
    if (!Shell()->MayWrite(item_.id, FileCommand::Delete)) return;
    const WindowState before = saveWindowState();
    const bool hadResult = hasResult();
    CaseRecord inputs;
    CaseBook::RemoveSteps steps;
    steps.before = [&] {
        Hensuu();
        inputs = BuildRecord();
    };
    steps.cleared = [this] {
        Syoukyo();
        showNoVerdicts();
        Hensuu();
        return BuildRecord();
    };
    steps.emptied = [this] { Hyouji_1(); };
    steps.undoForm = [&] {
        if (!inputs.empty()) restoreInputs(inputs, hadResult);
    };
    QScopedValueRollback<bool> deleting(deleting_, true);
    const CaseBook::Outcome out = book().remove(itemFile(), steps);
    commandEnded(out, before);
}

void ItemForm::Calculate() {
    Hensuu();
    if (!CheckInputs()) return;
    Keisan_H1();
    showResults();
    if (auto* h = cmd("cmd_H")) {
        h->setEnabled(true);
        h->setFocus();
    }
    EnteredJobTicks().setItem(item_.id, 1);
}

bool ItemForm::ReloadForPrint(bool checkOnly, QString* why) {
    // A sheet prints what the file holds now, never what was read before.
    // Before the printer dialog nothing changes: a cancel leaves all as it was.
    bool missing = false;
    if (!readItemFile(why, &missing, !checkOnly)) {
        // The store writes the whole file from the window's cases, as the
        // book holds them: that is the way back.
        if (missing)
            *why = FileMessages::ItemFileMissingToPrint(FileName());
        return false;
    }
    if (!checkOnly) afterReload();
    return true;
}

void ItemForm::Reload() {
    if (!itemFile().exists()) return;
    if (readQuietlyWithoutCases() || !Yomitori()) return;
    afterReload();
}

void ItemForm::afterReload() {
    Hyouji_2();
    if (!hasResult()) return;
    // The case on the form is the selected stored case unless it is under
    // change (then "計　算" has checked it).
    const int sel = selectedSlot();
    QString why;
    if (sel && book().tick(sel) == 1 && storedCaseRefused(sel, &why)) {
        clearVerdictOfStoredCase();
        return;
    }
    recalculateStoredCase();
}

bool ItemForm::recalculateStoredCase() {
    // Emptied first: results that no mask can print leave the labels as
    // they are, and an earlier case's verdict must not stay under this one.
    clearVerdictOfStoredCase();
    Hensuu();
    Keisan_H1();
    showResults();
    return hasResult();
}

void ItemForm::showResults() {
    GamenHyouji();
    session().setResultShown(session().shownResultValid());
}

void ItemForm::emptyResults() {
    ClearResults();
    resultsEmptied();
}

void ItemForm::openRecord(const CaseRecord& r) {
    Hiraku(r);
    // The record's result caption is what the result label now shows.
    bool shown = false;
    for (const FieldSpec& s : record_.specs)
        if (s.control && qstrcmp(s.control, item_.resultLabel) == 0) shown = !FieldText(RecordField(r, s.field)).isEmpty();
    session().setResultShown(shown);
}

// --- Sheets -----------------------------------------------------------------

const SheetDescription& ItemForm::sheet() const { return ItemSheet(item_.id); }

SheetCases ItemForm::sheetCases() {
    return {item_, book(), sheet(), session().paging, record_.storedInputs};
}

void ItemForm::Keisan_P1() { RecomputeStoredCases(sheetCases()); }

void ItemForm::DrawAllCases() {
    DrawSounded(Out(), [this](DrawingSurface& s) { ::DrawAllCases(s, sheetCases()); });
}

void ItemForm::DrawCasePages(int caseNo) {
    DrawSounded(Out(), [&](DrawingSurface& s) { ::DrawCasePages(s, sheetCases(), caseNo); });
}

void ItemForm::ShowSheet() {
    // Never a case from memory that its file no longer holds: a file gone,
    // or whose last read was refused, is read again first.
    const int sel = selectedSlot();
    if (hasResult() && sel && IsStoredCase(sel) && (readFailed() || !itemFile().exists())) {
        QString why;
        bool missing = false;
        if (!readItemFile(&why, &missing)) {
            if (missing) why = FileMessages::ItemFileMissing(FileName());
            message(SheetNotMade(item_, "表示", why));
            return;
        }
    }
    ShowSheetCommand(sheetCases(), sel, hasResult(), ShowKeepsNextPage());
}

bool ItemForm::ShowKeepsNextPage() const {
    const SheetDescription& s = sheet();
    return s.drawNextPage && s.printsNextPage && s.printsNextPage(recordFor(CurrentSection()));
}

void ItemForm::PreviewFirstPage() {
    const int n = book().caseNo;
    if (IsStoredCase(n)) DrawSounded(Out(), [&](DrawingSurface& s) { DrawPreviewPage(s, sheetCases(), n); });
}

void ItemForm::PreviewNextPage() {
    // Only while the case on the form has its second page.
    if (ShowKeepsNextPage())
        DrawSounded(Out(), [this](DrawingSurface& s) { DrawPreviewNextPage(s, sheetCases(), book().caseNo); });
}

QString ItemForm::printDocumentName() const {
    // "<JobName>_母屋": the job name is already a safe file-name component.
    QString item = QString::fromUtf8(item_.navCaption);
    item.remove(QLatin1Char(' ')).remove(QChar(0x3000));
    return State().JobName.isEmpty() ? item : State().JobName + QLatin1Char('_') + item;
}

void ItemForm::PrintSheets(bool all) { PrintSheetsCommand(sheetCases(), all, selectedSlot(), printDocumentName()); }

// --- Editing helpers --------------------------------------------------------

void ItemForm::focusBox(QWidget* w) {
    if (!w) return;
    if (auto* t = dynamic_cast<TextBox*>(w)) {
        t->focusCaretAtStart();
        return;
    }
    w->setFocus(Qt::OtherFocusReason);
    if (auto* t = qobject_cast<QLineEdit*>(w)) t->setCursorPosition(0);
}

QString ItemForm::whyNotCalculated() {
    QScopedValueRollback<bool> quiet(quietChecks_, true);
    quietWhy_.clear();
    Hensuu();
    return CheckInputs() || quietWhy_.isEmpty() ? OutOfRangeMessage() : quietWhy_;
}

bool ItemForm::refuse(const QString& text, QWidget* focus) {
    if (quietChecks_) {
        if (quietWhy_.isEmpty()) quietWhy_ = text;
        return false;
    }
    message(text);
    focusBox(focus);
    return false;
}

bool ItemForm::checkBoxes(InputChecks rows) {
    for (const InputCheck& c : rows) {
        auto* box = ctl_.get<TextBox>(QString::fromUtf8(c.control));
        if (box && MissingInput(box->text(), c.rule)) return refuse(QString::fromUtf8(c.message), box);
    }
    return true;
}

bool ItemForm::checkSizes(std::initializer_list<InputChecks> tables) {
    for (InputChecks rows : tables)
        for (const InputCheck& c : rows) {
            auto* box = ctl_.get<TextBox>(QString::fromUtf8(c.control));
            if (box && c.rule != InputRule::Text && SizeOutOfRange(LeadingNumber(box->text())))
                return refuse(OutOfRangeMessage(), box);
        }
    return true;
}

TextBox* ItemForm::outOfRangeBox(std::initializer_list<InputChecks> tables) const {
    std::vector<TextBox*> boxes;
    for (InputChecks rows : tables)
        for (const InputCheck& c : rows)
            if (auto* box = ctl_.get<TextBox>(QString::fromUtf8(c.control)); box && c.rule != InputRule::Text)
                boxes.push_back(box);
    return OutOfRangeBox(boxes);
}

TextBox* ItemForm::outOfRangeBoxInChain(std::span<const EditRule> rules) const {
    std::vector<TextBox*> boxes;
    for (const EditRule& r : rules) {
        const auto spec = std::find_if(record_.specs.begin(), record_.specs.end(), [&](const FieldSpec& s) {
            return s.control && s.kind == FieldKind::Number && !qstrcmp(s.control, r.control);
        });
        if (auto* box = ctl_.get<TextBox>(QString::fromUtf8(r.control)); box && spec != record_.specs.end())
            boxes.push_back(box);
    }
    return OutOfRangeBox(boxes);
}

void ItemForm::wireText(TextBox* box, QWidget* next, int clears) {
    if (clears & ClearOnFocus) box->onGotFocus = [this] { Hyouji_3(); };
    if (clears & ClearOnClick) box->onClick = [this] { Hyouji_3(); };
    if (clears & ClearOnEdit) box->onEdit = [this] { Hyouji_3(); };
    if (clears & ClearOnDblClick) box->onDblClick = [this] { Hyouji_3(); };
    if (next) {
        box->onEnter = [this, next, clears] {
            // A box selects its whole text as it gets the focus.
            next->setFocus(Qt::TabFocusReason);
            if (clears & ClearOnEdit) Hyouji_3();
            return true;
        };
    }
}

void ItemForm::wireList(ListBox* list, QWidget* next, bool clearOnFocus, bool clearOnKeys) {
    if (clearOnFocus) list->onGotFocus = [this] { Hyouji_3(); };
    if (clearOnKeys) list->onKey = [this] { Hyouji_3(); };
    if (next) {
        list->onEnter = [this, next, clearOnKeys] {
            next->setFocus(Qt::TabFocusReason);
            if (clearOnKeys) Hyouji_3();
            return true;
        };
    }
}

void ItemForm::wire(std::span<const EditRule> rules) {
    editing_ = rules;
    for (size_t i = 0; i < rules.size(); ++i) {
        const EditRule& r = rules[i];
        QWidget* w = ctl_.widget(QString::fromUtf8(r.control));
        if (!w) continue;
        const char* to = r.enter.nextRow && i + 1 < rules.size() ? rules[i + 1].control : r.enter.to;
        QWidget* next = to ? ctl_.widget(QString::fromUtf8(to)) : nullptr;
        if (auto* box = dynamic_cast<TextBox*>(w)) {
            wireText(box, next, r.clears);
            box->setInputMethodHints(r.ime);
        } else if (auto* list = dynamic_cast<ListBox*>(w)) {
            wireList(list, next, r.clears & ClearOnFocus, r.clears & ClearOnEdit);
        } else if (r.clears & ClearOnFocus) {
            // A frame's row stands for each option and tick box in it.
            const QList<QAbstractButton*> inside =
                dynamic_cast<OptionBase*>(w) || dynamic_cast<TickBox*>(w)
                    ? QList<QAbstractButton*>{static_cast<QAbstractButton*>(w)}
                    : w->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
            for (QAbstractButton* b : inside)
                if (dynamic_cast<OptionBase*>(b) || dynamic_cast<TickBox*>(b)) wireFocusClears(b);
        }
    }
}

namespace {
bool AsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// "Text3..7" names the controls Text3 to Text7, or downwards when the first
// number is the larger.
bool NameRange(const QString& name, QString* stem, int* from, int* to) {
    qsizetype i = name.size();
    while (i > 0 && AsciiDigit(name[i - 1])) --i;
    const qsizetype last = i;
    if (last == name.size() || last < 2 || name[last - 1] != QLatin1Char('.') || name[last - 2] != QLatin1Char('.'))
        return false;
    i = last - 2;
    while (i > 0 && AsciiDigit(name[i - 1])) --i;
    if (i == last - 2 || i == 0) return false;
    *stem = name.left(i);
    *from = name.mid(i, last - 2 - i).toInt();
    *to = name.mid(last).toInt();
    return true;
}
}  // namespace

void ItemForm::orderTabs(std::span<const char* const> names) {
    tabOrder_.clear();
    for (const char* n : names) {
        const QString name = QString::fromUtf8(n);
        QString stem;
        int from = 0, to = 0;
        if (!NameRange(name, &stem, &from, &to)) {
            tabOrder_ << name;
            continue;
        }
        const int step = from <= to ? 1 : -1;
        for (int i = from; i != to + step; i += step) tabOrder_ << stem + QString::number(i);
    }
    std::vector<QWidget*> order;
    for (const QString& name : tabOrder_)
        if (QWidget* w = ctl_.widget(name)) order.push_back(w);
    for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

std::vector<ItemForm::TableName> ItemForm::tableNames() const {
    std::vector<TableName> out;
    auto add = [&out](const char* table, const char* name) { out.push_back({table, QString::fromUtf8(name)}); };
    for (const FieldSpec& s : record_.specs)
        if (s.control) add("field", s.control);
    for (InputChecks rows : record_.checks)
        for (const InputCheck& c : rows) add("input check", c.control);
    for (const EditRule& r : editing_) {
        add("editing", r.control);
        if (r.enter.to) add("editing", r.enter.to);
    }
    for (const VerdictLabels& c : checks_) {
        add("verdict", c.verdict);
        for (const char* l : c.labels) add("verdict", l);
    }
    for (const QString& name : tabOrder_) out.push_back({"tab", name});
    return out;
}

void ItemForm::addOptions(OptionGroup& group, std::initializer_list<const char*> options) {
    for (const char* o : options) group.add(dynamic_cast<OptionBase*>(ctl_.widget(QString::fromUtf8(o))));
}

void ItemForm::wireFocusClears(QWidget* w) {
    focusClears_.push_back(w);
    w->installEventFilter(this);
}

bool ItemForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn &&
        std::find(focusClears_.begin(), focusClears_.end(), watched) != focusClears_.end())
        Hyouji_3();
    return QWidget::eventFilter(watched, event);
}
