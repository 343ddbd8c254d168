/*
 * Drives a job through the shell's windows and checks what reaches the disk and the screen: stored
 * cases, deletes, reopening, refused files, printing and the preview. JobTest builds on ShellTest
 * and registers the test item forms, so each item window that choose() opens is a TestItemForm the
 * tests can click and type into. Each test starts a job with enterNewJob or writeJob before
 * choosing an item, then compares the bytes under root with the expected lines. The fake ui
 * records messages, printer dialogs and print documents. SetWriteFaultHook makes chosen write
 * steps fail, and each test sets it back to nullptr itself.
 */
#include <QFile>
#include <QMenuBar>
#include <QTest>
#include <QUrl>

#include "common/recording_surface.h"
#include "common/textfile.h"
#include "job/job_file.h"
#include "shell/guide.h"
#include "shell/preview_host.h"
#include "shell/preview_window.h"
#include "shell_fixture.h"
#include "support/road.h"
#include "test_item_form.h"

namespace {
// Puts CR LF after every line, the last one too, so crlf({" 0 ", ""}) gives " 0 \r\n\r\n", the
// same form the program writes job files in.
QByteArray crlf(std::initializer_list<const char*> lines) {
    QByteArray b;
    for (const char* l : lines) b += QByteArray(l) + "\r\n";
    return b;
}
}  // namespace

class JobTest : public ShellTest {
protected:
    // The job file written as the job's ticks and books now are.
    static bool writeDraftedJobFile() {
        // True only when drafting gave no reason (why is empty) and WriteTextFile returned no
        // error text, so a refused draft fails the test instead of leaving old bytes on disk.
        const JobFileDraft draft = DraftJobFile();
        return draft.why.isEmpty() && WriteTextFile(draft.path, draft.lines).isEmpty();
    }
    void SetUp() override {
        // RegisterTestForms runs after ShellTest::SetUp; the unchecked static_casts in form() and
        // choose() assume the forms it registers are the ones built.
        ShellTest::SetUp();
        RegisterTestForms();
    }
    // Returns the window the main window already holds for the item without choosing it, so it
    // does not make that item current.
    TestItemForm* form(ItemId id) { return static_cast<TestItemForm*>(main->itemForm(id)); }
    TestItemForm* choose(ItemId id) { return AppFixture::choose<TestItemForm>(id); }
    // Types a case, calculates and stores it.
    void storeCase(TestItemForm* f, const char* no, const char* place, const char* value) {
        StoreTestCase(f, no, place, value);
    }
};

TEST_F(JobTest, StoringACaseWritesTheItemFileAndTheJobFile) {
    enterNewJob("A");
    TestItemForm* f = choose(ItemId::Moya);
    storeCase(f, "1.1", "Y1通り", "0.5");
    EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("Y1通り"));
    EXPECT_EQ(f->slotTick(1)->value(), 1);
    EXPECT_EQ(main->form2()->tick(ItemId::Moya)->value(), 1);

    // The item file has 8 records, each ending in CR LF, so splitting on '\n' gives 9 pieces and
    // the last one is empty.
    QByteArray item = root->bytes("DataFile/A_Moya.text");
    QList<QByteArray> lines = item.split('\n');
    ASSERT_EQ(lines.size(), 9);  // 8 lines, each ending in CR LF
    // The place name is compared as the raw bytes the item file stores, not as UTF-8 text.
    EXPECT_TRUE(lines[0].startsWith("\"1.1\",\"Y1\x92\xca\x82\xe8\",0.5,\"0.500\","));
    // Each of the 7 unused records is 46 commas and the CR, which makes 47 empty fields.
    for (int i = 1; i < 8; ++i) EXPECT_EQ(lines[i], QByteArray(46, ',') + "\r");

    storeCase(f, "1.2", "Y2", "2");  // slot 1 is ticked: the first free slot takes it
    EXPECT_EQ(f->selectedSlot(), 2);
    EXPECT_EQ(root->bytes("A"),
              crlf({" 0 ", " 0 ", " 1 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", "Y1\x92\xca\x82\xe8",
                    "Y2", "", "", "", "", "", "", " 1 ", " 1 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 "}));
}

