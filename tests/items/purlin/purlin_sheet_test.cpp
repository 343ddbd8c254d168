// Purlin calculation sheet pages against reviewed transcripts and the page rules.
//
// VARDENEL_UPDATE_TRANSCRIPTS=1 rewrites the expected transcripts under
// tests/data/purlin before comparing; review the diff before keeping it.
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "common/recording_surface.h"
#include "items/purlin/purlin_calc.h"
#include "items/item_sheets.h"
#include "items/purlin/purlin_sheet.h"
#include "items/framework/sheet_commands.h"
#include "support/fake_dialogs.h"
#include "support/sheet_transcript.h"
#include "support/transcript.h"

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The thirteen options as Kakunou stores them: eaves (12, 13), slope mode
// (14, 15), support (16-18), family (19-24).
void Options(CaseRecord& rec, bool eaves, bool ratioSlope, int supportField, int familyField) {
    SetField(rec, 12, eaves);
    SetField(rec, 13, !eaves);
    SetField(rec, 14, ratioSlope);
    SetField(rec, 15, !ratioSlope);
    for (int f = 16; f <= 24; ++f) SetField(rec, f, f == supportField || f == familyField);
}

// C-125×50×20×2.3 over a simple span of 3.6 m on a 1/10 roof, no eaves
// check, ordinary region, L/300: wind pressure ③ governs, every check O.K.
CaseRecord SimpleSpanRoof() {
    CaseRecord rec = FixtureRecord(47, {
        {1, u("3.1")}, {2, u("Ｒ階 母屋")}, {3, 3.6}, {4, 1.2}, {5, 600.0}, {6, 250.0}, {7, 500.0},
        {8, 1000.0}, {9, 0.0}, {10, 0.0}, {11, 1.0},
        {25, 3.0}, {26, 0.0}, {27, u("A=")}, {28, u("")}, {29, 0.0},
        {30, u("0.000")}, {31, u("< 1 ∴O.K")}, {32, u("0.000")}, {33, u("< 1 ∴O.K")},
        {34, u("0.000")}, {35, u("cm < L/300 ∴O.K")},
        {36, u("Ｃ－１２５×５０×２０×２．３")}, {37, 137.0}, {38, 20.6}, {39, 21.9}, {40, 6.22},
        {41, 12.5}, {42, 5.0}, {43, 2.0}, {44, 0.23}, {45, 0.23}, {46, 0.0}, {47, 0.0},
    });
    Options(rec, false, true, 16, 19);
    return rec;
}

// [-150×75×6.5×10 over two spans of 6 m on a 10° roof in a heavy-snow region,
// with a 0.6 m eaves under strong suction, L/200. Long term governs the span;
// the eaves suction ⑤ governs the eaves.
CaseRecord HeavySnowEavesRoof() {
    CaseRecord rec = FixtureRecord(47, {
        {1, u("3.2")}, {2, u("下屋 母屋（軒先）")}, {3, 6.0}, {4, 1.0}, {5, 500.0}, {6, 1500.0}, {7, 600.0},
        {8, 1200.0}, {9, 0.6}, {10, 3500.0}, {11, 10.0},
        {25, 5.0}, {26, 2.0}, {27, u("θ=")}, {28, u("°")}, {29, 1.0},
        {36, u("［－１５０×７５×６．５×１０")}, {37, 861.0}, {38, 117.0}, {39, 115.0}, {40, 22.4},
        {41, 15.0}, {42, 7.5}, {43, 0.0}, {44, 0.65}, {45, 1.0}, {46, 6.825}, {47, 13.7},
    });
    Options(rec, true, false, 17, 22);
    return rec;
}

// L-75×75×6 over three spans of 4 m on a 3/10 roof with a 1.5 m eaves:
// bending and deflection fail on both pages, shear passes.
CaseRecord OverstressedAngleRoof() {
    CaseRecord rec = FixtureRecord(47, {
        {1, u("3.3")}, {2, u("庇 母屋")}, {3, 4.0}, {4, 1.5}, {5, 800.0}, {6, 600.0}, {7, 800.0},
        {8, 2000.0}, {9, 1.5}, {10, 3000.0}, {11, 3.0},
        {25, 7.0}, {26, 3.0}, {27, u("A=")}, {28, u("")}, {29, 0.0},
        {36, u("Ｌ－７５×７５×６")}, {37, 46.1}, {38, 46.1}, {39, 8.47}, {40, 8.47},
        {41, 7.5}, {42, 7.5}, {43, 0.0}, {44, 0.6}, {45, 0.6},
    });
    Options(rec, true, true, 18, 20);
    return rec;
}

using PageFn = std::function<void(DrawingSurface&, const CaseRecord&, const PurlinResults&)>;

PurlinResults Results(const CaseRecord& rec) { return CalculatePurlin(PurlinInputsFromRecord(rec)); }

