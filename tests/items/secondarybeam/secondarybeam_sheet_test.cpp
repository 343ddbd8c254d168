// Secondary beam sheet pages against reviewed transcripts, the diagram's
// geometry, and the page driver of the three sheet commands.
//
// VARDENEL_UPDATE_TRANSCRIPTS=1 rewrites the expected transcripts under
// tests/data/secondarybeam before comparing; review the diff before keeping it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStringList>

#include "common/recording_surface.h"
#include "items/framework/sheet_commands.h"
#include "items/framework/shell_services.h"
#include "items/secondarybeam/secondarybeam_calc.h"
#include "items/secondarybeam/secondarybeam_form.h"
#include "items/secondarybeam/secondarybeam_record.h"
#include "items/secondarybeam/sheets/secondarybeam_sheet.h"
#include "support/app_fixture.h"
#include "support/road.h"
#include "support/sheet_transcript.h"
#include "support/transcript.h"

using namespace kobari;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// loads is the point-load count, 0 to 3. P holds up to three point loads in kN, a up to four
// spacings in metres, and L the span. wText and p1Text are the written forms shown before the
// values.
struct Beam {
    int type = 1;  // 1 simple, 2 cantilever, 3 fixed-pinned
    int load = 4;  // 4 uniform, 5 point, 6 both
    int loads = 0;
    bool shortTerm = false;
    double w = 0, P[3] = {0, 0, 0}, L = 6, a[4] = {0, 0, 0, 0};
    const char* mark = "B1";
    const char* wText = "";
    const char* p1Text = "";
};

// A stored record as the form writes it, on Ｈ－200×100×5.5×8 unless the
// section is changed afterwards; fields 51 and 52 as the recomputation
// leaves them.
CaseRecord Stored(const Beam& b) {
    CaseRecord rec = FixtureRecord(52, {
        {F_No, u("3.1")}, {F_Mark, u(b.mark)}, {F_WText, u(b.wText)}, {F_W, b.w},
        {F_P1Text, u(b.p1Text)}, {F_P1, b.P[0]}, {F_P2Text, u("")}, {F_P2, b.P[1]}, {F_P3Text, u("")}, {F_P3, b.P[2]},
        {F_L, b.L}, {F_A1, b.a[0]}, {F_A2, b.a[1]}, {F_A3, b.a[2]}, {F_A4, b.a[3]},
        {F_Cbo1, 10.0},
        {F_Name, u("Ｈ－２００×１００×５.５×８")}, {F_Ix, 1810.0}, {F_Zx, 181.0}, {F_H, 20.0}, {F_B, 10.0},
        {F_T2, 0.8}, {F_T1, 0.55},
    });
    // Turns every option field off, then on again one per group. Field ids are offset from the
    // group's first field, so a cantilever (type 2) sets F_Opt1 + 1, and load 6 sets F_Opt4 + 2.
    for (int f = F_Opt1; f <= F_OptFlat; ++f) SetField(rec, f, false);
    SetField(rec, F_Opt1 + b.type - 1, true);
    SetField(rec, F_Opt4 + b.load - 4, true);
    SetField(rec, b.shortTerm ? F_OptS : F_OptL, true);
    if (b.loads) SetField(rec, F_OptP1 + b.loads - 1, true);
    SetField(rec, F_OptH, true);
    return rec;
}

// Only a valid analysis writes the flange and shear areas back into the record. A case that cannot
// be analysed keeps the fields it was built with.
BeamResults Recompute(CaseRecord& rec) {
    const BeamResults r = AnalyseBeam(InputsFromRecord(rec));
    if (r.valid) {
        SetField(rec, F_Af, r.SectionFlangeArea);
        SetField(rec, F_Aw, r.SectionShearArea);
    }
    return r;
}

// Takes the record by value, so recomputation never touches the caller's copy. It draws the page
// at font 11 from x 0, y 1650, and inside DrawSounded.
RecordingSurface DrawPage(CaseRecord rec) {
    const BeamResults r = Recompute(rec);
    RecordingSurface s;
    s.SetFontSize(11);
    s.SetCurrentX(0);
    s.SetCurrentY(1650);
    DrawSounded(s, [&](DrawingSurface& d) { DrawBeamPage(d, rec, r); });
    return s;
}