TEST_F(JobTest, SavingPrefersAFreeSlotOverACaseUnderChange) {
    enterNewJob("A");
    TestItemForm* f = choose(ItemId::Moya);
    storeCase(f, "1", "P1", "0.5");
    storeCase(f, "2", "P2", "0.6");  // into slot 2, now selected
    // cmd_C puts slot 1 under change, which clears its tick.
    f->slotOption(1)->setValue(true);
    f->cmd("cmd_C")->click();        // slot 1 under change
    EXPECT_EQ(f->slotTick(1)->value(), 0);
    f->slotOption(2)->setValue(true);
    f->box("txt_o")->setText("3");
    f->box("txt_N")->setText("P3");
    f->box("txt_v")->setText("0.7");
    f->cmd("cmd1")->click();
    // The selected slot 2 is ticked, so cmd_H must find another slot. It takes the first free one,
    // slot 3, and leaves slot 1, which is under change, still holding P1.
    f->book().setTick(2, 1);          // slot 2 selected and ticked
    f->cmd("cmd_H")->click();
    EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("P1"));
    EXPECT_EQ(f->slotOption(3)->text(), QStringLiteral("P3"));
    EXPECT_TRUE(f->IsStoredCase(1));
    EXPECT_EQ(FieldText(f->book().records[0][1]), QStringLiteral("P1"));
}

TEST_F(JobTest, EditingAStoredCaseKeepsTheItemFile) {
    enterNewJob("A");
    TestItemForm* f = choose(ItemId::Moya);
    storeCase(f, "1", "P1", "0.5");
    ASSERT_TRUE(root->exists("DataFile/A_Moya.text"));
    // The item file and the navigator's tick stay as they were; only the form's results and its
    // slot tick change.
    f->Hyouji_3();  // an edit clears the results and puts the case under change
    EXPECT_TRUE(f->label("lbl2")->caption().isEmpty());
    EXPECT_EQ(f->slotTick(1)->value(), 0);
    EXPECT_TRUE(root->exists("DataFile/A_Moya.text"));
    EXPECT_EQ(main->form2()->tick(ItemId::Moya)->value(), 1);
}

TEST_F(JobTest, DeletingTheOnlyCaseDeletesTheItemFileAndTheBlock) {
    enterNewJob("A");
    TestItemForm* f = choose(ItemId::Moya);
    storeCase(f, "1", "P1", "0.5");
    f->cmd("cmd_E")->click();
    EXPECT_FALSE(root->exists("DataFile/A_Moya.text"));
    EXPECT_EQ(main->form2()->tick(ItemId::Moya)->value(), 0);
    // With its last case gone, the purlin block leaves the job file, which keeps just the 11 tick
    // lines, all zero.
    EXPECT_EQ(root->bytes("A"), QByteArray(" 0 \r\n").repeated(11));
    EXPECT_TRUE(f->slotOption(1)->text().isEmpty());
}

TEST_F(JobTest, AFailedWriteWhileDeletingKeepsTheCaseAndItsFile) {
    enterNewJob("A");
    TestItemForm* f = choose(ItemId::Moya);
    storeCase(f, "1", "P1", "0.5");
    const QByteArray before = root->bytes("DataFile/A_Moya.text");
    // The hook returns false only at the Write step, so every data write fails while the other
    // steps go ahead.
    SetWriteFaultHook([](const QString&, WriteStep step, int) { return step != WriteStep::Write; });
    f->cmd("cmd_E")->click();
    SetWriteFaultHook(nullptr);
    // Only the first line of the message is compared, since the reason the program adds follows
    // after a line break.
    EXPECT_EQ(ui.lastText().left(ui.lastText().indexOf('\n')),
              QStringLiteral("件名のファイル「A」を書き換えられなかったため、ケースを削除できませんでした。"));
    EXPECT_EQ(root->bytes("DataFile/A_Moya.text"), before);
    EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("P1"));
    EXPECT_EQ(f->slotTick(1)->value(), 1);
    EXPECT_EQ(main->form2()->tick(ItemId::Moya)->value(), 1);
}

