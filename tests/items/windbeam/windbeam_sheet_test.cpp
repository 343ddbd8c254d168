// Wind beam calculation sheet against reviewed transcripts and the page rules.
//
// VARDENEL_UPDATE_TRANSCRIPTS=1 rewrites the expected transcripts under
// tests/data/windbeam before comparing; review the diff before keeping it.
#include <gtest/gtest.h>

#include <QStringList>
#include <string>

#include "common/recording_surface.h"
#include "items/windbeam/windbeam_calc.h"
#include "items/windbeam/windbeam_record.h"
#include "items/windbeam/windbeam_sheet.h"
#include "items/framework/sheet_commands.h"
#include "support/fake_dialogs.h"
#include "support/sheet_transcript.h"
#include "support/transcript.h"

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The worked wind beam as Kakunou stores it: 細Ｈ－200×100×5.5×8 (row 10),
// L = Lb = 5, H1 = H2 = 1.5, G1 = G2 = 200, tG 200, W 1000, limit 1/300.
CaseRecord Worked() {
    return FixtureRecord(34, {
        {1, u("6.1")}, {2, u("WB1")}, {3, 5.0}, {4, 5.0}, {5, 1.5}, {6, 1.5}, {7, 200.0}, {8, 200.0},
        {9, 200.0}, {10, 1000.0}, {11, true}, {12, false}, {13, 10.0}, {14, 0.0},
        {15, u("短期")}, {16, u("0.885")}, {17, u("< 1 ∴O.K")}, {18, u("0.082")}, {19, u("< 1 ∴O.K")},
        {20, u("2.460")}, {21, u("cm > L/300 ∴NG")},
        {22, u("Ｈ－２００×１００×５.５×８")}, {23, 1810.0}, {24, 134.0}, {25, 181.0}, {26, 26.7}, {27, 20.0},
        {28, 10.0}, {30, 0.8}, {31, 0.55}, {32, 8.0}, {33, 7.59}, {34, 16.0},
    });
}

// The worked beam braced at 2 m: fb 17.8 is capped to 15.6.
CaseRecord CappedFb() {
    CaseRecord rec = Worked();
    SetField(rec, 2, u("WB2"));
    SetField(rec, 4, 2.0);
    SetField(rec, 16, u("0.621"));
    return rec;
}

// A channel [－250×90×9×13 (row 8) under a heavy wall, limit 1/250: the
// long-term bending 1.080 governs and fails, and so does δ 3.245 > 2.000.
CaseRecord HeavyWallChannel() {
    return FixtureRecord(34, {
        {1, u("6.2")}, {2, u("WB3 妻面")}, {3, 5.0}, {4, 5.0}, {5, 1.5}, {6, 1.5}, {7, 700.0}, {8, 700.0},
        {9, 300.0}, {10, 600.0}, {11, false}, {12, true}, {13, 8.0}, {14, 1.0},
        {15, u("長期")}, {16, u("1.080")}, {17, u("> 1 ∴NG")}, {18, u("0.028")}, {19, u("< 1 ∴O.K")},
        {20, u("3.245")}, {21, u("cm > L/250 ∴NG")},
        {22, u("[－２５０×９０×９×１３")}, {23, 4180.0}, {24, 294.0}, {25, 334.0}, {26, 44.5}, {27, 25.0},
        {28, 9.0}, {30, 1.3}, {31, 0.9}, {32, 11.7}, {33, 15.12}, {34, 23.4},
    });
}

RecordingSurface DrawAtBlock(const CaseRecord& rec) {
    RecordingSurface s;
    s.SetCurrentX(0);
    s.SetCurrentY(1450);
    DrawSounded(s, [&](DrawingSurface& d) { DrawWindBeamPage(d, rec, CalculateWindBeam(WindBeamInputsFromRecord(rec))); });
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    WindBeam, SheetTranscript,
    ::testing::Values(
        // Short term governs; every ratio passes, δ 2.460 > 1.667 fails.
        SheetTranscriptCase{"ShortTermGovernedHSection", "windbeam/short_term_h_section.txt",
                            [] { return DrawAtBlock(Worked()); }, 1},
        // Long-term bending 1.080 and δ fail; no family areas are capped.
        SheetTranscriptCase{"LongTermGovernedChannelOverstressed", "windbeam/long_term_channel_ng.txt",
                            [] { return DrawAtBlock(HeavyWallChannel()); }, 2},
        SheetTranscriptCase{"CappedAllowableBendingStress", "windbeam/capped_fb.txt",
                            [] { return DrawAtBlock(CappedFb()); }, 1}),
    SheetTranscriptName);

TEST(WindBeamSheet, TheBucklingStressLineShowsTheCapOnlyAboveIt) {
    FakeUi ui;
    // Lb 2: 17.8 with the arrow, and the short-term line uses 15600.
    RecordingSurface capped = DrawAtBlock(CappedFb());
    EXPECT_EQ(TextOf(FindLine(capped, u("fbx="))),
              u("                fbx=(8900×8.0)/(200.0×20.0)=17.800kN/cm2=17800N/cm2 ---> 15600N/cm2"));
    EXPECT_TRUE(FindLine(capped, u("=5180/(15600×1.5)＋9363/(15600×1.5)=0.621")).size() > 0);

    // Lb such that fb is exactly 15.6: no arrow.
    CaseRecord exact = Worked();
    SetField(exact, 4, 71200.0 / 31200.0);
    RecordingSurface at = DrawAtBlock(exact);
    EXPECT_TRUE(TextOf(FindLine(at, u("fbx="))).endsWith(u("=15.600kN/cm2=15600N/cm2")));
}