Beam SimpleUniform() {
    Beam b;
    b.w = 2.5;
    b.wText = "0.5×5.0";
    return b;
}
Beam SimpleOnePoint() {
    Beam b;
    b.load = 5, b.loads = 1, b.P[0] = 10, b.a[0] = 2, b.a[1] = 4;
    b.p1Text = "2.5×4";
    return b;
}
// Three loads 1 m apart on a 4 m wide-flange beam: fb far above its cap.
CaseRecord ThreePointsCapped() {
    Beam b;
    b.load = 5, b.loads = 3, b.L = 4, b.P[0] = 10, b.P[1] = 20, b.P[2] = 10;
    b.a[0] = b.a[1] = b.a[2] = b.a[3] = 1;
    CaseRecord rec = Stored(b);
    // Swaps in the 200×200×8×12 section and its own Ix, Zx, flange width and thicknesses, so the
    // stresses and the fb cap follow that section.
    SetField(rec, F_Name, u("Ｈ－２００×２００×８×１２"));
    SetField(rec, F_Ix, 4720.0);
    SetField(rec, F_Zx, 472.0);
    SetField(rec, F_B, 20.0);
    SetField(rec, F_T2, 1.2);
    SetField(rec, F_T1, 0.8);
    return rec;
}
Beam CombinedSimple() {
    Beam b;
    b.load = 6, b.loads = 2, b.w = 2.5, b.P[0] = 5, b.P[1] = 5, b.a[0] = 2, b.a[1] = 2, b.a[2] = 2;
    b.shortTerm = true;
    return b;
}
Beam CantileverFixedEndLoad() {
    Beam b;
    b.type = 2, b.load = 5, b.loads = 1, b.L = 3, b.P[0] = 10, b.a[0] = 0, b.a[1] = 3;
    return b;
}
Beam OverstressedUniform() {
    Beam b;
    b.w = 10;
    return b;
}

// Keeps only the recorded line segments. Each one reads "L x1 y1 x2 y2 width".
QStringList LinesOf(const RecordingSurface& s) {
    QStringList out;
    for (const QString& l : s.lines())
        if (l.startsWith(QStringLiteral("L "))) out << l;
    return out;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    SecondaryBeam, SheetTranscript,
    ::testing::Values(
        SheetTranscriptCase{"SimpleUniform", "secondarybeam/simple_uniform.txt",
                            [] { return DrawPage(Stored(SimpleUniform())); }, 1},
        SheetTranscriptCase{"SimpleOnePoint", "secondarybeam/simple_one_point.txt",
                            [] { return DrawPage(Stored(SimpleOnePoint())); }, 0},
        SheetTranscriptCase{"ThreePointsCapped", "secondarybeam/three_points_capped.txt",
                            [] { return DrawPage(ThreePointsCapped()); }, 0},
        SheetTranscriptCase{"CombinedShortTerm", "secondarybeam/combined_short_term.txt",
                            [] { return DrawPage(Stored(CombinedSimple())); }, 1},
        SheetTranscriptCase{"CantileverLoadAtFixedEnd", "secondarybeam/cantilever_fixed_end_load.txt",
                            [] { return DrawPage(Stored(CantileverFixedEndLoad())); }, 0},
        SheetTranscriptCase{"OverstressedUniform", "secondarybeam/overstressed_uniform.txt",
                            [] { return DrawPage(Stored(OverstressedUniform())); }, 2}),
    SheetTranscriptName);