TEST_F(JobTest, AJobFileRoundTripsByteForByte) {
    enterNewJob("J");
    storeCase(choose(ItemId::Seppan), "1", "折板A", "0.3");
    TestItemForm* m = choose(ItemId::Moya);
    storeCase(m, "2", " lead, \"quoted\" ", "0.4");
    const QByteArray written = root->bytes("J");
    QList<QByteArray> lines = written.split('\n');
    // 11 tick lines, two blocks of 16 lines, and the empty piece after the final CR LF give 44.
    ASSERT_EQ(lines.size(), 11 + 16 + 16 + 1);
    EXPECT_EQ(lines[2], QByteArray(" 1 \r"));   // purlins
    EXPECT_EQ(lines[10], QByteArray(" 1 \r"));  // folded plates
    EXPECT_EQ(lines[11], QByteArray("\x90\xdc\x94\xc2" "A\r"));  // folded-plate block first
    // The caption keeps its spaces, comma and quotes as typed, with no quoting added in the job
    // file.
    EXPECT_EQ(lines[27], QByteArray(" lead, \"quoted\" \r"));

    // Pick it for re-calculation, then store again: identical bytes.
    main->form2()->BackToStart();
    // opt2 selects re-calculation, and making row 0 current reads that job into the windows.
    start()->opt2()->setValue(true);
    start()->File1()->setCurrentRow(0);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(State().CurrentItemNo, 4);  // the last block read that has a number
    TestItemForm* again = form(ItemId::Moya);
    EXPECT_EQ(again->slotOption(1)->text(), QStringLiteral(" lead, \"quoted\" "));
    EXPECT_EQ(again->slotTick(1)->value(), 1);
    EXPECT_TRUE(main->form2()->tick(ItemId::Seppan)->value() == 1);
    start()->Calculate();
    EXPECT_TRUE(visible(main->form2()));
    // Writing the file again from the cases that were read must give the same bytes as the first
    // write.
    ASSERT_TRUE(writeDraftedJobFile());
    EXPECT_EQ(root->bytes("J"), written);
}

TEST_F(JobTest, PickingAJobBuildsNoItemWindowUntilTheItemIsChosen) {
    enterNewJob("J");
    storeCase(choose(ItemId::Seppan), "1", "折板A", "0.3");
    storeCase(choose(ItemId::Moya), "2", "P2", "0.4");
    const QByteArray written = root->bytes("J");
    main->FileNew();
    start()->opt2()->setValue(true);
    start()->File1()->setCurrentRow(0);
    start()->Calculate();
    // Reading the job and calculating builds no item window; every DesignItems entry is checked.
    for (const DesignItem& it : DesignItems()) EXPECT_FALSE(main->hasItemForm(it.id)) << it.form;
    // The job file is written from the cases alone, byte for byte.
    ASSERT_TRUE(writeDraftedJobFile());
    EXPECT_EQ(root->bytes("J"), written);
    for (const DesignItem& it : DesignItems()) EXPECT_FALSE(main->hasItemForm(it.id)) << it.form;

    TestItemForm* f = choose(ItemId::Moya);
    EXPECT_TRUE(visible(f));
    EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("P2"));
    EXPECT_EQ(f->slotTick(1)->value(), 1);
    // The window built on choosing comes from the stored case: slot 1 is selected and its result
    // 0.400 is shown.
    EXPECT_EQ(f->selectedSlot(), 1);
    EXPECT_EQ(f->label("lbl2")->caption(), QStringLiteral("0.400"));
    for (const DesignItem& it : DesignItems()) {
        if (it.id != ItemId::Moya) {
            EXPECT_FALSE(main->hasItemForm(it.id)) << it.form;
        }
    }
}

