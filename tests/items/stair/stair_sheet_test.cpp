// Stair calculation sheet blocks against reviewed transcripts and the rows
// the worked cases print.
//
// VARDENEL_UPDATE_TRANSCRIPTS=1 rewrites the expected transcripts under
// tests/data/stair before comparing; review the diff before keeping it.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include "common/recording_surface.h"
#include "items/stair/stair_calc.h"
#include "items/stair/stair_record.h"
#include "items/stair/stair_sheet.h"
#include "items/framework/sheet_commands.h"
#include "support/fake_dialogs.h"
#include "support/sheet_transcript.h"
#include "support/transcript.h"

using namespace stair;

namespace {

// Every expected caption goes through this, because they carry Japanese text and the ×, ･ and ∴
// signs.
QString u(const char* s) { return QString::fromUtf8(s); }

// The worked stair as stored: no snow, landings of 1 m, 3 m run, 2 m rise,
// B 1.2 m, PL 9 × 200.
CaseRecord Worked() {
    // The record also holds result captions, but Draw recalculates from the inputs, so the printed
    // values come from the calculation.
    return FixtureRecord(F_Count, {
        {F_No, u("7.1")}, {F_Place, u("A階段")}, {F_FloorLoad, 3000.0}, {F_NoSnow, true}, {F_Snow, false},
        {F_SnowLoad, 0.0}, {F_HeavySnow, 0.0}, {F_L1, 1.0}, {F_L2, 3.0}, {F_L3, 1.0}, {F_Width, 1.2},
        {F_Height, 2.0}, {F_Thickness, 9.0}, {F_Depth, 200.0},
        {F_RatioText, u("0.755")}, {F_RatioVerdict, u("< 1 ∴O.K")}, {F_DeflectionText, u("1.881")},
        {F_DeflectionVerdict, u("cm > L/300 ∴NG")},
    });
}

// Lower landing only, snow governing: G+P 1000, S 600.
CaseRecord LowerLandingSnow() {
    // Starting from Worked keeps every field not set here. Snow is switched on with S 600 against
    // G+P 1000, and L3 0 leaves L1 as the only landing.
    CaseRecord r = Worked();
    SetField(r, F_Place, u("B階段"));
    SetField(r, F_FloorLoad, 1000.0);
    SetField(r, F_NoSnow, false);
    SetField(r, F_Snow, true);
    SetField(r, F_SnowLoad, 600.0);
    SetField(r, F_L3, 0.0);
    return r;
}

// Upper landing only in the heavy-snow region.
CaseRecord UpperLandingHeavySnow() {
    // Inherits G+P 1000 and S 600, sets the heavy-snow field to 1.0, and swaps the landing that is
    // present (L1 0, L3 1).
    CaseRecord r = LowerLandingSnow();
    SetField(r, F_Place, u("C階段"));
    SetField(r, F_HeavySnow, 1.0);
    SetField(r, F_L1, 0.0);
    SetField(r, F_L3, 1.0);
    return r;
}

// Both landings are zeroed, leaving only the 3 m run.
CaseRecord FlightOnly() {
    CaseRecord r = Worked();
    SetField(r, F_Place, u("D階段"));
    SetField(r, F_L1, 0.0);
    SetField(r, F_L3, 0.0);
    return r;
}

// The cursor starts at Y 1450 plus the offset, where the block's title line is printed, and the
// calculation is rerun from the record on every call.
RecordingSurface Draw(const CaseRecord& rec, double offsetY = 0) {
    RecordingSurface s;
    s.SetCurrentX(0);
    s.SetCurrentY(1450 + offsetY);
    DrawSounded(s, [&](DrawingSurface& d) { DrawStairBlock(d, rec, CalculateStair(InputsFromRecord(rec)), offsetY); });
    return s;
}

// The four records cover both landings, each landing alone and no landing, so each shape of the
// sketch has its own transcript.
INSTANTIATE_TEST_SUITE_P(
    Stair, SheetTranscript,
    ::testing::Values(SheetTranscriptCase{"BothLandingsNoSnow", "stair/both_landings_no_snow.txt",
                                          [] { return Draw(Worked()); }, 1},
                      SheetTranscriptCase{"LowerLandingSnowGoverns", "stair/lower_landing_snow.txt",
                                          [] { return Draw(LowerLandingSnow()); }, 0},
                      SheetTranscriptCase{"UpperLandingHeavySnow", "stair/upper_landing_heavy_snow.txt",
                                          [] { return Draw(UpperLandingHeavySnow()); }, 0},
                      SheetTranscriptCase{"FlightOnly", "stair/flight_only.txt", [] { return Draw(FlightOnly()); },
                                          0}),
    SheetTranscriptName);

TEST(StairSheet, WorkedCasePrintsItsValues) {
    FakeUi ui;
    RecordingSurface s = Draw(Worked());
    // Formula rows are indented 16 spaces, and their continuation rows 18.
    const QString in16(16, u' '), in18(18, u' ');
    EXPECT_EQ(TextOf(FindLine(s, u("w=(G+P)"))), in16 + u("w=(G+P)･B/2=3.000×1.200/2=1.800kN/m"));
    // Span L = 1 + √(3² + 2²) + 1 = 5.606 m = 560.6 cm. w = 1.8 kN/m = 18 N/cm, and I = 0.9 × 20³
    // / 12 = 600 cm⁴, giving δ = 1.881 cm. Since 1.881 exceeds 560.6 / 300 = 1.869, the next row
    // says NG.
    EXPECT_EQ(TextOf(FindLine(s, u("=(5×"))), in18 + u("=(5×18.00×560.6^4)/(384×2.05×10^7×600)=1.881cm"));
    const QString ng = FindLine(s, u("L/300="));
    EXPECT_EQ(TextOf(ng), in18 + u("> L/300=560.6/300=1.869cm ∴NG"));
    // The NG row is drawn in colour 13, while the bolt row below keeps colour 0.
    EXPECT_EQ(ColourOf(ng), 13);
    EXPECT_EQ(TextOf(FindLine(s, u("n=Q/bA"))), in16 + u("n=Q/bA･fso=5.04/(2.01×15.0)=0.167  -----> HTB 1-M16"));
    EXPECT_EQ(ColourOf(FindLine(s, u("n=Q/bA"))), 0);
    EXPECT_EQ(TextOf(FindLine(s, u("使用材料"))), in16 + u("使用材料 PL － 9 × 200 "));
    EXPECT_TRUE(FindLine(s, u("S=")).isEmpty());  // no snow rows
    EXPECT_TRUE(FindLine(s, u("(短期)")).isEmpty());
    // Body from 1800, after the title at the caller's position.
    EXPECT_TRUE(s.lines().first().startsWith(u("T 0 1450 11 0 |             ◇ A階段|")));
    EXPECT_TRUE(FindLine(s, u("荷重（固定＋積載）")).startsWith(u("T 0 1800 11 0 ")));
}

TEST(StairSheet, SnowGoverningCaseUsesTheShortTermValues) {
    FakeUi ui;
    RecordingSurface s = Draw(LowerLandingSnow());
    EXPECT_FALSE(FindLine(s, u("② ＞ ①×1.5 より(積雪時)にて決定する。")).isEmpty());
    EXPECT_FALSE(FindLine(s, u("fb=23.5kN/cm2 (短期)")).isEmpty());
    EXPECT_FALSE(FindLine(s, u("/(2.01×22.5)=")).isEmpty());
    EXPECT_FALSE(FindLine(s, u("σb/fb=")).contains(u("15.6")));
}

// This pins kStairLowerBlockOffset to 6800, the shift applied below.
TEST(StairSheet, LowerBlockIsTheUpperOneMovedDown) {
    FakeUi ui;
    const QStringList upper = Draw(Worked()).lines();
    const QStringList lower = Draw(Worked(), kStairLowerBlockOffset).lines();
    ASSERT_EQ(upper.size(), lower.size());
    // Shift every Y of the upper block by 6800.
    const QRegularExpression text(u("^T (\\S+) (\\S+) (.*)$")), line(u("^L (\\S+) (\\S+) (\\S+) (\\S+) (.*)$"));
    // QString::number prints whole sums such as 1800 + 6800 as "8600", which is the form the
    // recording uses.
    auto down = [](const QString& y) { return QString::number(y.toDouble() + 6800); };
    for (int i = 0; i < upper.size(); ++i) {
        QString moved = upper[i];
        if (auto m = text.match(upper[i]); m.hasMatch())
            moved = u("T ") + m.captured(1) + ' ' + down(m.captured(2)) + ' ' + m.captured(3);
        else if (auto m2 = line.match(upper[i]); m2.hasMatch())
            moved = u("L ") + m2.captured(1) + ' ' + down(m2.captured(2)) + ' ' + m2.captured(3) + ' ' +
                    down(m2.captured(4)) + ' ' + m2.captured(5);
        EXPECT_EQ(lower[i], moved) << i;
    }
}

// With L2 0 there is no sloped run: no line primitives, no ｗ or L= rows, yet the moment row is
// still written.
TEST(StairSheet, NoFlightDrawsNoSketchAndAnUnusableCaseNoVerdict) {
    FakeUi ui;
    CaseRecord noRun = Worked();
    SetField(noRun, F_L2, 0.0);
    RecordingSurface s = Draw(noRun);
    for (const QString& l : s.lines()) EXPECT_FALSE(l.startsWith(u("L "))) << l.toStdString();
    EXPECT_TRUE(FindLine(s, u("ｗ")).isEmpty());
    EXPECT_TRUE(FindLine(s, u("L=")).isEmpty());
    EXPECT_FALSE(FindLine(s, u("M=w･L^2/8=")).isEmpty());

    // A stored plate of 0 cannot be calculated: loads, no results, no verdict.
    CaseRecord zeroPlate = Worked();
    // A plate thickness of 0 keeps the load rows but yields no results, so no ∴ verdict and no
    // bolt row appear.
    SetField(zeroPlate, F_Thickness, 0.0);
    RecordingSurface z = Draw(zeroPlate);
    EXPECT_FALSE(FindLine(z, u("G+P=3.000kN/m2")).isEmpty());
    EXPECT_TRUE(FindLine(z, u("∴")).isEmpty());
    EXPECT_TRUE(FindLine(z, u("n=Q/bA")).isEmpty());
    // Drawing an uncalculable case must not beep.
    EXPECT_EQ(ui.beeps, 0);
}

}  // namespace
