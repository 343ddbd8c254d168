// Fill and look-up as the item forms use them: a form's list is filled from a
// family, and the chosen position is copied into the item's section slot.
#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "catalogue_test_helpers.h"

namespace {

using SF = SectionFamily;
using Member = std::optional<double> SectionProperties::*;

// Records every text Zairyou appends and reports whatever position the test sets, so fills and
// look-ups can be checked without a form.
class FakeSectionList : public SectionList {
public:
    void AddItem(const QString& text) override { items << text; }
    int ListIndex() const override { return index; }

    QStringList items;
    // -1 means nothing is chosen; the fill test expects a fill to leave it so.
    int index = -1;
};

// Member pointers let one loop set, compare or check any optional figure of SectionProperties by
// the same code.
const Member A = &SectionProperties::SectionArea;
const Member Ix = &SectionProperties::SectionIx;
const Member Iy = &SectionProperties::SectionIy;
const Member ix = &SectionProperties::SectionRadiusX;
const Member iy = &SectionProperties::SectionRadiusY;
const Member Zx = &SectionProperties::SectionZx;
const Member Zy = &SectionProperties::SectionZy;
const Member H = &SectionProperties::SectionDepth;
const Member B = &SectionProperties::SectionWidth;
const Member C = &SectionProperties::SectionLip;
const Member t1 = &SectionProperties::SectionWebThickness;
const Member t2 = &SectionProperties::SectionFlangeThickness;
const Member BoltArea = &SectionProperties::BoltArea;

// The seventeen numeric fields that Earlier fills and Same compares; a field left out here would
// go unchecked by every test in the file.
const std::vector<Member> kAllNumbers = {A,  Ix, Iy, ix, iy, Zx, Zy, H, B, C, t1, t2,
                                         &SectionProperties::SectionShearAreaX,
                                         &SectionProperties::SectionShearAreaY,
                                         &SectionProperties::SectionShearArea,
                                         &SectionProperties::SectionFlangeArea,
                                         BoltArea};
// Field order must match each case's values vector, which pairs with it by index; kLipped only
// adds C after B.
const std::vector<Member> kStructural = {A, Ix, Iy, ix, iy, Zx, Zy, H, B, t1, t2};
const std::vector<Member> kLipped = {A, Ix, Iy, ix, iy, Zx, Zy, H, B, C, t1, t2};

// What an entry held before: an earlier section with every field set.
SectionProperties Earlier() {
    SectionProperties p;
    p.SectionName = QStringLiteral("前の断面");
    p.BoltName = QStringLiteral("前のボルト");
    // Each field gets its own negative value, -1 down to -17, unlike the positive figures in
    // kLookUps, so any field a look-up overwrites or swaps shows up.
    double v = -1;
    for (Member m : kAllNumbers) p.*m = v--;
    return p;
}

// Optional comparison: an empty field equals only another empty field, so a look-up that clears a
// field also fails.
bool Same(const SectionProperties& a, const SectionProperties& b) {
    if (a.SectionName != b.SectionName || a.BoltName != b.BoltName) return false;
    for (Member m : kAllNumbers)
        if (a.*m != b.*m) return false;
    return true;
}

SectionSlotArray EarlierSlots() {
    SectionSlotArray entries;
    entries.fill(Earlier());
    return entries;
}

// True only when every slot still equals Earlier, field by field.
bool Untouched(const SectionSlotArray& entries) {
    for (const SectionProperties& p : entries)
        if (!Same(p, Earlier())) return false;
    return true;
}

// fields and values pair by index; the test asserts their sizes match before using them.
struct LookUpCase {
    const char* situation;
    SF family;
    int position;
    const char16_t* name;
    std::vector<Member> fields;
    std::vector<double> values;
};

const std::vector<LookUpCase> kLookUps = {
    {"I-section, first row", SF::i, 0, u"Ｉ－１００×７５×５×８", kStructural,
     {16.43, 281, 47.3, 4.14, 1.7, 56.2, 12.6, 10, 7.5, 0.5, 0.8}},
    {"I-section 250x125x7.5x12.5, area from its radii", SF::i, 7, u"Ｉ－２５０×１２５×７.５×１２.５", kStructural,
     {48.79, 5180, 337, 10.3, 2.63, 414, 53.9, 25, 12.5, 0.75, 1.25}},
    {"channel listed with an ideographic filler", SF::m, 1, u"[－１００×５０×５×７.５", kStructural,
     {11.92, 188, 26, 3.97, 1.48, 37.6, 7.52, 10, 5, 0.5, 0.75}},
    {"H-section, last row, series dropped", SF::h, 61, u"Ｈ－９１２×３０２×１８×３４", kStructural,
     {360.1, 491000, 15700, 36.9, 6.59, 10800, 1040, 91.2, 30.2, 1.8, 3.4}},
    {"equal angle, last row", SF::y1, 39, u"Ｌ－２５０×２５０×３５", kStructural,
     {162.6, 9110, 9110, 7.49, 7.49, 519, 519, 25, 25, 3.5, 3.5}},
    {"unequal angle, last row", SF::y2, 12, u"Ｌ－１５０×１００×１５", kStructural,
     {35.25, 782, 276, 4.71, 2.8, 78.2, 37, 15, 10, 1.5, 1.5}},
    {"lipped channel, last row", SF::rm, 44, u"Ｃ－２５０×７５×２５×４.５", kLipped,
     {18.92, 1690, 129, 9.44, 2.62, 135, 23.8, 25, 7.5, 2.5, 0.45, 0.45}},
    {"lipped channels back to back, default row", SF::rm1, 4, u"２Ｃ－１００×５０×２０×２.３", kLipped,
     {10.34, 161, 73.8, 3.95, 2.67, 32.2, 14.8, 10, 10, 2, 0.23, 0.23}},
    {"lipped channels as a box, same text as back to back", SF::rm2, 4, u"２Ｃ－１００×５０×２０×２.３", kLipped,
     {10.34, 161, 140, 3.95, 3.68, 32.2, 28, 10, 10, 2, 0.23, 0.23}},
    {"box of 150x50x20x2.3 channels, Iy from its radius", SF::rm2, 9, u"２Ｃ－１５０×５０×２０×２.３", kLipped,
     {12.64, 420, 194, 5.77, 3.92, 56, 38.9, 15, 10, 2, 0.23, 0.23}},
    {"square tube, default row", SF::k1, 17, u"□－１００×１００×２.３", kStructural,
     {8.852, 140, 140, 3.97, 3.97, 27.9, 27.9, 10, 10, 0.23, 0.23}},
    {"rectangular tube, default row", SF::k2, 23, u"□－１００×５０×２.３", kStructural,
     {6.552, 84.8, 29, 3.6, 2.1, 17, 11.6, 10, 5, 0.23, 0.23}},
    {"rectangular tube 100x40x3.2 from its outline", SF::k2, 21, u"□－１００×４０×３.２", kStructural,
     {8.287, 97.3, 22.8, 3.43, 1.66, 19.5, 11.4, 10, 4, 0.32, 0.32}},
    {"deck plate per metre width", SF::dp, 9, u" ＢＬＣ１２", {Ix, Zx}, {168, 35.9}},
    {"flat bar", SF::t, 3, u" ＦＢ－６×１２５", {A}, {7.5}},
    {"brace angle", SF::y, 5, u" Ｌ－１００×１００×１０", {A}, {19}},
    {"round bar keeps its leading space", SF::s, 0, u" φ１２", {A}, {1.131}},
    {"bolt goes to the bolt fields", SF::bo, 4, u" Ｍ２４", {BoltArea}, {4.524}},
};

}  // namespace

