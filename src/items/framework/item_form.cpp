/*
 * Shared base of the item forms: it builds the case slots and buttons, keeps the item's case
 * records in table(), and runs the commands that save, change, delete, show and print cases.
 * Records are read from and written to an item file named after the job, while slot captions and
 * ticks travel in the job file through Opn and Sav. Save and delete first take a CommandState
 * snapshot of the slots, records, buttons and item file, and put it back when writing the item
 * file or the job file fails. Shell services come from Shell(), which falls back to a NoShell that
 * does nothing and reports saves as done.
 */
#include "items/framework/item_form.h"

#include <QDir>
#include <algorithm>
#include <optional>
#include <QFocusEvent>
#include <QFontMetrics>

#include "common/fonts.h"
#include "common/numfmt.h"
#include "common/textfile.h"
#include "common/twips.h"
#include "common/ui_seam.h"
#include "items/framework/results.h"
#include "items/framework/shell_services.h"

namespace {
// This is null until SetShell is called; until then Shell() uses a local NoShell.
ShellServices* g_shell = nullptr;

// Reports no nav tick, accepts every job-file save and gives no preview surface, so ShowSheet
// draws nothing.
class NoShell : public ShellServices {
public:
    int NavTick(ItemId) override { return 0; }
    void SetNavTick(ItemId, int) override {}
    bool FileSave() override { return true; }
    DrawingSurface* ShowPreview(bool) override { return nullptr; }
    void ReloadItem(ItemId) override {}
};

void message(const QString& text) { ShowError(text); }
}  // namespace

ShellServices* Shell() {
    static NoShell none;
    return g_shell ? g_shell : &none;
}
void SetShell(ShellServices* shell) { g_shell = shell; }

ItemForm::ItemForm(ItemId id, const ItemRecord& record, QWidget* parent)
    : QWidget(parent), ctl_(this), item_(Item(id)), record_(record), vars_(static_cast<size_t>(record.fields), 0.0) {
    setObjectName(QString::fromUtf8(item_.form));
    setFont(NamedFont(QString::fromUtf8(kGothic), 9));
    setFixedSize(Twips(9105), Twips(7350));
    setAutoFillBackground(true);
    lblK_ = static_cast<CaptionLabel*>(ctl_.build({"lbl_k", CtlKind::Caption, 3960, 120, 4995, 195}));
    lblK_->setAlignment(Qt::AlignRight | Qt::AlignTop);
}

ItemForm::~ItemForm() {
    // Clears the global pointer so that it never refers to a destroyed form.
    if (State().CatalogueForm == this) State().CatalogueForm = nullptr;
}

