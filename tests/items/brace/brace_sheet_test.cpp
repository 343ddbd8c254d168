// Brace sheet block against reviewed transcripts, the sketch positions and
// the verdict rules of the sheet.
//
// VARDENEL_UPDATE_TRANSCRIPTS=1 rewrites the expected transcripts under
// tests/data/brace before comparing; review the diff before keeping it.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <string>

#include "common/cp932.h"
#include "common/recording_surface.h"
#include "items/brace/brace_calc.h"
#include "items/brace/brace_record.h"
#include "items/brace/brace_sheet.h"
#include "common/page_clamp.h"
#include "items/framework/sheet_commands.h"
#include "support/fake_dialogs.h"
#include "support/sheet_transcript.h"
#include "support/transcript.h"

namespace R = brace_record;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The worked panel: P 12 kN, two braces, 4 m × 3 m; φ16 with HTB M16, weld
// 6 mm × 5 cm.
CaseRecord RoundBarCase() {
    return FixtureRecord(R::FieldCount, {
        {R::No, u("7.1")}, {R::Place, u("屋根面 X1-X2")}, {R::Force, 12.0}, {R::Count, 2.0},
        {R::LongSide, 4.0}, {R::ShortSide, 3.0}, {R::WeldSize, 6.0}, {R::WeldLength, 5.0},
        {R::RoundBar, true}, {R::FlatBar, false}, {R::Angle, false}, {R::SectionRow, 2.0}, {R::BoltRow, 1.0},
        {R::SectionName, u(" φ１６")}, {R::BoltName, u(" Ｍ１６")}, {R::SectionArea, 2.011},
        {R::BoltArea, 2.011}, {R::HighStrength, true}, {R::Ordinary, false},
    });
}

// FB-6×65 with ordinary M16 bolts, 20 kN on one brace, 0.8 m × 0.5 m:
// T 37.74 kN against Ta 44.39 kN (0.850), 1.787 bolts → 2.
CaseRecord FlatBarCase() {
    CaseRecord rec = RoundBarCase();
    SetField(rec, R::Place, u("床面 Y1"));
    SetField(rec, R::Force, 20.0);
    SetField(rec, R::Count, 1.0);
    SetField(rec, R::LongSide, 0.8);
    SetField(rec, R::ShortSide, 0.5);
    SetField(rec, R::WeldSize, 0.0);
    SetField(rec, R::WeldLength, 0.0);
    SetField(rec, R::RoundBar, false);
    SetField(rec, R::FlatBar, true);
    SetField(rec, R::SectionRow, 0.0);
    SetField(rec, R::SectionName, u(" ＦＢ－６×６５"));
    SetField(rec, R::SectionArea, 3.9);
    SetField(rec, R::HighStrength, false);
    SetField(rec, R::Ordinary, true);
    return rec;
}

RecordingSurface Draw(const CaseRecord& rec, double offset = 0) {
    RecordingSurface s;
    DrawSounded(s, [&](DrawingSurface& d) { DrawBraceBlock(d, rec, CalculateBrace(BraceInputsFromRecord(rec)), offset); });
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Brace, SheetTranscript,
    ::testing::Values(SheetTranscriptCase{"RoundBarWithHighStrengthBoltsAndWeld", "brace/round_bar_htb.txt",
                                          [] { return Draw(RoundBarCase()); }},
                      SheetTranscriptCase{"FlatBarWithOrdinaryBolts", "brace/flat_bar_ordinary.txt",
                                          [] { return Draw(FlatBarCase()); }}),
    SheetTranscriptName);

