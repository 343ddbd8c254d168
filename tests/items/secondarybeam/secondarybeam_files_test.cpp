// Secondary beam case slots and files: the item file and the job-file block
// as bytes, reopening, deleting, and the recomputation from the records.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include "catalogue/catalogue.h"
#include "common/cp932.h"
#include "common/state.h"
#include "items/secondarybeam/secondarybeam_form.h"
#include "items/secondarybeam/secondarybeam_record.h"
#include "support/app_fixture.h"

namespace {

// An unused slot is written as 52 empty fields, the same count as a full record, whose last field,
// index 51, is Aw.
const char* const kNeverUsed = ",,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,";  // 51 commas

// Expected lines are compared as CP932 bytes. A string that CP932 cannot encode becomes "?", so
// the comparison fails.
QByteArray Cp932(const QString& s) { return EncodeCp932(s).value_or(QByteArray("?")); }

}  // namespace

// Each test starts in a new job named J with the secondary beam form open, so the item file is
// DataFile/J_Kobari.text and the job file is J.
class SecondaryBeamFilesTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        enterNewJob("J");
        chooseBeams();
    }
    void chooseBeams() { f = choose<Form11>(ItemId::Kobari); }
    // Starts a new file, takes option 2 and the first listed job in Form19, runs it, and then
    // opens the beam form again to see what was read back.
    void reopenJob() {
        main->FileNew();
        Form19* s = main->form19();
        s->opt2()->setValue(true);
        s->File1()->setCurrentRow(0);
        s->Calculate();
        chooseBeams();
    }
    // Sets each named box to its text. The UTF-8 literals keep the × and the quotes as typed.
    void set(std::initializer_list<std::pair<const char*, const char*>> boxes) {
        for (const auto& [b, t] : boxes) f->box(b)->setText(QString::fromUtf8(t));
    }
    // Slot 1: the worked simple beam under w 10 over 6 m.
    void storeUniformCase() {
        // Clicks cmd1 and then cmd_H, the same order the other tests use to store a case. The
        // resulting record is compared byte for byte.
        f->opt("opt4")->setValue(true);
        set({{"txt_o", "1"}, {"txt_B", "B1"}, {"txt_w11", "w=5×2"}, {"txt_w12", "10"}, {"txt_L", "6"}});
        f->cmd("cmd1")->click();
        f->cmd("cmd_H")->click();
    }
    // A cantilever with two point loads, short-term, on an I-section.
    void storeCantileverCase() {
        // The five options are set before the boxes. The reopening test checks each option back.
        for (const char* o : {"opt2", "opt5", "opt_p2", "opt_S", "opt_i"}) f->opt(o)->setValue(true);
        set({{"txt_o", "2"}, {"txt_B", "C,1"}, {"txt_p11", "\"a\", b"}, {"txt_p12", "2.50"}, {"txt_p22", "0"},
             {"txt_a1", "1"}, {"txt_a2", "0.5"}, {"txt_a3", "0"}, {"txt_L", "1.5"}});
        f->cmd("cmd1")->click();
        // cmd1 must show no message for this input before the case is stored.
        ASSERT_EQ(ui.lastText(), QString());
        f->cmd("cmd_H")->click();
    }
    // Splitting on \n leaves the \r on each line, which the expected strings include. The empty
    // piece after the last newline is dropped, so the size counts records.
    QList<QByteArray> itemLines() {
        QList<QByteArray> l = root->bytes("DataFile/J_Kobari.text").split('\n');
        if (!l.isEmpty() && l.back().isEmpty()) l.pop_back();
        return l;
    }

    Form11* f = nullptr;
};