void ItemForm::buildCaseControls(const SlotLayout& L) {
    struct Btn {
        const char* name;
        const char* caption;
        int left, top, width, height;
        const char* color;
    };
    const int x = L.saveLeft;
    // Each button starts 15 twips left of the previous button's right edge, so their borders
    // overlap. With saveWidth W and smallWidth S, 表示 starts at x + W − 15 and 変更 at x + W + S −
    // 30.
    const Btn buttons[] = {
        {"cmd_H", "計算結果の保存", x, L.buttonsTop, L.saveWidth, L.buttonsHeight, "#c0ffc0"},
        {"cmd_I", "表示", x + L.saveWidth - 15, L.buttonsTop, L.smallWidth, L.buttonsHeight, "#80ffff"},
        {"cmd_C", "変更", x + L.saveWidth + L.smallWidth - 30, L.buttonsTop, L.smallWidth, L.buttonsHeight,
         "#ffff80"},
        {"cmd_E", "削除", x + L.saveWidth + 2 * L.smallWidth - 45, L.buttonsTop, L.smallWidth, L.buttonsHeight,
         "#ffc0c0"},
        {"cmd2", "全頁印刷", x, L.printTop, L.printAllWidth, L.printHeight, "#c0c0ff"},
        {"cmd3", "表示頁印刷", x + L.printAllWidth - 15, L.printTop, L.printOneWidth, L.printHeight, "#c0c0ff"},
    };
    for (const Btn& b : buttons) {
        auto* w = static_cast<QPushButton*>(ctl_.build({b.name, CtlKind::Button, b.left, b.top, b.width, b.height, b.caption}));
        w->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid gray; padding: 0px; }"
                                        "QPushButton:disabled { color: gray; }")
                             .arg(QString::fromLatin1(b.color)));
        // Fitted again for the room the colours' frame leaves.
        w->setFont(font());
        w->setText(QString::fromUtf8(b.caption));
        FitCaption(w);
    }
    // Slots fill column by column, with perColumn rounded up: 10 slots in 2 columns give 5 to a
    // column, and slot 7 lands in column 1, row 1 (both counted from 0).
    int perColumn = (item_.caseSlots + L.columns - 1) / L.columns;
    for (int n = 1; n <= item_.caseSlots; ++n) {
        int col = (n - 1) / perColumn, row = (n - 1) % perColumn;
        int left = L.slotLeft + col * L.columnPitch;
        int top = L.slotTop + row * L.slotPitch;
        // Slots and ticks are built without a name and are registered afterwards as opt_hN and
        // chk_hN.
        auto* opt = static_cast<PushOption*>(ctl_.build(
            {"", CtlKind::PushOpt, left, top, L.slotWidth, L.slotHeight}));
        opt->setObjectName(QStringLiteral("opt_h%1").arg(n));
        ctl_.add(opt->objectName(), opt);
        // Each tick sits 240 twips left of its slot and 60 twips lower.
        auto* tick = static_cast<TickBox*>(ctl_.build({"", CtlKind::Tick, left - 240, top + 60, 195, 255}));
        tick->setObjectName(QStringLiteral("chk_h%1").arg(n));
        ctl_.add(tick->objectName(), tick);
        slotGroup_.add(opt);
        // Clicking a slot opens that case through OpenSlot.
        opt->onClick = [this, n] { OpenSlot(n); };
        slotOpts_.push_back(opt);
        slotTicks_.push_back(tick);
    }
    // Tab through the case controls: the four case buttons, the slots, their
    // ticks, the print buttons. A form with its own order sets it afterwards.
    std::vector<QWidget*> order;
    for (const char* n : {"cmd_H", "cmd_I", "cmd_C", "cmd_E"}) order.push_back(cmd(n));
    order.insert(order.end(), slotOpts_.begin(), slotOpts_.end());
    order.insert(order.end(), slotTicks_.begin(), slotTicks_.end());
    for (const char* n : {"cmd2", "cmd3"}) order.push_back(cmd(n));
    // Chains each widget in the tab order to the next one collected above.
    for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    connect(cmd("cmd_H"), &QPushButton::clicked, this, [this] { SaveCase(); });
    connect(cmd("cmd_I"), &QPushButton::clicked, this, [this] { ShowSheet(); });
    connect(cmd("cmd_C"), &QPushButton::clicked, this, [this] { ChangeCase(); });
    connect(cmd("cmd_E"), &QPushButton::clicked, this, [this] { DeleteCase(); });
    connect(cmd("cmd2"), &QPushButton::clicked, this, [this] { PrintSheets(true); });
    connect(cmd("cmd3"), &QPushButton::clicked, this, [this] { PrintSheets(false); });
    // The calculate button cmd1 is wired only if the form built it.
    if (auto* calc = cmd("cmd1")) connect(calc, &QPushButton::clicked, this, [this] { Calculate(); });
    if (CaptionLabel* r = resultLabel()) {
        // Emptying the result caption runs Hyouji_1, which may delete the item file; while
        // restoring_ is set, that call does nothing.
        r->onChange = [this, r] {
            if (r->caption().isEmpty()) Hyouji_1();
        };
    }
}

// Returns the 1-based number of the checked slot, or 0 when no slot is checked.
int ItemForm::selectedSlot() const {
    for (size_t i = 0; i < slotOpts_.size(); ++i)
        if (slotOpts_[i]->value()) return static_cast<int>(i) + 1;
    return 0;
}

