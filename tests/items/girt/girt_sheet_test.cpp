// Girt calculation sheet pages against reviewed transcripts and the page rules.
//
// VARDENEL_UPDATE_TRANSCRIPTS=1 rewrites the expected transcripts under
// tests/data/girt before comparing; review the diff before keeping it.
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "common/recording_surface.h"
#include "items/girt/girt_calc.h"
#include "items/girt/girt_sheet.h"
#include "items/framework/sheet_commands.h"
#include "support/fake_dialogs.h"
#include "support/sheet_transcript.h"
#include "support/transcript.h"

namespace {

// Tests that the horizontal and vertical girt calculation pages draw the expected lines, verdicts,
// colours and beeps. Each test builds a numbered-field record (FixtureRecord plus Options), reads
// it through GirtInputsFromRecord and CalculateGirt or supplies GirtResults by hand, and draws a
// page onto a RecordingSurface positioned at Y 1450. It then inspects the recorded lines, which
// have the forms "L x1 y1 x2 y2 wN" and "T x y size … |text|", or the texts taken from them. A
// FakeUi created before drawing counts beeps, which track the failing checks. Colour 13 marks
// failing lines, and the surface colour must be back at 0 afterwards.
QString u(const char* s) { return QString::fromUtf8(s); }

// The options as Kakunou stores them: type, support (9-11), family (12-17).
void Options(CaseRecord& rec, bool horizontal, int supportField, int familyField) {
    // Fields 7 and 8 are opposite flags, so exactly one girt type is set.
    SetField(rec, 7, horizontal);
    SetField(rec, 8, !horizontal);
    // Every field from 9 to 17 is rewritten, so a later call replaces the earlier support and
    // family. Passing 0 for supportField leaves no support chosen.
    for (int f = 9; f <= 17; ++f) SetField(rec, f, f == supportField || f == familyField);
}

// C-100×50×20×2.3 wall girt of the worked example, simple span, L/300.
CaseRecord WorkedHorizontal() {
    // From the checks below, fields 3–6 are the span (m), pitch (m), dead load and wind pressure
    // (N/m2), and fields 27–40 are the section properties, ending with the stored shear areas in
    // 39 and 40. Fields 20–25 hold verdict texts, and field 19 is the deflection-limit row (0
    // gives L/300).
    CaseRecord rec = FixtureRecord(40, {
        {1, u("4.2")}, {2, u("外壁 Y1通り")}, {3, 5.0}, {4, 1.0}, {5, 200.0}, {6, 1000.0},
        {18, 13.0}, {19, 0.0},
        {20, u("1.265")}, {21, u("> 1 ∴NG")}, {22, u("0.100")}, {23, u("< 1 ∴O.K")},
        {24, u("6.454")}, {25, u("cm > L/300 ∴NG")},
        {26, u("C-100×50×20×2.3")}, {27, 5.172}, {28, 80.7}, {29, 19.0}, {30, 3.95}, {31, 1.92},
        {32, 16.1}, {33, 6.06}, {34, 10.0}, {35, 5.0}, {36, 2.0}, {37, 0.23}, {38, 0.23},
        {39, 2.2563}, {40, 2.0884},
    });
    // Horizontal, simple span (field 9) and lipped channel (field 12).
    Options(rec, true, 9, 12);
    return rec;
}

// Same section standing vertically, H 3 m, carrying 500 N/m2 of wall.
CaseRecord WorkedVertical() {
    // Starts from the horizontal record and changes only the type, name, height, load and stored
    // verdicts, so the section is identical.
    CaseRecord rec = WorkedHorizontal();
    Options(rec, false, 9, 12);
    SetField(rec, 2, u("妻面 縦胴縁"));
    SetField(rec, 3, 3.0);
    SetField(rec, 5, 500.0);
    SetField(rec, 20, u("0.373"));
    SetField(rec, 21, u("< 1 ∴O.K"));
    // The stored shear verdict fields are cleared for the vertical case.
    SetField(rec, 22, u(""));
    SetField(rec, 23, u(""));
    SetField(rec, 24, u("0.638"));
    SetField(rec, 25, u("cm < L/300 ∴O.K"));
    return rec;
}

// □-100×100×3.2 over three spans of 4 m, light wall, L/250: every check O.K.
CaseRecord TubeThreeSpans() {
    // With wind 800 N/m2 and pitch 1.2 m, the load is 960 N/m. Field 19 = 1 selects L/250, so
    // 400/250 gives a 1.600 cm limit against the stored δ of 0.450.
    CaseRecord rec = FixtureRecord(40, {
        {1, u("4.3")}, {2, u("外壁 X2通り")}, {3, 4.0}, {4, 1.2}, {5, 150.0}, {6, 800.0},
        {18, 5.0}, {19, 1.0},
        {20, u("0.207")}, {21, u("< 1 ∴O.K")}, {22, u("0.043")}, {23, u("< 1 ∴O.K")},
        {24, u("0.450")}, {25, u("cm < L/250 ∴O.K")},
        {26, u("□-100×100×3.2")}, {27, 12.13}, {28, 187.0}, {29, 187.0}, {30, 3.93}, {31, 3.93},
        {32, 37.5}, {33, 37.5}, {34, 10.0}, {35, 10.0}, {36, 0.0}, {37, 0.32}, {38, 0.32},
        {39, 4.4928}, {40, 5.9904},
    });
    // Three spans (field 11) and square tube (field 16).
    Options(rec, true, 11, 16);
    return rec;
}

using PageFn = std::function<void(DrawingSurface&, const CaseRecord&, const GirtResults&)>;

// Draws one page as print-all places it, with results from the record.
RecordingSurface DrawAtBlock(const PageFn& page, const CaseRecord& rec) {
    // X is set to 0 explicitly, while DrawWith leaves X at the surface's own start.
    RecordingSurface s;
    s.SetCurrentX(0);
    s.SetCurrentY(1450);
    // Results come from a fresh calculation of this record, so the page and the calculation see
    // the same inputs.
    DrawSounded(s, [&](DrawingSurface& d) { page(d, rec, CalculateGirt(GirtInputsFromRecord(rec))); });
    return s;
}

// Takes results made by hand, so tests can feed ratios exactly at or just past a limit that no
// record would produce.
RecordingSurface DrawWith(const PageFn& page, const CaseRecord& rec, const GirtResults& r) {
    RecordingSurface s;
    s.SetCurrentY(1450);
    DrawSounded(s, [&](DrawingSurface& d) { page(d, rec, r); });
    return s;
}

// ---------------------------------------------------------------------------
// Whole pages against reviewed transcripts.

INSTANTIATE_TEST_SUITE_P(
    Girt, SheetTranscript,
    ::testing::Values(
        // Bending 1.265 and deflection 6.454 > 1.667 fail, shear 0.100 passes.
        SheetTranscriptCase{"HorizontalLippedChannelSimpleSpanOverstressed", "girt/horizontal_simple_ng.txt",
                            [] { return DrawAtBlock(DrawGirtHorizontalPage, WorkedHorizontal()); }, 2},
        // λ 156.25 > 120, combined 0.373, δ 0.638 < 1.000.
        SheetTranscriptCase{"VerticalLippedChannelSlenderButAdequate", "girt/vertical_ok.txt",
                            [] { return DrawAtBlock(DrawGirtVerticalPage, WorkedVertical()); }, 0},
        SheetTranscriptCase{"HorizontalSquareTubeThreeSpansAdequate", "girt/horizontal_three_spans_ok.txt",
                            [] { return DrawAtBlock(DrawGirtHorizontalPage, TubeThreeSpans()); }, 0}),
    SheetTranscriptName);

// ---------------------------------------------------------------------------
// The record as the calculation reads it.

TEST(GirtInputsFromRecord, WorkedHorizontalGirtGivesTheHandValues) {
    // Options 9 and 12 of the worked record map to a simple span and a lipped channel.
    const GirtInputs in = GirtInputsFromRecord(WorkedHorizontal());
    EXPECT_EQ(in.type, GirtType::Horizontal);
    EXPECT_EQ(in.support, GirtSupport::Simple);
    EXPECT_EQ(in.family, GirtFamily::LippedChannel);
    const GirtResults r = CalculateGirt(in);
    ASSERT_TRUE(r.valid);
    // Wind 1000 N/m2 × pitch 1.0 m gives wx = 1000 N/m, and dead 200 × 1.0 gives wy = 200 N/m.
    EXPECT_DOUBLE_EQ(r.GirtLoadX, 1000);
    EXPECT_DOUBLE_EQ(r.GirtLoadY, 200);
    // wx·L²/8 = 1000 × 5² / 8 = 3125, and wy·L/2 = 200 × 5 / 2 = 500.
    EXPECT_DOUBLE_EQ(r.GirtMomentX, 3125);
    EXPECT_DOUBLE_EQ(r.GirtShearY, 500);
    // The shear areas computed for the lipped channel equal fields 39 and 40 of the fixture.
    EXPECT_NEAR(r.SectionShearAreaX, 2.2563, 1e-9);
    EXPECT_NEAR(r.SectionShearAreaY, 2.0884, 1e-9);
    EXPECT_NEAR(r.GirtBendingRatioX + r.GirtBendingRatioY, 1.265, 0.001);
    EXPECT_NEAR(r.GirtDeflection, 6.454, 0.001);
}

TEST(GirtInputsFromRecord, WorkedVerticalGirtReadsAreaAndRadii) {
    const GirtInputs in = GirtInputsFromRecord(WorkedVertical());
    EXPECT_EQ(in.type, GirtType::Vertical);
    EXPECT_DOUBLE_EQ(in.SectionArea, 5.172);
    EXPECT_DOUBLE_EQ(in.SectionRadiusX, 3.95);
    EXPECT_DOUBLE_EQ(in.SectionRadiusY, 1.92);
    const GirtResults r = CalculateGirt(in);
    ASSERT_TRUE(r.valid);
    // Dead load 500 N/m2 × pitch 1.0 m × height 3 m gives 1500 N. λ = 300 cm / iy 1.92 gives
    // 156.25, using the smaller radius.
    EXPECT_DOUBLE_EQ(r.GirtAxialForce, 1500);
    EXPECT_DOUBLE_EQ(r.GirtSlenderness, 156.25);
    EXPECT_NEAR(r.GirtAllowableCompression, 3839.46, 0.01);
    EXPECT_NEAR(r.GirtCombinedRatio, 0.373, 0.001);
    EXPECT_NEAR(r.GirtDeflection, 0.6375, 0.0001);
}

TEST(GirtInputsFromRecord, FieldsByTheirNumbers) {
    // Every numeric field holds its own number, so a shifted field shows.
    CaseRecord rec(40);
    // Each field holds its own number, so a misread field shows up as a wrong value rather than as
    // a coincidental match.
    for (int f = 3; f <= 6; ++f) SetField(rec, f, double(f));
    for (int f = 27; f <= 40; ++f) SetField(rec, f, double(f));
    // Field 10 gives two spans and field 17 a rectangular tube.
    Options(rec, false, 10, 17);
    const GirtInputs in = GirtInputsFromRecord(rec);
    EXPECT_EQ(in.type, GirtType::Vertical);
    EXPECT_EQ(in.support, GirtSupport::TwoSpans);
    EXPECT_EQ(in.family, GirtFamily::RectangularTube);
    const std::vector<std::pair<double, double>> got{
        {in.GirtSpan, 3}, {in.GirtPitch, 4}, {in.GirtDeadLoad, 5}, {in.GirtWindPressure, 6},
        {in.SectionArea, 27}, {in.SectionIx, 28}, {in.SectionIy, 29}, {in.SectionRadiusX, 30},
        {in.SectionRadiusY, 31}, {in.SectionZx, 32}, {in.SectionZy, 33}, {in.SectionDepth, 34},
        {in.SectionWidth, 35}, {in.SectionLip, 36}, {in.SectionWebThickness, 37},
        {in.SectionFlangeThickness, 38}, {in.SectionShearAreaX, 39}, {in.SectionShearAreaY, 40}};
    // Exact equality is sound here because every value is a small whole number stored unchanged.
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].first, got[i].second) << "row " << i;

    // Families by field: 13 y1, 14 y2, 15 m, 16 k1.
    const std::vector<std::pair<int, GirtFamily>> families{
        {12, GirtFamily::LippedChannel}, {13, GirtFamily::EqualAngle}, {14, GirtFamily::UnequalAngle},
        {15, GirtFamily::Channel}, {16, GirtFamily::SquareTube}, {17, GirtFamily::RectangularTube}};
    // Options is re-applied on each pass, so only one family flag is set at a time, and field 11
    // keeps three spans throughout.
    for (const auto& [field, family] : families) {
        Options(rec, true, 11, field);
        EXPECT_EQ(GirtInputsFromRecord(rec).family, family) << "field " << field;
        EXPECT_EQ(GirtInputsFromRecord(rec).support, GirtSupport::ThreeSpans);
    }
}