TEST_F(SecondaryBeamFilesTest, SlotsOneAndThreeAsItemFileAndJobFileBytes) {
    storeUniformCase();
    f->slotOption(3)->setValue(true);  // a free slot: every option goes off
    EXPECT_FALSE(f->opt("opt1")->value() || f->opt("opt_L")->value() || f->opt("opt_h")->value());
    EXPECT_EQ(QApplication::focusWidget(), f->box("txt_o"));
    storeCantileverCase();

    const QByteArray item = root->bytes("DataFile/J_Kobari.text");
    EXPECT_TRUE(item.endsWith("\r\n"));
    const QList<QByteArray> lines = itemLines();
    // There is one line per slot, used or not.
    ASSERT_EQ(lines.size(), 30);
    // Strings are quoted, numbers are bare, and booleans are written as #TRUE# or #FALSE#. The
    // field between width 10 and t2 0.8 is empty.
    const QString first = QStringLiteral(
        "\"1\",\"B1\",\"w=5×2\",10,\"\",0,\"\",0,\"\",0,6,0,0,0,0,"
        "#TRUE#,#FALSE#,#FALSE#,#TRUE#,#FALSE#,#FALSE#,#TRUE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,"
        "#TRUE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,10,"
        "\"4.190\",\"> 1 ∴NG\",\"0.439\",\"< 1 ∴O.K\",\"4.548\",\"cm > L/300 ∴NG\","
        "\"Ｈ－２００×１００×５.５×８\",1810,181,20,10,,0.8,0.55,8,7.59\r");
    EXPECT_EQ(lines[0], Cp932(first));
    // Embedded quotes are doubled, the comma stays inside the quotes, and 2.50 is written as 2.5.
    EXPECT_TRUE(lines[2].startsWith(Cp932(QStringLiteral("\"2\",\"C,1\",\"\",0,\"\"\"a\"\", b\",2.5,\"\",0,\"\",0,1.5,1,0.5,0,0,#FALSE#,#TRUE#,"))))
        << lines[2].constData();
    // Slots 2, 4 and 30 were never used.
    for (int i : {1, 3, 29}) EXPECT_EQ(lines[i], QByteArray(kNeverUsed) + "\r") << i;

    // Job file: eleven ticks (the secondary beams tenth), then the block.
    QList<QByteArray> job = root->bytes("J").split('\n');
    // The job file holds eleven tick lines, 30 captions and 30 ticks, plus the empty piece after
    // the final newline.
    ASSERT_EQ(job.size(), 11 + 60 + 1);
    // job[9] is the tenth tick, the one for secondary beams.
    EXPECT_EQ(job[9], QByteArray(" 1 \r"));
    EXPECT_EQ(job[11], QByteArray("B1\r"));
    EXPECT_EQ(job[12], QByteArray("\r"));
    EXPECT_EQ(job[13], QByteArray("C,1\r"));
    for (int i = 14; i < 41; ++i) EXPECT_EQ(job[i], QByteArray("\r")) << i;
    EXPECT_EQ(job[41], QByteArray(" 1 \r"));
    EXPECT_EQ(job[42], QByteArray(" 0 \r"));
    EXPECT_EQ(job[43], QByteArray(" 1 \r"));
    for (int i = 44; i < 71; ++i) EXPECT_EQ(job[i], QByteArray(" 0 \r")) << i;

    // Deleting slot 3 stores the reset form there; slot 1 keeps the file.
    f->cmd("cmd_E")->click();
    // The deletion acts on slot 3, the slot still selected.
    const QList<QByteArray> after = itemLines();
    ASSERT_EQ(after.size(), 30);
    // The reset record has empty texts, zero numbers, list row 10 and an I-section name.
    const QString reset = QStringLiteral(
        "\"\",\"\",\"\",0,\"\",0,\"\",0,\"\",0,0,0,0,0,0,"
        "#TRUE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,#TRUE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,"
        "#TRUE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,10,"
        "\"\",\"\",\"\",\"\",\"\",\"\",\"Ｉ－２５０×１２５×７.５×１２.５\",");
    EXPECT_TRUE(after[2].startsWith(Cp932(reset))) << after[2].constData();
    EXPECT_EQ(after[0], lines[0]);
    EXPECT_TRUE(f->slotOption(3)->text().isEmpty());
    EXPECT_EQ(f->selectedSlot(), 3);
    // Slot 3's tick in the job block drops to 0.
    EXPECT_EQ(root->bytes("J").split('\n')[43], QByteArray(" 0 \r"));

    // Reopening the deleted slot shows the reset form with "0" loads.
    f->slotOption(1)->setValue(true);
    f->slotOption(3)->setValue(true);
    EXPECT_TRUE(f->opt("opt1")->value() && f->opt("opt_L")->value() && f->opt("opt_h")->value());
    EXPECT_FALSE(f->opt("opt4")->value() || f->opt("opt5")->value() || f->opt("opt6")->value());
    EXPECT_EQ(f->list("cbo1")->ListIndex(), 10);
    for (const char* b : {"txt_p12", "txt_p22", "txt_p32"}) EXPECT_EQ(f->box(b)->text(), QStringLiteral("0")) << b;
    for (const char* b : {"txt_o", "txt_w12", "txt_L", "txt_a1"}) EXPECT_TRUE(f->box(b)->text().isEmpty()) << b;
    EXPECT_EQ(QApplication::focusWidget(), f->box("txt_o"));
}