CaptionLabel* ItemForm::resultLabel() const {
    return ctl_.get<CaptionLabel>(QString::fromUtf8(item_.resultLabel));
}

QPushButton* ItemForm::cmd(const char* name) const { return ctl_.get<QPushButton>(QString::fromUtf8(name)); }

SectionList* ItemForm::sectionList() { return ctl_.get<ListBox>(QStringLiteral("cbo1")); }
SectionList* ItemForm::boltList() { return ctl_.get<ListBox>(QStringLiteral("cbo2")); }

QString ItemForm::FileName() const { return State().JobName + QString::fromUtf8(item_.fileSuffix); }

QString ItemForm::CaseCaption() const {
    if (auto* n = ctl_.get<TextBox>(QStringLiteral("txt_N"))) return n->text();
    return {};
}

// A slot counts as stored when its record exists and its first field, the section number, has
// text; an n out of range gives false.
bool ItemForm::IsStoredCase(int n) const {
    const auto& recs = table().records;
    if (n < 1 || n > static_cast<int>(recs.size())) return false;
    const CaseRecord& r = recs[n - 1];
    return !r.empty() && !FieldText(r[0]).isEmpty();
}

const CaseRecord* ItemForm::storedRecord(int n) const {
    // Also gives null when the record's field count differs from the item's, so callers can index
    // every field.
    if (n > item_.caseSlots || !IsStoredCase(n)) return nullptr;
    const CaseRecord& r = table().records[static_cast<size_t>(n - 1)];
    return static_cast<int>(r.size()) == item_.recordFields ? &r : nullptr;
}

QString ItemForm::CaseSectionNo(int n) const {
    const auto& recs = table().records;
    if (n < 1 || n > static_cast<int>(recs.size()) || recs[n - 1].empty()) return {};
    return FieldText(recs[n - 1][0]);
}

SectionProperties ItemForm::ChosenSection() {
    // RefreshSection runs only to learn which section it would choose; the section that was
    // current before is put back afterwards.
    const SectionProperties saved = CurrentSection();
    RefreshSection();
    SectionProperties chosen = CurrentSection();
    CurrentSection() = saved;
    return chosen;
}

// Each stored record is padded or cut in place to recordFields before the check, so calc always
// receives a full record. Afterwards caseNo points past the last slot.
void ItemForm::ForEachStoredCase(const std::function<void(int, CaseRecord&)>& calc,
                                 const std::function<void(int)>& refused) {
    auto& recs = table().records;
    for (int n = 1; n <= item_.caseSlots && n <= static_cast<int>(recs.size()); ++n) {
        if (!IsStoredCase(n)) continue;
        recs[n - 1].resize(static_cast<size_t>(item_.recordFields));
        QString why;
        if (storedCaseRefused(n, &why))
            refused(n);
        else
            calc(n, recs[n - 1]);
    }
    table().caseNo = item_.caseSlots + 1;
}

void ItemForm::clearVerdictOfStoredCase() {
    // The case stays stored: emptying the result label must not take the
    // item file with it, even when no slot shows a caption.
    const bool was = restoring_;
    // While ClearResults empties the result label, restoring_ makes Hyouji_1 return early. The
    // previous value is put back afterwards, so a call made inside restoreCommandState leaves it
    // set.
    restoring_ = true;
    ClearResults();
    restoring_ = was;
}

bool ItemForm::storedCaseRefused(int n, QString* why) const {
    if (!IsStoredCase(n)) return false;
    // Checks a copy, so the stored record's length is left unchanged; when the item has no
    // storedInputs check, nothing is refused.
    CaseRecord r = table().records[n - 1];
    r.resize(static_cast<size_t>(item_.recordFields));
    *why = record_.storedInputs ? record_.storedInputs(r) : QString();
    return !why->isEmpty();
}