TEST(SecondaryBeamSheet, KeyLinesOfTheWorkedCases) {
    FakeUi ui;
    RecordingSurface s = DrawPage(Stored(SimpleUniform()));
    // Q = 2.5×6/2 = 7.5 kN and M = 2.5×6²/8 = 11.25 kNm. The deflection
    // 5×25×600⁴/(384×2.05×10⁷×1810) gives 1.137 cm, under 600/300 = 2.000 cm. The bolt count
    // 7.50/(2.01×15.0) = 0.249 rounds up to one bolt.
    EXPECT_EQ(TextOf(FindLine(s, u("Q=W･L/2="))), u("              Q=W･L/2=2.500×6.000/2=7.500kN"));
    EXPECT_EQ(TextOf(FindLine(s, u("M=W･L^2/8="))), u("              M=W･L^2/8=2.500×6.000^2/8=11.250kNm"));
    EXPECT_EQ(TextOf(FindLine(s, u("=(5×"))),
              u("                =(5×25.00×600.0^4)/(384×2.05×10^7×1810.0)=1.137cm"));
    EXPECT_EQ(TextOf(FindLine(s, u("L/300="))), u("                < L/300=600.0/300=2.000cm ∴O.K"));
    EXPECT_EQ(TextOf(FindLine(s, u("n=Q/bA"))),
              u("              n=Q/bA･fso=7.50/(2.01×15.0)=0.249  -----> HTB 1-M16"));

    // The capped fb shows its formula value and the arrow; the ratio uses 15.6.
    RecordingSurface capped = DrawPage(ThreePointsCapped());
    // The formula gives 106.8 kN/cm², which is printed and then capped to 15.6, and the stress
    // ratio divides by the capped value.
    EXPECT_TRUE(TextOf(FindLine(capped, u("fb=8900"))).endsWith(u("=106.8kN/cm2 -----> 15.6kN/cm2")));
    EXPECT_TRUE(TextOf(FindLine(capped, u("∴σb/fb="))).contains(u("/15.6=")));
    // Short term divides by 1.5 times the allowables.
    RecordingSurface st = DrawPage(Stored(CombinedSimple()));
    // The short-term shear check divides by 1.5 times the 9.0 allowable. Lb is the 2 m spacing
    // between the loads, printed as 200.00 cm.
    EXPECT_TRUE(TextOf(FindLine(st, u("∴τ/fs="))).contains(u("/(1.5×9.0)=")));
    EXPECT_TRUE(TextOf(FindLine(st, u("Lb="))).endsWith(u("Lb=200.00cm")));
}

TEST(SecondaryBeamSheet, ACaseThatCannotBeAnalysedPrintsItsInputsOnly) {
    FakeUi ui;
    Beam b = SimpleOnePoint();
    b.type = 3;  // fixed-pinned beam under a point load
    // A fixed-pinned beam under a point load cannot be analysed. The page keeps the title and the
    // P1 input line but prints no verdicts, no section block and no beep.
    RecordingSurface s = DrawPage(Stored(b));
    const QStringList texts = Texts(s);
    EXPECT_EQ(texts.first(), u("              ☆B1"));
    EXPECT_TRUE(texts.contains(u("              P1=2.5×4=10.000kN")));
    for (const QString& t : texts) {
        EXPECT_FALSE(t.contains(u("∴"))) << t.toStdString();
        EXPECT_FALSE(t.contains(u("使用材料"))) << t.toStdString();
    }
    EXPECT_EQ(ui.beeps, 0);
}

// A record read back with the hidden fixed-pinned type under a uniform load:
// its own reaction, moment and deflection lines, no support marks, and the
// two-support limit and end connection.
TEST(SecondaryBeamSheet, FixedPinnedBeamFromAFile) {
    FakeUi ui;
    Beam b = OverstressedUniform();
    b.type = 3;
    // Under 10 kN/m over 6 m: QA = 5×10×6/8 = 37.5, QB = 22.5, MA = 10×36/8 = 45, and MC =
    // 9×10×36/128 = 25.3125, printed 25.313. σb uses MA as 4500 kNcm. The bolts 37.5/30.15 = 1.244
    // need two.
    RecordingSurface s = DrawPage(Stored(b));
    const QStringList texts = Texts(s);
    const QStringList expected = {
        u("             QA=5W･L/8=5×10.000×6.000/8=37.500kN"),
        u("             QB=3W･L/8=3×10.000×6.000/8=22.500kN"),
        u("             MA=W･L^2/8=10.000×6.000^2/8=45.000kNm"),
        u("             MC=9W･L^2/128=9×10.000×6.000^2/128=25.313kNm"),
        u("              σb=M/Zx=4500.0/181.0=24.86kN/cm2"),
        u("              δ=W･L^4/185E･Ix"),
        u("                =(100.00×600.0^4)/(185×2.05×10^7×1810.0)=1.888cm"),
        u("                < L/300=600.0/300=2.000cm ∴O.K"),
        u("              n=Q/bA･fso=37.50/(2.01×15.0)=1.244  -----> HTB 2-M16"),
    };
    for (const QString& line : expected) EXPECT_TRUE(texts.contains(line)) << line.toStdString();
    // The deflection value line is followed directly by its L/300 limit line.
    EXPECT_EQ(texts.indexOf(expected[6]) + 1, texts.indexOf(expected[7]));
    for (const QString& l : LinesOf(s)) {  // no support triangle reaches down to y 2750
        const QStringList p = l.split(' ');
        // After the split, fields 2 and 4 are the y of the two ends of the segment.
        EXPECT_TRUE(p[2] != "2750" && p[4] != "2750") << l.toStdString();
    }
}