TEST_F(JobTest, TheEngineersClickOnASlotsTickGoesIntoTheJob) {
    enterNewJob("T");
    TestItemForm* f = choose(ItemId::Moya);
    storeCase(f, "1", "P1", "0.5");
    // Slot 1 shows its case; the engineer unticks it: the next store
    // replaces it instead of taking a free slot.
    QTest::mouseClick(f->slotTick(1), Qt::LeftButton);
    EXPECT_EQ(f->book().tick(1), 0);
    f->box("txt_N")->setText(QStringLiteral("P1b"));
    f->cmd("cmd1")->click();
    f->cmd("cmd_H")->click();
    EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("P1b"));
    EXPECT_EQ(f->slotOption(2)->text(), QString());
    EXPECT_EQ(f->slotTick(1)->value(), 1);
}

// The navigator's boxes show the job's ticks: a click on one changes
// neither the box nor the job file, and a navigator built again shows them.
// The boxes show the job's ticks; a box ticked or unticked by hand is what
// the next job-file write stores, and decides whether the item's block is
// written.
TEST_F(JobTest, TheNavigatorsTicksShowTheJobsAndAClickIsStoredByTheNextWrite) {
    // The first tick line ticked and no blocks, then picked for re-calculation.
    writeJob("N", QByteArray(" 1 \r\n") + QByteArray(" 0 \r\n").repeated(10));  // the snow entry ticked
    start()->RefreshList();
    start()->opt2()->setValue(true);
    start()->File1()->setCurrentRow(0);
    start()->Calculate();
    storeCase(choose(ItemId::Moya), "1", "P1", "0.5");
    Form2* nav = main->form2();
    EXPECT_EQ(nav->tick(ItemId::Moya)->value(), 1);
    EXPECT_EQ(static_cast<TickBox*>(nav->control("chk_sn"))->value(), 1);
    const QByteArray before = root->bytes("N");
    // Both clicks change only the boxes; the file keeps its bytes until the next store writes it.
    QTest::mouseClick(nav->tick(ItemId::Doubuti), Qt::LeftButton);
    QTest::mouseClick(static_cast<TickBox*>(nav->control("chk_sn")), Qt::LeftButton);
    EXPECT_EQ(nav->tick(ItemId::Doubuti)->value(), 1);
    EXPECT_EQ(root->bytes("N"), before);  // nothing written at once

    storeCase(choose(ItemId::Seppan), "2", "Y1", "0.3");
    QList<QByteArray> lines = root->bytes("N").split('\n');
    // 11 tick lines, folded plates and purlins with 16 lines each, girts with 20 (10 captions and
    // 10 ticks), plus the empty piece.
    ASSERT_EQ(lines.size(), 11 + 16 + 16 + 20 + 1);  // folded plates, purlins, girts (ten slots)
    EXPECT_EQ(lines[0], QByteArray(" 0 \r"));   // the snow entry, unticked by hand
    EXPECT_EQ(lines[2], QByteArray(" 1 \r"));   // purlins
    EXPECT_EQ(lines[3], QByteArray(" 1 \r"));   // girts, ticked by hand: an empty block
    EXPECT_EQ(lines[27], QByteArray("P1\r"));   // the purlin block after the folded plates'

    // The navigator is closed and built again from the job, so the ticks set by hand must come
    // back from the stored file.
    main->closeNavigator();
    nav = main->form2();
    EXPECT_EQ(nav->tick(ItemId::Moya)->value(), 1);
    EXPECT_EQ(nav->tick(ItemId::Seppan)->value(), 1);
    EXPECT_EQ(nav->tick(ItemId::Doubuti)->value(), 1);
    EXPECT_EQ(static_cast<TickBox*>(nav->control("chk_sn"))->value(), 0);
}

