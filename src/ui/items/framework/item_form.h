#pragma once
// What all nine item forms share: the borderless child window, the job-name
// label, the six case buttons, the slot controls that draw the item's case
// book, the open/store/change/delete sequences with their messages, and the
// buttons of the show and print commands (driven by sheet_commands). Each
// item supplies its field table, checks and formulas, and its sheet through
// its sheet description.
#include <QPushButton>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "common/design_item.h"
#include "common/record.h"
#include "common/section.h"
#include "common/state.h"
#include "items/framework/case_book.h"
#include "items/framework/case_session.h"
#include "items/framework/controls.h"
#include "items/framework/field_table.h"
#include "items/framework/form_builder.h"
#include "items/framework/item_file.h"
#include "items/framework/input_checks.h"
#include "items/framework/results.h"
#include "items/framework/sheet_description.h"
#include "items/framework/shell_services.h"

// Where an item places its case controls (twips).
struct SlotLayout {
    int saveLeft, buttonsTop;           // cmd_H, then cmd_I, cmd_C, cmd_E to its right
    int saveWidth = 1095, smallWidth = 315, buttonsHeight = 495;
    int slotLeft, slotTop, slotPitch = 300, slotWidth = 1695, slotHeight = 315;
    int columns = 1, columnPitch = 0;   // slots spread over columns (thirty slots)
    int printTop, printAllWidth = 915, printOneWidth = 1095, printHeight = 375;
};

// The editing events that empty a form's shown results.
enum Clear { ClearOnFocus = 1, ClearOnClick = 2, ClearOnEdit = 4, ClearOnDblClick = 8 };

// Where Enter moves from a control: on to the control of the next row of
// the form's editing table, to a control outside the table, or nowhere (the
// key is left to the control). The table's row order is the Enter chain.
struct EnterMove {
    const char* to = nullptr;
    bool nextRow = false;
};
inline constexpr EnterMove EnterStays{};
inline constexpr EnterMove EnterNext{nullptr, true};
constexpr EnterMove EnterTo(const char* control) { return {control}; }

// How one control of a form is edited: where Enter moves, which events empty
// the shown results, and the input method's mode while it has the focus. A
// text box takes all four; a list clears on getting the focus and on its
// keys (ClearOnEdit); an option or a tick box, or a frame for those in it,
// only on getting the focus.
struct EditRule {
    const char* control;
    EnterMove enter = EnterStays;
    int clears = 0;
    Qt::InputMethodHints ime = Qt::ImhNone;
};

class CaseSlotsPanel;

class ItemForm : public QWidget, public SectionListOwner {
public:
    // The item's record as its field table describes it (RecordOf): Hensuu,
    // BuildRecord, Hiraku, the item file and the stored input checks read it.
    ItemForm(ItemId id, const ItemRecord& record, QWidget* parent = nullptr);
    ~ItemForm() override;

    const DesignItem& item() const { return item_; }
    ItemId id() const { return item_.id; }
    CaseBook& book() const { return CaseBookOf(item_.id); }
    // What the window works on: its inputs, shown result and paging.
    CaseSession& session() const { return CaseSessionOf(item_.id); }
    ControlSet& ctl() { return ctl_; }

    PushOption* slotOption(int n) const;
    TickBox* slotTick(int n) const;
    int slotCount() const { return item_.caseSlots; }
    int selectedSlot() const { return book().selected(); }  // 0 when none
    CaptionLabel* lbl_k() const { return lblK_; }
    CaptionLabel* resultLabel() const;
    bool hasResult() const { return session().resultShown(); }
    QPushButton* cmd(const char* name) const;

    // SectionListOwner
    SectionList* sectionList() override;
    SectionList* boltList() override;

    // --- Operations under their given names -------------------------------
    QString FileName() const;  // <JobName><suffix>, relative to DataFile
    ItemFile itemFile() const;
    bool Yomitori();                               // false: file unreadable (message shown)
    // Whether the last Yomitori found the item file unreadable; the
    // navigator then spares the engineer the same message from the reload.
    bool readFailed() const { return session().readFailed; }
    void forgetReadFailure() { session().readFailed = false; }
    // The write of "計算結果の保存": the case on the form into the store
    // target, the item file and the job file as one guarded command (the
    // shell's check, the case book's commit). false: not written (message shown).
    bool Kakunou();
    void Hyouji_1();
    void Hyouji_2();
    void Hyouji_3();
    void OpenSlot(int n);     // Click of opt_h<n>
    void SaveCase();          // cmd_H
    void ChangeCase();        // cmd_C
    void DeleteCase();        // cmd_E
    void ShowSheet();         // cmd_I
    void PrintSheets(bool all);  // cmd2 / cmd3
    void Keisan_P1();         // recompute every stored case
    void DrawAllCases();      // Keisan_P2, on the output surface
    // Every page of one stored case on the output surface (print of the
    // shown case).
    void DrawCasePages(int caseNo);
    // The preview windows' page menus, for an item whose sheet has a next page.
    void PreviewNextPage();
    void PreviewFirstPage();
    QString printDocumentName() const;  // the print job and its PDF
    void Calculate();         // cmd1
    void Reload();            // Form2.<ItemWord>
    // The reload before a print (see ShellServices::ReloadItem).
    bool ReloadForPrint(bool checkOnly, QString* why);
    void SetCaseButtons(bool enabled);  // the six, in their order