// A cantilever under both loads: the reaction and moment lines print the
// combined values that the stress lines use, and the block ends on L/250.
TEST(SecondaryBeamSheet, CantileverUnderBothLoadsPrintsTheCombinedReaction) {
    FakeUi ui;
    Beam b;
    // QA = 2.5×2 + 3 = 8 kN and MA = 2.5×2²/2 + 3×1.5 = 9.5 kNm. Lb is a1, 150 cm. σb = 950/181 =
    // 5.25 and τ = 8/7.59 = 1.05.
    b.type = 2, b.load = 6, b.loads = 1, b.w = 2.5, b.L = 2, b.P[0] = 3, b.a[0] = 1.5, b.a[1] = 0.5;
    const QStringList texts = Texts(DrawPage(Stored(b)));
    const QStringList expected = {
        u("              QA=W･L+P1=2.500×2.000＋3.000=8.000kN"),
        u("              MA=W･L^2/2+P1･a1=2.500×2.000^2/2＋3.000×1.500=9.500kNm"),
        u("              Ix=1810.0cm4  Zx=181.0cm3  Lb=150.00cm"),
        u("              σb=M/Zx=950.0/181.0=5.25kN/cm2"),
        u("              τ=Q/Aw=8.00/7.59=1.05kN/cm2"),
        u("              δ=W･L^4/8E･Ix＋(P･a^3/3E･Ix){1+(3b/2a)}"),
        u("                =(25.00×200.0^4)/(8×2.05×10^7×1810.0)"),
        u("                 ＋(3000×150.0^3/3×2.05×10^7×1810.0)×{1＋(3×50.0/2×150.0)}=0.271cm"),
        u("                < L/250=200.0/250=0.800cm ∴O.K"),
    };
    for (const QString& line : expected) EXPECT_TRUE(texts.contains(line)) << line.toStdString();
    // The last four printed lines are the deflection formula, its two value lines, and the L/250
    // verdict.
    EXPECT_EQ(texts.mid(texts.size() - 4), expected.mid(5));
}

// --- The diagram ---------------------------------------------------------------

TEST(SecondaryBeamDiagram, UniformLoadOverSixMetres) {
    RecordingSurface s;
    s.SetFontSize(11);
    // The six-metre beam is drawn as the line from x 2000 to 5000 at y 2600, with pin bars 150
    // wide centred under each end at y 2750.
    DrawBeamDiagram(s, Stored(SimpleUniform()));
    const QStringList lines = LinesOf(s);
    EXPECT_EQ(lines.first(), u("L 2000 2600 5000 2600 w2"));
    EXPECT_TRUE(lines.contains(u("L 1925 2750 2075 2750 w1")));
    EXPECT_TRUE(lines.contains(u("L 4925 2750 5075 2750 w1")));
    int hatch = 0;
    for (const QString& l : lines)
        if (l.contains(u(" 2400 ")) && l.contains(u(" 2600 w1")) && !l.contains(u("2400 5000 2400"))) ++hatch;
    EXPECT_EQ(hatch, 61);
    EXPECT_TRUE(lines.contains(u("L 5000 2400 5000 2600 w1")));
    EXPECT_EQ(TextOf(FindLine(s, u("Ａ"))), u("Ａ"));
    EXPECT_TRUE(FindLine(s, u("Ａ")).startsWith(u("T 1700 2700 11 ")));
    EXPECT_TRUE(FindLine(s, u("Ｂ")).startsWith(u("T 5100 2700 11 ")));
    EXPECT_TRUE(FindLine(s, u("ｗ")).startsWith(u("T 3500 2150 11 ")));
    EXPECT_TRUE(FindLine(s, u("6,000")).startsWith(u("T 3300 3000 9 ")));
    EXPECT_TRUE(lines.contains(u("L 2000 3200 5000 3200 w1")));
    EXPECT_FALSE(lines.contains(u("L 2000 3500 5000 3500 w1")));
    // Drawing the diagram leaves the surface's font size at 11, though the dimension figures use
    // 9.
    EXPECT_EQ(s.fontSize(), 11);

    Beam longer = SimpleUniform();
    longer.L = 6.25;
    RecordingSurface t;
    DrawBeamDiagram(t, Stored(longer));
    const QStringList l2 = LinesOf(t);
    // At 6.25 m the last hatch stroke is at x 5100, with none at 5150, so the strokes stay inside
    // the load's end.
    EXPECT_TRUE(l2.contains(u("L 5100 2400 5100 2600 w1")));
    EXPECT_FALSE(l2.contains(u("L 5150 2400 5150 2600 w1")));
}

