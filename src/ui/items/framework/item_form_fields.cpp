// The form half of an item's field table: each row's control, found by its
// name, to and from the record and the input variables.
#include "common/numfmt.h"
#include "items/framework/item_form.h"

namespace {

// Looks a row's control up by its name as a W. A row with no control name gives null without any
// look-up, so every caller's if-test skips that row.
template <class W>
W* Control(const ControlSet& ctl, const FieldSpec& s) {
    return s.control ? ctl.get<W>(QString::fromUtf8(s.control)) : nullptr;
}

// Options are found through the plain widget and a dynamic_cast. A control that is not an
// OptionBase gives null, just as a row with no control name does.
OptionBase* Option(const ControlSet& ctl, const FieldSpec& s) {
    return s.control ? dynamic_cast<OptionBase*>(ctl.widget(QString::fromUtf8(s.control))) : nullptr;
}

// A number box holds an input variable; a text box's text is kept as typed.
bool IsNumberBox(const ControlSet& ctl, const FieldSpec& s) {
    return s.kind == FieldKind::Number && Control<TextBox>(ctl, s);
}

// Gives the text a number box shows for a stored value. With ZeroShown::Stored, an empty field
// shows blank and a stored 0 shows as FileNumberText(0). Under any other setting, a value whose
// number is 0 shows blank.
QString ShownNumber(const FieldValue& v, ZeroShown zero) {
    const double n = FieldNumber(v);
    if (zero == ZeroShown::Stored) return FieldIsEmpty(v) ? QString() : FileNumberText(n);
    return n == 0.0 ? QString() : FileNumberText(n);
}

}  // namespace

// Input variables are held by the session and keyed by field number, not by the form.
double ItemForm::var(int field) const { return session().input(field); }

void ItemForm::setVar(int field, double value) { session().setInput(field, value); }

// Empties every text box named by a row, number boxes included. The session's input variables keep
// their values.
void ItemForm::clearFieldBoxes() {
    for (const FieldSpec& s : record_.specs)
        if (auto* box = Control<TextBox>(ctl_, s)) box->clear();
}

// Copies each number box's leading number into its input variable. recordFor takes number boxes
// from these variables, so without this step it would not see what was typed.
void ItemForm::Hensuu() {
    for (const FieldSpec& s : record_.specs)
        if (IsNumberBox(ctl_, s)) setVar(s.field, LeadingNumber(Control<TextBox>(ctl_, s)->text()));
}

// Builds one value per field. Field numbers start at 1, so field n lands at index n-1. A row tied
// to a section member takes the section's value, and an unset optional becomes an empty value. Any
// other row takes the first control kind in this chain that matches. A row that matches none keeps
// a default value.
CaseRecord ItemForm::recordFor(const SectionProperties& section) const {
    CaseRecord r(static_cast<size_t>(record_.fields));
    for (const FieldSpec& s : record_.specs) {
        FieldValue& v = r[static_cast<size_t>(s.field - 1)];
        if (auto m = std::get_if<std::optional<double> SectionProperties::*>(&s.section)) {
            const std::optional<double>& value = section.**m;
            v = value ? FieldValue(*value) : FieldValue();
        } else if (auto m = std::get_if<QString SectionProperties::*>(&s.section)) {
            v = section.**m;
        } else if (IsNumberBox(ctl_, s)) {
            // What is stored is the variable that Hensuu or Hiraku set, not the box's text.
            v = var(s.field);
        } else if (auto* box = Control<TextBox>(ctl_, s)) {
            v = box->text();
        } else if (auto* label = Control<CaptionLabel>(ctl_, s)) {
            v = label->caption();
        } else if (auto* list = Control<ListBox>(ctl_, s)) {
            v = static_cast<double>(list->ListIndex());
        } else if (auto* tick = Control<TickBox>(ctl_, s)) {
            v = static_cast<double>(tick->value());
        } else if (OptionBase* o = Option(ctl_, s)) {
            v = o->value();
        }
    }
    return r;
}

// Gives the form's record against the current slot's section.
CaseRecord ItemForm::BuildRecord() { return recordFor(CurrentSection()); }