bool ItemForm::anyStoredCase() const {
    for (int n = 1; n <= item_.caseSlots; ++n)
        if (IsStoredCase(n)) return true;
    return false;
}

bool ItemForm::anySlotWithCaption() const {
    for (auto* o : slotOpts_)
        if (!o->text().isEmpty()) return true;
    return false;
}

void ItemForm::SetCaseButtons(bool enabled) {
    for (const char* n : {"cmd_H", "cmd_I", "cmd_C", "cmd_E", "cmd2", "cmd3"})
        if (auto* b = cmd(n)) b->setEnabled(enabled);
}

// --- Job-file block -------------------------------------------------------

void ItemForm::Opn(const QStringList& lines, int* pos) {
    const int n = item_.caseSlots;
    // Reads the captions of all slots, then their ticks, advancing *pos past each line; lines
    // beyond the end read as empty text.
    for (int i = 0; i < n; ++i) slotOpts_[i]->setText(lines.value((*pos)++));
    for (int i = 0; i < n; ++i)
        slotTicks_[i]->setValue(static_cast<int>(LeadingNumber(lines.value((*pos)++))));
}

void ItemForm::Sav(QStringList* out) const {
    for (auto* o : slotOpts_) out->append(o->text());
    // Writes in the same order that Opn reads: every caption first, then every tick written as " n
    // ".
    for (auto* t : slotTicks_) out->append(QStringLiteral(" %1 ").arg(t->value()));
}

// --- Item file ------------------------------------------------------------

ItemFile ItemForm::itemFile() const {
    return ItemFile(QDir(DataFileFolder()).filePath(FileName()), record_.layout(item_.caseSlots));
}

bool ItemForm::Yomitori() {
    ItemFile::Read r = itemFile().load();
    // On failure the records in table() stay as they were, and readFailed_ remembers that the read
    // failed.
    readFailed_ = !r.ok;
    if (readFailed_) {
        message(QStringLiteral("計算データのファイル「%1」を読み込めませんでした。\n%2").arg(FileName(), r.why));
        return false;
    }
    table().records = std::move(r.records);
    // A successful read leaves no case current, because caseNo goes past the last slot.
    table().caseNo = item_.caseSlots + 1;
    return true;
}

bool ItemForm::Kakunou() {
    CaseTable& t = table();
    const int n = item_.caseSlots;
    // With no current case nothing is written, and the call still counts as a success.
    if (t.caseNo < 1 || t.caseNo > n) return true;
    // Records are resized to one per slot so that the current slot can be indexed.
    t.records.resize(static_cast<size_t>(n));
    const int no = t.caseNo;
    CaseRecord old = t.records[no - 1];
    t.records[no - 1] = BuildRecord();
    const QString err = itemFile().save(t.records);
    // caseNo is reset whether or not the write succeeded; a failed write also puts the old record
    // back in memory.
    t.caseNo = n + 1;
    if (!err.isEmpty()) {
        t.records[no - 1] = old;
        writeFailed(err);
        return false;
    }
    return true;
}

void ItemForm::unreadableFile() {
    message(QStringLiteral("計算データのファイル「%1」を読み込めないため、上書きしません。保存も削除もしませんでした。")
                .arg(FileName()));
}

void ItemForm::writeFailed(const QString& why) {
    message(QStringLiteral("計算データのファイル「%1」を保存できませんでした。\n%2").arg(FileName(), why));
}

struct ItemForm::CommandState {
    std::vector<QString> captions;
    std::vector<int> ticks;
    int selected = 0;
    std::vector<CaseRecord> records;
    int caseNo = 0;
    int navTick = 0;
    std::vector<bool> buttons;
    ItemFile::Copy file;
    // The form's inputs, when the command clears them before writing.
    std::optional<CaseRecord> form;
    bool hadResult = false;
};