TEST_F(SecondaryBeamFilesTest, ReopeningTheJobRestoresAndRecalculatesEachSlot) {
    storeUniformCase();
    f->slotOption(3)->setValue(true);
    storeCantileverCase();
    // The caption shown after the cantilever calculation is kept to compare with the one
    // recomputed on reopening.
    const QString shownDeflection = f->label("lbl8")->caption();
    ASSERT_FALSE(shownDeflection.isEmpty());

    reopenJob();
    EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("B1"));
    EXPECT_EQ(f->slotOption(3)->text(), QStringLiteral("C,1"));
    EXPECT_EQ(f->slotTick(3)->value(), 1);
    EXPECT_EQ(f->selectedSlot(), 1);
    EXPECT_EQ(f->box("txt_w11")->text(), QStringLiteral("w=5×2"));
    EXPECT_EQ(f->box("txt_w12")->text(), QStringLiteral("10"));
    EXPECT_EQ(f->label("lbl2")->caption(), QStringLiteral("4.190"));
    EXPECT_EQ(f->label("lbl2")->foreColor(), 13);  // recalculated, not only the stored text

    ui.beeps = 0;
    f->slotOption(3)->setValue(true);
    for (const char* o : {"opt2", "opt5", "opt_p2", "opt_S", "opt_i"}) EXPECT_TRUE(f->opt(o)->value()) << o;
    EXPECT_FALSE(f->opt("opt1")->value() || f->opt("opt_L")->value() || f->opt("opt_h")->value());
    // Row 7 is the I-250 section stored with the case, and CurrentSection follows it.
    EXPECT_EQ(f->list("cbo1")->ListIndex(), 7);
    EXPECT_EQ(f->list("cbo1")->currentText(), QStringLiteral("Ｉ－250×125×7.5×12.5"));
    EXPECT_EQ(f->box("txt_B")->text(), QStringLiteral("C,1"));
    EXPECT_EQ(f->box("txt_p11")->text(), QStringLiteral("\"a\", b"));
    EXPECT_EQ(f->box("txt_p12")->text(), QStringLiteral("2.5"));
    EXPECT_EQ(f->box("txt_p22")->text(), QStringLiteral("0"));
    EXPECT_EQ(f->box("txt_a2")->text(), QStringLiteral("0.5"));
    EXPECT_EQ(f->box("txt_a3")->text(), QStringLiteral("0"));  // the cantilever's free-end spacing
    EXPECT_TRUE(f->box("txt_a4")->text().isEmpty());
    // With two loads only a1 to a3 apply, so a4 is disabled and empty.
    EXPECT_FALSE(f->box("txt_a4")->isEnabled());
    EXPECT_EQ(f->label("lbl8")->caption(), shownDeflection);
    EXPECT_EQ(CurrentSection().SectionName, QStringLiteral("Ｉ－２５０×１２５×７.５×１２.５"));
    EXPECT_TRUE(f->cmd("cmd_I")->isEnabled());

    // The same beam pinned at both ends: a3 0 shows empty.
    f->cmd("cmd_C")->click();
    // cmd_C puts the case under change so the type can switch. Storing again and reloading then
    // shows an a3 of 0 as an empty box for this type.
    f->opt("opt1")->setValue(true);
    f->cmd("cmd1")->click();
    f->cmd("cmd_H")->click();
    f->slotOption(1)->setValue(true);
    f->slotOption(3)->setValue(true);
    EXPECT_TRUE(f->opt("opt1")->value());
    EXPECT_TRUE(f->box("txt_a3")->text().isEmpty());
}