// Each case fills a fresh list, chooses its position and looks up into slot 4 of slots all holding
// Earlier; only that slot, only the name field its family uses and only the listed figures may
// change.
TEST(CatalogueLookUp, WritesTheRowIntoItsFamilysFieldsOnly) {
    const SectionProperties earlier = Earlier();
    for (const LookUpCase& c : kLookUps) {
        SCOPED_TRACE(c.situation);
        FakeSectionList list;
        Zairyou(c.family, list);
        list.index = c.position;
        SectionSlotArray entries = EarlierSlots();
        // An inner slot, so that slots on both sides can be checked for stray writes.
        Buzai(c.family, list, entries, 4);

        const SectionProperties& got = entries[4];
        const bool bolt = c.family == SF::bo;
        // SF::bo writes BoltName and keeps SectionName; every other family writes SectionName and
        // keeps BoltName.
        EXPECT_EQ(bolt ? got.BoltName : got.SectionName, Text(c.name));
        EXPECT_EQ(bolt ? got.SectionName : got.BoltName, bolt ? earlier.SectionName : earlier.BoltName);
        ASSERT_EQ(c.fields.size(), c.values.size());
        for (Member m : kAllNumbers) {
            const auto at = std::find(c.fields.begin(), c.fields.end(), m);
            if (at != c.fields.end())
                EXPECT_EQ(got.*m, c.values[at - c.fields.begin()]) << at - c.fields.begin();
            else
                EXPECT_EQ(got.*m, earlier.*m) << "field written that the family does not have";
        }
        // A look-up must not touch any other slot.
        for (std::size_t e = 0; e < entries.size(); ++e)
            if (e != 4) { EXPECT_TRUE(Same(entries[e], earlier)) << "entry " << e; }
    }
}