ItemForm::CommandState ItemForm::saveCommandState() {
    CommandState st;
    for (auto* o : slotOpts_) st.captions.push_back(o->text());
    for (auto* t : slotTicks_) st.ticks.push_back(t->value());
    st.selected = selectedSlot();
    st.records = table().records;
    st.caseNo = table().caseNo;
    st.navTick = Shell()->NavTick(item_.id);
    for (const char* n : {"cmd_H", "cmd_I", "cmd_C", "cmd_E", "cmd2", "cmd3"})
        st.buttons.push_back(cmd(n) && cmd(n)->isEnabled());
    // file.known is false when the item file could not be read, and save and delete then refuse to
    // go on.
    st.file = itemFile().copy();
    st.hadResult = hasResult();
    return st;
}

void ItemForm::restoreCommandState(const CommandState& st, bool putBackItemFile) {
    for (size_t i = 0; i < slotOpts_.size(); ++i) slotOpts_[i]->setText(st.captions[i]);
    if (st.form) {
        restoring_ = true;
        // Refills the form from the record taken before the command, then recalculates if the form
        // showed a result at that time.
        Hiraku(*st.form);
        if (st.hadResult) {
            Hensuu();
            Keisan_H1();
            GamenHyouji();
        }
        restoring_ = false;
    }
    // Ticks are put back after Hiraku and the recalculation, so whatever those steps did to them
    // is overwritten.
    for (size_t i = 0; i < slotTicks_.size(); ++i) slotTicks_[i]->setValue(st.ticks[i]);
    // The selection as it was, without opening the slot again.
    slotGroup_.clear();
    if (st.selected) slotOpts_[st.selected - 1]->button()->setChecked(true);
    table().records = st.records;
    table().caseNo = st.caseNo;
    Shell()->SetNavTick(item_.id, st.navTick);
    const char* names[] = {"cmd_H", "cmd_I", "cmd_C", "cmd_E", "cmd2", "cmd3"};
    for (size_t i = 0; i < st.buttons.size(); ++i)
        if (auto* b = cmd(names[i])) b->setEnabled(st.buttons[i]);
    // The item file is put back only when the caller asks for it and its earlier contents were
    // known.
    if (!putBackItemFile || !st.file.known) return;
    const QString err = itemFile().putBack(st.file);
    if (!err.isEmpty())
        message(QStringLiteral("計算データのファイル「%1」を元に戻せませんでした。\n%2").arg(FileName(), err));
}

void ItemForm::Hyouji_1() {
    // The item file goes only when no slot holds a stored case any more; a
    // case under change keeps its caption and so keeps the file.
    // Nor while the item's records still hold one (a job file that lost its
    // captions), nor when the file is not the one this window last saw.
    if (anySlotWithCaption() || anyStoredCase() || restoring_) return;
    // Once no stored case is left, the item's nav tick goes to 0 and its file is removed.
    Shell()->SetNavTick(item_.id, 0);
    itemFile().removeIfOwn();
}

void ItemForm::Hyouji_2() { Shell()->SetNavTick(item_.id, 1); }

// Any edit marks the shown case as changed: results are cleared, the case buttons are disabled,
// and a selected slot that has a caption gets tick 0, which lets the next save write into that
// slot.
void ItemForm::Hyouji_3() {
    ClearResults();
    SetCaseButtons(false);
    int sel = selectedSlot();
    if (sel && !slotOpts_[sel - 1]->text().isEmpty()) slotTicks_[sel - 1]->setValue(0);
}

// --- Case commands ----------------------------------------------------------