// The sketch: lines and labels where the panel's scale puts them.
TEST(BraceSketch, ScalesFromTheLongSide) {
    struct Row {
        double l1, l2, h, w;
        const char* l1Text;
        double l1X;
        const char* l2Text;
        double l2X;
    };
    const Row rows[] = {
        // Scale 2.4: H 1666.67, W 1250.
        {4, 3, 5000.0 / 3, 1250, "4,000", 10150, "3,000", 9025},
        // Scale 0.6: H 1333.33, W 833.33; sides under 1 m as "000".
        {0.8, 0.5, 4000.0 / 3, 2500.0 / 3, "800", 8600 + 2500.0 / 3 + 400, "500", (17200 + 2500.0 / 3) / 2 - 100},
        // 1 m: still scale 0.6, the label as "0,000".
        {1, 1, 5000.0 / 3, 5000.0 / 3, "1,000", 8600 + 5000.0 / 3 + 300, "1,000", (17200 + 5000.0 / 3) / 2 - 200},
    };
    for (const Row& r : rows) {
        for (double offset : {0.0, 7200.0}) {
            CaseRecord rec = RoundBarCase();
            SetField(rec, R::LongSide, r.l1);
            SetField(rec, R::ShortSide, r.l2);
            const RecordingSurface s = Draw(rec, offset);
            const QStringList lines = s.lines();
            const double y0 = 1500 + offset;
            auto L = [](double x1, double y1, double x2, double y2, int w) {
                RecordingSurface e;
                e.SetDrawWidth(w);
                e.Line(x1, y1, x2, y2);
                return e.lines().value(0);
            };
            ASSERT_GE(lines.size(), 15);
            EXPECT_EQ(lines[0], L(8600, y0, 8600, y0 + r.h, 1)) << r.l1;
            EXPECT_EQ(lines[2], L(8600, y0 + r.h, 8600 + r.w, y0, 2)) << r.l1;
            EXPECT_EQ(lines[10], L(8600 + r.w, y0 + r.h + 300, 8600 + r.w, y0 + r.h + 600, 1)) << r.l1;

            auto T = [](double x, double y, double size, const char* text) {
                RecordingSurface e;
                e.SetFontSize(size);
                e.SetCurrentX(x);
                e.SetCurrentY(y);
                e.PrintText(QString::fromUtf8(text));
                return e.lines().value(0);
            };
            const double middle = (3000 + r.h) / 2 + offset;
            EXPECT_EQ(lines[11], T(8000, y0 - 250, 11, "N"));
            EXPECT_EQ(lines[12], T((17400 + r.w) / 2, middle, 11, "T"));
            EXPECT_EQ(lines[13], T(r.l1X, middle, 9, r.l1Text)) << r.l1;
            EXPECT_EQ(lines[14], T(r.l2X, y0 + r.h + 400, 9, r.l2Text)) << r.l1;
            EXPECT_EQ(lines[15], T(0, 1450 + offset, 11, "             ◇ 屋根面 X1-X2ブレース"));
        }
    }
}

// φ12 under 30 kN on one brace: T 50, ratio 50/20.358 = 2.456; ρ 50/3 = 16.667.
CaseRecord OverstressedRoundBar() {
    CaseRecord rec = RoundBarCase();
    SetField(rec, R::Force, 30.0);
    SetField(rec, R::Count, 1.0);
    SetField(rec, R::SectionArea, 1.131);
    return rec;
}

TEST(BraceSheet, FailingChecksAreColouredAndBeep) {
    FakeUi ui;
    const RecordingSurface s = Draw(OverstressedRoundBar());
    const QString tension = FindLine(s, u("σt/(ft･An)="));
    EXPECT_TRUE(TextOf(tension).endsWith(u(")=2.456 > 1 ∴NG"))) << tension.toStdString();
    EXPECT_EQ(ColourOf(tension), 13);
    const QString weld = FindLine(s, u("ρ=16.667kN/cm2"));
    EXPECT_EQ(TextOf(weld), u("                ρ=16.667kN/cm2 > fw=13.5kN/cm2"));
    EXPECT_EQ(ColourOf(weld), 13);
    EXPECT_EQ(ui.beeps, 2);
    EXPECT_EQ(s.foreColor(), 0);
    // The bolt line has no failing state.
    EXPECT_TRUE(TextOf(FindLine(s, u("n≧T/(fso･Ano)="))).endsWith(u("－ Ｍ１６で O.K")));
}

// The sheet never beeps itself: it reports each failing check to its
// surface, through a page clamp too, and whoever shows it sounds them once.
TEST(BraceSheet, FailingChecksAreReportedNotSounded) {
    FakeUi ui;
    const CaseRecord rec = OverstressedRoundBar();
    RecordingSurface page;
    {
        PageClamp clamp(page);
        DrawBraceBlock(clamp, rec, CalculateBrace(BraceInputsFromRecord(rec)), 0);
    }
    EXPECT_EQ(ui.beeps, 0);
    EXPECT_EQ(page.failingChecks(), 2);
    // A later sheet on the same page does not sound them again.
    DrawSounded(page, [](DrawingSurface&) {});
    EXPECT_EQ(ui.beeps, 0);
    EXPECT_EQ(page.failingChecks(), 0);
}

