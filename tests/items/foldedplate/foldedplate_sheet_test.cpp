// Folded-plate calculation sheet against reviewed transcripts and the block rules.
//
// VARDENEL_UPDATE_TRANSCRIPTS=1 rewrites the expected transcripts under
// tests/data/foldedplate before comparing; review the diff before keeping it.
#include <gtest/gtest.h>

#include "common/recording_surface.h"
#include "items/foldedplate/foldedplate_calc.h"
#include "items/foldedplate/foldedplate_sheet.h"
#include "items/framework/sheet_commands.h"
#include "support/fake_dialogs.h"
#include "support/sheet_transcript.h"
#include "support/transcript.h"

using namespace foldedplate;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// A stored case as Kakunou writes it: loads and lengths as numbers, the
// section as typed texts, the eaves and support options as Booleans.
CaseRecord Roof(const char* place, double span, double g, double s, double w1, double w2, int supportField,
                bool heavySnow, const char* ixPos, const char* zxPos, const char* ixNeg, const char* zxNeg,
                double eavesLength = 0, double w3 = 0) {
    const bool eaves = eavesLength > 0;
    CaseRecord rec = FixtureRecord(F_Count, {
        {F_No, u("2.1")}, {F_Place, u(place)}, {F_L1, span}, {F_G, g}, {F_S, s}, {F_W1, w1}, {F_W2, w2},
        {F_L2, eavesLength}, {F_W3, w3}, {F_Ny, eaves}, {F_Nn, !eaves},
        {F_Ratio, u("0.000")}, {F_RatioVerdict, u("< 1 ∴O.K")}, {F_Deflection, u("0.000")},
        {F_DeflectionVerdict, u("cm < L/300 ∴O.K")},
        {F_Name, u("折板 ８８－５００ t=0.8")}, {F_IxPos, u(ixPos)}, {F_ZxPos, u(zxPos)}, {F_IxNeg, u(ixNeg)},
        {F_ZxNeg, u(zxNeg)}, {F_Yuki, heavySnow ? 1.0 : 0.0},
    });
    for (int f : {F_Opt1, F_Opt2, F_Opt3}) SetField(rec, f, f == supportField);
    return rec;
}

// Simple span of 4.5 m, ordinary region, no eaves: snow governs.
CaseRecord SimpleOrdinary() { return Roof("Ａ棟 屋根", 4.5, 500, 300, 100, 400, F_Opt1, false, "192", "41.5", "148", "35.8"); }
// Two spans of 3 m with a 0.6 m eaves under strong uplift on a sheet weak in
// suction: the span passes on the positive section, the eaves fail.
CaseRecord TwoSpansEaves() {
    return Roof("庇", 3.0, 400, 600, 200, 900, F_Opt2, false, "60.2", "12.4", "5", "1.5", 0.6, 3600);
}
// Three spans of 0.9 m in the heavy-snow region with a 1.25 m eaves: the
// no-snow suction ③ governs span and eaves on the negative section.
CaseRecord ThreeSpansHeavySnowSuction() {
    return Roof("Ｂ棟 屋根", 0.9, 300, 1000, 500, 2500, F_Opt3, true, "100", "20", "80", "16", 1.25, 500);
}
// Heavy-snow region, simple span: ③ is the no-snow suction and ④ the
// pressure with 0.35S, each printed with its own formula; the long term governs.
CaseRecord SimpleHeavySnowMixedWinds() {
    return Roof("Ｃ棟", 2.0, 300, 1000, 500, 1400, F_Opt1, true, "100", "20", "80", "16");
}

FoldedPlateResults Results(const CaseRecord& rec) { return CalculateFoldedPlate(FoldedPlateInputsFromRecord(rec)); }

// The block as print-all places it.
RecordingSurface Draw(const CaseRecord& rec, const FoldedPlateResults& r) {
    RecordingSurface s;
    s.SetCurrentX(0);
    s.SetCurrentY(1650);
    DrawSounded(s, [&](DrawingSurface& d) { DrawFoldedPlateBlock(d, rec, r); });
    return s;
}
RecordingSurface Draw(const CaseRecord& rec) { return Draw(rec, Results(rec)); }

bool HasVerdict(const RecordingSurface& s) {
    for (const QString& t : Texts(s))
        if (t.contains(u("∴"))) return true;
    return false;
}

// The calculated page of a fixture.
SheetTranscriptCase Page(const char* name, const char* file, CaseRecord (*record)(), int beeps) {
    return {name, file, [record] { return Draw(record()); }, beeps, [record] { return Results(record()).valid; }};
}

INSTANTIATE_TEST_SUITE_P(
    FoldedPlate, SheetTranscript,
    ::testing::Values(Page("SimpleSpanOrdinary", "foldedplate/simple_ordinary.txt", SimpleOrdinary, 0),
                      Page("TwoSpansWithFailingEaves", "foldedplate/two_spans_eaves.txt", TwoSpansEaves, 2),
                      Page("ThreeSpansHeavySnowSuction", "foldedplate/three_spans_heavy_snow_suction.txt",
                           ThreeSpansHeavySnowSuction, 0),
                      Page("SimpleHeavySnowMixedWinds", "foldedplate/simple_heavy_snow_mixed_winds.txt",
                           SimpleHeavySnowMixedWinds, 0)),
    SheetTranscriptName);