TEST(WindBeamSheet, WithoutAFamilyTheAreaDerivationsAreLeftOut) {
    FakeUi ui;
    CaseRecord rec = Worked();
    SetField(rec, 11, false);
    const QStringList texts = Texts(DrawAtBlock(rec));
    for (const char* part : {"Af=", "Awx=", "Awy="})
        for (const QString& t : texts) EXPECT_FALSE(t.trimmed().startsWith(u(part))) << t.toStdString();
    // The stored areas still carry the stresses.
    EXPECT_TRUE(texts.contains(u("                τy=Qy/Awy=2000.00/16.000=125N")));
    EXPECT_TRUE(texts.contains(u("                fbx=(8900×8.0)/(500.0×20.0)=7.120kN/cm2=7120N/cm2")));
}

TEST(WindBeamSheet, DeflectionLimitFollowsTheStoredRow) {
    FakeUi ui;
    struct Row {
        double row;
        const char* last;  // the block's last text, "" when line 43 is left out
    };
    const Row rows[] = {
        {0, "                   > L/300=500.0/300=1.667cm ∴NG"},
        {1, "                   > L/250=500.0/250=2.000cm ∴NG"},
        {2, "                   < L/200=500.0/200=2.500cm ∴O.K"},
        {3, "                   < L/150=500.0/150=3.333cm ∴O.K"},
        {-1, ""},
        {4, ""},
    };
    for (const Row& r : rows) {
        CaseRecord rec = Worked();
        SetField(rec, 14, r.row);
        const QStringList texts = Texts(DrawAtBlock(rec));
        if (*r.last)
            EXPECT_EQ(texts.last(), u(r.last)) << r.row;
        else
            EXPECT_TRUE(texts.last().contains(u("δ=SQR("))) << r.row;
    }
}

TEST(WindBeamSheet, SpanLabelKeepsFourDigitPlaces) {
    FakeUi ui;
    for (auto [span, label] : {std::pair{0.5, "0,500"}, std::pair{12.5, "12,500"}}) {
        CaseRecord rec = Worked();
        SetField(rec, 3, span);
        RecordingSurface s = DrawAtBlock(rec);
        EXPECT_TRUE(s.lines().contains(QStringLiteral("T 2800 2700 9 0 |%1|").arg(u(label)))) << label;
    }
}

TEST(WindBeamSheet, ARatioJustAboveOneFailsThoughItPrintsAsOne) {
    FakeUi ui;
    const CaseRecord rec = Worked();
    WindBeamResults r = CalculateWindBeam(WindBeamInputsFromRecord(rec));
    r.WindBeamBendingRatioLong = 1.0004;
    r.WindBeamShearRatioShort = 1.0;
    RecordingSurface s;
    DrawSounded(s, [&](DrawingSurface& d) { DrawWindBeamPage(d, rec, r); });
    const QString longLine = FindLine(s, u("長期σb/fb="));
    EXPECT_TRUE(TextOf(longLine).endsWith(u("=1.000 > 1 ∴NG")));
    EXPECT_EQ(ColourOf(longLine), 13);
    const QString shearLine = FindLine(s, u("=988/13500＋125/13500="));
    EXPECT_TRUE(TextOf(shearLine).endsWith(u("=1.000 < 1 ∴O.K")));
    EXPECT_EQ(ColourOf(shearLine), 0);
    EXPECT_EQ(ui.beeps, 2);  // the long-term bending and δ
}

// A gale on the worked beam: both short-term checks fail. Each two-line
// verdict is coloured as a whole and beeps once; the long-term lines pass.
TEST(WindBeamSheet, AFailingShortTermVerdictColoursBothItsLines) {
    FakeUi ui;
    CaseRecord rec = Worked();
    SetField(rec, 10, 20000.0);
    RecordingSurface s = DrawAtBlock(rec);
    struct Line {
        const char* part;
        int colour;
        const char* ending;
    };
    const Line lines[] = {
        {"長期σb/fb=", 0, " < 1 ∴O.K"},
        {"短期σb/fb=σbx/fb＋σby/fb", 13, "短期σb/fb=σbx/fb＋σby/fb"},
        {"=103591/(7120×1.5)＋9363/(15600×1.5)=10.100", 13, " > 1 ∴NG"},
        {"長期τ/fs=", 0, " < 1 ∴O.K"},
        {"短期τ/fs=τx/fs＋τy/fs", 13, "短期τ/fs=τx/fs＋τy/fs"},
        {"=19763/13500＋125/13500=1.473", 13, " > 1 ∴NG"},
    };
    for (const Line& l : lines) {
        const QString found = FindLine(s, u(l.part));
        ASSERT_FALSE(found.isEmpty()) << l.part;
        EXPECT_EQ(ColourOf(found), l.colour) << l.part;
        EXPECT_TRUE(TextOf(found).endsWith(u(l.ending))) << TextOf(found).toStdString();
    }
    EXPECT_EQ(ui.beeps, 3);  // the two short-term checks and δ
    EXPECT_EQ(s.foreColor(), 0);
}

TEST(WindBeamSheet, ACaseThatCannotBeCalculatedStopsAfterItsInputs) {
    FakeUi ui;
    CaseRecord rec = Worked();
    SetField(rec, 4, 0.0);  // Lb 0 in a hand-edited file
    const QStringList texts = Texts(DrawAtBlock(rec));
    EXPECT_EQ(texts.last(), u(""));
    EXPECT_EQ(texts[texts.size() - 2], u("                風  圧  力 ･････  W=1000N/m2"));
    EXPECT_EQ(ui.beeps, 0);
}

}  // namespace
