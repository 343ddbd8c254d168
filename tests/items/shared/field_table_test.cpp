// The core half of the field tables: each item's record described once and
// readable without any form, and the rules by which a row's field gives the
// calculation's inputs and back.
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "common/design_item.h"
#include "items/framework/field_table.h"
#include "items/item_records.h"

// Each registered item's record is checked on its own: its field numbers, option groups and layout
// all come from data, so no form is built here.
TEST(RecordLayouts, EveryItemDescribesEachFieldOnceWithoutAForm) {
    for (const DesignItem& item : DesignItems()) {
        SCOPED_TRACE(item.itemWord);
        const ItemRecord& record = RecordOf(item.id);
        ASSERT_EQ(record.fields, item.recordFields);
        std::set<int> seen;
        for (const FieldSpec& s : record.specs) {
            EXPECT_TRUE(s.field >= 1 && s.field <= record.fields) << s.field;
            EXPECT_TRUE(seen.insert(s.field).second) << "field " << s.field << " twice";
        }
        // Each field is in 1..fields and none repeats, so a set of this size means every field
        // from 1 to fields has exactly one spec.
        EXPECT_EQ(static_cast<int>(seen.size()), record.fields);
        const std::vector<FieldKind> kinds = record.kinds();
        for (const RecordOptionGroup& g : record.groups)
            for (int f : g.fields) EXPECT_EQ(kinds[static_cast<size_t>(f - 1)], FieldKind::Bool) << f;

        const ItemFileLayout layout = RecordLayoutOf(item.id);
        // The file holds one line per case slot.
        EXPECT_EQ(layout.lines, item.caseSlots);
        EXPECT_EQ(layout.fields, item.recordFields);
        EXPECT_EQ(layout.kinds, kinds);
        // Asserted, so that the call below never runs on an empty check.
        ASSERT_TRUE(layout.check);
        // A free slot's record passes.
        EXPECT_EQ(layout.check(CaseRecord(static_cast<size_t>(record.fields))), QString());
    }
}

namespace {

struct Inputs {
    // The -7 defaults show any member that toInputs leaves unwritten, since every expected value
    // below differs from -7.
    double span = -7;
    int row = -7;
    bool on = false;
    bool heavy = false;
};

// Field 1 has no member, so it is kept in the record only. Field 5 is a Number bound to a bool: of
// the values tried, only 1 reads as on.
const FieldTable<Inputs> kTable(5, {
    {1, FieldKind::Text, "txt_o"},
    {2, FieldKind::Number, "txt_L", &Inputs::span},
    {3, FieldKind::Index, "cbo2", &Inputs::row},
    {4, FieldKind::Bool, "opt_y", &Inputs::on},
    {5, FieldKind::Number, "chk_yuki", &Inputs::heavy},
});

}  // namespace

TEST(FieldTable, FieldsGiveTheirMembersAndBack) {
    struct Case {
        const char* name;
        CaseRecord record;
        double span;
        int row;
        bool on, heavy;
    };
    // A row of this size fits no int, so it reads as -1, as the last case expects.
    const double huge = std::numeric_limits<double>::max();
    const Case cases[] = {
        {"stored case", {QStringLiteral("1"), 4.5, 2.0, true, 1.0}, 4.5, 2, true, true},
        {"empty fields read as 0 and off", {QStringLiteral("1"), {}, {}, {}, {}}, 0, 0, false, false},
        {"a short record reads as empty", {QStringLiteral("1")}, 0, 0, false, false},
        // A greyed tick box (2) is no heavy-snow region.
        {"a tick's 2 is not on", {{}, 1.0, 0.0, false, 2.0}, 1, 0, false, false},
        {"a row no int holds", {{}, 1.0, huge, false, 0.0}, 1, -1, false, false},
    };
    for (const Case& c : cases) {
        Inputs in;
        kTable.toInputs(c.record, in);
        EXPECT_EQ(in.span, c.span) << c.name;
        EXPECT_EQ(in.row, c.row) << c.name;
        EXPECT_EQ(in.on, c.on) << c.name;
        EXPECT_EQ(in.heavy, c.heavy) << c.name;
    }

    Inputs in{2.5, 3, true, true};
    CaseRecord rec;
    kTable.toRecord(in, rec);
    // The kind decides the text: field 1 is empty, the Bool field is written as #TRUE# and the
    // bool behind a Number field as 1.
    EXPECT_EQ(EncodeRecord(rec), QStringLiteral(",2.5,3,#TRUE#,1"));
    Inputs back;
    kTable.toInputs(rec, back);
    EXPECT_EQ(back.span, 2.5);
    EXPECT_EQ(back.row, 3);
    EXPECT_TRUE(back.on);
    EXPECT_TRUE(back.heavy);
}

TEST(FieldTable, KindsAndChecksComeFromTheRows) {
    // Five fields, one required group holding only field 4, and a check that refuses a negative
    // field 2.
    ItemRecord record{5, kTable.specs(), {{{4}, false}},
                      [](const CaseRecord& r) {
                          return RecordNumber(r, 2) < 0 ? QStringLiteral("negative") : QString();
                      },
                      {},
                      {}};
    EXPECT_EQ(record.kinds(), (std::vector<FieldKind>{FieldKind::Text, FieldKind::Number, FieldKind::Index,
                                                      FieldKind::Bool, FieldKind::Number}));
    EXPECT_EQ(record.check({QStringLiteral("1"), 1.0, 0.0, true, 0.0}), QString());
    // A stored case must choose in a required group; a free slot need not.
    EXPECT_FALSE(record.check({QStringLiteral("1"), 1.0, 0.0, false, 0.0}).isEmpty());
    // This record differs from the refused one above only in its empty field 1, so that empty
    // field is what lets the unchosen group pass.
    EXPECT_EQ(record.check({QString(), 1.0, 0.0, false, 0.0}), QString());
    // With the group chosen, the item's own check runs and its message is returned unchanged.
    EXPECT_EQ(record.check({QStringLiteral("1"), -1.0, 0.0, true, 0.0}), QStringLiteral("negative"));
}