// The list holds each text twice, so 2n - 1 is a real list position but no row; the test expects
// nothing written there, which shows the position is checked against the family's rows and not the
// list's length.
TEST(CatalogueLookUp, PositionThatIsNoRowWritesNothing) {
    for (SF family : kSectionFamilies) {
        SCOPED_TRACE(qPrintable(FamilyCode(family)));
        const int n = static_cast<int>(FamilyRows(family).size());
        FakeSectionList list;
        Zairyou(family, list);
        Zairyou(family, list);  // filled twice without emptying
        ASSERT_EQ(list.items.size(), 2 * n);
        // -1 and -2 lie before the first row, n and 2n - 1 after the last.
        for (int position : {-1, n, 2 * n - 1, -2}) {
            SectionSlotArray entries = EarlierSlots();
            list.index = position;
            Buzai(family, list, entries, 4);
            EXPECT_TRUE(Untouched(entries)) << "position " << position;
        }
    }
}

// The test expects 31 to lie past the slots while 30, read below, is one of them.
TEST(CatalogueLookUp, EntryOutsideTheSlotsWritesNothing) {
    FakeSectionList list;
    Zairyou(SF::h, list);
    list.index = 0;
    for (int entry : {31, -1, 1000}) {
        SectionSlotArray entries = EarlierSlots();
        Buzai(SF::h, list, entries, entry);
        EXPECT_TRUE(Untouched(entries)) << "entry " << entry;
    }
    // An item number never set counts as 0: that entry is a real one.
    SectionSlotArray entries = EarlierSlots();
    // Slot 0 takes row 0 of SF::h: its stored name and Ix of 187.
    Buzai(SF::h, list, entries, 0);
    EXPECT_EQ(entries[0].SectionName, QStringLiteral("Ｈ－１００×５０×５×７"));
    EXPECT_EQ(entries[0].SectionIx, 187);
    EXPECT_TRUE(Same(entries[30], Earlier()));
}

// Starts from value-initialised slots, so fields that no look-up writes stay empty; a member
// look-up and a bolt look-up share one slot.
TEST(CatalogueLookUp, BraceEntryHoldsMemberAndBoltSideBySide) {
    FakeSectionList members;
    FakeSectionList bolts;
    Zairyou(SF::s, members);
    Zairyou(SF::bo, bolts);
    members.index = 0;
    bolts.index = 4;
    SectionSlotArray entries{};
    Buzai(SF::s, members, entries, 9);
    Buzai(SF::bo, bolts, entries, 9);
    EXPECT_EQ(entries[9].SectionName, QStringLiteral(" φ１２"));
    EXPECT_EQ(entries[9].SectionArea, 1.131);
    EXPECT_EQ(entries[9].BoltName, QStringLiteral(" Ｍ２４"));
    EXPECT_EQ(entries[9].BoltArea, 4.524);

    // Changing the member leaves the bolt, and the other way round.
    FakeSectionList flats;
    Zairyou(SF::t, flats);
    flats.index = 7;
    // Position 7 is the last of SF::t's eight rows; bolt position 0 is the first bolt.
    Buzai(SF::t, flats, entries, 9);
    bolts.index = 0;
    Buzai(SF::bo, bolts, entries, 9);
    EXPECT_EQ(entries[9].SectionName, QStringLiteral(" ＦＢ－９×９０"));
    EXPECT_EQ(entries[9].SectionArea, 8.1);
    EXPECT_EQ(entries[9].BoltName, QStringLiteral(" Ｍ１２"));
    EXPECT_EQ(entries[9].BoltArea, 1.131);
    // The flat-bar row writes only the area, and SectionIx was empty from the start.
    EXPECT_FALSE(entries[9].SectionIx.has_value());
}

