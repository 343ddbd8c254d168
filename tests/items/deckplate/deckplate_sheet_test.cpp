// Deck plate sheet blocks against reviewed transcripts, the sketch by
// support, and two blocks a page in print-all.
//
// VARDENEL_UPDATE_TRANSCRIPTS=1 rewrites the expected transcripts under
// tests/data/deckplate before comparing; review the diff before keeping it.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>
#include <string>

#include "common/recording_surface.h"
#include "common/state.h"
#include "items/deckplate/deckplate_form.h"
#include "items/deckplate/deckplate_sheet.h"
#include "items/framework/sheet_commands.h"
#include "support/fake_dialogs.h"
#include "support/sheet_transcript.h"
#include "support/transcript.h"

namespace {

// Turns a UTF-8 source literal into a QString, so the Japanese text in the expected lines compares
// as written.
QString u(const char* s) { return QString::fromUtf8(s); }

// Options as Kakunou stores them: support (6-8), snow (9, 10), section (11, 12).
void Options(CaseRecord& rec, int supportField, bool withSnow, bool listed) {
    // Exactly one of fields 6 to 8 is set: supportField 7 clears 6 and 8 and sets 7. A value
    // outside 6 to 8 leaves all three cleared.
    for (int f = 6; f <= 8; ++f) SetField(rec, f, f == supportField);
    // Snow is stored as two opposite flags, 9 without snow and 10 with it, so the pair never reads
    // both or neither.
    SetField(rec, 9, !withSnow);
    SetField(rec, 10, withSnow);
    // Section is also a pair: 11 for a listed section and 12 for a typed one.
    // CaseWithoutASectionShowsNoVerdict clears both.
    SetField(rec, 11, listed);
    SetField(rec, 12, !listed);
}

// Snow governs a simple span of a typed deck: ratio 0.960, δ 2.251 > 0.833 cm.
CaseRecord SnowSimpleTyped() {
    CaseRecord rec = FixtureRecord(24, {
        {1, u("6.1")}, {2, u("２階床 A-B間")}, {3, 3.0}, {4, 2000.0}, {5, 1500.0}, {13, -1.0},
        {14, u("ＱＬ－７５")}, {15, 80.0}, {16, 20.0},
        {17, u("0.960")}, {18, u("< 1 ∴O.K")}, {19, u("2.251")}, {20, u("cm > L/360 ∴NG")},
        {21, u(" ＢＬＣ１２")}, {22, 168.0}, {23, 35.9}, {24, 0.0},
    });
    // Support field 6 draws two support triangles in SketchBySupport, a single span. Field 7 draws
    // three and field 8 draws four.
    Options(rec, 6, true, false);
    return rec;
}

// Listed ＢＬＣ１２ over two spans in the heavy-snow region: both checks pass.
CaseRecord HeavySnowTwoSpansListed() {
    // Field 24 is the heavy-snow flag; LoadRowsFollowTheGoverningLoad sets it from its heavy
    // column.
    CaseRecord rec = FixtureRecord(24, {
        {1, u("6.2")}, {2, u("屋上 X1-X3")}, {3, 2.5}, {4, 3000.0}, {5, 600.0}, {13, 9.0},
        {14, u("")}, {15, 0.0}, {16, 0.0},
        {17, u("0.547")}, {18, u("< 1 ∴O.K")}, {19, u("0.210")}, {20, u("cm < L/360 ∴O.K")},
        {21, u(" ＢＬＣ１２")}, {22, 168.0}, {23, 35.9}, {24, 1.0},
    });
    Options(rec, 7, true, true);
    return rec;
}

// No snow over three spans of a weak typed deck: σb/fb 1.176 fails.
CaseRecord NoSnowThreeSpansOverstressed() {
    CaseRecord rec = FixtureRecord(24, {
        {1, u("6.3")}, {2, u("機械室床")}, {3, 2.0}, {4, 4000.0}, {5, 0.0}, {13, -1.0},
        {14, u("Ｄ－５０")}, {15, 40.0}, {16, 10.0},
        {17, u("1.176")}, {18, u("> 1 ∴NG")}, {19, u("0.538")}, {20, u("cm < L/360 ∴O.K")},
        {21, u("")}, {24, 0.0},
    });
    Options(rec, 8, false, false);
    return rec;
}

// The results are recalculated from the record's inputs on every call. The block is then drawn
// from a start at x 0 and y DeckBlockTop plus the offset.
RecordingSurface DrawBlock(const CaseRecord& rec, double offset = 0) {
    RecordingSurface s;
    s.SetCurrentX(0);
    s.SetCurrentY(DeckBlockTop + offset);
    DrawSounded(s, [&](DrawingSurface& d) {
        DrawDeckPlateBlock(d, rec, CalculateDeckPlate(DeckPlateInputsFromRecord(rec)), offset);
    });
    return s;
}

// The last value is 1 for the two cases that fail a check and 0 for the one that passes.
INSTANTIATE_TEST_SUITE_P(
    Deck, SheetTranscript,
    ::testing::Values(SheetTranscriptCase{"SnowGovernsSimpleSpanDeflectionFails", "deckplate/simple_snow_typed.txt",
                                          [] { return DrawBlock(SnowSimpleTyped()); }, 1},
                      SheetTranscriptCase{"HeavySnowTwoSpansListedAdequate",
                                          "deckplate/two_spans_heavy_snow_listed.txt",
                                          [] { return DrawBlock(HeavySnowTwoSpansListed()); }, 0},
                      SheetTranscriptCase{"NoSnowThreeSpansOverstressed", "deckplate/three_spans_no_snow.txt",
                                          [] { return DrawBlock(NoSnowThreeSpansOverstressed()); }, 1}),
    SheetTranscriptName);

// The lower block of a page is the upper one moved down by 6800, title,
// sketch and body alike.
TEST(DeckBlock, LowerBlockIsTheUpperOneMovedDown) {
    FakeUi ui;
    const QStringList upper = DrawBlock(HeavySnowTwoSpansListed()).lines();
    const QStringList lower = DrawBlock(HeavySnowTwoSpansListed(), DeckLowerBlockOffset).lines();
    ASSERT_EQ(upper.size(), lower.size());
    // Recorded text lines read "T x y rest" and drawn lines read "L x1 y1 x2 y2 rest". Only the y
    // values are shifted, and any other line must match the upper block unchanged.
    const QRegularExpression text(QStringLiteral("^T (\\S+) (\\S+) (.*)$"));
    const QRegularExpression line(QStringLiteral("^L (\\S+) (\\S+) (\\S+) (\\S+) (.*)$"));
    for (int i = 0; i < upper.size(); ++i) {
        QString moved = upper[i];
        // For example "T 0 1900 …" becomes "T 0 8700 …", the two title heights seen in print-all.
        if (auto m = text.match(upper[i]); m.hasMatch())
            moved = QStringLiteral("T %1 %2 %3").arg(m.captured(1)).arg(m.captured(2).toDouble() + 6800).arg(m.captured(3));
        else if (auto m2 = line.match(upper[i]); m2.hasMatch())
            moved = QStringLiteral("L %1 %2 %3 %4 %5")
                        .arg(m2.captured(1))
                        .arg(m2.captured(2).toDouble() + 6800)
                        .arg(m2.captured(3))
                        .arg(m2.captured(4).toDouble() + 6800)
                        .arg(m2.captured(5));
        EXPECT_EQ(lower[i], moved) << i;
    }
}

// The sketch by support: deck to its right end, support triangles, the
// hatched load band every 50 twips, dimension lines and 9-point span labels.
TEST(DeckBlock, SketchBySupport) {
    // right is the x where the deck ends. supports counts both the triangles and the dimension
    // extension lines, and hatch counts the vertical load-band strokes.
    struct Sketch {
        int supportField;
        int right;
        int supports;
        int hatch;
        QStringList labelsAt;  // "x y" of the span labels
        const char* loadLabel;
    };
    // The deck runs from x 2000, so the hatch count is (right − 2000)/50 + 1: 41, 61 and 76. The
    // load label sits 100 left of the deck's midpoint: (2000+4000)/2 − 100 = 2900.
    const Sketch sketches[] = {
        {6, 4000, 2, 41, {"2800 3100"}, "T 2900 2250 11 0 |ｗ|"},
        {7, 5000, 3, 61, {"2550 3100", "3950 3100"}, "T 3400 2250 11 0 |ｗ|"},
        {8, 5750, 4, 76, {"2425 3100", "3675 3100", "4925 3100"}, "T 3775 2250 11 0 |ｗ|"},
    };
    FakeUi ui;
    for (const Sketch& k : sketches) {
        CaseRecord rec = HeavySnowTwoSpansListed();
        Options(rec, k.supportField, true, true);
        const QStringList lines = DrawBlock(rec).lines();
        int hatch = 0, triangles = 0, extensions = 0;
        QStringList labels;
        for (const QString& l : lines) {
            const QStringList p = l.split(' ');
            // A hatch stroke is vertical (x1 == x2) from y 2500 to 2700. A triangle leg runs from
            // (x, 2700) down-left to (x − 75, 2850). An extension runs from y 3000 to 3300.
            if (p[0] == "L" && p[2] == "2500" && p[4] == "2700" && p[1] == p[3]) ++hatch;
            if (p[0] == "L" && p[2] == "2700" && p[4] == "2850" && p[3].toInt() == p[1].toInt() - 75) ++triangles;
            if (p[0] == "L" && p[2] == "3000" && p[4] == "3300") ++extensions;
            // The fourth field of a text line is its point size, 11 in the load label. Each
            // 9-point label is a span of 2.5 m printed as 2,500.
            if (p[0] == "T" && p[3] == "9") {
                labels << p[1] + " " + p[2];
                EXPECT_EQ(TextOf(l), QStringLiteral("2,500")) << l.toStdString();
            }
        }
        EXPECT_EQ(hatch, k.hatch) << k.supportField;
        EXPECT_EQ(triangles, k.supports) << k.supportField;
        EXPECT_EQ(extensions, k.supports) << k.supportField;
        EXPECT_EQ(labels, k.labelsAt) << k.supportField;
        // The deck line at y 2700 is drawn with w2 and the dimension line at y 3300 with w1, both
        // from x 2000 to the right end.
        EXPECT_TRUE(lines.contains(QStringLiteral("L 2000 2700 %1 2700 w2").arg(k.right))) << k.supportField;
        EXPECT_TRUE(lines.contains(QStringLiteral("L 2000 3300 %1 3300 w1").arg(k.right))) << k.supportField;
        EXPECT_TRUE(lines.contains(QString::fromUtf8(k.loadLabel))) << k.supportField;
    }
}

// Which load and allowable-stress rows a case prints.
TEST(DeckBlock, LoadRowsFollowTheGoverningLoad) {
    // Each present entry must equal a whole printed line. An absent entry must not occur inside
    // any line.
    struct Rows {
        const char* situation;
        double G, S;
        bool withSnow;
        int heavy;
        QStringList present, absent;
    };
    // In the tie row 1.5·2.000 = 2.000 + 1.000, and the long term wins with fb 13.6. In the snow
    // row 3.5 > 3.0, so the short-term fb 20.5 applies. The heavy row prints 3.000 + 0.7×0.600 =
    // 3.420 for ①.
    const Rows rows[] = {
        {"tie 1.5·w1 = w2", 2000, 1000, true, 0,
         {u("                 (長期)　w=G･B=2.000×1.0=2.000kN/m　          ―――①"),
          u("               (積雪時)　w=(G＋S)･B=(2.000＋1.000)×1.0=3.000kN/m   ―――②"),
          u("                ①×1.5 ＞ ② より (長期) にて決定する。"), u("                fb=13.6kN/cm2 (長期)")},
         {u("(積雪時)にて決定する"), u("(短期)")}},
        {"snow governs", 2000, 1500, true, 0,
         {u("                ② ＞ ①×1.5 より(積雪時)にて決定する。"), u("                fb=20.5kN/cm2 (短期)")},
         {u("(長期) にて決定する"), u("kN/cm2 (長期)")}},
        {"heavy snow", 3000, 600, true, 1,
         {u("                 (長期)　w=(G＋0.7S)･B=(3.000＋0.7×0.600)×1.0=3.420kN/m    ―――①"),
          u("               (積雪時)　w=(G＋S)･B=(3.000＋0.600)×1.0=3.600kN/m         ―――②")},
         {u("w=G･B=")}},
        {"no snow", 3000, 0, false, 0,
         {u("                w=G･B=3.000×1.0=3.000kN/m")},
         {u("積 雪 荷 重"), u("決定する"), u("―――①"), u("―――――――――――――――――――――")}},
    };
    FakeUi ui;
    for (const Rows& r : rows) {
        // Starts from a typed simple span and overrides only G, S, the heavy flag and the snow
        // option.
        CaseRecord rec = SnowSimpleTyped();
        SetField(rec, 4, r.G);
        SetField(rec, 5, r.S);
        SetField(rec, 24, double(r.heavy));
        Options(rec, 6, r.withSnow, false);
        const QStringList texts = Texts(DrawBlock(rec));
        for (const QString& p : r.present) EXPECT_TRUE(texts.contains(p)) << r.situation << ": " << p.toStdString();
        for (const QString& a : r.absent)
            for (const QString& t : texts) EXPECT_FALSE(t.contains(a)) << r.situation << ": " << t.toStdString();
    }
}

// A ratio of exactly 1 and a deflection exactly at L/360 pass; just above
// fails in colour 13 with a beep, and the colour is back to 0 after it.
TEST(DeckBlock, VerdictsAtTheLimits) {
    const CaseRecord rec = SnowSimpleTyped();  // L 3 m: the limit is 300/360 cm
    DeckPlateResults r = CalculateDeckPlate(DeckPlateInputsFromRecord(rec));
    ASSERT_TRUE(r.valid);
    // Each call overwrites the shared r, and a fresh FakeUi makes beeps count only that drawing.
    auto draw = [&](double ratio, double delta, int* beeps) {
        FakeUi ui;
        r.DeckBendingRatio = ratio;
        r.DeckDeflection = delta;
        // The check the calculation carries for that δ, over its limit.
        r.DeckDeflectionCheck.verdict = calc::VerdictOf(delta, r.DeckDeflectionCheck.limit);
        RecordingSurface s;
        s.SetCurrentY(DeckBlockTop);
        DrawSounded(s, [&](DrawingSurface& d) { DrawDeckPlateBlock(d, rec, r, 0); });
        *beeps = ui.beeps;
        return s;
    };
    int beeps = 0;
    // Equality passes: a ratio of 1.0 and δ exactly 300/360 both stay colour 0 with no beep.
    RecordingSurface at = draw(1.0, 300.0 / 360.0, &beeps);
    EXPECT_EQ(ColourOf(FindLine(at, u("=1.000 < 1 ∴O.K"))), 0);
    EXPECT_EQ(ColourOf(FindLine(at, u("                  < L/360=300.0/360=0.833cm ∴O.K"))), 0);
    EXPECT_EQ(beeps, 0);

    // 1.0004 still prints as 1.000 and δ still prints as 0.833, yet both fail. That gives two
    // beeps, one per failing verdict.
    RecordingSurface above = draw(1.0004, 300.0 / 360.0 + 1e-9, &beeps);
    EXPECT_EQ(ColourOf(FindLine(above, u("=1.000 > 1 ∴NG"))), 13);
    EXPECT_EQ(ColourOf(FindLine(above, u("                  > L/360=300.0/360=0.833cm ∴NG"))), 13);
    EXPECT_EQ(beeps, 2);
    // The line after the failing ratio is black again.
    const QStringList lines = above.lines();
    // The line following the red ratio must be back in colour 0.
    const int failing = lines.indexOf(FindLine(above, u("=1.000 > 1 ∴NG")));
    EXPECT_EQ(ColourOf(lines[failing + 1]), 0);
}

// A record that cannot be calculated prints its loads and no verdict.
TEST(DeckBlock, CaseWithoutASectionShowsNoVerdict) {
    FakeUi ui;
    // With neither section flag set, the load row still prints G = 2000 as 2.000 kN/m2. No line
    // carries a verdict sign and nothing beeps.
    CaseRecord rec = SnowSimpleTyped();
    SetField(rec, 11, false);
    SetField(rec, 12, false);
    const QStringList texts = Texts(DrawBlock(rec));
    EXPECT_TRUE(texts.contains(u("                床荷重（固定＋積載）･･･ G+P=2.000kN/m2")));
    for (const QString& t : texts) EXPECT_FALSE(t.contains(u("∴"))) << t.toStdString();
    EXPECT_EQ(ui.beeps, 0);
}

// Print-all through the form: heading, then two blocks a page.
class DeckPrintAll : public ::testing::Test {
protected:
    // printAll writes into the shared case book and global state, so each test starts from a blank
    // AppState and job.
    void SetUp() override {
        State() = AppState{};
        ResetJobState();
    }
    // The surface in printAll lives only for that call, so the output pointer is cleared before
    // the state is reset.
    void TearDown() override {
        SetOutputSurface(static_cast<DrawingSurface*>(nullptr));
        State() = AppState{};
    }
    QStringList printAll(std::initializer_list<int> stored) {
        auto& recs = CaseBookOf(ItemId::Dekki).records;
        // Ten empty 24-field slots. Slot n is index n − 1, and each stored slot gets section 6.n
        // and title Pn.
        recs.assign(10, CaseRecord(24));
        for (int n : stored) {
            recs[n - 1] = HeavySnowTwoSpansListed();
            SetField(recs[n - 1], 1, QStringLiteral("6.%1").arg(n));
            SetField(recs[n - 1], 2, QStringLiteral("P%1").arg(n));
        }
        Form7 f;
        RecordingSurface s;
        SetOutputSurface(&s);
        f.Keisan_P1();
        f.DrawAllCases();
        // After the run caseNo stands one past the ten slots, and the page offset is back at 0.
        EXPECT_EQ(f.book().caseNo, 11);
        EXPECT_EQ(f.paging().PageOffsetY, 0);
        QStringList out;
        // Keeps only the case titles, page breaks, the section heading and the width line, so
        // blocks are compared by position alone.
        for (const QString& l : s.lines())
            if (l.contains(u("◇")) || l == "NEWPAGE" || l.contains(u("§")) || l.contains(u("巾１ｍ"))) out << l;
        return out;
    }
    FakeUi ui;
};

TEST_F(DeckPrintAll, SlotsTwoFiveAndNine) {
    // Empty slots take no block. P5 lands at 1900 + 6800 = 8700 as the second block of page one,
    // and P9 opens page two at 1900.
    EXPECT_EQ(printAll({2, 5, 9}),
              QStringList({u("T 0 1100 11 0 |            §6.2.デッキプレートの設計|"),
                           u("T 0 1540 11 0 |            　　巾１ｍ当たりにて計算する|"),
                           u("T 0 1900 11 0 |             ◇ P2|"), u("T 0 8700 11 0 |             ◇ P5|"),
                           u("NEWPAGE"), u("T 0 1900 11 0 |             ◇ P9|")}));
}

// With four cases the heading's two lines plus P1 and P3 fill indices 0 to 3. The break is index
// 4, and P10 ends as the lower block of page two at 8700.
TEST_F(DeckPrintAll, PagesByNumberOfCases) {
    const QStringList one = printAll({4});
    EXPECT_EQ(one.count(u("NEWPAGE")), 0);
    EXPECT_EQ(one.last(), u("T 0 1900 11 0 |             ◇ P4|"));
    const QStringList two = printAll({1, 2});
    EXPECT_EQ(two.count(u("NEWPAGE")), 0);
    EXPECT_EQ(two.last(), u("T 0 8700 11 0 |             ◇ P2|"));
    const QStringList four = printAll({1, 3, 6, 10});
    EXPECT_EQ(four.count(u("NEWPAGE")), 1);
    EXPECT_EQ(four.last(), u("T 0 8700 11 0 |             ◇ P10|"));
    EXPECT_EQ(four[4], u("NEWPAGE"));
}

}  // namespace