TEST(GirtInputsFromRecord, EmptyOrShortRecordGivesNothingToCalculate) {
    // The three records are an empty one, 40 unset fields, and two text fields only. Each must
    // read as no type with zero values, not fail.
    for (const CaseRecord& rec : {CaseRecord{}, CaseRecord(40), CaseRecord{FieldValue{u("1")}, FieldValue{u("x")}}}) {
        const GirtInputs in = GirtInputsFromRecord(rec);
        EXPECT_EQ(in.type, GirtType::None);
        EXPECT_EQ(in.GirtSpan, 0);
        EXPECT_EQ(in.SectionShearAreaY, 0);
    }
}

// ---------------------------------------------------------------------------
// Horizontal page: sketch by support type.

struct SketchCase {
    const char* name;
    int supportField;
    // The X positions of the supports, left to right. The last one is the right end of the beam
    // line.
    std::vector<double> supports;
    // Each count matches one line every 50 units from 2000 to the right end inclusive: 2000/50+1 =
    // 41, 3000/50+1 = 61 and 3750/50+1 = 76.
    int hatchLines;
    double loadLabelX;
    std::vector<double> spanLabelX;
    const char* shearX;       // body lines that change with the support
    const char* deflectionX;
};

void PrintTo(const SketchCase& c, std::ostream* os) { *os << c.name; }

