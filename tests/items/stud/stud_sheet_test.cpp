// Stud calculation sheet blocks against reviewed transcripts and the rules of
// the body rows.
//
// VARDENEL_UPDATE_TRANSCRIPTS=1 rewrites the expected transcripts under
// tests/data/stud before comparing; review the diff before keeping it.
#include <gtest/gtest.h>

#include <QStringList>
#include <string>
#include <vector>

#include "common/recording_surface.h"
#include "items/stud/stud_calc.h"
#include "items/stud/stud_record.h"
#include "items/stud/stud_sheet.h"
#include "items/framework/sheet_commands.h"
#include "support/fake_dialogs.h"
#include "support/sheet_transcript.h"
#include "support/transcript.h"

namespace {

// Turns a UTF-8 literal into a QString, so the Japanese expected text compares as QString.
QString u(const char* s) { return QString::fromUtf8(s); }

// The family flags as Kakunou stores them (fields 8 to 12).
void Family(CaseRecord& rec, int field) {
    // Sets exactly one of fields 8 to 12 true and the others false. A field outside that range,
    // such as 0, clears every flag.
    for (int f = 8; f <= 12; ++f) SetField(rec, f, f == field);
}

// The worked stud on 細Ｈ－250×125× 6× 9, limit 1/200: every check O.K.
CaseRecord WorkedStud() {
    // Field 3 holds H and field 33 Lk, both in metres (4 m prints as 400.0 cm). Field 14 is the
    // deflection limit index: 2 gives L/200, 0 gives L/300 and 1 gives L/250. Fields 15 to 18
    // carry result text.
    CaseRecord rec = FixtureRecord(33, {
        {1, u("6.1")}, {2, u("X1通り 間柱")}, {3, 4.0}, {4, 3.0}, {5, 500.0}, {6, 300.0}, {7, 1000.0},
        {13, 15.0}, {14, 2.0},
        {15, u("0.168")}, {16, u("< 1 ∴O.K")}, {17, u("0.123")}, {18, u("cm < L/200 ∴O.K")},
        {19, u("Ｈ－２５０×１２５×６×９")}, {20, 36.97}, {21, 3960.0}, {22, 294.0}, {23, 317.0}, {24, 47.0},
        {25, 10.4}, {26, 2.82}, {27, 25.0}, {28, 12.5}, {30, 0.9}, {31, 0.6}, {32, 11.25}, {33, 4.0},
    });
    // Family 8 is the H section, as the flange-area table below names it.
    Family(rec, 8);
    return rec;
}

// Ｃ－100×50×20×2.3 under a strong wind, limit 1/300: the combined ratio
// (4.48) and the deflection (3.627 > 1.333 cm) fail.
CaseRecord OverstressedChannel() {
    CaseRecord rec = FixtureRecord(33, {
        {1, u("6.2")}, {2, u("妻面 C1")}, {3, 4.0}, {4, 1.5}, {5, 300.0}, {6, 50.0}, {7, 1200.0},
        {13, 13.0}, {14, 0.0},
        {19, u("Ｃ－１００×５０×２０×２.３")}, {20, 5.172}, {21, 80.7}, {22, 19.0}, {23, 16.1}, {24, 6.06},
        {25, 3.95}, {26, 1.92}, {27, 10.0}, {28, 5.0}, {29, 2.0}, {30, 0.23}, {31, 0.23}, {33, 4.0},
    });
    // Family 10 is the lipped channel.
    Family(rec, 10);
    return rec;
}

// □－100×100× 2.3, 3 m, limit 1/250.
CaseRecord TubeStud() {
    CaseRecord rec = FixtureRecord(33, {
        {1, u("6.3")}, {2, u("T1")}, {3, 3.0}, {4, 1.0}, {5, 500.0}, {6, 100.0}, {7, 1000.0},
        {13, 17.0}, {14, 1.0},
        {19, u("□－１００×１００×２.３")}, {20, 8.852}, {21, 140.0}, {22, 140.0}, {23, 27.9}, {24, 27.9},
        {25, 3.97}, {26, 3.97}, {27, 10.0}, {28, 10.0}, {30, 0.23}, {31, 0.23}, {33, 3.0},
    });
    // Family 9 is the square tube.
    Family(rec, 9);
    return rec;
}

// Starts the pen at Y 1450 plus dy. It then draws the block with the given results, or with
// results calculated from the record when none are given. This lets a test force a boundary value
// that the record would not produce.
RecordingSurface Draw(const CaseRecord& rec, double dy, const StudResults* given = nullptr) {
    RecordingSurface s;
    s.SetCurrentX(0);
    s.SetCurrentY(1450 + dy);
    DrawSounded(s, [&](DrawingSurface& d) {
        DrawStudBlock(d, rec, given ? *given : CalculateStud(StudInputsFromRecord(rec)), dy);
    });
    return s;
}

// ---------------------------------------------------------------------------
// Whole blocks against reviewed transcripts.

INSTANTIATE_TEST_SUITE_P(
    Stud, SheetTranscript,
    ::testing::Values(
        // λ 141.84 > 120, fb 10.01 not cut, combined 0.168, δ 0.123 < 2.000.
        SheetTranscriptCase{"WorkedHSectionAdequate", "stud/worked_h_ok.txt", [] { return Draw(WorkedStud(), 0); }, 0},
        SheetTranscriptCase{"LippedChannelOverstressed", "stud/channel_ng.txt",
                            [] { return Draw(OverstressedChannel(), 0); }, 2},
        // The lower block of a page: every Y but the title's caller 7000 lower.
        SheetTranscriptCase{"SquareTubeAsLowerBlock", "stud/tube_lower_block.txt",
                            [] { return Draw(TubeStud(), 7000); }, 0}),
    SheetTranscriptName);

// ---------------------------------------------------------------------------
// Rows chosen by the results.

StudResults Results(const CaseRecord& rec, void (*change)(StudResults&)) {
    // Calculates from the record first, so only the fields the lambda changes differ from the real
    // results.
    StudResults r = CalculateStud(StudInputsFromRecord(rec));
    change(r);
    return r;
}

TEST(StudBlockRows, SlendernessOf120TakesTheFirstFormula) {
    FakeUi ui;
    const CaseRecord rec = WorkedStud();
    const StudResults at = Results(rec, [](StudResults& r) {
        // λ exactly equal to Λ (120) takes the first formula: (1−0.4)×23500/(3/2+2/3) = 6507.69,
        // printed as 6508.
        r.StudSlenderness = 120;
        r.StudAllowableCompressiveStress = 6507.69;
    });
    RecordingSurface s = Draw(rec, 0, &at);
    EXPECT_EQ(TextOf(FindLine(s, u("=[{1-0.4×("))),
              u("                  =[{1-0.4×(120.00/120)^2}×23500]/{3/2＋(2/3×120.00/120)^2}=6508N/cm2"));
    EXPECT_FALSE(FindLine(s, u("fc=[{1-0.4(λ/Λ)^2}F]/ν")).isEmpty());
    EXPECT_TRUE(FindLine(s, u("0.277F")).isEmpty());

    // Unchanged, λ 141.84 is above 120 and takes 0.277F/(λ/Λ)²: 0.277×23500/1.397 ≈ 4659.
    RecordingSurface worked = Draw(rec, 0);
    EXPECT_EQ(TextOf(FindLine(worked, u("fc="))),
              u("                fc=0.277F/(λ/Λ)^2=0.277×23500/(141.84/120)^2=4659N/cm2"));
    EXPECT_TRUE(FindLine(worked, u("=[{1-0.4×(")).isEmpty());
}

TEST(StudBlockRows, FlangeAreaAndBendingStressByFamily) {
    FakeUi ui;
    struct Row {
        const char* name;
        int family;
        const char* flange;  // "" when the family prints none
        const char* fb;
    };
    const std::vector<Row> rows{
        {"H section", 8, "                Af=5.00×0.23=1.15cm2",
         "                fb=8900･Af/Lk･h=(8900×1.150)/(400.0×10.0)=2.559kN/cm2=2559N/cm2"},
        {"lipped channel", 10, "                Af={(5.00－0.23)＋2.0}×0.23=1.557cm2",
         "                fb=8900･Af/Lk･h=(8900×1.557)/(400.0×10.0)=3.465kN/cm2=3465N/cm2"},
        {"two channels as an I", 11, "                Af=[{(5.00－0.23)＋2.0}×0.23]×2=3.114cm2",
         "                fb=8900･Af/Lk･h=(8900×3.114)/(400.0×10.0)=6.929kN/cm2=6929N/cm2"},
        {"square tube", 9, "", "                fb=15600N/cm2 (長期)(箱型断面の為)"},
        {"two channels as a box", 12, "", "                fb=15600N/cm2 (長期)(箱型断面の為)"},
    };
    for (const Row& row : rows) {
        // Every row starts from the channel's section and only swaps the family flag, so Af and fb
        // differ only by the family's formula. For the lipped channel, Af = (5.00−0.23+2.0)×0.23 =
        // 1.557 cm2 and fb = 8900×1.557/(400×10) = 3.465 kN/cm2.
        CaseRecord rec = OverstressedChannel();
        Family(rec, row.family);
        RecordingSurface s = Draw(rec, 0);
        const QStringList texts = Texts(s);
        // indexOf gives −1 when the fb row is missing. The ASSERT stops the row there, before the
        // line at fb − 1 is read.
        const int fb = static_cast<int>(texts.indexOf(u(row.fb)));
        ASSERT_GE(fb, 0) << row.name;
        if (*row.flange) {
            EXPECT_EQ(texts.value(fb - 1), u(row.flange)) << row.name;
        } else {
            // The box families print no Af line, so the line above fb is blank.
            EXPECT_EQ(texts.value(fb - 1), QString()) << row.name;  // the empty line before
            EXPECT_TRUE(FindLine(s, u("Af=")).isEmpty()) << row.name;
        }
    }
}

TEST(StudBlockRows, FbCutAt15600ShowsInTheCombinedRow) {
    FakeUi ui;
    const CaseRecord rec = WorkedStud();
    // fb0 exactly 15.6: the plain row.
    const StudResults at = Results(rec, [](StudResults& r) {
        // Uncapped and allowable are both exactly 15.6 kN/cm2, and no "---> 15600" follows. The
        // cut is shown only when fb0 is above the cap.
        r.StudBendingStressUncapped = 15.6;
        r.StudAllowableBendingStress = 15.6;
    });
    RecordingSurface s = Draw(rec, 0, &at);
    EXPECT_TRUE(TextOf(FindLine(s, u("fb=8900"))).endsWith(u("=15.600kN/cm2=15600N/cm2")));
    // Lk 2 m: fb0 20.025 is cut, and the combined row divides by 15600.
    CaseRecord shorter = WorkedStud();
    // Lk 2 m halves the length in fb: 8900×11.25/(200×25) = 20.025 kN/cm2, which is above the 15.6
    // cap.
    SetField(shorter, 33, 2.0);
    RecordingSurface cut = Draw(shorter, 0);
    EXPECT_EQ(TextOf(FindLine(cut, u("fb=8900"))),
              u("                fb=8900･Af/Lk･h=(8900×11.250)/(200.0×25.0)=20.025kN/cm2=20025N/cm2 ---> 15600N/cm2"));
    // The combined row divides σb by the cut value, not by 20025: 600000/(317.0×15600×1.5).
    EXPECT_TRUE(TextOf(FindLine(cut, u("σb/fb＋σc/fc="))).startsWith(u("                σb/fb＋σc/fc=600000/(317.0×15600×1.5)＋")));
    // Lk shorter than H: the heights and the limit stay on H.
    EXPECT_TRUE(TextOf(FindLine(cut, u("Lk="))).endsWith(u("Lk=200.0cm")));
    // The moment still uses H 4 m: 3000×4²/8 = 6000, not Lk 2 m.
    EXPECT_FALSE(FindLine(cut, u("M=w･L^2/8=3000.00×4.000^2/8=6000.00Nm")).isEmpty());
    // The limit row also stays on H: 400.0/200 = 2.000 cm rather than Lk's 200.0 cm.
    EXPECT_TRUE(TextOf(cut.lines().back()).startsWith(u("                   < L/200=400.0/200=2.000cm")));
}

TEST(StudBlockRows, VerdictsCompareTheUnroundedValues) {
    const CaseRecord rec = WorkedStud();  // H 4 m, 1/200: limit 2.000 cm
    struct Row {
        const char* name;
        double ratio, delta;
        const char* ratioTail;
        int ratioColour;
        const char* limit;
        int limitColour, beeps;
    };
    const std::vector<Row> rows{
        {"both exactly at the limit", 1.0, 2.0, "=1.000 < 1 ∴O.K", 0,
         "                   < L/200=400.0/200=2.000cm ∴O.K", 0, 0},
        {"both just over", 1.0004, 2.0004, "=1.000 > 1 ∴NG", 13,
         "                   > L/200=400.0/200=2.000cm ∴NG", 13, 2},
    };
    for (const Row& row : rows) {
        // A fresh FakeUi for each row, so each row's beep count starts at zero.
        FakeUi ui;
        StudResults r = CalculateStud(StudInputsFromRecord(rec));
        // A ratio of 1.0004 prints as 1.000 yet fails. The verdict therefore comes from the
        // unrounded value, and exactly 1.0 passes.
        r.StudCombinedRatio = row.ratio;
        // The same holds for δ: 2.0004 cm fails against 2.000, while 2.0 passes.
        r.StudDeflection = row.delta;
        // The check the calculation carries for that δ, over its limit.
        r.StudDeflectionCheck.verdict = calc::VerdictOf(row.delta, r.StudDeflectionCheck.limit);
        RecordingSurface s = Draw(rec, 0, &r);
        const QString combined = FindLine(s, u("σb/fb＋σc/fc="));
        EXPECT_TRUE(TextOf(combined).endsWith(u(row.ratioTail))) << row.name << ": " << combined.toStdString();
        EXPECT_EQ(ColourOf(combined), row.ratioColour) << row.name;
        EXPECT_EQ(TextOf(s.lines().back()), u(row.limit)) << row.name;
        EXPECT_EQ(ColourOf(s.lines().back()), row.limitColour) << row.name;
        EXPECT_EQ(ColourOf(FindLine(s, u("δ=5w･Lk^4/384E･Ix"))), 0) << row.name;  // black again after an NG
        EXPECT_EQ(ui.beeps, row.beeps) << row.name;
    }
}

TEST(StudBlockRows, LimitRowByListIndexWithItsMask) {
    FakeUi ui;
    const std::vector<std::pair<double, const char*>> rows{
        {0, "                   < L/300=412.3/300=1.374cm ∴O.K"},
        {1, "                   < L/250=412.34/250=1.649cm ∴O.K"},
        {2, "                   < L/200=412.34/200=2.062cm ∴O.K"},
        {3, "                   < L/150=412.34/150=2.749cm ∴O.K"}};
    for (const auto& [row, text] : rows) {
        CaseRecord rec = WorkedStud();
        // H 4.1234 m gives L = 412.34 cm. Row 0 prints it with one decimal (412.3) and the others
        // with two; 412.34/300 = 1.3745 prints as 1.374.
        SetField(rec, 3, 4.1234);
        SetField(rec, 14, row);
        EXPECT_EQ(TextOf(Draw(rec, 0).lines().back()), u(text)) << row;
    }
    // No row chosen: the block ends with the δ line.
    CaseRecord rec = WorkedStud();
    // Index −1 selects no limit, so no limit row is drawn and no beep sounds.
    SetField(rec, 14, -1.0);
    EXPECT_TRUE(TextOf(Draw(rec, 0).lines().back()).startsWith(u("                   =(5×")));
    EXPECT_EQ(ui.beeps, 0);
}

// ---------------------------------------------------------------------------
// Cases the calculation could not do: no verdicts claimed, nothing breaks.

TEST(StudBlockUncalculated, StopsAfterTheInputs) {
    FakeUi ui;
    // The inputs have no family flag set at all.
    CaseRecord noFamily = WorkedStud();
    Family(noFamily, 0);
    // Lk of 0, with everything else as in the worked stud.
    CaseRecord zeroLk = WorkedStud();
    SetField(zeroLk, 33, 0.0);
    CaseRecord noSection = FixtureRecord(33, {{1, u("6.9")}, {2, u("S9")}, {3, 4.0}, {8, true}, {33, 4.0}});
    for (const CaseRecord& rec : {noFamily, zeroLk, noSection, CaseRecord{}}) {
        RecordingSurface s = Draw(rec, 0);
        const QStringList texts = Texts(s);
        // Each block ends with an empty line right after the row holding W=. No verdict sign ∴
        // appears anywhere.
        EXPECT_TRUE(texts.last().isEmpty());
        EXPECT_TRUE(texts.value(texts.size() - 2).contains(u("W="))) << texts.join('\n').toStdString();
        EXPECT_TRUE(FindLine(s, u("∴")).isEmpty());
    }
    EXPECT_EQ(ui.beeps, 0);
}

}  // namespace
