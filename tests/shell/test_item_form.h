/*
 * A small item form that the shell tests register for three items, so the shared case machinery
 * can run without real calculations. Its four described record fields map to the three text boxes
 * and the lbl2 ratio caption. Hensuu reads the value, CheckInputs refuses a non-number or zero,
 * Keisan_H1 keeps the value as the shown result, and GamenHyouji formats it with a verdict.
 * BuildRecord and Hiraku turn the boxes into a case record and back. The helpers at the end type a
 * case and click cmd1, then cmd_H to store it.
 */
#pragma once
// A small item form for exercising the shared case machinery: a § number, a
// place, one value whose ratio is shown in lbl2.
#include <functional>
#include <map>

#include "common/numfmt.h"
#include "common/ui_seam.h"
#include "items/framework/item_form.h"
#include "items/framework/item_registry.h"

// The test form's record: a § number, a place, the value and its ratio as
// shown; the rest of the item's fields may hold anything.
inline const ItemRecord& TestItemRecord(ItemId id) {
    // One record per item, built on first use and kept in a static map, so the returned reference
    // stays valid.
    static std::map<ItemId, ItemRecord> records;
    auto [it, added] = records.try_emplace(id);
    if (added) {
        // The field count comes from the real item, so stored records keep that width; only the
        // first four fields are described.
        it->second.fields = Item(id).recordFields;
        it->second.specs = {{1, FieldKind::Text, "txt_o", ZeroShown::Blank, {}},
                            {2, FieldKind::Text, "txt_N", ZeroShown::Blank, {}},
                            {3, FieldKind::Number, "txt_v", ZeroShown::Blank, {}},
                            {4, FieldKind::Text, "lbl2", ZeroShown::Blank, {}}};
    }
    return it->second;
}

class TestItemForm : public ItemForm {
public:
    explicit TestItemForm(ItemId id, QWidget* parent = nullptr) : ItemForm(id, TestItemRecord(id), parent) {
        ctl_.build({
            {"txt_o", CtlKind::Text, 240, 480, 1000, 285},
            {"txt_N", CtlKind::Text, 240, 840, 1000, 285},
            {"txt_v", CtlKind::Text, 240, 1200, 1000, 285},
            {"cmd1", CtlKind::Button, 7020, 3240, 1995, 435, "計　算"},
            {"lbl2", CtlKind::Caption, 240, 2000, 1000, 255},
            {"lbl3", CtlKind::Caption, 1440, 2000, 1000, 255},
        });
        SlotLayout L{};
        L.saveLeft = 7020;
        L.buttonsTop = 3840;
        L.printTop = 6900;
        L.slotLeft = 7320;
        L.slotTop = 4380;
        // Items with more than eight case slots get a pitch of 240 instead of 300.
        L.slotPitch = item().caseSlots > 8 ? 240 : 300;
        buildCaseControls(L);
        // Each box is wired to the box after it; txt_v has none and takes the ClearOnEdit and
        // ClearOnClick flags.
        wireText(box("txt_o"), box("txt_N"), 0);
        wireText(box("txt_N"), box("txt_v"), 0);
        wireText(box("txt_v"), nullptr, ClearOnEdit | ClearOnClick);
    }
    TextBox* box(const char* n) const { return ctl_.get<TextBox>(n); }
    CaptionLabel* label(const char* n) const { return ctl_.get<CaptionLabel>(n); }

    double value = 0;
    int calculations = 0;
    void Hensuu() override { value = LeadingNumber(box("txt_v")->text()); }
    bool CheckInputs() override {
        // Refused when txt_v's text is not a complete number or when value is zero; txt_v is
        // passed with the message.
        if (!IsCompleteNumber(box("txt_v")->text()) || value == 0)
            return refuse(QStringLiteral("値を入力してください。"), box("txt_v"));
        return true;
    }
    struct Result {
        bool valid = false;
        double ratio = 0;
    };
    void Keisan_H1() override {
        // calculations counts runs, so tests can see whether a calculation happened.
        ++calculations;
        // The ratio is the value itself: typing 0.6 shows 0.600 and "< 1 ∴O.K".
        session().setShownResult(Result{true, value});
    }
    void GamenHyouji() override {
        const double ratio = session().shownResult<Result>().ratio;
        label("lbl2")->setCaption(Format(ratio, "0.000"));
        // Only a ratio strictly above 1 is NG; exactly 1 reads O.K.
        label("lbl3")->setCaption(ratio > 1 ? QStringLiteral("> 1 ∴NG") : QStringLiteral("< 1 ∴O.K"));
    }
    void ClearResults() override {
        label("lbl2")->setCaption(QString());
        label("lbl3")->setCaption(QString());
    }
    void Syoukyo() override {
        for (const char* n : {"txt_o", "txt_N", "txt_v"}) box(n)->clear();
        ClearResults();
        resultsEmptied();
    }
    // Run as a store or delete builds its record: after the shell's check
    // before the write, before the case book's.
    std::function<void()> onBuildRecord;
    CaseRecord BuildRecord() override {
        if (onBuildRecord) onBuildRecord();
        // The record is sized to the item's field count; fields past the fourth keep their
        // default.
        CaseRecord r(static_cast<size_t>(item().recordFields));
        r[0] = box("txt_o")->text();
        r[1] = box("txt_N")->text();
        // The parsed number is stored, not the text in the box.
        r[2] = value;
        r[3] = label("lbl2")->caption();
        return r;
    }
    void Hiraku(const CaseRecord& r) override {
        box("txt_o")->setText(FieldText(r[0]));
        box("txt_N")->setText(FieldText(r[1]));
        value = FieldNumber(r[2]);
        // A zero value leaves the box empty, as ZeroShown::Blank describes for this field.
        box("txt_v")->setText(value == 0 ? QString() : FileNumberText(value));
        label("lbl2")->setCaption(FieldText(r[3]));
    }
    // No results to recompute; a case's block is its place.
    const SheetDescription& sheet() const override {
        static const SheetDescription s{
            .recompute = [](int, CaseRecord&) {},
            .noVerdict = [](int) {},
            .drawBlock = [](DrawingSurface& out, int, const CaseRecord& rec,
                            double) { out.PrintText(QStringLiteral("             ◇ ") + FieldText(rec[1])); },
        };
        return s;
    }
};

inline void RegisterTestForms() {
    // These three items open the test form in place of their own.
    for (ItemId id : {ItemId::Moya, ItemId::Seppan, ItemId::Doubuti})
        RegisterItemForm(id, [id](QWidget* p) { return new TestItemForm(id, p); });
}

// The test form's three boxes typed and calculated, and stored.
inline void TypeTestCase(TestItemForm* f, const char* no, const char* place, const char* value) {
    f->box("txt_o")->setText(QString::fromUtf8(no));
    f->box("txt_N")->setText(QString::fromUtf8(place));
    f->box("txt_v")->setText(QString::fromUtf8(value));
    // cmd1 runs the calculation on the typed case.
    f->cmd("cmd1")->click();
}
inline void StoreTestCase(TestItemForm* f, const char* no, const char* place, const char* value) {
    TypeTestCase(f, no, place, value);
    // cmd_H stores the case that was just calculated.
    f->cmd("cmd_H")->click();
}