TEST_F(JobTest, ReopeningAJobRestoresAndRecalculatesItsCase) {
    enterNewJob("R");
    storeCase(choose(ItemId::Moya), "1", "P1", "1.5");
    main->FileNew();
    start()->opt2()->setValue(true);
    start()->File1()->setCurrentRow(0);
    start()->Calculate();
    TestItemForm* f = choose(ItemId::Moya);
    EXPECT_EQ(f->selectedSlot(), 1);
    EXPECT_EQ(f->label("lbl2")->caption(), QStringLiteral("1.500"));
    EXPECT_EQ(f->label("lbl3")->caption(), QStringLiteral("> 1 ∴NG"));
    // Opened and recalculated by the slot, then reloaded: reading the job
    // left purlins as the current item.
    EXPECT_EQ(f->calculations, 2);
    for (const char* b : {"cmd_H", "cmd_I", "cmd_C", "cmd_E", "cmd2", "cmd3"}) EXPECT_TRUE(f->cmd(b)->isEnabled()) << b;
}

TEST_F(JobTest, BadJobFilesGiveAMessageAndChangeNothing) {
    const QByteArray zeros = QByteArray(" 0 \r\n").repeated(11);
    // Trunc ticks purlins but has a single caption line where a 16-line block is needed; Two has a
    // tick of 2; Junk is 256 bytes.
    writeJob("Trunc", QByteArray(" 0 \r\n").repeated(2) + " 1 \r\n" + QByteArray(" 0 \r\n").repeated(8) + "P1\r\n");
    writeJob("Two", QByteArray(" 2 \r\n") + QByteArray(" 0 \r\n").repeated(10));
    QByteArray junk;
    // Since 131 is odd, i*131+7 modulo 256 takes each byte value exactly once over i = 0…255.
    for (int i = 0; i < 256; ++i) junk += char((i * 131 + 7) & 0xff);
    writeJob("Junk", junk);
    writeJob("Good", zeros);
    enterNewJob("Cur");
    choose(ItemId::Moya);
    main->form2()->BackToStart();
    start()->RefreshList();
    start()->opt2()->setValue(true);
    // Each bad file gives exactly one message naming it and leaves the current job's navigator and
    // purlin window in place.
    for (const char* name : {"Junk", "Trunc", "Two"}) {
        ui.shown.clear();
        QList<QListWidgetItem*> items = start()->File1()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name;
        start()->File1()->setCurrentItem(items[0]);
        ASSERT_EQ(ui.shown.size(), 1u) << name;
        EXPECT_TRUE(ui.shown[0].text.contains(QString::fromUtf8(name))) << name;
        // The job in work is untouched.
        EXPECT_TRUE(main->hasItemForm(ItemId::Moya)) << name;
        EXPECT_TRUE(main->hasForm2()) << name;
    }
}

// A CR that does not end a line would hide inside a text field.
TEST_F(JobTest, ALoneCarriageReturnInAJobFileOrAnItemFileIsRefused) {
    enterNewJob("C");
    TestItemForm* f = choose(ItemId::Moya);
    storeCase(f, "1", "P1", "0.5");
    const QByteArray job = root->bytes("C"), item = root->bytes("DataFile/C_Moya.text");
    ASSERT_TRUE(job.contains("P1\r\n"));
    ASSERT_TRUE(item.contains("\"P1\""));

    // A CR inside the quoted caption, not followed by LF, makes Yomitori refuse the whole file and
    // keep the records it had.
    root->write("DataFile/C_Moya.text", QByteArray(item).replace("\"P1\"", "\"P\r1\""));
    const auto records = f->book().records;
    ui.shown.clear();
    EXPECT_FALSE(f->Yomitori());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.shown[0].text.contains(QStringLiteral("C_Moya.text"))) << ui.shown[0].text.toStdString();
    EXPECT_EQ(f->book().records, records);
    // The good item file is written back before the job-file half of the test.
    root->write("DataFile/C_Moya.text", item);

    // Job CR has the lone CR in a caption and a good item file. Picking it gives one message
    // naming CR, and the purlin window still shows job C's P1.
    writeJob("CR", QByteArray(job).replace("P1\r\n", "P\r1\r\n"));
    root->write("DataFile/CR_Moya.text", item);
    main->form2()->BackToStart();
    start()->RefreshList();
    start()->opt2()->setValue(true);
    QList<QListWidgetItem*> items = start()->File1()->findItems("CR", Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    ui.shown.clear();
    start()->File1()->setCurrentItem(items[0]);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.shown[0].text.contains(QStringLiteral("CR"))) << ui.shown[0].text.toStdString();
    EXPECT_EQ(form(ItemId::Moya)->slotOption(1)->text(), QStringLiteral("P1"));
}