// The main page as print-all places it; the eaves page at the top of a page.
RecordingSurface DrawMain(const CaseRecord& rec, const PurlinResults& r) {
    RecordingSurface s;
    s.SetCurrentX(0);
    s.SetCurrentY(1450);
    DrawSounded(s, [&](DrawingSurface& d) { DrawPurlinMainPage(d, rec, r); });
    return s;
}
RecordingSurface DrawMain(const CaseRecord& rec) { return DrawMain(rec, Results(rec)); }

RecordingSurface DrawEaves(const CaseRecord& rec, const PurlinResults& r) {
    RecordingSurface s;
    DrawSounded(s, [&](DrawingSurface& d) { DrawPurlinEavesPage(d, rec, r); });
    return s;
}
RecordingSurface DrawEaves(const CaseRecord& rec) { return DrawEaves(rec, Results(rec)); }

// First transcript line whose text starts with `head`; "" when none.
QString FindLineStarting(const RecordingSurface& s, const QString& head) {
    for (const auto& l : s.lines())
        if (TextOf(l).startsWith(head)) return l;
    return {};
}

// ---------------------------------------------------------------------------
// Whole pages against reviewed transcripts.

// The main or the eaves page of a fixture that calculates.
SheetTranscriptCase Page(const char* name, const char* file, CaseRecord (*record)(), bool eavesPage, int beeps) {
    return {name, file, [=] { return eavesPage ? DrawEaves(record()) : DrawMain(record()); }, beeps,
            [record] { return Results(record()).valid; }};
}

INSTANTIATE_TEST_SUITE_P(
    Purlin, SheetTranscript,
    ::testing::Values(
        Page("SimpleSpanWithoutEaves", "purlin/simple_span_main.txt", SimpleSpanRoof, false, 0),
        Page("HeavySnowTwoSpansMainPage", "purlin/heavy_snow_two_spans_main.txt", HeavySnowEavesRoof, false, 0),
        Page("HeavySnowTwoSpansEavesPage", "purlin/heavy_snow_two_spans_eaves.txt", HeavySnowEavesRoof, true, 0),
        // Bending and deflection fail on each page; shear passes.
        Page("OverstressedThreeSpansMainPage", "purlin/overstressed_three_spans_main.txt", OverstressedAngleRoof,
             false, 2),
        Page("OverstressedThreeSpansEavesPage", "purlin/overstressed_three_spans_eaves.txt", OverstressedAngleRoof,
             true, 2)),
    SheetTranscriptName);

// Print-all from the records alone, without a form: the heading with the
// first stored § number, each case's main page at its print position, and
// the eaves page on a page of its own only where the case has the eaves
// check. Free slots print nothing.
TEST(PurlinPrintAll, FromTheRecordsAlone) {
    FakeUi ui;
    CaseBook table(Item(ItemId::Moya).caseSlots);
    table.records.assign(8, CaseRecord(47));
    table.records[1] = SimpleSpanRoof();
    table.records[4] = HeavySnowEavesRoof();
    BlockPaging paging;
    const SheetCases cases{Item(ItemId::Moya), table, ItemSheet(ItemId::Moya), paging, {}};
    RecomputeStoredCases(cases);
    RecordingSurface printed;
    DrawAllCases(printed, cases);

    RecordingSurface heading;
    DrawStandardHeading(heading, u("3.1"), u(".母屋の設計"));
    const CaseRecord& simple = table.records[1];
    const CaseRecord& eaves = table.records[4];
    const QStringList want = heading.lines() + DrawMain(simple).lines() + QStringList{"NEWPAGE"} +
                             DrawMain(eaves).lines() + QStringList{"NEWPAGE"} + DrawEaves(eaves).lines();
    EXPECT_EQ(printed.lines(), want);
    EXPECT_EQ(table.caseNo, 9);
    ResetJobState();
}

// ---------------------------------------------------------------------------
// The record as the calculation reads it.