TEST(FoldedPlateSheet, LengthLabelsInMillimetres) {
    struct Label {
        CaseRecord rec;
        QString line;  // the label's transcript line
    };
    const Label labels[] = {
        {SimpleOrdinary(), u("T 2800 2900 9 0 |4,500|")},
        {ThreeSpansHeavySnowSuction(), u("T 2425 2900 9 0 |0,900|")},
        {ThreeSpansHeavySnowSuction(), u("T 3800 11300 9 0 |1,250|")},
        {TwoSpansEaves(), u("T 3950 2900 9 0 |3,000|")},
        {TwoSpansEaves(), u("T 3800 11300 9 0 |600|")},
    };
    for (const Label& l : labels) {
        FakeUi ui;
        EXPECT_TRUE(Draw(l.rec).lines().contains(l.line)) << l.line.toStdString();
    }
}

TEST(FoldedPlateSheet, GoverningSuctionUsesTheNegativeSectionOnSpanAndEaves) {
    FakeUi ui;
    const RecordingSurface s = Draw(ThreeSpansHeavySnowSuction());
    const QStringList t = Texts(s);
    EXPECT_TRUE(t.contains(u("                ①×1.5 ＜ ③ ＞ ② ＞ ④より(風圧時)にて決定する。")));
    EXPECT_TRUE(t.contains(u("                ①×1.5 ＜ ③ ＞ ② ＞ ⑤より(風圧時)にて決定する。")));
    // w = |③| = 2200 on Zx- = 16: 100·2200·0.81/10 = 17820.
    EXPECT_TRUE(t.contains(u("                σb=Mx/Z=17820/16.0=1114N/cm2")));
    EXPECT_TRUE(FindLine(s, u("(145×2.05×10^7×80.0)")).size() > 0);
    EXPECT_TRUE(t.contains(u("                fb=23500N/cm2 (短期)(軽微な構造材の為)")));
}

TEST(FoldedPlateSheet, VerdictsCompareTheUnroundedValueAndTheLimitIncluded) {
    const CaseRecord rec = SimpleOrdinary();
    FoldedPlateResults r = Results(rec);
    struct Row {
        double ratio, deflection;
        const char* ratioEnd;
        const char* deflectionLine;
        int beeps;
    };
    const Row rows[] = {
        // δ equal to L1/300 = 450/300 = 1.5 cm passes; a ratio of exactly 1 passes.
        {1.0, 1.5, "=1.000 < 1 ∴O.K", "                   < L/300=450.0/300=1.500cm ∴O.K", 0},
        {1.0004, 1.5000001, "=1.000 > 1 ∴NG", "                   > L/300=450.0/300=1.500cm ∴NG", 2},
    };
    for (const Row& row : rows) {
        FakeUi ui;
        r.FoldedPlateBendingRatio = row.ratio;
        r.FoldedPlateDeflection = row.deflection;
        // The check the calculation carries for that δ, over its limit.
        r.FoldedPlateDeflectionCheck.verdict = calc::VerdictOf(row.deflection, r.FoldedPlateDeflectionCheck.limit);
        const RecordingSurface s = Draw(rec, r);
        const QString ratioLine = FindLine(s, u("σb/fb="));
        EXPECT_TRUE(TextOf(ratioLine).endsWith(u(row.ratioEnd))) << ratioLine.toStdString();
        EXPECT_EQ(ColourOf(ratioLine), row.beeps ? 13 : 0);
        EXPECT_TRUE(Texts(s).contains(u(row.deflectionLine)));
        EXPECT_EQ(ui.beeps, row.beeps);
    }
}

TEST(FoldedPlateSheet, AnUncomputableCaseShowsItsInputsAndNoVerdict) {
    struct Bad {
        const char* name;
        int field;
        FieldValue value;
    };
    const Bad bad[] = {
        {"Zx- typed as 0", F_ZxNeg, u("0")},
        {"Ix+ without a number", F_IxPos, u("abc")},
        {"no support", F_Opt1, false},
    };
    for (const Bad& b : bad) {
        FakeUi ui;
        CaseRecord rec = SimpleOrdinary();
        SetField(rec, b.field, b.value);
        const RecordingSurface s = Draw(rec);
        EXPECT_FALSE(HasVerdict(s)) << b.name;
        EXPECT_TRUE(Texts(s).contains(u("                積 雪 荷 重 ････････････････ S=300N/m2"))) << b.name;
        EXPECT_FALSE(FindLine(s, u("使用材料 折板")).isEmpty()) << b.name;
        EXPECT_EQ(ui.beeps, 0) << b.name;
    }
}

TEST(FoldedPlateSheet, HeadingCarriesThePerWidthLine) {
    RecordingSurface s;
    DrawFoldedPlateHeading(s, u("2.1"), u(".折板の設計"));
    const QStringList t = Texts(s);
    ASSERT_EQ(t.size(), 8);
    EXPECT_EQ(t[5], u("            §2.1.折板の設計"));
    EXPECT_EQ(t[6], u("            　　巾１ｍ当たりにて計算する"));
    EXPECT_EQ(t[7], QString());
}

}  // namespace