TEST_F(SecondaryBeamFilesTest, RecomputationUsesEachRecordsOwnSection) {
    storeUniformCase();
    // The stored beam now says Zx 362 (twice the catalogue's) and a stale Aw.
    QList<QByteArray> lines = itemLines();
    // Zx 181 becoming 362 should halve the bending ratio, while the stale Aw of 99 gives way to
    // the rolled rule's 7.59.
    lines[0].replace(",1810,181,20,10,,0.8,0.55,8,7.59", ",1810,362,20,10,,0.8,0.55,8,99");
    root->write("DataFile/J_Kobari.text", lines.join('\n') + "\n");
    // The shared section slot 11 is captured to show that recomputing does not overwrite it.
    const SectionProperties before = State().SectionSlots[11];
    // Yomitori reads the file into the case book and Keisan_P11 recomputes the records. Results
    // are indexed by slot number.
    ASSERT_TRUE(f->Yomitori());
    f->Keisan_P11();
    const BeamResults& r = BeamResultArrays()[1];
    ASSERT_TRUE(r.valid);
    EXPECT_NEAR(r.BendingRatio, 4.1902042336582035 / 2, 1e-12);
    EXPECT_NEAR(FieldNumber(CaseBookOf(ItemId::Kobari).records[0][51]), 7.59, 1e-12);  // Aw by the rule
    EXPECT_EQ(State().SectionSlots[11].SectionZx, before.SectionZx);
    EXPECT_EQ(CaseBookOf(ItemId::Kobari).caseNo, 31);
    EXPECT_EQ(f->label("lbl2")->caption(), QStringLiteral("4.190"));  // the screen keeps its case

    // A stored fixed-pinned beam under a point load cannot be analysed: no
    // verdict on screen, none from an earlier case.
    lines[1] = Cp932(QStringLiteral(
        "\"2\",\"X\",\"\",0,\"\",10,\"\",0,\"\",0,6,2,4,0,0,"
        "#FALSE#,#FALSE#,#TRUE#,#FALSE#,#TRUE#,#FALSE#,#TRUE#,#FALSE#,#TRUE#,#FALSE#,#FALSE#,"
        "#TRUE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,10,"
        "\"0.100\",\"< 1 ∴O.K\",\"\",\"\",\"\",\"\",\"Ｈ\",1810,181,20,10,,0.8,0.55,8,7.59\r"));
    // Slot 2's record carries a stale "0.100" verdict that must not reach the screen.
    root->write("DataFile/J_Kobari.text", lines.join('\n') + "\n");
    // The caption and tick make slot 2 count as stored, so selecting it loads that record.
    f->book().setCaption(2, QStringLiteral("X"));
    f->book().setTick(2, 1);
    f->slotOption(2)->setValue(true);
    EXPECT_EQ(ui.lastText(), QStringLiteral("2番目の計算データ「X」は入力値のチェックを通らないため、判定を表示しません。\n"
                                            "梁の種類を選択してください。"));
    // The stored type's option is selected but its button is hidden.
    EXPECT_TRUE(f->opt("opt3")->value());
    EXPECT_TRUE(f->opt("opt3")->button()->isHidden());
    // Its sketch: the wall at A and the pin at B.
    for (int n : {101, 105, 106, 107}) EXPECT_FALSE(f->widget(QStringLiteral("Line%1").arg(n).toUtf8().constData())->isHidden()) << n;
    for (int n : {102, 103, 104}) EXPECT_TRUE(f->widget(QStringLiteral("Line%1").arg(n).toUtf8().constData())->isHidden()) << n;
    // No verdict is shown, neither the stored one nor slot 1's.
    for (const char* l : {"lbl2", "lbl3", "lbl5", "lbl8", "lbl9"}) EXPECT_TRUE(f->label(l)->caption().isEmpty()) << l;
    // Recomputing gives slot 2 the NotComputable fault seen in the calculation tests.
    f->Keisan_P11();
    EXPECT_FALSE(BeamResultArrays()[2].valid);
    EXPECT_EQ(BeamResultArrays()[2].fault, BeamFault::NotComputable);
}