TEST(SecondaryBeamDiagram, DimensionFigures) {
    struct Row {
        double metres;
        const char* text;
    };
    // Lengths print in millimetres, with a thousands comma from 1,000 up and a leading space below
    // that. 0.05 m gives " 050", while 0.9996 m rounds to 1000 yet keeps the short form, " 1000".
    for (const Row& r : {Row{0.8, " 800"}, Row{1, "1,000"}, Row{12.5, "12,500"}, Row{0.05, " 050"},
                         Row{0.9996, " 1000"}})
        EXPECT_EQ(BeamDimensionFigure(r.metres), u(r.text)) << r.metres;
}

TEST(SecondaryBeamDiagram, CantileverWithOnePointLoad) {
    Beam b;
    b.type = 2, b.load = 5, b.loads = 1, b.P[0] = 10, b.a[0] = 2, b.a[1] = 4;
    RecordingSurface s;
    DrawBeamDiagram(s, Stored(b));
    const QStringList lines = LinesOf(s);
    // A cantilever draws a wall line at the fixed end instead of a pin bar. The 2 m load arrow
    // falls at x 3000, 500 units per metre from x 2000.
    EXPECT_TRUE(lines.contains(u("L 2000 2350 2000 2850 w2")));
    EXPECT_FALSE(lines.contains(u("L 1925 2750 2075 2750 w1")));
    EXPECT_TRUE(lines.contains(u("L 3000 2100 3000 2600 w1")));
    EXPECT_TRUE(lines.contains(u("L 3000 2900 3000 3200 w1")));
    // With a point load the spacing figures sit at y 3000, and the overall 6,000 drops to y 3300
    // over a second dimension line at y 3500.
    EXPECT_TRUE(lines.contains(u("L 2000 3500 5000 3500 w1")));
    EXPECT_TRUE(FindLine(s, u("P1")).startsWith(u("T 2900 1850 11 ")));
    EXPECT_TRUE(FindLine(s, u("2,000")).startsWith(u("T 2300 3000 9 ")));
    EXPECT_TRUE(FindLine(s, u("4,000")).startsWith(u("T 3800 3000 9 ")));
    EXPECT_TRUE(FindLine(s, u("6,000")).startsWith(u("T 3300 3300 9 ")));

    // a2 = 0: the arrow stays, the spacing figures go.
    b.a[1] = 0;
    RecordingSurface t;
    DrawBeamDiagram(t, Stored(b));
    EXPECT_TRUE(FindLine(t, u("2,000")).isEmpty());
    EXPECT_TRUE(FindLine(t, u("6,000")).startsWith(u("T 3300 3300 9 ")));
}

// --- The page driver, through the form -------------------------------------------

// The real shell, with the preview page recorded instead of painted.
class RecordingPreviewShell : public ShellServices {
public:
    // The constructor installs this object as the shell and the destructor restores the real one,
    // so a preview only records while the object lives. Every call except ShowPreview is passed to
    // the real shell.
    explicit RecordingPreviewShell(ShellServices* real) : real_(real) { SetShell(this); }
    ~RecordingPreviewShell() override { SetShell(real_); }
    void JobFileWritten() override { real_->JobFileWritten(); }
    void RereadJob(FileCommand command) override { real_->RereadJob(command); }
    DrawingSurface* ShowPreview(bool) override {
        // Each preview starts a fresh page at font 11 and makes it the output surface, so the page
        // holds only the last preview drawn.
        page = RecordingSurface{};
        page.SetFontSize(11);
        SetOutputSurface(&page);
        return &page;
    }
    bool ReloadItem(ItemId id, bool checkOnly, QString* why) override { return real_->ReloadItem(id, checkOnly, why); }
    RecordingSurface page;

private:
    ShellServices* real_;
};

class SecondaryBeamPrintTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        enterNewJob("J");
        f = choose<Form11>(ItemId::Kobari);
    }
    // A uniform beam stored into slot n, with its own § number.
    void storeInto(int n, const char* no) {
        // Chooses slot n, turns on a simple beam with a uniform long-term load on the listed
        // section, and calculates and stores 2.5 kN/m over 6 m under mark Bn. The tick on slot n
        // confirms the case was stored.
        f->slotOption(n)->setValue(true);
        for (const char* o : {"opt1", "opt4", "opt_L", "opt_h"}) f->opt(o)->setValue(true);
        f->box("txt_o")->setText(u(no));
        f->box("txt_B")->setText(QStringLiteral("B%1").arg(n));
        f->box("txt_w12")->setText("2.5");
        f->box("txt_L")->setText("6");
        f->cmd("cmd1")->click();
        f->cmd("cmd_H")->click();
        ASSERT_EQ(f->slotTick(n)->value(), 1);
    }
    QStringList print(const char* button) {
        QStringList printed;
        ui.printer = road::RecordingPrinter(&printed);
        f->cmd(button)->click();
        return printed;
    }
    static int count(const QStringList& lines, const QString& part) {
        int n = 0;
        // Counts the lines that contain the part, adding one per line no matter how often the part
        // appears in it.
        for (const QString& l : lines) n += l.contains(part);
        return n;
    }
    Form11* f = nullptr;
};

TEST_F(SecondaryBeamPrintTest, PreviewPrintShownAndPrintAllByStoredSlot) {
    storeInto(3, "3.3");
    storeInto(7, "3.7");
    storeInto(15, "3.15");
    // The last slot stored stays selected.
    ASSERT_EQ(f->selectedSlot(), 15);

    {
        // The shell lives only within this block, so the later prints run through the real shell
        // again.
        RecordingPreviewShell shell(Shell());
        f->cmd("cmd_I")->click();
        const QStringList texts = Texts(shell.page);
        ASSERT_GE(texts.size(), 7);
        EXPECT_EQ(texts[5], u("            §3.15.小梁の設計"));
        EXPECT_EQ(texts[7], u("              ☆B15"));
    }

    // cmd3 prints only the selected case: no § heading, a single title, drawn from x 0, y 1650,
    // and ended by ENDDOC.
    const QStringList shown = print("cmd3");
    EXPECT_EQ(count(shown, u("§")), 0);
    EXPECT_EQ(count(shown, u("☆")), 1);
    EXPECT_TRUE(shown.first().startsWith(u("T 0 1650 ")));
    EXPECT_TRUE(shown.first().contains(u("☆B15")));
    EXPECT_EQ(shown.back(), u("ENDDOC"));

    // cmd2 prints the three stored beams with two page breaks between them. Only one § heading
    // appears, carrying the number of the first stored slot, and the titles follow slot order.
    // Afterwards the current item number is 11.
    const QStringList all = print("cmd2");
    EXPECT_EQ(count(all, u("NEWPAGE")), 2);
    EXPECT_EQ(count(all, u("§3.3.小梁の設計")), 1);
    EXPECT_EQ(count(all, u("§")), 1);
    QStringList titles;
    for (const QString& l : all)
        if (l.contains(u("☆"))) titles << TextOf(l).trimmed();
    EXPECT_EQ(titles, QStringList({u("☆B3"), u("☆B7"), u("☆B15")}));
    EXPECT_EQ(all.back(), u("ENDDOC"));
    EXPECT_EQ(State().CurrentItemNo, 11);
}

TEST_F(SecondaryBeamPrintTest, SlotOrderDecidesThePagesAndTheHeading) {
    // Slot 30 is stored first, yet slot 1 prints first and supplies the § heading, so slot order
    // decides the pages and the heading.
    storeInto(30, "9.30");
    storeInto(1, "9.1");
    const QStringList all = print("cmd2");
    EXPECT_EQ(count(all, u("§9.1.小梁の設計")), 1);
    QStringList titles;
    for (const QString& l : all)
        if (l.contains(u("☆"))) titles << TextOf(l).trimmed();
    EXPECT_EQ(titles, QStringList({u("☆B1"), u("☆B30")}));

    // With nothing stored, nothing prints and no printer dialog opens.
    f->cmd("cmd_E")->click();
    f->slotOption(30)->setValue(true);
    f->cmd("cmd_E")->click();
    ASSERT_FALSE(root->exists("DataFile/J_Kobari.text"));
    ui.shown.clear();
    ui.printerDialogs = 0;
    // Print-all with nothing stored records no lines, opens no printer dialog, and reports that
    // there is no calculation data.
    EXPECT_TRUE(print("cmd2").isEmpty());
    EXPECT_EQ(ui.printerDialogs, 0);
    EXPECT_EQ(ui.lastText(), u("計算データがありません。"));
}