    // Hooks an item overrides -------------------------------------------
    // The number boxes into the input variables, by the leading-number rule.
    virtual void Hensuu();
    virtual bool CheckInputs() { return true; }  // shows the first failure
    virtual void Keisan_H1() {}
    virtual void GamenHyouji() {}
    virtual void ClearResults() {}   // empties the shown results (Hyouji_3 step 1-2)
    virtual void Syoukyo() {}
    virtual CaseRecord BuildRecord();  // the form as a record (Kakunou)
    // A record onto the form: the texts before the options, whose Click may
    // empty boxes, then the options, lists, captions, ticks and section
    // slot, the number boxes last. Stored result captions come back in the
    // colours of the verdicts they state.
    virtual void Hiraku(const CaseRecord& r);
    virtual QString CaseCaption() const;  // caption for a stored slot
    virtual void RefreshSection() {}      // Buzai_<family> of the chosen family
    // Whether the case on the form may be stored, asked by "計算結果の保存"
    // once the section slot is refreshed; a refusal shows its own message.
    virtual bool CanStore() { return true; }
    // How the item's stored cases are recomputed and drawn.
    virtual const SheetDescription& sheet() const;
    // Whether the preview keeps its next-page menu: the case on the form has
    // a next page by its sheet's own rule.
    bool ShowKeepsNextPage() const;
    virtual void AfterOpenSlot(int /*n*/) {}

    const ItemRecord& record() const { return record_; }
    // Every control name the form's tables give, with its table: the
    // record's fields and input checks, the editing rules, the verdict
    // labels and the form's own Tab order. Each must be a control of the form.
    struct TableName {
        const char* table;
        QString name;
    };
    std::vector<TableName> tableNames() const;
    std::vector<FieldKind> FieldKinds() const { return record_.kinds(); }
    const std::vector<RecordOptionGroup>& OptionGroupFields() const { return record_.groups; }
    // Every check a record of the item file passes before it is used: its
    // option groups, then the item's own. "" when sound.
    QString CheckRecord(const CaseRecord& r) const { return record_.check(r); }

    bool IsStoredCase(int n) const;  // record n has a § number
    // Record n when slot n holds a stored case with every field, else null:
    // sheets draw through it and never index past the table.
    const CaseRecord* storedRecord(int n) const;
    // The section the list's chosen row gives (RefreshSection), without
    // changing the section slot: for trying a case before it is calculated.
    SectionProperties ChosenSection();
    // The stored cases as the sheet commands read them, with the input
    // checks that decide which get a verdict.
    SheetCases sheetCases();
    // Where the two-a-page print left its blocks (always the top once done).
    const BlockPaging& paging() const { return session().paging; }

protected:
    // The input variables: the numbers Hensuu last read from the boxes (or
    // Hiraku from a record), by record field.
    double var(int field) const;
    void setVar(int field, double value);
    // The form as a record with the section s in the section fields;
    // BuildRecord gives it with the item's section slot. An item's inputs
    // from the form are its inputs from this record, so screen, file and
    // sheet read the same numbers.
    CaseRecord recordFor(const SectionProperties& s) const;
    // Empties every text box that shows a field of the record (Syoukyo), in
    // field order.
    void clearFieldBoxes();
    // The item emptied its shown results itself (Syoukyo, an option's Click).
    void resultsEmptied() { session().setResultShown(false); }