TEST_F(JobTest, AMalformedItemFileIsReportedAndTreatedAsAbsent) {
    enterNewJob("M");
    // A record the reader refuses: a message naming the file, then the form opens as if the file
    // were absent.
    root->write("DataFile/M_Moya.text", "\"1\",\"P\",abc\r\n");
    TestItemForm* f = choose(ItemId::Moya);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.shown[0].text.contains(QStringLiteral("M_Moya.text")));
    EXPECT_EQ(f->selectedSlot(), 1);
    EXPECT_TRUE(f->box("txt_N")->text().isEmpty());
    // Chosen again while current: the slot and the reload both read the
    // file, and the engineer is told once.
    f->slotOption(1)->button()->setChecked(false);
    AppFixture::choose(ItemId::Stairs);  // purlins stay the current item
    choose(ItemId::Moya);
    EXPECT_EQ(ui.shown.size(), 2u);
}

TEST_F(JobTest, ShowAndPrintNeedAStoredCase) {
    enterNewJob("S");
    TestItemForm* f = choose(ItemId::Moya);
    f->ShowSheet();
    EXPECT_EQ(ui.lastText(), QStringLiteral("計算データがありません。"));
    f->PrintSheets(true);
    EXPECT_EQ(ui.lastText(), QStringLiteral("計算データがありません。"));
    // With no stored case neither path reaches the printer dialog.
    EXPECT_EQ(ui.printerDialogs, 0);
}

TEST_F(JobTest, PrintingCancelledIsSilentAndFailureIsReported) {
    enterNewJob("P");
    TestItemForm* f = choose(ItemId::Moya);
    storeCase(f, "4.1", "P1", "0.5");
    storeCase(f, "4.2", "P2", "0.6");
    ui.shown.clear();

    // Cancelled: nothing is reloaded, recomputed or drawn. The item file
    // changed behind the form would be read by a reload.
    const auto records = f->book().records;
    const int caseNo = f->book().caseNo;
    // The item file is changed behind the form; only a print that goes ahead reads P1 as Q1.
    root->write("DataFile/P_Moya.text", QByteArray(root->bytes("DataFile/P_Moya.text")).replace("\"P1\"", "\"Q1\""));
    // Set to 1 to show that a cancelled print leaves CurrentItemNo and State().Surface as they
    // were.
    State().CurrentItemNo = 1;
    f->PrintSheets(true);
    EXPECT_EQ(ui.printerDialogs, 1);
    EXPECT_EQ(ui.printDocuments, QStringList{QStringLiteral("P_母屋")});
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(f->book().records, records);
    EXPECT_EQ(f->book().caseNo, caseNo);
    EXPECT_EQ(State().CurrentItemNo, 1);
    EXPECT_EQ(State().Surface, nullptr);

    // A printer that gives a surface lets the job go ahead: the file is read again (Q1) and
    // purlins, item 4, become current.
    ui.printer = [] { return std::make_unique<RecordingSurface>(); };
    f->PrintSheets(true);
    EXPECT_TRUE(ui.shown.empty());
    // A job that goes ahead reads the item file again first.
    EXPECT_EQ(FieldText(f->book().records[0][1]), QStringLiteral("Q1"));
    EXPECT_EQ(State().CurrentItemNo, 4);

    // A job that fails partway is aborted, never ended as if printed.
    QStringList printed;
    ui.printer = [&] {
        std::unique_ptr<DrawingSurface> s = road::RecordingPrinter(&printed)();
        // The surface fails at its second call, so the job stops partway.
        static_cast<RecordingSurface*>(s.get())->failAt(2);
        return s;
    };
    f->PrintSheets(true);
    EXPECT_EQ(ui.lastText(), QStringLiteral("印刷できませんでした。"));
    EXPECT_EQ(State().Surface, nullptr);
    ASSERT_FALSE(printed.isEmpty());
    // The failed job ends in ABORT, never ENDDOC, and State().Surface is cleared again.
    EXPECT_EQ(printed.last(), QStringLiteral("ABORT"));
    EXPECT_FALSE(printed.contains(QStringLiteral("ENDDOC")));
}