// The list texts are typed by hand and match no table; position 1 still yields row 1 of SF::m, the
// channel from kLookUps.
TEST(CatalogueLookUp, RowIsFoundByPositionNotByTheListsText) {
    FakeSectionList list;
    list.AddItem(QStringLiteral("打ち込んだ文字"));
    list.AddItem(QStringLiteral("Ｈ－２００"));
    list.index = 1;
    SectionSlotArray entries{};
    Buzai(SF::m, list, entries, 7);
    EXPECT_EQ(entries[7].SectionName, QStringLiteral("[－１００×５０×５×７.５"));
}

TEST(CatalogueFill, AppendsEveryListTextInTableOrder) {
    struct Expect {
        SF family;
        int rows;
        const char16_t* first;
        const char16_t* last;
    };
    const Expect table[] = {
        {SF::i, 20, u"Ｉ－100× 75×\u30005×\u30008", u"Ｉ－600×190× 16× 35"},
        {SF::m, 16, u"[－ 75× 40×\u30005×\u30007", u"[－380×100× 13× 20"},
        {SF::h, 62, u"細Ｈ－100× 50× 5× 7", u"中Ｈ－912×302×18×34"},
        {SF::y1, 40, u"Ｌ－ 25× 25× 3", u"Ｌ－250×250×35"},
        {SF::y2, 13, u"Ｌ－ 90× 75× 9", u"Ｌ－150×100×15"},
        {SF::rm, 45, u"Ｃ－ 60×30×10×1.6", u"Ｃ－250×75×25×4.5"},
        {SF::rm1, 13, u"２Ｃ－ 60×30×10×1.6", u"２Ｃ－200×75×25×3.2"},
        {SF::rm2, 13, u"２Ｃ－ 60×30×10×1.6", u"２Ｃ－200×75×25×3.2"},
        {SF::k1, 53, u"□－ 40× 40× 1.6", u"□－350×350×12.0"},
        {SF::k2, 59, u"□－ 50× 20× 1.6", u"□－400×200×12.0"},
        {SF::dp, 19, u" ＡＫＤ０８", u" ＡＬＮ１６"},
        {SF::t, 8, u" ＦＢ－６×６５", u" ＦＢ－９×９０"},
        {SF::y, 6, u" Ｌ－６５×６５×６", u" Ｌ－１００×１００×１０"},
        {SF::s, 7, u" φ１２", u" φ２４"},
        {SF::bo, 5, u" Ｍ１２", u" Ｍ２４"},
    };
    for (const Expect& e : table) {
        SCOPED_TRACE(qPrintable(FamilyCode(e.family)));
        // A fill appends: what the list held stays in front, nothing is chosen.
        FakeSectionList list;
        list.AddItem(QStringLiteral("既存"));
        Zairyou(e.family, list);
        ASSERT_EQ(list.items.size(), 1 + e.rows);
        EXPECT_EQ(list.items[0], QStringLiteral("既存"));
        EXPECT_EQ(list.items[1], Text(e.first));
        EXPECT_EQ(list.items[e.rows], Text(e.last));
        // Filling must not set a position.
        EXPECT_EQ(list.index, -1);

        // Into an empty list: position k is row k, and its look-up writes the
        // name that the list text at k stands for.
        FakeSectionList fresh;
        Zairyou(e.family, fresh);
        ASSERT_EQ(fresh.items.size(), e.rows);
        for (int k = 0; k < e.rows; ++k) {
            fresh.index = k;
            SectionSlotArray entries{};
            Buzai(e.family, fresh, entries, 5);
            // Bolts are read from BoltName, every other family from SectionName.
            const QString written = e.family == SF::bo ? entries[5].BoltName : entries[5].SectionName;
            EXPECT_EQ(written, StoredNameOf(e.family, fresh.items[k])) << k;
        }
        // A second fill repeats the texts after the first ones.
        Zairyou(e.family, fresh);
        ASSERT_EQ(fresh.items.size(), 2 * e.rows);
        // The second half of the list must repeat the first half exactly.
        EXPECT_EQ(fresh.items.mid(e.rows), fresh.items.mid(0, e.rows));
    }
}