void ItemForm::OpenSlot(int n) {
    // A missing item file is reported only for a slot that has a caption; an empty slot simply
    // opens nothing.
    if (!itemFile().exists()) {
        // The job file says the slot holds a stored case, but its record is gone.
        if (!slotOpts_[n - 1]->text().isEmpty())
            message(QStringLiteral("計算データのファイル「%1」がありません。\n%2番目のケース「%3」を開けません。")
                        .arg(FileName())
                        .arg(n)
                        .arg(slotOpts_[n - 1]->text()));
        return;
    }
    if (!Yomitori()) return;
    table().caseNo = n;
    CaseRecord rec = n <= static_cast<int>(table().records.size()) ? table().records[n - 1] : CaseRecord{};
    // A slot beyond the stored records opens as an empty record, padded like the others to
    // recordFields.
    rec.resize(static_cast<size_t>(item_.recordFields));
    Hiraku(rec);
    // A stored case that "計　算" would refuse gets no verdict, not even the
    // captions it was stored with.
    QString why;
    const bool refused = storedCaseRefused(n, &why);
    if (refused) {
        clearVerdictOfStoredCase();
    } else if (slotTicks_[n - 1]->value() == 1) {
        Hensuu();
        Keisan_H1();
        GamenHyouji();
    }
    Hyouji_2();
    if (!slotOpts_[n - 1]->text().isEmpty()) {
        slotTicks_[n - 1]->setValue(1);
        if (auto* b = cmd("cmd_I")) b->setEnabled(true);
    }
    AfterOpenSlot(n);
    // The refusal message comes after AfterOpenSlot, once the form already shows the case.
    if (refused)
        message(QStringLiteral("%1番目の計算データ「%2」は入力値のチェックを通らないため、判定を表示しません。\n%3")
                    .arg(n)
                    .arg(slotOpts_[n - 1]->text(), why));
}

void ItemForm::SaveCase() {
    if (!hasResult()) {
        message(QStringLiteral("「計算」をクリックしてください。"));
        if (auto* c = cmd("cmd1")) c->setFocus();
        return;
    }
    RefreshSection();
    if (!CanStore()) return;
    if (!Shell()->MayWrite(item_.id)) return;
    // The target is chosen in this order. A selected slot whose tick is not 1 is overwritten in
    // place; otherwise the first free slot (tick not 1, no caption) is used, then the first slot
    // whose tick is not 1. For example, slot 2 selected with tick 0 gives slot 2; with nothing
    // selected, slots 1 and 2 at tick 1 and slot 3 empty, the save goes to slot 3. When every slot
    // has tick 1, nothing is saved.
    int target = 0;
    bool reopen = false;
    int sel = selectedSlot();
    if (sel && slotTicks_[sel - 1]->value() != 1) {
        target = sel;
    } else {
        // A free slot first, so that a case under change is not replaced
        // while a free slot is left.
        for (int n = 1; n <= item_.caseSlots && !target; ++n)
            if (slotTicks_[n - 1]->value() != 1 && slotOpts_[n - 1]->text().isEmpty()) target = n;
        for (int n = 1; n <= item_.caseSlots && !target; ++n)
            if (slotTicks_[n - 1]->value() != 1) target = n;
        reopen = true;
    }
    if (!target) return;
    // The snapshot is taken before any slot changes, so a failed write can undo those changes.
    const CommandState before = saveCommandState();
    if (!before.file.known) {
        unreadableFile();
        return;
    }
    PushOption* opt = slotOpts_[target - 1];
    slotTicks_[target - 1]->setValue(1);
    opt->setText(CaseCaption());
    table().caseNo = target;
    if (!Kakunou()) {
        // The item file is not put back here, because its own write is the step that failed.
        restoreCommandState(before, false);
        return;
    }
    // A save that went somewhere other than the selected slot selects the slot it went to.
    if (reopen) opt->setValue(true);
    // The job file must agree with the item file: both change or neither.
    if (!Shell()->FileSave()) {
        // The job-file save failed, so the item file goes back to its earlier contents as well.
        restoreCommandState(before, true);
        return;
    }
    for (const char* b : {"cmd_I", "cmd_C", "cmd_E", "cmd2", "cmd3"}) cmd(b)->setEnabled(true);
}

void ItemForm::ChangeCase() {
    // Tick 0 marks the selected case as under change, so the next save writes into this slot.
    if (int sel = selectedSlot()) slotTicks_[sel - 1]->setValue(0);
    cmd("cmd_I")->setEnabled(false);
}