TEST_F(JobTest, PrintAllDrawsEveryStoredCaseWithHeadingAndPageBreaks) {
    enterNewJob("P");
    TestItemForm* f = choose(ItemId::Moya);
    storeCase(f, "4.1", "P1", "0.5");
    storeCase(f, "4.2", "P2", "0.6");
    QStringList lines;
    ui.printer = road::RecordingPrinter(&lines);
    f->PrintSheets(true);
    ASSERT_GE(lines.size(), 9);
    EXPECT_EQ(lines[5], QStringLiteral("T 0 1100 11 0 |            §4.1.母屋の設計|"));
    EXPECT_TRUE(lines[7].endsWith(QStringLiteral("|             ◇ P1|")));
    // Each stored case starts on its own page: NEWPAGE comes between the two cases' lines.
    EXPECT_EQ(lines[8], QStringLiteral("NEWPAGE"));
    EXPECT_TRUE(lines[9].endsWith(QStringLiteral("|             ◇ P2|")));
    EXPECT_EQ(lines.back(), QStringLiteral("ENDDOC"));
    EXPECT_EQ(State().CurrentItemNo, 4);
}

TEST_F(JobTest, ShowDrawsTheSelectedCaseOnThePreview) {
    enterNewJob("V");
    TestItemForm* f = choose(ItemId::Doubuti);
    storeCase(f, "5.1", "G1", "0.5");
    f->ShowSheet();
    PreviewWindow* p = main->previews().previews().ExistingForm24();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isVisible());
    // With a single stored case there is no next sheet, so the next action is disabled.
    EXPECT_FALSE(p->nextAction()->isEnabled());
    // While the preview is open the main menu bar shows the preview's actions; after it closes and
    // events run, the bar starts with the file menu again.
    EXPECT_EQ(main->menuBar()->actions(), p->menuActions());
    p->closeAction()->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(main->menuBar()->actions().first()->text(), QStringLiteral("ﾌｧｲﾙ(&F)"));
}

// The preview's menus stand in the bar in place of ﾍﾙﾌﾟ; F1 still opens the
// guide, pressed in the preview as the engineer reads the sheet.
TEST_F(JobTest, F1WhileAPreviewsMenusStandInTheBarOpensTheGuide) {
    enterNewJob("H");
    TestItemForm* f = choose(ItemId::Doubuti);
    storeCase(f, "5.1", "G1", "0.5");
    f->ShowSheet();
    PreviewWindow* p = main->previews().previews().ExistingForm24();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(main->menuBar()->actions(), p->menuActions());
    std::vector<QUrl> opened;
    // The recorder takes the place of the browser. It is cleared right after the key press so that
    // no later test reaches this captured vector.
    SetUrlOpener([&opened](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    p->setFocus();
    QTest::keyClick(p, Qt::Key_F1);
    SetUrlOpener({});
    // F1 opens the guide index once and shows no message, with ﾍﾙﾌﾟ missing from the bar.
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl::fromLocalFile(GuideIndex())});
    EXPECT_TRUE(ui.shown.empty());
}