TEST_F(SecondaryBeamFilesTest, TheItemFileGoesOnlyWhenTheEmptyResultIsClickedWithNoStoredBeam) {
    storeUniformCase();
    f->cmd("cmd_C")->click();  // under change: caption kept, tick off
    // Typing into L clears the shown result, so lbl2 becomes empty.
    QTest::keyClick(f->box("txt_L"), Qt::Key_5);
    ASSERT_TRUE(f->label("lbl2")->caption().isEmpty());
    // The click on the empty result is made while slot 1 is under change, so the file and the
    // form2 tick stay.
    QTest::mouseClick(f->label("lbl2"), Qt::LeftButton);
    EXPECT_TRUE(root->exists("DataFile/J_Kobari.text"));  // a beam under change keeps it
    EXPECT_EQ(main->form2()->tick(ItemId::Kobari)->value(), 1);

    // Calculated and stored again, then deleted: the last beam takes the file.
    f->cmd("cmd1")->click();
    f->cmd("cmd_H")->click();
    // Deleting the only stored beam removes the item file, clears the form2 tick and resets the
    // options.
    f->cmd("cmd_E")->click();
    EXPECT_FALSE(root->exists("DataFile/J_Kobari.text"));
    EXPECT_EQ(main->form2()->tick(ItemId::Kobari)->value(), 0);
    EXPECT_TRUE(f->opt("opt1")->value() && f->opt("opt_h")->value());
}

TEST_F(SecondaryBeamFilesTest, AMalformedItemFileIsReportedAndChangesNothing) {
    storeUniformCase();
    QList<QByteArray> lines = itemLines();
    // The section row field moves from 10 to 70.
    lines[0].replace(",10,\"4.190\"", ",70,\"4.190\"");  // no row 70 among the H-sections
    root->write("DataFile/J_Kobari.text", lines.join('\n') + "\n");
    // A copy is taken before reading, to show that a failed read leaves the case book as it was.
    const auto records = CaseBookOf(ItemId::Kobari).records;
    ui.shown.clear();
    EXPECT_FALSE(f->Yomitori());
    // Exactly one message appears, and it names the file.
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.shown[0].text.contains(QStringLiteral("J_Kobari.text")));
    EXPECT_EQ(CaseBookOf(ItemId::Kobari).records, records);
}

// The stored section row must lie within its family's list: the last row
// reads, one past it is refused, whichever family the record names.
TEST_F(SecondaryBeamFilesTest, AStoredSectionRowIsCheckedAgainstItsFamilysLength) {
    using namespace kobari;
    storeUniformCase();
    const CaseRecord stored = CaseBookOf(ItemId::Kobari).records[0];
    struct Family {
        int option;
        SectionFamily family;
    };
    for (const Family& fam : {Family{F_OptH, SectionFamily::h}, Family{F_OptI, SectionFamily::i},
                              Family{F_OptRm2, SectionFamily::rm2}}) {
        // FamilyRows gives the family's row count. rows − 1 and −1 pass, while rows and −2 are
        // refused.
        const double rows = static_cast<double>(FamilyRows(fam.family).size());
        for (const auto& [row, ok] : {std::pair{rows - 1, true}, {rows, false}, {-1.0, true}, {-2.0, false}}) {
            CaseRecord r = stored;
            // The field constants count from 1, hence o − 1. Only the family's own option is true.
            for (int o = F_OptH; o <= F_OptFlat; ++o) r[o - 1] = o == fam.option;
            r[F_Cbo1 - 1] = row;
            EXPECT_EQ(f->CheckRecord(r).isEmpty(), ok) << fam.option << " row " << row;
        }
    }
}