TEST(PurlinInputsFromRecord, FieldsByTheirNumbers) {
    // Every numeric field holds its own number, so a shifted field shows.
    CaseRecord rec(47);
    for (int f = 3; f <= 11; ++f) SetField(rec, f, double(f));
    for (int f = 37; f <= 47; ++f) SetField(rec, f, double(f));
    SetField(rec, 29, 1.0);
    Options(rec, true, false, 17, 24);
    const PurlinInputs in = PurlinInputsFromRecord(rec);
    EXPECT_EQ(in.slopeMode, PurlinSlopeMode::Degrees);
    EXPECT_EQ(in.support, PurlinSupport::TwoSpans);
    EXPECT_EQ(in.family, PurlinFamily::RectangularTube);
    EXPECT_TRUE(in.eaves);
    EXPECT_TRUE(in.heavySnow);
    const std::vector<std::pair<double, double>> got{
        {in.PurlinSpan, 3}, {in.PurlinPitch, 4}, {in.PurlinRoofLoad, 5}, {in.PurlinSnowLoad, 6},
        {in.PurlinWindPressure, 7}, {in.PurlinWindSuction, 8}, {in.PurlinEavesLength, 9},
        {in.PurlinEavesWindSuction, 10}, {in.PurlinSlopeValue, 11}, {in.SectionIx, 37}, {in.SectionIy, 38},
        {in.SectionZx, 39}, {in.SectionZy, 40}, {in.SectionDepth, 41}, {in.SectionWidth, 42},
        {in.SectionLip, 43}, {in.SectionWebThickness, 44}, {in.SectionFlangeThickness, 45},
        {in.SectionShearAreaX, 46}, {in.SectionShearAreaY, 47}};
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].first, got[i].second) << "row " << i;

    const std::vector<std::pair<int, PurlinFamily>> families{
        {19, PurlinFamily::LippedChannel}, {20, PurlinFamily::EqualAngle}, {21, PurlinFamily::UnequalAngle},
        {22, PurlinFamily::Channel}, {23, PurlinFamily::SquareTube}, {24, PurlinFamily::RectangularTube}};
    for (const auto& [field, family] : families) {
        Options(rec, false, true, 18, field);
        EXPECT_EQ(PurlinInputsFromRecord(rec).family, family) << "field " << field;
        EXPECT_EQ(PurlinInputsFromRecord(rec).support, PurlinSupport::ThreeSpans);
        EXPECT_EQ(PurlinInputsFromRecord(rec).slopeMode, PurlinSlopeMode::Ratio);
        EXPECT_FALSE(PurlinInputsFromRecord(rec).eaves);
    }
}

TEST(PurlinInputsFromRecord, HeavySnowOnlyWhenFieldIsOne) {
    const std::vector<std::pair<FieldValue, bool>> rows{
        {FieldValue{1.0}, true}, {FieldValue{0.0}, false}, {FieldValue{2.0}, false}, {FieldValue{}, false}};
    for (const auto& [value, heavy] : rows) {
        CaseRecord rec = SimpleSpanRoof();
        SetField(rec, 29, value);
        EXPECT_EQ(PurlinInputsFromRecord(rec).heavySnow, heavy) << FieldText(value).toStdString();
    }
}

TEST(PurlinInputsFromRecord, EmptyOrShortRecordGivesNothingToCalculate) {
    for (const CaseRecord& rec : {CaseRecord{}, CaseRecord(47), CaseRecord{FieldValue{u("1")}, FieldValue{u("x")}}}) {
        const PurlinInputs in = PurlinInputsFromRecord(rec);
        EXPECT_EQ(in.support, PurlinSupport::None);
        EXPECT_EQ(in.slopeMode, PurlinSlopeMode::None);
        EXPECT_FALSE(in.eaves);
        EXPECT_EQ(in.PurlinSpan, 0);
        EXPECT_EQ(in.SectionShearAreaY, 0);
    }
}

// ---------------------------------------------------------------------------
// Sketch and font sizes.

TEST(PurlinSheetFontSize, LoadLabelsKeepTheSizeThePageStartsWith) {
    FakeUi ui;
    const CaseRecord rec = HeavySnowEavesRoof();
    const PurlinResults r = Results(rec);
    RecordingSurface main;
    main.SetFontSize(10);
    main.SetCurrentY(1450);
    DrawPurlinMainPage(main, rec, r);
    EXPECT_TRUE(main.lines().contains(u("T 3400 1750 10 0 |ｗ|")));
    EXPECT_TRUE(main.lines().contains(u("T 2550 2600 9 0 |6,000|")));
    // The second of two span labels stands at 3950, not at its span's middle less 200.
    EXPECT_TRUE(main.lines().contains(u("T 3950 2600 9 0 |6,000|")));
    EXPECT_EQ(main.fontSize(), 11);

    RecordingSurface eaves;
    eaves.SetFontSize(10);
    DrawPurlinEavesPage(eaves, rec, r);
    EXPECT_EQ(eaves.lines().value(5), u("T 0 1000 10 0 |                ・軒先部|"));
    EXPECT_TRUE(eaves.lines().contains(u("T 2900 1550 10 0 |ｗ|")));
    EXPECT_TRUE(eaves.lines().contains(u("T 2800 2400 9 0 |600|")));
    EXPECT_EQ(eaves.fontSize(), 11);
}

TEST(PurlinEavesSketch, LengthLabelInMillimetres) {
    FakeUi ui;
    const std::vector<std::pair<double, const char*>> rows{
        {0.6, "T 2800 2400 9 0 |600|"}, {1.5, "T 2800 2400 9 0 |1,500|"}, {1.0, "T 2800 2400 9 0 |1,000|"},
        {0.95, "T 2800 2400 9 0 |950|"}};
    for (const auto& [l2, label] : rows) {
        CaseRecord rec = HeavySnowEavesRoof();
        SetField(rec, 9, l2);
        RecordingSurface s = DrawEaves(rec);
        EXPECT_TRUE(s.lines().contains(u(label))) << l2;
    }
}

// ---------------------------------------------------------------------------
// The governing sentence names the combination the calculation chose.

struct SentenceCase {
    const char* name;
    double l1x, l2x, wind1, wind2;  // ① ② and the two wind cases compared (③ ④ or ③ ⑤)
    const char* sentence;           // "" when none
};