void ItemForm::DeleteCase() {
    if (!Shell()->MayWrite(item_.id)) return;
    int sel = selectedSlot();
    CommandState before = saveCommandState();
    if (!before.file.known) {
        unreadableFile();
        return;
    }
    if (sel) {
        // The form's record is kept before Syoukyo clears the form, so a failed write can refill
        // it. Kakunou then writes the record built from the cleared form into the slot.
        Hensuu();
        before.form = BuildRecord();
        slotTicks_[sel - 1]->setValue(0);
        Syoukyo();
        Hensuu();
        table().caseNo = sel;
        // The caption goes only once the cleared record is written, so a
        // failed write cannot take the item file with it.
        if (!Kakunou()) {
            restoreCommandState(before, false);
            return;
        }
        slotOpts_[sel - 1]->setText(QString());
    }
    // Hyouji_1 removes the item file once no slot has a caption or a stored case. With no slot
    // selected, only this step and the job-file save run.
    Hyouji_1();
    if (!Shell()->FileSave()) restoreCommandState(before, true);
}

// Nothing runs past a refused input. On success the save button is enabled and focused, and the
// nav tick is set to 1.
void ItemForm::Calculate() {
    Hensuu();
    if (!CheckInputs()) return;
    Keisan_H1();
    GamenHyouji();
    if (auto* h = cmd("cmd_H")) {
        h->setEnabled(true);
        h->setFocus();
    }
    Shell()->SetNavTick(item_.id, 1);
}

void ItemForm::Reload() {
    if (!itemFile().exists()) return;
    if (!Yomitori()) return;
    Hyouji_2();
    // The verdict is recalculated only when the form already shows one.
    if (!hasResult()) return;
    // The case on the form is the selected stored case unless it is under
    // change (then "計　算" has checked it).
    const int sel = selectedSlot();
    QString why;
    if (sel && slotTicks_[sel - 1]->value() == 1 && storedCaseRefused(sel, &why)) {
        clearVerdictOfStoredCase();
        return;
    }
    Hensuu();
    Keisan_H1();
    GamenHyouji();
}

// --- Sheets -----------------------------------------------------------------

void DrawStandardHeading(const QString& sectionNo, const QString& title) {
    // Prints five blank lines, then the title line indented by twelve spaces, then one more blank
    // line.
    DrawingSurface& s = Out();
    for (int i = 0; i < 5; ++i) s.Print();
    s.PrintText(QStringLiteral("            §") + sectionNo + title);
    s.Print();
}

void ItemForm::DrawHeading(const QString& sectionNo) {
    DrawStandardHeading(sectionNo, QString::fromUtf8(item_.chapterTitle));
}

void ItemForm::DrawAllCases() {
    // The heading goes before the first stored case only, and each later case starts on a new
    // page.
    bool first = true;
    for (int n = 1; n <= item_.caseSlots; ++n) {
        if (!IsStoredCase(n)) continue;
        table().caseNo = n;
        if (first) {
            DrawHeading(CaseSectionNo(n));
        } else {
            Out().NewPage();
        }
        first = false;
        DrawCasePages(n);
    }
    table().caseNo = item_.caseSlots + 1;
}

void ItemForm::ShowSheet() {
    int sel = selectedSlot();
    if (!hasResult() || !sel || !IsStoredCase(sel)) {
        message(QStringLiteral("計算データがありません。"));
        return;
    }
    // Keisan_P1 runs before the preview opens; when there is no preview surface, nothing is drawn.
    Keisan_P1();
    table().caseNo = sel;
    if (!Shell()->ShowPreview(ShowKeepsNextPage())) return;
    DrawHeading(CaseSectionNo(sel));
    DrawCaseBlock(sel);
}

QString ItemForm::printDocumentName() const {
    // "<JobName>_母屋": the job name is already a safe file-name component.
    QString item = QString::fromUtf8(item_.navCaption);
    // Removes ASCII and ideographic spaces: job "J1" with caption "X Y" gives "J1_XY", and with no
    // job name the result is just "XY".
    item.remove(QLatin1Char(' ')).remove(QChar(0x3000));
    return State().JobName.isEmpty() ? item : State().JobName + QLatin1Char('_') + item;
}