TEST(JobFileReader, LinesAfterTheLastBlockAreNotReadButEverythingBeforeIs) {
    QStringList ticks;
    // Purlins ticked; the block is 8 captions with P1 first, then 8 slot ticks with slot 1 ticked.
    for (int i = 0; i < 11; ++i) ticks << (i == 2 ? " 1 " : " 0 ");  // purlins ticked
    QStringList block;
    for (int i = 0; i < 8; ++i) block << (i == 0 ? "P1" : "");
    for (int i = 0; i < 8; ++i) block << (i == 0 ? " 1 " : " 0 ");
    struct C {
        const char* situation;
        QStringList lines;
        bool ok;
    } cases[] = {
        {"exact", ticks + block, true},
        {"a trailing empty line", ticks + block + QStringList{""}, true},
        {"trailing text", ticks + block + QStringList{"x", " 7 "}, true},
        {"no block, trailing empty line", QStringList(11, " 0 ") + QStringList{""}, true},
        {"a bad tick in the block", ticks + block.mid(0, 9) + QStringList{" 2 "} + block.mid(10) + QStringList{""},
         false},
        {"a block cut short", ticks + block.mid(0, 15), false},
        {"a bad tick line", QStringList(10, " 0 ") + QStringList{"x", ""}, false},
    };
    for (const C& c : cases) {
        JobFileContent content;
        QString why;
        EXPECT_EQ(ParseJobFile(c.lines, &content, &why), c.ok) << c.situation << " " << why.toStdString();
        // The caption is checked only when the lines hold a block, that is more than 11 + 16 = 27
        // of them.
        if (c.ok && c.lines.size() > 27) { EXPECT_EQ(content.blocks[ItemId::Moya].captions.value(0), "P1"); }
    }
}

TEST_F(JobTest, AJobFileWithATrailingEmptyLineIsRead) {
    // The 11 tick lines followed by an empty line must be read with no message.
    writeJob("T", QByteArray(" 0 \r\n").repeated(11) + "\r\n");
    start()->RefreshList();
    start()->opt2()->setValue(true);
    QList<QListWidgetItem*> items = start()->File1()->findItems("T", Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    start()->File1()->setCurrentItem(items[0]);
    EXPECT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
}

TEST_F(JobTest, AStoreThatCannotBePutBackSaysItMayHaveGoneThroughAndReadsTheJobAgain) {
    enterNewJob("A");
    TestItemForm* f = choose(ItemId::Moya);
    storeCase(f, "1", "P1", "0.5");
    // The job file cannot take its name, nor the old item file its own back.
    SetWriteFaultHook([&](const QString& path, WriteStep step, int) {
        return step != WriteStep::Rename || !(path == root->file("A") || path.endsWith(QLatin1String(".old")));
    });
    ui.shown.clear();
    storeCase(f, "2", "P2", "0.6");
    SetWriteFaultHook(nullptr);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.shown[0].text.contains(QStringLiteral("「A_Moya.text」と件名のファイル「A」の保存が途中で失敗し、元に戻せませんでした")))
        << ui.shown[0].text.toStdString();
    EXPECT_TRUE(ui.shown[0].text.contains(QStringLiteral("保存されている可能性があります")));
    // The job is read again: the cut save is undone then, and said once.
    QCoreApplication::processEvents();
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_TRUE(ui.shown[1].text.contains(QStringLiteral("件名「A」の前回の保存は途中で終わっていたため、保存前の状態に戻しました")));
    f = choose(ItemId::Moya);
    EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("P1"));
    EXPECT_TRUE(f->slotOption(2)->text().isEmpty());
    // After the undo, P2 is in neither the form nor the item file, and the commit file is gone.
    EXPECT_EQ(root->bytes("DataFile/A_Moya.text").count("P2"), 0);
    EXPECT_FALSE(root->exists("A.commit"));
}