class HorizontalSketch : public ::testing::TestWithParam<SketchCase> {};

TEST_P(HorizontalSketch, SupportsLoadLabelsAndFormulas) {
    const SketchCase& c = GetParam();
    FakeUi ui;
    CaseRecord rec = WorkedHorizontal();
    // Only the support changes. The family stays a lipped channel.
    Options(rec, true, c.supportField, 12);
    // A 6 m span makes the span label read 6,000 and the body line read L=6.000m.
    SetField(rec, 3, 6.0);
    RecordingSurface s = DrawAtBlock(DrawGirtHorizontalPage, rec);
    const QStringList lines = s.lines();
    const double right = c.supports.back();

    // The beam is drawn at Y 2300 with weight 2, from X 2000 to the last support.
    EXPECT_TRUE(lines.contains(QStringLiteral("L 2000 2300 %1 2300 w2").arg(right)));
    int hatch = 0;
    for (const auto& l : lines) {
        const QStringList p = l.split(' ');  // L x1 y1 x2 y2 wN
        // A hatch line is a vertical segment from 2100 to 2300, drawn above the beam.
        if (p[0] == "L" && p[1] == p[3] && p[2] == "2100" && p[4] == "2300") ++hatch;
    }
    EXPECT_EQ(hatch, c.hatchLines);
    for (double x : c.supports) {
        // Each support has a slanted stroke 75 left and 150 down from the beam, plus a dimension
        // tick from 2600 to 2900.
        EXPECT_TRUE(lines.contains(QStringLiteral("L %1 2300 %2 2450 w1").arg(x).arg(x - 75))) << x;
        EXPECT_TRUE(lines.contains(QStringLiteral("L %1 2600 %1 2900 w1").arg(x))) << x;
    }
    // The load label sits 100 left of the whole beam's middle. For the simple span, the middle is
    // 3000 and the label is at 2900.
    EXPECT_TRUE(lines.contains(QStringLiteral("T %1 1850 11 0 |ｗ|").arg(c.loadLabelX)));
    QStringList labels;
    for (const auto& l : lines)
        if (l.contains(" 2700 9 0 |")) labels << l;
    QStringList expected;
    // Labels must match in order and number, one per span.
    for (double x : c.spanLabelX) expected << QStringLiteral("T %1 2700 9 0 |6,000|").arg(x);
    EXPECT_EQ(labels, expected);
    // The body starts at 3200 in the text size whatever the sketch.
    EXPECT_EQ(lines[lines.indexOf(expected.back()) + 1],
              u("T 0 3200 11 0 |            　　胴縁スパン ･･･ L=6.000m|"));
    const QStringList t = Texts(s);
    // With wx = 1000 N/m over 6 m, the shear factors are L/2, 5L/8 and 3L/5. The deflection
    // denominators are 384 (with 5 in the numerator), 185 and 145, all over 600 cm.
    EXPECT_TRUE(t.contains(u(c.shearX))) << c.shearX;
    EXPECT_TRUE(t.contains(u(c.deflectionX))) << c.deflectionX;
}