void ItemForm::Hiraku(const CaseRecord& r) {
    const auto& specs = record_.specs;
    // firstOption becomes the lowest field of a Bool row that has an option control. It starts one
    // past the last field, so with no options every text box counts as lying before them.
    int firstOption = record_.fields + 1;
    for (const FieldSpec& s : specs)
        if (s.kind == FieldKind::Bool && Option(ctl_, s)) firstOption = std::min(firstOption, s.field);
    // Writes the plain text boxes (number boxes excluded) on one side of firstOption: true for
    // rows numbered before it, false for the rest.
    auto texts = [&](bool beforeOptions) {
        for (const FieldSpec& s : specs)
            if (auto* box = Control<TextBox>(ctl_, s); box && !IsNumberBox(ctl_, s) && (s.field < firstOption) == beforeOptions)
                box->setText(FieldText(RecordField(r, s.field)));
    };
    // Boxes before the first option are written now. Those after it wait until the options have
    // run their Click.
    texts(true);
    // Variables are set here, but the number boxes' text is written only at the end, after any
    // Click has emptied boxes.
    for (const FieldSpec& s : specs)
        if (IsNumberBox(ctl_, s)) setVar(s.field, FieldNumber(RecordField(r, s.field)));
    // Turning an option on runs its Click (lists refilled, boxes emptied), so
    // what it may change follows.
    for (const FieldSpec& s : specs)
        if (OptionBase* o = Option(ctl_, s)) o->setValue(FieldBool(RecordField(r, s.field)));
    // The index is chosen after the options, so it applies to the rows the Click put in the list.
    for (const FieldSpec& s : specs)
        if (auto* list = Control<ListBox>(ctl_, s)) list->setListIndex(static_cast<int>(FieldNumber(RecordField(r, s.field))));
    for (const FieldSpec& s : specs)
        if (auto* label = Control<CaptionLabel>(ctl_, s)) label->setCaption(FieldText(RecordField(r, s.field)));
    for (const FieldSpec& s : specs)
        if (auto* tick = Control<TickBox>(ctl_, s)) tick->setValue(static_cast<int>(FieldNumber(RecordField(r, s.field))));
    // The current slot's section members are set from the record. An empty value clears an
    // optional member.
    SectionProperties& section = CurrentSection();
    for (const FieldSpec& s : specs) {
        const FieldValue& v = RecordField(r, s.field);
        if (auto m = std::get_if<std::optional<double> SectionProperties::*>(&s.section))
            section.**m = FieldIsEmpty(v) ? std::nullopt : std::optional<double>(FieldNumber(v));
        else if (auto m = std::get_if<QString SectionProperties::*>(&s.section))
            section.**m = FieldText(v);
    }
    texts(false);
    // Each number box shows its stored value by its row's zero rule.
    for (const FieldSpec& s : specs)
        if (IsNumberBox(ctl_, s)) Control<TextBox>(ctl_, s)->setText(ShownNumber(RecordField(r, s.field), s.zero));
    // Shown as stored, not calculated: each check in the colour its stored
    // verdict asks for, whatever the labels showed before.
    for (const VerdictLabels& c : checks_)
        showVerdictColour(c.verdict, StoredVerdict(ctl_.get<CaptionLabel>(QString::fromUtf8(c.verdict))->caption()));
}

// Draws every check's labels in the no-verdict colour. Captions are left as they are.
void ItemForm::showNoVerdicts() {
    for (const VerdictLabels& c : checks_) showVerdictColour(c.verdict, calc::Verdict::None);
}

// Matches the check by string contents, not by pointer. Every label of each matching check takes
// the verdict's colour, and an unknown name changes nothing.
void ItemForm::showVerdictColour(const char* verdictLabel, calc::Verdict v) {
    for (const VerdictLabels& c : checks_)
        if (qstrcmp(c.verdict, verdictLabel) == 0)
            for (const char* l : c.labels) ctl_.get<CaptionLabel>(QString::fromUtf8(l))->setForeColor(VerdictColour(v));
}