    void buildCaseControls(const SlotLayout& layout);
    // Wires each control of the rules as its row says; the rows in their
    // order make the Enter chain.
    void wire(std::span<const EditRule> rules);
    // The form's checks, each with the labels drawn in its verdict's colour.
    void showsVerdicts(std::span<const VerdictLabels> checks) { checks_ = checks; }
    // Every label of every check in the colour of no verdict: for results
    // emptied or cleared (ClearResults, Syoukyo).
    void showNoVerdicts();
    // The labels of the check whose verdict label is named, in the colour of v.
    void showVerdictColour(const char* verdictLabel, calc::Verdict v);
    // The form's own Tab order, over the controls named; "opt_h1..10" names
    // the slots 1 to 10 in turn, "chk_h10..1" the ticks backwards.
    void orderTabs(std::span<const char* const> names);
    // The named options, in turn, as one option group.
    void addOptions(OptionGroup& group, std::initializer_list<const char*> options);
    // Wires a text box to the usual editing behaviour: select on focus and
    // click, Enter to the next control, and the clearing events given.
    void wireText(TextBox* box, QWidget* next, int clears);
    // clearOnKeys: every key typed into the list clears too (after Enter has
    // moved on).
    void wireList(ListBox* list, QWidget* next, bool clearOnFocus, bool clearOnKeys = false);
    // Getting the focus clears the shown results (options, tick boxes).
    void wireFocusClears(QWidget* w);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusBox(QWidget* w);  // focus with the caret at the start
    bool refuse(const QString& message, QWidget* focus);  // shows, focuses, returns false
    // "「計算」をクリックしてください。" with the focus on "計　算"; false.
    bool askToCalculate();
    // The rows against the boxes: the first failing row's message, with the
    // focus on its box; false then.
    bool checkBoxes(InputChecks rows);
    // After every other check of "計　算": the first box of the rows whose
    // value has a size no calculation can mean is out of range.
    bool checkSizes(std::initializer_list<InputChecks> tables);
    // OutOfRangeBox over the number boxes of the check tables, in their order.
    TextBox* outOfRangeBox(std::initializer_list<InputChecks> tables) const;
    // OutOfRangeBox over the boxes of the editing rules that show a number
    // field of the record, in the rules' (the Enter chain's) order.
    TextBox* outOfRangeBoxInChain(std::span<const EditRule> rules) const;

    ControlSet ctl_;

private:
    // What a store or a delete changes on the window besides the book, to
    // be put back when either file cannot be written.
    struct WindowState {
        int navTick = 0;
        std::vector<bool> buttons;
    };
    WindowState saveWindowState() const;
    void restoreWindowState(const WindowState& st);
    // The end of a store or delete: the job file written, or the failure's
    // message and the window as it was.
    void commandEnded(const CaseBook::Outcome& out, const WindowState& before);
    // The inputs a delete cleared, shown again (and recomputed when a
    // verdict showed).
    void restoreInputs(const CaseRecord& inputs, bool hadResult);
    bool anyStoredCase() const { return book().anyStored(); }
    // Whether stored case n fails the input checks; the reason in *why.
    bool storedCaseRefused(int n, QString* why) const;
    // 計算結果の保存 only writes the files again: one of them is gone and the
    // form shows the selected stored case unchanged.
    bool remakesGoneFiles();
    // An unreadable item file of an item without cases, read without a word:
    // true where it was.
    bool readQuietlyWithoutCases();
    // Empties the shown results of a stored case that gets no verdict.
    void clearVerdictOfStoredCase();
    // The stored case on the form calculated and shown; false when it has
    // no results to show.
    bool recalculateStoredCase();
    // After the item file was read again: the shown stored case recalculated.
    void afterReload();
    // Before a store or delete: the item file, refused when read and never
    // read whole since, read now where it was put right; false (message
    // shown) where it still cannot be read.
    bool readUntakenFile(FileCommand command);
    // The item file read whole (into the book unless only checked); false,
    // with the message's text, when it cannot be read (missing: it is not there).
    bool readItemFile(QString* why, bool* missing = nullptr, bool intoBook = true);
    // GamenHyouji of the result Keisan_H1 kept, and whether it shows one.
    void showResults();
    // ClearResults, and no result shown.
    void emptyResults();
    // Hiraku, and a result shown when the record holds one.
    void openRecord(const CaseRecord& r);
    // The message "計　算" would give for the case on the form, without
    // showing it.
    QString whyNotCalculated();
    void writeFailed(const QString& why);
    // A write refused by its folder (read-only, or not this user's to
    // write), not by another user's file.
    bool folderTakesNoChange(int error) const;
    // The command in progress, for the messages that refuse it.
    FileCommand command() const;
    void unreadableFile();

    const DesignItem& item_;
    const ItemRecord& record_;
    std::unique_ptr<CaseSlotsPanel> slots_;
    std::vector<QWidget*> focusClears_;
    std::span<const VerdictLabels> checks_;
    std::span<const EditRule> editing_;
    QStringList tabOrder_;  // the form's own, ranges spelt out
    // The window's command in progress, not the case's state:
    bool restoring_ = false;    // putting a failed command back, or clearing a stored case's verdict: nothing is deleted
    bool deleting_ = false;     // a delete is under way: its command removes the item file
    bool quietChecks_ = false;  // refusals are collected, not shown
    QString quietWhy_;
    CaptionLabel* lblK_ = nullptr;
};