INSTANTIATE_TEST_SUITE_P(
    Girt, HorizontalSketch,
    ::testing::Values(
        SketchCase{"SimpleSpan", 9, {2000, 4000}, 41, 2900, {2800},
                   "                Qx=wx･L/2=1000.00×6.000/2=3000.00N",
                   "                   =(5×10.0000×600.0^4)/(384×2.05×10^7×80.7)=10.200cm"},
        // The second label stands at 3950, not at its span's middle less 200.
        SketchCase{"TwoContinuousSpans", 10, {2000, 3500, 5000}, 61, 3400, {2550, 3950},
                   "                Qx=5wx･L/8=5×1000.00×6.000/8=3750.00N",
                   "                   =(10.0000×600.0^4)/(185×2.05×10^7×80.7)=4.235cm"},
        SketchCase{"ThreeContinuousSpans", 11, {2000, 3250, 4500, 5750}, 76, 3775, {2425, 3675, 4925},
                   "                Qx=3wx･L/5=3×1000.00×6.000/5=3600.00N",
                   "                   =(10.0000×600.0^4)/(145×2.05×10^7×80.7)=5.403cm"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GirtSheetFontSize, LoadLabelAndVerticalPageKeepTheSizeInForce) {
    FakeUi ui;
    RecordingSurface h;
    // The page starts with size 10 in force, not the page default.
    h.SetFontSize(10);
    h.SetCurrentY(1450);
    const CaseRecord hr = WorkedHorizontal();
    DrawGirtHorizontalPage(h, hr, CalculateGirt(GirtInputsFromRecord(hr)));
    // The load label uses the size in force, while the span label is always size 9.
    EXPECT_TRUE(h.lines().contains(u("T 2900 1850 10 0 |ｗ|")));
    EXPECT_TRUE(h.lines().contains(u("T 2800 2700 9 0 |5,000|")));
    // The horizontal page leaves size 11 set when it finishes.
    EXPECT_EQ(h.fontSize(), 11);

    RecordingSurface v;
    v.SetFontSize(10);
    v.SetCurrentY(1450);
    const CaseRecord vr = WorkedVertical();
    DrawGirtVerticalPage(v, vr, CalculateGirt(GirtInputsFromRecord(vr)));
    for (const auto& l : v.lines())
        if (l.startsWith("T ")) { EXPECT_EQ(l.split(' ')[3], "10") << l.toStdString(); }
    EXPECT_TRUE(v.lines().contains(u("T 8750 2400 10 0 |ｗ|")));
    EXPECT_EQ(v.fontSize(), 10);
}

// ---------------------------------------------------------------------------
// Horizontal page: shear-area lines by family.

struct FamilyCase {
    const char* name;
    // 0 sets no family flag at all.
    int familyField;  // 0: none
    const char* awx;  // "" when no lines
    const char* awy;
    const char* tauX;
};

void PrintTo(const FamilyCase& c, std::ostream* os) { *os << c.name; }

class HorizontalShearAreas : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(HorizontalShearAreas, LinesOfTheFamily) {
    const FamilyCase& c = GetParam();
    FakeUi ui;
    CaseRecord rec = WorkedHorizontal();
    Options(rec, true, 9, c.familyField);
    // Stale shear areas in the record: the page shows those the calculation used.
    SetField(rec, 39, 2.5);
    // These stale values differ from the computed areas, so the test can tell which areas the page
    // used.
    SetField(rec, 40, 2.0);
    RecordingSurface s = DrawAtBlock(DrawGirtHorizontalPage, rec);
    const QStringList t = Texts(s);
    // Qx = 1000 × 5 / 2 = 2500. τx is then divided by the area printed two lines above.
    const int tau = t.indexOf(u(c.tauX));
    // The index must be at least 2 so that the two lines before it exist.
    ASSERT_GE(tau, 2) << "no τx line " << c.tauX;
    if (*c.awx) {
        EXPECT_EQ(t[tau - 2].toStdString(), c.awx);
        EXPECT_EQ(t[tau - 1].toStdString(), c.awy);
    } else {
        // With no family, the area lines are replaced by a blank line.
        EXPECT_EQ(t[tau - 1], "");
        EXPECT_FALSE(t[tau - 2].contains("Aw"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Girt, HorizontalShearAreas,
    ::testing::Values(
        FamilyCase{"LippedChannel", 12,
                   "                Awx=[{(10.0－0.23×2)＋(2.0＋2.0－0.23×2)}×0.23]×0.75=2.256cm2 (欠損率 25％)",
                   "                Awy={(5.0－0.23×2)×0.23}×2=2.088cm2",
                   "                τx=Qx/Awx=2500.00/2.256=1108N"},
        FamilyCase{"Channel", 15,
                   "                Awx=(10.0－0.23×2)×0.23×0.75=1.646cm2 (仕口ウェブの欠損率 25％)",
                   "                Awy=(5.0－0.23)×0.23×2=2.194cm2",
                   "                τx=Qx/Awx=2500.00/1.646=1519N"},
        FamilyCase{"SquareTube", 16,
                   "                Awx={(10.0－0.23×2}×0.23×2×0.75=3.291cm2 (仕口ウェブの欠損率 25％)",
                   "                Awy={(5.0－0.23×2}×0.23×2=2.088cm2",
                   "                τx=Qx/Awx=2500.00/3.291=760N"},
        FamilyCase{"RectangularTube", 17,
                   "                Awx={(10.0－0.23×2}×0.23×2×0.75=3.291cm2 (仕口ウェブの欠損率 25％)",
                   "                Awy={(5.0－0.23×2}×0.23×2=2.088cm2",
                   "                τx=Qx/Awx=2500.00/3.291=760N"},
        FamilyCase{"EqualAngle", 13,
                   "                Awx={(10.0－0.23)×0.23}×0.75=1.685cm2 (仕口ウェブの欠損率 25％)",
                   "                Awy=(5.0－0.23)×0.23=1.097cm2",
                   "                τx=Qx/Awx=2500.00/1.685=1483N"},
        FamilyCase{"UnequalAngle", 14,
                   "                Awx={(10.0－0.23)×0.23}×0.75=1.685cm2 (仕口ウェブの欠損率 25％)",
                   "                Awy=(5.0－0.23)×0.23=1.097cm2",
                   "                τx=Qx/Awx=2500.00/1.685=1483N"},
        // No family: the stored shear areas are used and no area lines print.
        FamilyCase{"NoFamilyUsesStoredAreas", 0, "", "", "                τx=Qx/Awx=2500.00/2.500=1000N"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Verdicts at their limits: unrounded values decide, failing lines are coloured.

GirtResults HorizontalResults(double bendX, double bendY, double shearX, double shearY, double delta) {
    GirtResults r;
    // δ against the worked record's limit row over a span of 3 m, as the calculation checks it.
    r.GirtDeflectionCheck = calc::CheckDeflection(delta, 300, 300);
    r.valid = true;
    r.fault = GirtFault::None;
    r.type = GirtType::Horizontal;
    r.GirtBendingRatioX = bendX;
    r.GirtBendingRatioY = bendY;
    r.GirtShearRatioX = shearX;
    r.GirtShearRatioY = shearY;
    r.GirtDeflection = delta;
    // Stresses are left at zero, which is why the verdict lines print 0/23500, while the ratios
    // alone decide the verdict.
    r.SectionShearAreaX = 2;
    r.SectionShearAreaY = 2;
    return r;
}

struct VerdictCase {
    const char* name;
    GirtResults r;
    const char* find;       // part of the verdict line
    const char* expected;   // its whole text
    // 0 for a passing check, 13 for a failing one.
    int colour;
    const char* headFind;   // the check's heading line, "" when it has none
    // The expected number of failing checks in this case.
    int beeps;
};

void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.name; }

class HorizontalVerdict : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(HorizontalVerdict, ComparesUnroundedValue) {
    const VerdictCase& c = GetParam();
    FakeUi ui;
    CaseRecord rec = WorkedHorizontal();
    // With a 3 m span, the printed limit reads 300.0/300 = 1.000, matching the limit set in
    // HorizontalResults.
    SetField(rec, 3, 3.0);  // L/300 = 1.000 cm
    RecordingSurface s = DrawWith(DrawGirtHorizontalPage, rec, c.r);
    const QString line = FindLine(s, u(c.find));
    ASSERT_FALSE(line.isEmpty()) << c.find;
    EXPECT_EQ(TextOf(line).toStdString(), c.expected);
    EXPECT_EQ(ColourOf(line), c.colour);
    // A failing check colours its heading as well as its verdict.
    if (*c.headFind) { EXPECT_EQ(ColourOf(FindLine(s, u(c.headFind))), c.colour); }
    EXPECT_EQ(ui.beeps, c.beeps);
    // Colour is reset after the last coloured line.
    EXPECT_EQ(s.foreColor(), 0);
    // The last statement is the deflection verdict.
    EXPECT_TRUE(TextOf(s.lines().back()).contains("L/300=")) << s.lines().back().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Girt, HorizontalVerdict,
    ::testing::Values(
        VerdictCase{"BendingSumExactlyOne", HorizontalResults(0.5, 0.5, 0.1, 0.1, 0.5), "/23500＋",
                    "                      =0/23500＋0/23500=1.000 < 1 ∴O.K", 0, "σb/fb=σbx/fb", 0},
        VerdictCase{"BendingSumJustAboveOneShowsRoundedOne", HorizontalResults(0.6, 0.4004, 0.1, 0.1, 0.5),
                    "/23500＋", "                      =0/23500＋0/23500=1.000 > 1 ∴NG", 13, "σb/fb=σbx/fb", 1},
        VerdictCase{"ShearSumExactlyOne", HorizontalResults(0.1, 0.1, 0.25, 0.75, 0.5), "/13500＋",
                    "                     =0/13500＋0/13500=1.000 < 1 ∴O.K", 0, "τ/fs=τx/fs", 0},
        VerdictCase{"ShearSumAboveOne", HorizontalResults(0.1, 0.1, 0.9, 0.1004, 0.5), "/13500＋",
                    "                     =0/13500＋0/13500=1.000 > 1 ∴NG", 13, "τ/fs=τx/fs", 1},
        VerdictCase{"DeflectionExactlyAtLimit", HorizontalResults(0.1, 0.1, 0.1, 0.1, 1.0), "L/300=",
                    "                   < L/300=300.0/300=1.000cm ∴O.K", 0, "", 0},
        VerdictCase{"DeflectionJustOverLimit", HorizontalResults(0.1, 0.1, 0.1, 0.1, 1.0004), "L/300=",
                    "                   > L/300=300.0/300=1.000cm ∴NG", 13, "", 1},
        VerdictCase{"ThreeFailingChecksBeepThreeTimes", HorizontalResults(1, 1, 1, 1, 2), "L/300=",
                    "                   > L/300=300.0/300=1.000cm ∴NG", 13, "", 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The check the calculation makes with the record's list row and span, on
// the δ of results made by hand.
GirtResults WithLimitOf(const CaseRecord& rec, GirtResults r) {
    // The span is converted from m to cm, and the divisor is taken from the calculation's own
    // choice for field 19.
    const GirtInputs in = GirtInputsFromRecord(rec);
    r.GirtDeflectionCheck = calc::CheckDeflection(r.GirtDeflection, 100 * in.GirtSpan,
                                                  CalculateGirt(in).GirtDeflectionCheck.divisor);
    return r;
}

TEST(HorizontalVerdict, DeflectionLimitByListRow) {
    FakeUi ui;
    // Rows 0–3 select L/300, L/250, L/200 and L/150. Over a 5 m span these give 1.667 to 3.333 cm,
    // all above the hand-made δ of 1.5.
    const std::vector<std::pair<double, const char*>> rows{
        {0, "                   < L/300=500.0/300=1.667cm ∴O.K"},
        {1, "                   < L/250=500.0/250=2.000cm ∴O.K"},
        {2, "                   < L/200=500.0/200=2.500cm ∴O.K"},
        {3, "                   < L/150=500.0/150=3.333cm ∴O.K"}};
    for (const auto& [row, text] : rows) {
        CaseRecord rec = WorkedHorizontal();
        SetField(rec, 19, row);
        RecordingSurface s = DrawWith(DrawGirtHorizontalPage, rec, WithLimitOf(rec, HorizontalResults(0.1, 0.1, 0.1, 0.1, 1.5)));
        EXPECT_EQ(TextOf(s.lines().back()).toStdString(), text);
    }
    // No row chosen: the page ends with the δ line.
    CaseRecord rec = WorkedHorizontal();
    // Row −1 selects no limit, so the page has no deflection verdict and no beep even for δ = 9.
    SetField(rec, 19, -1.0);
    RecordingSurface s = DrawWith(DrawGirtHorizontalPage, rec, WithLimitOf(rec, HorizontalResults(0.1, 0.1, 0.1, 0.1, 9)));
    EXPECT_TRUE(TextOf(s.lines().back()).startsWith(u("                 δ=SQR(")));
    EXPECT_EQ(ui.beeps, 0);
}

// The worked girt under W 500 N/m2 at L/200: δx = 2.460 cm is within 2.500 cm,
// δ = √(2.460² + 4.179²) = 4.849 cm is not, and the page says NG.
TEST(HorizontalVerdict, TheResultantDeflectionDecides) {
    FakeUi ui;
    CaseRecord rec = WorkedHorizontal();
    // Wind is lowered to 500 N/m2 and field 19 = 2 selects L/200, so the limit is 500/200 = 2.500
    // cm.
    SetField(rec, 6, 500.0);
    SetField(rec, 19, 2.0);
    RecordingSurface s = DrawAtBlock(DrawGirtHorizontalPage, rec);
    EXPECT_EQ(TextOf(FindLine(s, u("δ=SQR("))).toStdString(),
              u("                 δ=SQR(δx^2＋δy^2)=SQR(2.460^2＋4.179^2)=4.849cm").toStdString());
    EXPECT_EQ(TextOf(s.lines().back()).toStdString(), u("                   > L/200=500.0/200=2.500cm ∴NG").toStdString());
    EXPECT_EQ(ColourOf(s.lines().back()), 13);
    // Only the deflection fails, giving one beep.
    EXPECT_EQ(ui.beeps, 1);  // bending 0.852 and shear pass
}

// ---------------------------------------------------------------------------
// Vertical page: buckling branch, verdicts and masks.

GirtResults VerticalResults(double lambda, double combined, double delta) {
    GirtResults r;
    // δ against the worked record's limit row over a height of 3 m, as the calculation checks it.
    r.GirtDeflectionCheck = calc::CheckDeflection(delta, 300, 300);
    r.valid = true;
    r.fault = GirtFault::None;
    r.type = GirtType::Vertical;
    r.GirtSlenderness = lambda;
    // fc is taken from the same function the calculation uses, so the printed branch matches λ.
    r.GirtAllowableCompression = GirtAllowableCompressionFor(lambda);
    r.GirtCombinedRatio = combined;
    r.GirtDeflection = delta;
    return r;
}

TEST(VerticalPage, SlendernessOf120UsesTheFirstFormula) {
    FakeUi ui;
    const CaseRecord rec = WorkedVertical();
    RecordingSurface at = DrawWith(DrawGirtVerticalPage, rec, VerticalResults(120, 0.5, 0.5));
    // λ = 120 equals Λ and takes the first formula. With the denominator printed as 3/2 + 2/3 ×
    // (λ/Λ)², 14100 / 2.1667 gives 6508.
    EXPECT_EQ(TextOf(FindLine(at, u("fc=[{"))).toStdString(), u("                fc=[{1-0.4(λ/Λ)^2}F]/ν").toStdString());
    EXPECT_EQ(TextOf(FindLine(at, u("=[{1-0.4×("))).toStdString(),
              u("                  =[{1-0.4×(120.00/120)^2}×23500]/{3/2＋(2/3×120.00/120)^2}=6508N/cm2").toStdString());
    EXPECT_TRUE(FindLine(at, u("0.277F")).isEmpty());

    // 120.001 prints as 120.00 but takes the 0.277F branch: 0.277 × 23500 gives 6509. The branch
    // shows in the formula text, since the two values nearly meet.
    RecordingSurface above = DrawWith(DrawGirtVerticalPage, rec, VerticalResults(120.001, 0.5, 0.5));
    EXPECT_EQ(TextOf(FindLine(above, u("fc="))).toStdString(),
              u("                fc=0.277F/(λ/Λ)^2=0.277×23500/(120.00/120)^2=6509N/cm2").toStdString());
    EXPECT_TRUE(FindLine(above, u("=[{1-0.4×(")).isEmpty());
}

TEST(VerticalPage, CombinedAndDeflectionVerdicts) {
    const CaseRecord rec = WorkedVertical();  // H 3 m: L/300 = 1.000 cm
    struct Row {
        const char* name;
        double combined, delta;
        const char* combinedTail;
        int combinedColour;
        const char* deflection;
        int deflectionColour, beeps;
    };
    const std::vector<Row> rows{
        {"both exactly at the limit", 1.0, 1.0, "=1.000 < 1 ∴O.K", 0,
         "                   < L/300=300.0/300=1.000cm ∴O.K", 0, 0},
        {"both just over", 1.0004, 1.0004, "=1.000 > 1 ∴NG", 13,
         "                   > L/300=300.0/300=1.000cm ∴NG", 13, 2},
    };
    for (const Row& row : rows) {
        // A fresh FakeUi for each row makes the beep count that row's own.
        FakeUi ui;
        // λ = 100 keeps the first fc formula while the verdicts are tested.
        RecordingSurface s = DrawWith(DrawGirtVerticalPage, rec, VerticalResults(100, row.combined, row.delta));
        const QString combined = FindLine(s, u("σb/fb＋σc/fc="));
        EXPECT_TRUE(TextOf(combined).endsWith(u(row.combinedTail))) << row.name << ": " << combined.toStdString();
        EXPECT_EQ(ColourOf(combined), row.combinedColour) << row.name;
        EXPECT_EQ(TextOf(s.lines().back()).toStdString(), row.deflection) << row.name;
        EXPECT_EQ(ColourOf(s.lines().back()), row.deflectionColour) << row.name;
        EXPECT_EQ(ui.beeps, row.beeps) << row.name;
        EXPECT_EQ(s.foreColor(), 0) << row.name;
    }
}

TEST(VerticalPage, NoLimitRowEndsAfterTheDeflectionLine) {
    FakeUi ui;
    CaseRecord rec = WorkedVertical();
    SetField(rec, 19, -1.0);
    // No row means the page ends on the deflection formula line with no verdict, even though δ = 5
    // would exceed every row.
    RecordingSurface s = DrawWith(DrawGirtVerticalPage, rec, WithLimitOf(rec, VerticalResults(100, 0.5, 5)));
    EXPECT_TRUE(TextOf(s.lines().back()).startsWith(u("                   =(5×"))) << s.lines().back().toStdString();
    EXPECT_EQ(ui.beeps, 0);
}

TEST(VerticalPage, BucklingLengthMasksDiffer) {
    FakeUi ui;
    CaseRecord rec = WorkedVertical();
    // A 2.3456 m height becomes Lk = 234.56 cm. The λ lines round it to 234.6, while the Lk and
    // deflection lines keep two decimals.
    SetField(rec, 3, 2.3456);
    RecordingSurface s = DrawAtBlock(DrawGirtVerticalPage, rec);
    EXPECT_TRUE(TextOf(FindLine(s, u("Lk="))).endsWith(u("Lk=234.56cm")));
    EXPECT_TRUE(TextOf(FindLine(s, u("λx=Lk/ix="))).startsWith(u("                λx=Lk/ix=234.6/3.95=")));
    EXPECT_TRUE(TextOf(FindLine(s, u("λy=Lk/iy="))).startsWith(u("                λy=Lk/iy=234.6/1.92=")));
    EXPECT_TRUE(TextOf(FindLine(s, u("^4)/(384×"))).contains(u("×234.56^4)")));
}

// ---------------------------------------------------------------------------
// Cases the calculation could not do: no verdicts claimed, nothing breaks.

TEST(GirtSheetUncalculated, PageStopsAfterTheInputs) {
    CaseRecord noZx = WorkedHorizontal();
    // An unset Zx makes the horizontal calculation invalid.
    SetField(noZx, 32, FieldValue{});
    CaseRecord noSupport = WorkedHorizontal();
    // Support field 0 clears fields 9–11, leaving no support.
    Options(noSupport, true, 0, 12);
    CaseRecord noArea = WorkedVertical();
    // A zero area makes the vertical calculation invalid.
    SetField(noArea, 27, 0.0);
    // The wind pressure line is the last input line. The worked vertical record keeps the 1000
    // N/m2 wind.
    const QString lastInput = u("                風  圧  力 ･･･ W=1000N/m2");

    struct Row {
        const char* name;
        CaseRecord rec;
        PageFn page;
    };
    const std::vector<Row> rows{{"horizontal without Zx", noZx, DrawGirtHorizontalPage},
                                {"horizontal without support", noSupport, DrawGirtHorizontalPage},
                                {"vertical without area", noArea, DrawGirtVerticalPage}};
    for (const Row& row : rows) {
        FakeUi ui;
        ASSERT_FALSE(CalculateGirt(GirtInputsFromRecord(row.rec)).valid) << row.name;
        RecordingSurface s = DrawAtBlock(row.page, row.rec);
        const QStringList t = Texts(s);
        ASSERT_GE(t.size(), 2) << row.name;
        // The page ends with the last input followed by one blank line, with no results or
        // verdicts.
        EXPECT_EQ(t[t.size() - 2], lastInput) << row.name;
        EXPECT_EQ(t.back(), "") << row.name;
        EXPECT_EQ(ui.beeps, 0) << row.name;
        // The font is back at 11 even when drawing stopped early.
        EXPECT_EQ(s.fontSize(), 11) << row.name;
    }

    // A horizontal girt without support prints its load label where the title left off.
    FakeUi ui;
    RecordingSurface s = DrawAtBlock(DrawGirtHorizontalPage, noSupport);
    // Without a support, no sketch is drawn. The label sits at Y 1670 and the body follows at
    // 3200.
    EXPECT_EQ(s.lines().value(1), u("T 0 1670 11 0 |ｗ|"));
    EXPECT_EQ(s.lines().value(2), u("T 0 3200 11 0 |            　　胴縁スパン ･･･ L=5.000m|"));

    // Results of the other girt type are not drawn as this one's.
    RecordingSurface other = DrawWith(DrawGirtHorizontalPage, WorkedHorizontal(), VerticalResults(50, 0.1, 0.1));
    // Vertical results given to the horizontal page are drawn as uncalculated, ending blank with
    // no ∴ verdict.
    EXPECT_EQ(Texts(other).back(), "");
    EXPECT_TRUE(FindLine(other, u("∴")).isEmpty());
}

TEST(GirtSheetUncalculated, EmptyAndShortRecordsDrawWithoutFailing) {
    // One FakeUi covers every draw, so the final zero counts beeps across all of them.
    FakeUi ui;
    for (const CaseRecord& rec : {CaseRecord{}, CaseRecord{FieldValue{u("1")}, FieldValue{u("壁")}}}) {
        const GirtResults r = CalculateGirt(GirtInputsFromRecord(rec));
        // The same invalid results go to both pages, and neither page may claim a verdict.
        RecordingSurface h = DrawWith(DrawGirtHorizontalPage, rec, r);
        RecordingSurface v = DrawWith(DrawGirtVerticalPage, rec, r);
        EXPECT_TRUE(FindLine(h, u("∴")).isEmpty());
        EXPECT_TRUE(FindLine(v, u("∴")).isEmpty());
    }
    EXPECT_EQ(ui.beeps, 0);
}

}  // namespace