TEST(BraceSheet, LimitsPass) {
    FakeUi ui;
    // A ratio of exactly 1 (A = 10/18) and ρ exactly 13.5 (a 10 mm, Lw 10/13.5 cm).
    CaseRecord rec = RoundBarCase();
    SetField(rec, R::SectionArea, 10.0 / 18.0);
    SetField(rec, R::WeldSize, 10.0);
    SetField(rec, R::WeldLength, 10 / 13.5);
    const RecordingSurface s = Draw(rec);
    EXPECT_TRUE(TextOf(FindLine(s, u("σt/(ft･An)="))).endsWith(u("=1.000 < 1 ∴O.K")));
    EXPECT_EQ(TextOf(FindLine(s, u("ρ=13.500kN/cm2"))), u("                ρ=13.500kN/cm2 < fw=13.5kN/cm2 ∴O.K"));
    EXPECT_EQ(ui.beeps, 0);
}

TEST(BraceSheet, ACaseWithoutANetSectionShowsNoVerdict) {
    FakeUi ui;
    // FB-6×65 with an M24 hole: An = 3.9 − 4.524 < 0.
    CaseRecord rec = FlatBarCase();
    SetField(rec, R::BoltName, u(" Ｍ２４"));
    SetField(rec, R::BoltArea, 4.524);
    const RecordingSurface s = Draw(rec);
    EXPECT_EQ(TextOf(FindLine(s, u("An="))),
              u("                An=3.900－4.524=-0.624cm2   ft=23.50kN/cm2   Ano=4.524cm2   fso=10.50kN/cm2"));
    EXPECT_TRUE(TextOf(FindLine(s, u("σt/(ft･An)="))).endsWith(u(")=")));
    EXPECT_FALSE(TextOf(FindLine(s, u("n≧T/(fso･Ano)="))).contains(u("O.K")));
    for (const QString& t : Texts(s)) {
        EXPECT_FALSE(t.contains(u("∴O.K")) || t.contains(u("∴NG"))) << t.toStdString();
        EXPECT_FALSE(t.contains(u("inf")) || t.contains(u("nan"))) << t.toStdString();
    }
    EXPECT_EQ(ui.beeps, 0);
}

// The fuzz input that printed a negative bolt count: a round bar with a
// force of 4.2e108 kN and no weld length.
TEST(BraceSheet, AForceBeyondAnyJointWithNoWeldLengthPrintsNoCount) {
    FakeUi ui;
    QFile seed(QStringLiteral(VARDENEL_TEST_DATA "/../../fuzz/corpus/fuzz_item_Bresu/cec4fededba2"));
    ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
    const std::optional<QString> line = DecodeCp932(seed.readLine());
    ASSERT_TRUE(line);
    const RecordDecodeResult d = DecodeRecord(line->trimmed(), R::Record().kinds());
    ASSERT_TRUE(d.ok) << d.error.toStdString();
    ASSERT_EQ(FieldNumber(d.fields[R::WeldLength - 1]), 0.0);
    const BraceResults r = CalculateBrace(BraceInputsFromRecord(d.fields));
    EXPECT_FALSE(r.valid);
    EXPECT_EQ(r.fault, BraceFault::NotFinite);
    const QString bolts = TextOf(FindLine(Draw(d.fields), u("n≧T/(fso･Ano)=")));
    EXPECT_TRUE(bolts.endsWith(u("=0.000 -----> ∴ ＨＴＢ 0－ Ｍ１６"))) << bolts.toStdString();
}

TEST(BraceSheet, MissingChoicesLeaveOutTheirLines) {
    FakeUi ui;
    // No bolt kind: the three empty lines stay, the bolt lines go.
    CaseRecord noBolt = RoundBarCase();
    SetField(noBolt, R::HighStrength, false);
    const QStringList texts = Texts(Draw(noBolt));
    EXPECT_FALSE(texts.join('\n').contains(u("使用材料")));
    EXPECT_FALSE(texts.join('\n').contains(u("n≧T")));
    EXPECT_TRUE(texts.join('\n').contains(u("<  1")) || texts.join('\n').contains(u(" < 1 ∴O.K")));
    EXPECT_EQ(Texts(Draw(RoundBarCase())).size() - texts.size(), 4);  // lines 11 to 13 and 17

    // No material (an empty record reopened and stored): the forces only.
    CaseRecord none = RoundBarCase();
    SetField(none, R::RoundBar, false);
    const QStringList bare = Texts(Draw(none));
    EXPECT_TRUE(bare.join('\n').contains(u("∴T=6.00×(5.000/3.000)=10.00kN")));
    EXPECT_FALSE(bare.join('\n').contains(u("σt")));
    EXPECT_FALSE(bare.join('\n').contains(u("溶接")));
}

}  // namespace