void PrintTo(const SentenceCase& c, std::ostream* os) { *os << c.name; }

QString SentenceOf(const RecordingSurface& s, const QString& ruleLine) {
    const QStringList t = Texts(s);
    const int rule = t.indexOf(ruleLine);
    if (rule < 1) return QStringLiteral("<no rule line>");
    return t[rule - 1].contains(u("決定する")) ? t[rule - 1] : QString();
}

class MainPageSentence : public ::testing::TestWithParam<SentenceCase> {};

TEST_P(MainPageSentence, ChosenByMagnitudeWithTiesToTheEarlierLine) {
    const SentenceCase& c = GetParam();
    FakeUi ui;
    const CaseRecord rec = SimpleSpanRoof();
    PurlinResults r = Results(rec);
    r.PurlinLoad1X = c.l1x;
    r.PurlinLoad2X = c.l2x;
    r.PurlinLoad3X = c.wind1;
    r.PurlinLoad4X = c.wind2;
    RecordingSurface s = DrawMain(rec, r);
    EXPECT_EQ(SentenceOf(s, u("                ―――――――――――――――――――――――――")).toStdString(),
              u(c.sentence).toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Purlin, MainPageSentence,
    ::testing::Values(
        SentenceCase{"LongTermEqualToSnowAndWind", 100, 150, 150, -20,
                     "                ②＜ ①×1.5 ＞ ③ ＞ ④より (長期) にて決定する。"},
        SentenceCase{"SnowEqualToWindAboveLongTerm", 100, 200, -200, 50,
                     "                ①×1.5 ＜ ② ＞ ③ ＞ ④より(積雪時)にて決定する。"},
        SentenceCase{"WindPressureGoverns", 100, 120, 300, -250,
                     "                ①×1.5 ＜ ③ ＞ ② ＞ ④より(風圧時)にて決定する。"},
        SentenceCase{"EqualWindMagnitudesTakeTheFirst", 100, 120, 300, -300,
                     "                ①×1.5 ＜ ③ ＞ ② ＞ ④より(風圧時)にて決定する。"},
        SentenceCase{"LongTermWithSuctionLarger", 100, 120, 110, -140,
                     "                ②＜ ①×1.5 ＞ ④ ＞ ③より (長期) にて決定する。"},
        SentenceCase{"SnowWithSuctionLarger", 100, 500, 110, -400,
                     "                ①×1.5 ＜ ② ＞ ④ ＞ ③より(積雪時)にて決定する。"},
        SentenceCase{"SuctionGoverns", 100, 120, 110, -400,
                     "                ①×1.5 ＜ ④ ＞ ② ＞ ③より(風圧時)にて決定する。"},
        SentenceCase{"NoComparisonHoldsPrintsNone", std::numeric_limits<double>::quiet_NaN(), 120, 110, -400,
                     ""}),
    [](const auto& info) { return std::string(info.param.name); });

class EavesPageSentence : public ::testing::TestWithParam<SentenceCase> {};

TEST_P(EavesPageSentence, ComparesTheFirstWindCaseWithTheEaves) {
    const SentenceCase& c = GetParam();
    FakeUi ui;
    const CaseRecord rec = HeavySnowEavesRoof();
    PurlinResults r = Results(rec);
    r.PurlinLoad1X = c.l1x;
    r.PurlinLoad2X = c.l2x;
    r.PurlinLoad3X = c.wind1;
    r.PurlinLoad5X = c.wind2;
    r.PurlinLoad4X = 1e6;  // never part of the eaves sentence
    RecordingSurface s = DrawEaves(rec, r);
    EXPECT_EQ(SentenceOf(s, u("                ――――――――――――――――――――――――――")).toStdString(),
              u(c.sentence).toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Purlin, EavesPageSentence,
    ::testing::Values(
        SentenceCase{"LongTermEqualToSnowAndWind", 100, 150, 150, 20,
                     "                ②＜ ①×1.5 ＞ ③ ＞ ⑤より (長期) にて決定する。"},
        SentenceCase{"SnowEqualToWindAboveLongTerm", 100, 200, 200, 50,
                     "                ①×1.5 ＜ ② ＞ ③ ＞ ⑤より(積雪時)にて決定する。"},
        // Heavy snow: a negative ③ at least as large as ⑤ is the case compared.
        SentenceCase{"NegativeFirstWindCaseGoverns", 100, 120, -400, 400,
                     "                ①×1.5 ＜ ③ ＞ ② ＞ ⑤より(風圧時)にて決定する。"},
        SentenceCase{"LongTermWithEavesLarger", 100, 120, 110, 140,
                     "                ②＜ ①×1.5 ＞ ⑤ ＞ ③より (長期) にて決定する。"},
        SentenceCase{"SnowWithEavesLarger", 100, 500, 110, 400,
                     "                ①×1.5 ＜ ② ＞ ⑤ ＞ ③より(積雪時)にて決定する。"},
        SentenceCase{"EavesSuctionGoverns", 100, 120, 110, 400,
                     "                ①×1.5 ＜ ⑤ ＞ ② ＞ ③より(風圧時)にて決定する。"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Allowable stresses: the sheet prints the term and the fb and fs the
// calculation chose (long term exactly when the design load is ①, which the
// calculation tests pin), not a choice of its own.

TEST(PurlinAllowableStresses, PrintsTheTermAndStressesTheCalculationChose) {
    struct Row {
        const char* name;
        bool eavesPage;
        bool longTerm;
        const char* fb;
        const char* fs;
    };
    const std::vector<Row> rows{
        {"span, long term", false, true, "                fb=15600N/cm2 (長期)(軽微な構造材の為)", "/9000＋"},
        {"span, short term", false, false, "                fb=23500N/cm2 (短期)(軽微な構造材の為)", "/13500＋"},
        {"eaves, long term", true, true, "                fb=15600N/cm2 (長期)(軽微な構造材の為)", "/9000＋"},
        {"eaves, short term", true, false, "                fb=23500N/cm2 (短期)(軽微な構造材の為)", "/13500＋"},
    };
    for (const Row& row : rows) {
        FakeUi ui;
        const CaseRecord rec = HeavySnowEavesRoof();
        PurlinResults r = Results(rec);
        // The design loads stay as calculated: only the carried decision differs.
        const double fb = row.longTerm ? PurlinFbLongTerm : PurlinFbShortTerm;
        const double fs = row.longTerm ? PurlinFsLongTerm : PurlinFsShortTerm;
        if (row.eavesPage) {
            r.PurlinEavesLongTerm = row.longTerm;
            r.PurlinEavesAllowableBending = fb;
            r.PurlinEavesAllowableShear = fs;
        } else {
            r.PurlinSpanLongTerm = row.longTerm;
            r.PurlinAllowableBending = fb;
            r.PurlinAllowableShear = fs;
        }
        RecordingSurface s = row.eavesPage ? DrawEaves(rec, r) : DrawMain(rec, r);
        EXPECT_EQ(TextOf(FindLine(s, u("fb="))).toStdString(), row.fb) << row.name;
        EXPECT_TRUE(TextOf(FindLineStarting(s, u("                     ="))).contains(u(row.fs))) << row.name;
    }
}

// ---------------------------------------------------------------------------
// Verdicts at their limits: unrounded values decide, failing lines are coloured.

struct VerdictCase {
    const char* name;
    bool eavesPage;
    double bendX, bendY, shearX, shearY, delta;
    const char* find;      // part of the verdict line
    const char* tail;      // how its text ends
    int colour;
    const char* headFind;  // the check's heading line, "" when it has none
    int beeps;
};

void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.name; }

class PurlinVerdict : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(PurlinVerdict, ComparesUnroundedValue) {
    const VerdictCase& c = GetParam();
    FakeUi ui;
    CaseRecord rec = SimpleSpanRoof();
    Options(rec, true, true, 16, 19);
    SetField(rec, 3, 3.0);   // span L/300 = 1.000 cm
    SetField(rec, 9, 2.5);   // eaves L/250 = 1.000 cm
    SetField(rec, 10, 900.0);
    PurlinResults r = Results(rec);
    ASSERT_TRUE(r.valid);
    if (c.eavesPage) {
        r.PurlinEavesBendingRatioX = c.bendX;
        r.PurlinEavesBendingRatioY = c.bendY;
        r.PurlinEavesShearRatioX = c.shearX;
        r.PurlinEavesShearRatioY = c.shearY;
        r.PurlinEavesDeflection = c.delta;
        // The check the calculation carries for that δ, over its limit.
        r.PurlinEavesDeflectionCheck.verdict = calc::VerdictOf(c.delta, r.PurlinEavesDeflectionCheck.limit);
    } else {
        r.PurlinBendingRatioX = c.bendX;
        r.PurlinBendingRatioY = c.bendY;
        r.PurlinShearRatioX = c.shearX;
        r.PurlinShearRatioY = c.shearY;
        r.PurlinDeflection = c.delta;
        r.PurlinDeflectionCheck.verdict = calc::VerdictOf(c.delta, r.PurlinDeflectionCheck.limit);
    }
    RecordingSurface s = c.eavesPage ? DrawEaves(rec, r) : DrawMain(rec, r);
    const QString line = QString(c.find).startsWith(' ') ? FindLineStarting(s, u(c.find)) : FindLine(s, u(c.find));
    ASSERT_FALSE(line.isEmpty()) << c.find;
    EXPECT_TRUE(TextOf(line).endsWith(u(c.tail))) << line.toStdString();
    EXPECT_EQ(ColourOf(line), c.colour);
    if (*c.headFind) { EXPECT_EQ(ColourOf(FindLine(s, u(c.headFind))), c.colour); }
    // The empty line after a check is black again.
    const int at = s.lines().indexOf(line);
    if (!TextOf(line).contains("L/")) {
        EXPECT_EQ(s.lines().value(at + 1).split(' ').mid(3, 2).join(' '), "11 0");
    }
    EXPECT_EQ(ui.beeps, c.beeps);
    EXPECT_EQ(s.foreColor(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Purlin, PurlinVerdict,
    ::testing::Values(
        VerdictCase{"BendingSumExactlyOne", false, 0.5, 0.5, 0.1, 0.1, 0.5, "                      =",
                    "=1.000 < 1 ∴O.K", 0, "σb/fb=σbx/fb", 0},
        VerdictCase{"BendingSumJustAboveOneShowsRoundedOne", false, 0.6, 0.4004, 0.1, 0.1, 0.5,
                    "                      =", "=1.000 > 1 ∴NG", 13, "σb/fb=σbx/fb", 1},
        VerdictCase{"ShearSumExactlyOne", false, 0.1, 0.1, 0.25, 0.75, 0.5, "                     =",
                    "=1.000 < 1 ∴O.K", 0, "τ/fs=τx/fs", 0},
        VerdictCase{"ShearSumAboveOne", false, 0.1, 0.1, 0.9, 0.1004, 0.5, "                     =",
                    "=1.000 > 1 ∴NG", 13, "τ/fs=τx/fs", 1},
        VerdictCase{"SpanDeflectionExactlyAtLimit", false, 0.1, 0.1, 0.1, 0.1, 1.0, "L/300=",
                    "                   < L/300=300.0/300=1.000cm ∴O.K", 0, "", 0},
        VerdictCase{"SpanDeflectionJustOverLimit", false, 0.1, 0.1, 0.1, 0.1, 1.0004, "L/300=",
                    "                   > L/300=300.0/300=1.000cm ∴NG", 13, "", 1},
        VerdictCase{"ThreeFailingChecksBeepThreeTimes", false, 1, 1, 1, 1, 2, "L/300=",
                    "                   > L/300=300.0/300=1.000cm ∴NG", 13, "", 3},
        VerdictCase{"EavesBendingJustAboveOne", true, 0.6, 0.4004, 0.1, 0.1, 0.5, "                      =",
                    "=1.000 > 1 ∴NG", 13, "σb/fb=σbx/fb", 1},
        VerdictCase{"EavesShearExactlyOne", true, 0.1, 0.1, 0.5, 0.5, 0.5, "                     =",
                    "=1.000 < 1 ∴O.K", 0, "τ/fs=τx/fs", 0},
        // The list's 1/300 row checks the eaves against L/250.
        VerdictCase{"EavesDeflectionExactlyAtLimit", true, 0.1, 0.1, 0.1, 0.1, 1.0, "L/250=",
                    "                   < L/250=250.0/250=1.000cm ∴O.K", 0, "", 0},
        VerdictCase{"EavesDeflectionJustOverLimit", true, 0.1, 0.1, 0.1, 0.1, 1.0004, "L/250=",
                    "                   > L/250=250.0/250=1.000cm ∴NG", 13, "", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PurlinVerdict, DeflectionLimitByListRow) {
    FakeUi ui;
    struct Row {
        double row;
        const char* span;   // last line of the main page, "" when it is the δ line
        const char* eaves;  // last line of the eaves page
    };
    const std::vector<Row> rows{
        {0, "                   < L/300=360.0/300=1.200cm ∴O.K", "                   < L/250=60.0/250=0.240cm ∴O.K"},
        {1, "                   < L/250=360.0/250=1.440cm ∴O.K", "                   < L/250=60.0/250=0.240cm ∴O.K"},
        {2, "                   < L/200=360.0/200=1.800cm ∴O.K", "                   < L/200=60.0/200=0.300cm ∴O.K"},
        {3, "                   < L/150=360.0/150=2.400cm ∴O.K", "                   < L/150=60.0/150=0.400cm ∴O.K"},
        {4, "", ""},
        {-1, "", ""}};
    for (const Row& row : rows) {
        CaseRecord rec = SimpleSpanRoof();
        Options(rec, true, true, 16, 19);
        SetField(rec, 9, 0.6);
        SetField(rec, 26, row.row);
        const PurlinResults r = Results(rec);
        const QString mainLast = TextOf(DrawMain(rec, r).lines().back());
        const QString eavesLast = TextOf(DrawEaves(rec, r).lines().back());
        if (*row.span) {
            EXPECT_EQ(mainLast.toStdString(), row.span) << row.row;
            EXPECT_EQ(eavesLast.toStdString(), row.eaves) << row.row;
        } else {
            EXPECT_TRUE(mainLast.startsWith(u("                 δ=SQR("))) << mainLast.toStdString();
            EXPECT_TRUE(eavesLast.startsWith(u("                 δ=SQR("))) << eavesLast.toStdString();
        }
    }
    EXPECT_EQ(ui.beeps, 0);
}

// A 45° roof (A/10 = 10) under G+P 2000 N/m2 on a 1 m pitch, Ix = Iy = 200 cm4,
// simple span of 5 m at L/200: δx = δy = 1.985 cm are each within 2.500 cm,
// δ = 1.985·√2 = 2.807 cm is not, and the main page says NG.
TEST(PurlinVerdict, TheResultantSpanDeflectionDecides) {
    FakeUi ui;
    CaseRecord rec = SimpleSpanRoof();
    for (const auto& [field, value] : std::vector<std::pair<int, double>>{
             {3, 5.0}, {4, 1.0}, {5, 2000.0}, {6, 0.0}, {7, 0.0}, {8, 0.0}, {11, 10.0}, {26, 2.0}, {37, 200.0},
             {38, 200.0}})
        SetField(rec, field, value);
    const RecordingSurface s = DrawMain(rec);
    EXPECT_EQ(TextOf(FindLineStarting(s, u("                 δ=SQR("))).toStdString(),
              u("                 δ=SQR(δx^2＋δy^2)=SQR(1.985^2＋1.985^2)=2.807cm").toStdString());
    EXPECT_EQ(TextOf(s.lines().back()).toStdString(), u("                   > L/200=500.0/200=2.500cm ∴NG").toStdString());
    EXPECT_EQ(ColourOf(s.lines().back()), 13);
}

// ---------------------------------------------------------------------------
// Load lines of the heavy-snow region: each pair shows its larger candidate.

TEST(PurlinHeavySnowLoads, EachLineShowsTheLargerCandidate) {
    FakeUi ui;
    const CaseRecord rec = HeavySnowEavesRoof();
    PurlinResults r = Results(rec);
    // The fixture's page shows ③ with 0.35S, ④ without snow, wy with 0.35S
    // and ⑤ without snow (see its transcript); these values turn every choice.
    r.PurlinWindPressureXNoSnow = 1500;
    r.PurlinWindPressureXSnow = -1500;  // equal magnitudes: without snow
    r.PurlinWindSuctionXNoSnow = -100;
    r.PurlinWindSuctionXSnow = -700;
    r.PurlinLoad3X = -900;
    r.PurlinLoad4X = 900;  // equal magnitudes: ③ is compared, wy without snow
    r.PurlinEavesXNoSnow = -1000;
    r.PurlinEavesXSnow = -1000.5;
    const QStringList t = Texts(DrawMain(rec, r));
    // The line after the first line that starts with `head`.
    auto after = [&](const char* head, int skip = 1) {
        for (int i = 0; i < t.size(); ++i)
            if (t[i].startsWith(u(head))) return t.value(i + skip);
        return QStringLiteral("<missing head>");
    };
    const QString value30 = QStringLiteral("                              =");

    const QString p = after("               (風圧時)正圧 wx=(G+P)･B･cos10.00ﾟ+W1･B");
    EXPECT_TRUE(p.startsWith(value30 + u("500×"))) << p.toStdString();
    EXPECT_TRUE(p.endsWith(u("=1500.00N/m   ―――③"))) << p.toStdString();

    const QString sc = after("                       負圧 wx=((G+P)+0.35S)･B･cos10.00ﾟ-W2･B");
    EXPECT_TRUE(sc.startsWith(value30 + u("(500＋0.35×1500)×"))) << sc.toStdString();
    EXPECT_TRUE(sc.endsWith(u("=-700.00N/m   ―――④"))) << sc.toStdString();
    const QString wy = after("                       負圧 wx=((G+P)+0.35S)･B･cos10.00ﾟ-W2･B", 2);
    EXPECT_TRUE(wy.startsWith(u("                            wy=(G+P)･sin10.00ﾟ=500×"))) << wy.toStdString();

    const QString e = after("               (風圧時)負圧 wx=((G+P)+0.35S)･B･cos10.00ﾟ-W3･B");
    EXPECT_TRUE(e.startsWith(value30 + u("(500＋0.35×1500)×"))) << e.toStdString();
    EXPECT_TRUE(e.endsWith(u("=-1000.50N/m  ―――⑤"))) << e.toStdString();
    const QString ey = after("               (風圧時)負圧 wx=((G+P)+0.35S)･B･cos10.00ﾟ-W3･B", 2);
    EXPECT_TRUE(ey.startsWith(u("                            wy=((G+P)+0.35S)･B･sin10.00ﾟ=(500＋0.35×1500)×")))
        << ey.toStdString();
}

// The load lines follow the region the calculation took: a stored value
// other than 1 (refused when read from a file) is calculated, and drawn,
// outside the heavy-snow region.
TEST(PurlinHeavySnowLoads, TheLinesFollowTheRegionTheCalculationTook) {
    FakeUi ui;
    const CaseRecord outside = SimpleSpanRoof();
    CaseRecord other = outside;
    SetField(other, 29, 2.0);
    ASSERT_FALSE(PurlinInputsFromRecord(other).heavySnow);
    const RecordingSurface s = DrawMain(other);
    EXPECT_FALSE(FindLine(s, u("―――①")).isEmpty());
    EXPECT_EQ(s.transcript(), DrawMain(outside).transcript());
}

// ---------------------------------------------------------------------------
// Shear-area lines by family.

TEST(PurlinShearAreas, TubesAndNoFamily) {
    FakeUi ui;
    struct Row {
        const char* name;
        int familyField;  // 0: none
        const char* awx;  // "" when no lines
        const char* awy;
    };
    const std::vector<Row> rows{
        {"square tube", 23, "                Awx={(12.5－0.23×2}×0.23×2×0.75=4.154cm2 (仕口ウェブの欠損率 25％)",
         "                Awy={(5.0－0.23×2}×0.23×2=2.088cm2"},
        {"rectangular tube", 24, "                Awx={(12.5－0.23×2}×0.23×2×0.75=4.154cm2 (仕口ウェブの欠損率 25％)",
         "                Awy={(5.0－0.23×2}×0.23×2=2.088cm2"},
        {"unequal angle", 21, "                Awx={(12.5－0.23)×0.23}×0.75=2.117cm2 (仕口ウェブの欠損率 25％)",
         "                Awy=(5.0－0.23)×0.23=1.097cm2"},
        {"no family: stored areas", 0, "", ""}};
    for (const Row& row : rows) {
        CaseRecord rec = SimpleSpanRoof();
        Options(rec, false, true, 16, row.familyField);
        SetField(rec, 46, 2.5);  // stale areas in the record
        SetField(rec, 47, 2.0);
        const QStringList t = Texts(DrawMain(rec));
        int tau = -1;
        for (int i = 0; i < t.size(); ++i)
            if (t[i].startsWith(u("                τx=Qx/Awx="))) tau = i;
        ASSERT_GE(tau, 2) << row.name;
        if (*row.awx) {
            EXPECT_EQ(t[tau - 2].toStdString(), row.awx) << row.name;
            EXPECT_EQ(t[tau - 1].toStdString(), row.awy) << row.name;
        } else {
            EXPECT_EQ(t[tau - 1], "") << row.name;
            EXPECT_TRUE(t[tau].contains(u("/2.500="))) << t[tau].toStdString();
        }
    }
}

// ---------------------------------------------------------------------------
// Cases without results: no verdicts claimed, nothing breaks.

TEST(PurlinSheetUncalculated, MainPageStopsAfterTheRecordInputs) {
    CaseRecord noZx = SimpleSpanRoof();
    SetField(noZx, 39, FieldValue{});
    CaseRecord noSupport = SimpleSpanRoof();
    Options(noSupport, false, true, 0, 19);
    CaseRecord noSlope = SimpleSpanRoof();
    SetField(noSlope, 14, false);

    for (const CaseRecord& rec : {noZx, noSupport, noSlope}) {
        FakeUi ui;
        ASSERT_FALSE(Results(rec).valid);
        RecordingSurface s = DrawMain(rec);
        const QStringList t = Texts(s);
        ASSERT_GE(t.size(), 3);
        EXPECT_EQ(t[t.size() - 2], u("                           (負圧)･･･････････ W2=－1000N/m2"));
        EXPECT_EQ(t.back(), "");
        EXPECT_TRUE(FindLine(s, u("θ=")).isEmpty());
        EXPECT_TRUE(FindLine(s, u("∴")).isEmpty());
        EXPECT_EQ(ui.beeps, 0);
        EXPECT_EQ(s.fontSize(), 11);
    }

    // Without a support the load label stands where the title left off.
    FakeUi ui;
    RecordingSurface s = DrawMain(noSupport);
    EXPECT_EQ(s.lines().value(1), u("T 0 1670 11 0 |ｗ|"));
    EXPECT_EQ(s.lines().value(2), u("T 0 3000 11 0 |                水平面屋根荷重(固定+積載) ･･ G+P=600N/m2|"));
}

TEST(PurlinSheetUncalculated, EavesPageWithoutEavesResultsKeepsTitleAndSketch) {
    CaseRecord noIx = HeavySnowEavesRoof();
    SetField(noIx, 37, 0.0);
    CaseRecord eavesOff = HeavySnowEavesRoof();
    SetField(eavesOff, 12, false);
    SetField(eavesOff, 13, true);
    for (const CaseRecord& rec : {noIx, eavesOff}) {
        FakeUi ui;
        RecordingSurface s = DrawEaves(rec);
        EXPECT_EQ(s.lines().back(), u("T 2800 2400 9 0 |600|"));
        EXPECT_EQ(s.currentY(), 3200);
        EXPECT_EQ(s.fontSize(), 11);
        EXPECT_EQ(ui.beeps, 0);
    }
}

TEST(PurlinSheetUncalculated, EmptyAndShortRecordsDrawWithoutFailing) {
    FakeUi ui;
    for (const CaseRecord& rec : {CaseRecord{}, CaseRecord{FieldValue{u("1")}, FieldValue{u("屋根")}}}) {
        const PurlinResults r = Results(rec);
        EXPECT_TRUE(FindLine(DrawMain(rec, r), u("∴")).isEmpty());
        EXPECT_TRUE(FindLine(DrawEaves(rec, r), u("∴")).isEmpty());
    }
    EXPECT_EQ(ui.beeps, 0);
}

}  // namespace