void ItemForm::PrintSheets(bool all) {
    int sel = selectedSlot();
    bool have = all ? anyStoredCase() : (sel && IsStoredCase(sel));
    if (!have) {
        message(QStringLiteral("計算データがありません。"));
        return;
    }
    std::unique_ptr<DrawingSurface> printer = Ui().openPrinter(printDocumentName());
    if (!printer) return;  // cancelled
    if (item_.itemNo) State().CurrentItemNo = *item_.itemNo;
    // The reload and Keisan_P1 come after the printer dialog, so a cancelled print stops before
    // them.
    Shell()->ReloadItem(item_.id);
    Keisan_P1();
    printer->SetFontSize(11);
    printer->SetFontName(QString::fromUtf8(kMincho));
    SetOutputSurface(printer.get());
    if (all) {
        DrawAllCases();
    } else if (IsStoredCase(sel)) {
        table().caseNo = sel;
        DrawCasePages(sel);
    }
    // EndDoc runs only for a printer that is still in order; otherwise the job is aborted and a
    // message is shown. In both cases the output surface is reset.
    if (printer->ok()) printer->EndDoc();
    bool ok = printer->ok();
    if (!ok) printer->Abort();
    SetOutputSurface(static_cast<DrawingSurface*>(nullptr));
    if (!ok) message(QStringLiteral("印刷できませんでした。"));
}

// --- Editing helpers --------------------------------------------------------

void ItemForm::focusBox(QWidget* w) {
    // A TextBox gets focus with its caret at the start. Any other widget is simply focused, and a
    // QLineEdit also has its cursor moved to 0.
    if (!w) return;
    if (auto* t = dynamic_cast<TextBox*>(w)) {
        t->focusCaretAtStart();
        return;
    }
    w->setFocus(Qt::OtherFocusReason);
    if (auto* t = qobject_cast<QLineEdit*>(w)) t->setCursorPosition(0);
}

// Always returns false, so a check can return this result directly.
bool ItemForm::refuse(const QString& text, QWidget* focus) {
    message(text);
    focusBox(focus);
    return false;
}

bool ItemForm::checkBoxes(InputChecks rows) {
    // The first failing row stops the check, and a control that was not built is passed over.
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
            // Rows with the Text rule are not range-checked; the first number out of range is
            // refused.
            if (box && c.rule != InputRule::Text && SizeOutOfRange(LeadingNumber(box->text())))
                return refuse(OutOfRangeMessage(), box);
        }
    return true;
}

void ItemForm::wireText(TextBox* box, QWidget* next, int clears) {
    // clears is a bit mask in which each flag chooses an event that runs Hyouji_3.
    if (clears & ClearOnFocus) box->onGotFocus = [this] { Hyouji_3(); };
    if (clears & ClearOnClick) box->onClick = [this] { Hyouji_3(); };
    if (clears & ClearOnEdit) box->onEdit = [this] { Hyouji_3(); };
    if (clears & ClearOnDblClick) box->onDblClick = [this] { Hyouji_3(); };
    if (next) {
        // Enter moves focus to next and selects the whole text when next is a TextBox; with
        // ClearOnEdit set it also runs Hyouji_3.
        box->onEnter = [this, next, clears] {
            next->setFocus(Qt::TabFocusReason);
            if (auto* t = dynamic_cast<TextBox*>(next)) t->selectWhole();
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

void ItemForm::wireFocusClears(QWidget* w) {
    // Focus-in on any widget registered here runs Hyouji_3 through eventFilter.
    focusClears_.push_back(w);
    w->installEventFilter(this);
}

bool ItemForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn &&
        std::find(focusClears_.begin(), focusClears_.end(), watched) != focusClears_.end())
        Hyouji_3();
    // The event is passed on rather than consumed, so the widget still takes the focus.
    return QWidget::eventFilter(watched, event);
}
