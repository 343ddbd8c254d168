/*
 * Drives the start screen (Form19), the navigator (Form2) and the version box through the running
 * program, and checks what shows, where it sits, and which messages come. Messages are recorded in
 * ui.shown rather than put on screen, and questions take their answers from ui.answers. A job is
 * entered either with enterNewJob or by the start screen's Calculate, after which State() holds
 * the job name, folder and current item. Job files are written straight into root, so the list,
 * delete and name-refusal paths all read real files in the data folder.
 */
#include <QDir>
#include <QFile>

#include "common/fonts.h"
#include "job/job_file.h"
#include "support/release.h"
#include "shell_fixture.h"
#include "shell/version_box.h"
#include "support/file_calls.h"

// The default start screen: opt1 set, the name box framed and open for typing, the job list
// disabled, and of the three hints only lbl3 shown.
TEST_F(ShellTest, StartsInTheNewBuildingMode) {
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Vardenel"));
    Form19* s = start();
    EXPECT_TRUE(visible(s));
    // The start screen's sub-window sits at the MDI area's top-left corner.
    EXPECT_EQ(posTwips(s), QPoint(0, 0));
    EXPECT_TRUE(s->opt1()->value());
    EXPECT_FALSE(s->opt2()->value());
    EXPECT_TRUE(s->txt_Kenmei()->hasFrame());
    EXPECT_TRUE(s->txt_Kenmei()->isEnabled());
    EXPECT_FALSE(s->File1()->isEnabled());
    EXPECT_FALSE(s->control("lbl3")->isHidden());
    EXPECT_TRUE(s->control("lbl1")->isHidden());
    EXPECT_TRUE(s->control("lbl2")->isHidden());
}

TEST_F(ShellTest, EnteringANewJobShowsOnlyTheNavigator) {
    // A valid name raises no message, swaps the start screen for the navigator at the origin, and
    // records the name in State().
    enterNewJob("A");
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_FALSE(visible(start()));
    EXPECT_TRUE(visible(main->form2()));
    EXPECT_EQ(posTwips(main->form2()), QPoint(0, 0));
    // No item form is visible until its option is chosen; on failure the streamed text names the
    // form.
    for (const DesignItem& it : DesignItems()) EXPECT_FALSE(visible(main->itemForm(it.id))) << it.form;
    EXPECT_EQ(State().JobName, QStringLiteral("A"));
}

TEST_F(ShellTest, ChoosingPurlinsShowsItsFormWithSlotOneAndTheJobName) {
    enterNewJob("A");
    main->form2()->option(ItemId::Moya)->button()->click();
    ItemForm* f = main->itemForm(ItemId::Moya);
    EXPECT_TRUE(visible(f));
    // 1815 twips is 121 pixels at 15 twips each, so the item form sits to the right of the
    // navigator's corner, at the top.
    EXPECT_EQ(posTwips(f), QPoint(1815, 0));
    EXPECT_EQ(f->selectedSlot(), 1);
    // None of these case buttons can be used yet on a fresh form of a new job.
    for (const char* b : {"cmd_H", "cmd_I", "cmd_C", "cmd_E", "cmd2", "cmd3"}) EXPECT_FALSE(f->cmd(b)->isEnabled()) << b;
    EXPECT_EQ(f->lbl_k()->caption(), QStringLiteral("A"));
    // Purlins carry item number 4 and letter m in the shared state.
    EXPECT_EQ(State().CurrentItemNo, 4);
    EXPECT_EQ(State().CurrentItemLetter, QStringLiteral("m"));

    // Stairs leave the item number as it was.
    main->form2()->option(ItemId::Stairs)->button()->click();
    EXPECT_EQ(State().CurrentItemNo, 4);
    EXPECT_EQ(State().CurrentItemLetter, QStringLiteral("s"));
    // Choosing another item hides the form shown before.
    EXPECT_FALSE(visible(f));
    EXPECT_TRUE(visible(main->itemForm(ItemId::Stairs)));
}

TEST_F(ShellTest, BackToStartKeepsModeAndNameAndReturnsToTheItem) {
    enterNewJob("A");
    main->form2()->option(ItemId::Doubuti)->button()->click();
    // Back to the start screen from an open item: the navigator and the item form both hide.
    main->form2()->BackToStart();
    EXPECT_TRUE(visible(start()));
    EXPECT_FALSE(visible(main->form2()));
    EXPECT_FALSE(visible(main->itemForm(ItemId::Doubuti)));
    EXPECT_TRUE(start()->opt1()->value());
    EXPECT_EQ(start()->txt_Kenmei()->text(), QStringLiteral("A"));
    // The current folder stays the data folder root.
    EXPECT_EQ(State().CurrentFolder, root->path());

    // Calculate with the same mode and name goes straight back in, reopening the last item at its
    // former place.
    start()->Calculate();
    EXPECT_TRUE(visible(main->form2()));
    EXPECT_TRUE(visible(main->itemForm(ItemId::Doubuti)));
    EXPECT_EQ(posTwips(main->itemForm(ItemId::Doubuti)), QPoint(1815, 0));
}

TEST_F(ShellTest, EmptyNameIsRefusedInEveryMode) {
    // Calculate with no name typed: exactly one error, the start screen stays, and no navigator is
    // ever created.
    start()->Calculate();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("件名を入力又は選択してください。"));
    EXPECT_EQ(ui.shown[0].title, QStringLiteral("エラーメッセージ"));
    EXPECT_TRUE(visible(start()));
    EXPECT_FALSE(main->hasForm2());
}

// The refusal names what the typed name holds that no name may, then the
// whole rule, so that the next name typed is not refused again.
TEST_F(ShellTest, NamesThatAreNotOneFileNameAreRefusedAndWriteNothing) {
    // The fixed last part of every refusal message, stating the whole naming rule.
    const QString rule = QStringLiteral(
        "件名には \\ / : * ? \" < > | と「.」（件名のファイルには拡張子を付けません）、制御文字、"
        "Shift_JIS（CP932）で表せない文字は使えません。末尾の空白と「DataFile」という名前も使えません。"
        "CON、CONIN$、CONOUT$、PRN、AUX、NUL、COM0～COM9、LPT0～LPT9 も、Windows ではファイルの名前にできないため使えません（大文字と小文字は区別しません）。");
    struct Row {
        QString name;
        const char* found;  // the line between the first and the rule
    };
    // Each row pairs a typed name with the middle line that names what breaks the rule. Marks are
    // quoted once each, in typing order; a reserved name is echoed as typed, with its case kept.
    const Row rows[] = {
        {QStringLiteral("a/b"), "「/」は件名に使えません。"},
        {QStringLiteral("a\\b"), "「\\」は件名に使えません。"},
        {QStringLiteral("x:y"), "「:」は件名に使えません。"},
        {QStringLiteral("a*"), "「*」は件名に使えません。"},
        {QStringLiteral("q?"), "「?」は件名に使えません。"},
        {QStringLiteral("\"q\""), "「\"」は件名に使えません。"},
        {QStringLiteral("<a>"), "「<」「>」は件名に使えません。"},
        {QStringLiteral("p|q"), "「|」は件名に使えません。"},
        // Job files have no extension.
        {QStringLiteral("a.b"), "「.」は件名に使えません。"},
        {QStringLiteral("."), "「.」は件名に使えません。"},
        {QStringLiteral(".."), "「.」は件名に使えません。"},
        {QStringLiteral("a "), "末尾の空白は件名に使えません。"},
        {QStringLiteral("tab\tname"), "制御文字は件名に使えません。"},
        {QStringLiteral("del\x7f"), "制御文字は件名に使えません。"},
        {QStringLiteral("DataFile"), "「DataFile」という名前は件名に使えません。"},
        {QStringLiteral("datafile"), "「datafile」という名前は件名に使えません。"},
        // Names Windows keeps for its devices: no file of that name can be
        // made there, whatever its case, and a job folder moves between systems.
        {QStringLiteral("CON"), "「CON」という名前は件名に使えません。"},
        {QStringLiteral("prn"), "「prn」という名前は件名に使えません。"},
        {QStringLiteral("Aux"), "「Aux」という名前は件名に使えません。"},
        {QStringLiteral("NUL"), "「NUL」という名前は件名に使えません。"},
        {QStringLiteral("COM1"), "「COM1」という名前は件名に使えません。"},
        {QStringLiteral("com0"), "「com0」という名前は件名に使えません。"},
        {QStringLiteral("LPT9"), "「LPT9」という名前は件名に使えません。"},
        {QStringLiteral("CONIN$"), "「CONIN$」という名前は件名に使えません。"},
        {QStringLiteral("conout$"), "「conout$」という名前は件名に使えません。"},
        // A port's superscript digit, which CP932 cannot hold: both are said.
        {QStringLiteral("COM\u00B9"), "Shift_JIS（CP932）で表せない文字「¹」、「COM¹」という名前は件名に使えません。"},
        {QStringLiteral("lpt\u00B3"), "Shift_JIS（CP932）で表せない文字「³」、「lpt³」という名前は件名に使えません。"},
        {QStringLiteral("母屋😀"), "Shift_JIS（CP932）で表せない文字「😀」は件名に使えません。"},
        // An invisible character is named by its code.
        {QStringLiteral("梁\u00A0😀1😀"), "Shift_JIS（CP932）で表せない文字「［U+00A0］」「😀」は件名に使えません。"},
        // Every kind at once, each mark once, in the order typed.
        {QStringLiteral("柱:1/2.3/4\t😀 "), "「:」「/」「.」、制御文字、Shift_JIS（CP932）で表せない文字「😀」、末尾の空白は件名に使えません。"},
    };
    // Each name goes through the full new-job entry. The expected text joins the fixed first line,
    // the row's line and the rule with newlines.
    for (const Row& r : rows) {
        const std::string trace = r.name.toStdString();
        SCOPED_TRACE(trace);
        // Cleared for each row, so the single expected message comes from this name alone.
        ui.shown.clear();
        enterNewJob(r.name);
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].text,
                  QStringLiteral("件名に使用できない文字が含まれています。\n") + QString::fromUtf8(r.found) + '\n' + rule);
        EXPECT_EQ(ui.shown[0].title, QStringLiteral("エラーメッセージ"));
        EXPECT_TRUE(visible(start()));
        // Pending events are processed so that any focus change still queued has happened before
        // focusName() is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(focusName(), QStringLiteral("txt_Kenmei"));
        EXPECT_TRUE(start()->txt_Kenmei()->selectedText().isEmpty());  // caret at the start
        EXPECT_EQ(start()->txt_Kenmei()->cursorPosition(), 0);
    }
    // Only the devices' very names: these are files on Windows.
    for (const char* name : {"CONIN", "CONOUT$1", "COM10", "LPT", "AUX1", "NUL$"})
        EXPECT_EQ(JobNameRefusal(QString::fromLatin1(name), JobNameUse::New), QString()) << name;
    // A lone half of a surrogate pair (a cut paste) is named by its code.
    EXPECT_EQ(JobNameRefusal(QStringLiteral("a") + QChar(0xD800)).section('\n', 1, 1),
              QStringLiteral("Shift_JIS（CP932）で表せない文字「［U+D800］」は件名に使えません。"));
    // No refused name left a file in the data folder.
    EXPECT_EQ(QDir(root->path()).entryList(QDir::Files), QStringList());
    EXPECT_FALSE(main->hasForm2());
}

// Nor in another case: on Windows and exFAT the two are one file, and a
// job folder is carried there.
TEST_F(ShellTest, ANewJobMayNotTakeAnExistingJobsName) {
    // A job file of eleven " 0 \r\n" lines, the same content the other job tests use.
    writeJob("Ab", QByteArray(" 0 \r\n").repeated(11));
    for (const char* name : {"Ab", "ab", "AB", "aB"}) {
        SCOPED_TRACE(name);
        ui.shown.clear();
        // The list is read again before each entry, so the existing file is known.
        start()->RefreshList();
        enterNewJob(QString::fromUtf8(name));
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.lastText(), QStringLiteral("その件名は既に使われています。"));
        EXPECT_TRUE(visible(start()));
        // After the refused entry, only the original file is in the folder.
        EXPECT_EQ(QDir(root->path()).entryList(QDir::Files), QStringList{QStringLiteral("Ab")});
    }
}

// A job file the engineer made hidden (Windows' attribute) is left out of
// the list, as any hidden file is: a new job of its name is refused with
// why it is not listed and how to show it; followed, the job is listed and
// opens.
TEST_F(ShellTest, ANewJobNamedAsAHiddenJobFileSaysSoAndHowToShowIt) {
    writeJob("Ab", QByteArray(" 0 \r\n").repeated(11));
    // When the attribute cannot be set, the test is skipped rather than run without a hidden file.
    if (!SetHiddenAttribute(root->file("Ab"), true)) GTEST_SKIP() << "Windows' hidden attribute";
    start()->RefreshList();
    // The hidden job file is not listed.
    EXPECT_EQ(start()->File1()->count(), 0);
    for (const char* name : {"Ab", "ab"}) {
        SCOPED_TRACE(name);
        ui.shown.clear();
        enterNewJob(QString::fromUtf8(name));
        ASSERT_EQ(ui.shown.size(), 1u);
        // %1 is the job file's full path with native separators, in both places it appears.
        EXPECT_EQ(ui.lastText(),
                  QStringLiteral("その件名は既に使われています。\n"
                                 "件名のファイル「%1」は隠しファイルのため、一覧に表示されていません。\n"
                                 "別の件名を入力してください。この件名の計算データを開くときは、エクスプローラーで隠しファイルを表示し、"
                                 "ファイル「%1」のプロパティで「隠しファイル」のチェックを外し、Vardenel を起動し直してから、"
                                 "「既計算建物の再計算」でこの件名を選んでください。")
                      .arg(QDir::toNativeSeparators(root->file("Ab"))));
        EXPECT_TRUE(visible(start()));
        // Counting hidden files too, Ab is still the only file, so the refusal wrote nothing.
        EXPECT_EQ(QDir(root->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Ab")});
    }
    ASSERT_TRUE(SetHiddenAttribute(root->file("Ab"), false));
    // The list is read when the start screen loads, at the next start: a
    // click of 既計算建物の再計算 alone does not read it again.
    start()->opt2()->setValue(true);
    EXPECT_EQ(start()->File1()->count(), 0);
    // Load reads the folder again; choosing re-calculation afterwards lists the job that is no
    // longer hidden.
    start()->Load();
    start()->opt2()->setValue(true);
    ASSERT_EQ(start()->File1()->count(), 1);
    ui.shown.clear();
    start()->File1()->setCurrentRow(0);
    start()->Calculate();
    // Picking the listed job and calculating opens it without any message.
    EXPECT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
    EXPECT_EQ(State().JobName, QStringLiteral("Ab"));
    EXPECT_TRUE(visible(main->form2()));
}

TEST_F(ShellTest, DeletingAJobRemovesExactlyItsFiles) {
    const QByteArray job = QByteArray(" 0 \r\n").repeated(11);
    writeJob("A", job);
    writeJob("A_B", job);
    // DataFile holds A's item files beside A_B's and two others that share the A_ prefix, so the
    // delete must tell them apart.
    for (const char* f : {"DataFile/A_Moya.text", "DataFile/A_Kobari.text", "DataFile/A_B_Moya.text",
                          "DataFile/A_Other.text", "DataFile/A_B.text"})
        root->write(f, "x");
    // What the program knows of each job's files.
    for (const char* f : {".A.own-files", ".A_B.own-files"}) root->write(f, "Vardenel job's own files 1\r\nnext\t1\r\n");
    start()->RefreshList();
    // In delete mode, selecting a row asks the question and deletes on Yes.
    start()->opt3()->setValue(true);
    // cmd1 is disabled while the delete mode is chosen.
    EXPECT_TRUE(start()->control("cmd1")->isEnabled() == false);
    // The next question is answered Yes.
    ui.answers = {MsgAnswer::Yes};
    QListWidget* list = start()->File1();
    ASSERT_EQ(list->count(), 2);
    // Only selecting the row triggers both the question and the delete.
    list->setCurrentRow(0);  // "A"
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("削除しますか？"));
    EXPECT_EQ(ui.shown[0].title, QStringLiteral("Vardenel"));
    EXPECT_EQ(ui.shown[0].defaultButton, MsgAnswer::Yes);
    // Exactly one beep is recorded for the question.
    EXPECT_EQ(ui.beeps, 1);
    // A's job file, its two item files and its own-files list are gone; everything of A_B and the
    // unrelated A_ files remain.
    EXPECT_FALSE(root->exists("A"));
    EXPECT_FALSE(root->exists("DataFile/A_Moya.text"));
    EXPECT_FALSE(root->exists("DataFile/A_Kobari.text"));
    EXPECT_FALSE(root->exists(".A.own-files"));
    for (const char* kept :
         {"A_B", "DataFile/A_B_Moya.text", "DataFile/A_Other.text", "DataFile/A_B.text", ".A_B.own-files"})
        EXPECT_TRUE(root->exists(kept)) << kept;
    // The list is refreshed to the remaining job, and the name box is emptied.
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("A_B"));
    EXPECT_TRUE(start()->txt_Kenmei()->text().isEmpty());

    // "No" keeps the job and the picked name.
    ui.answers = {MsgAnswer::No};
    // Answered No: the job stays, and the picked name is put into the name box.
    list->setCurrentRow(0);
    EXPECT_EQ(ui.lastText(), QStringLiteral("削除しますか？"));
    EXPECT_TRUE(root->exists("A_B"));
    EXPECT_EQ(start()->txt_Kenmei()->text(), QStringLiteral("A_B"));
}

TEST_F(ShellTest, ModeSwitchesSetTheNameBoxAndHints) {
    Form19* s = start();
    // Delete mode entered from the new-building mode keeps the name box enabled but drops its
    // frame and disables cmd1.
    s->opt3()->setValue(true);
    EXPECT_TRUE(s->txt_Kenmei()->isEnabled());  // from the new-building mode: stays enabled
    EXPECT_FALSE(s->txt_Kenmei()->hasFrame());
    EXPECT_FALSE(s->control("cmd1")->isEnabled());
    // Re-calculation mode closes the name box to typing, enables the list and shows the lbl2 hint.
    s->opt2()->setValue(true);
    EXPECT_FALSE(s->txt_Kenmei()->isEnabled());
    EXPECT_TRUE(s->File1()->isEnabled());
    EXPECT_FALSE(s->control("lbl2")->isHidden());
    s->opt3()->setValue(true);
    EXPECT_FALSE(s->txt_Kenmei()->isEnabled());  // from re-calculation: stays disabled
    s->opt2()->setValue(true);
    // With nothing picked in the list, Calculate refuses with the same words as for an empty name.
    s->Calculate();
    EXPECT_EQ(ui.lastText(), QStringLiteral("件名を入力又は選択してください。"));
    // Focus is expected on the list, though having no focused widget at all is also accepted.
    EXPECT_TRUE(s->File1()->hasFocus() || QApplication::focusWidget() == nullptr);
}

TEST_F(ShellTest, MenuQuestionsHaveTheirTextsButtonsAndTitles) {
    // Cancel to the close question keeps the start screen.
    ui.answers = {MsgAnswer::Cancel};
    main->MenuClose();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("閉じてもよろしいですか？"));
    EXPECT_EQ(ui.shown[0].title, QStringLiteral("確認"));
    EXPECT_EQ(ui.shown[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(ui.shown[0].defaultButton, MsgAnswer::Cancel);
    EXPECT_EQ(ui.shown[0].icon, MsgIcon::Question);
    EXPECT_TRUE(main->hasForm19());

    // MenuEnd asks Yes/No with No as the default. No leaves ended at 0; Yes ends the program once.
    ui.answers = {MsgAnswer::No};
    main->MenuEnd();
    EXPECT_EQ(ui.shown[1].text, QStringLiteral("終了してもよろしいですか？"));
    EXPECT_EQ(ui.shown[1].title, QStringLiteral("確認"));
    EXPECT_EQ(ui.shown[1].buttons, MsgButtons::YesNo);
    EXPECT_EQ(ui.shown[1].defaultButton, MsgAnswer::No);
    EXPECT_EQ(ended, 0);
    ui.answers = {MsgAnswer::Yes};
    main->MenuEnd();
    EXPECT_EQ(ended, 1);

    ui.answers = {MsgAnswer::No};
    // Closing the main window asks its own wording (half-width "?", title Vardenel, Yes as
    // default); No makes close() return false.
    EXPECT_FALSE(main->close());
    EXPECT_EQ(ui.lastText(), QStringLiteral("終了してもよろしいですか?"));
    EXPECT_EQ(ui.shown.back().title, QStringLiteral("Vardenel"));
    EXPECT_EQ(ui.shown.back().defaultButton, MsgAnswer::Yes);
    EXPECT_EQ(ended, 1);

    ui.answers = {MsgAnswer::No};
    // The start screen's End asks the same full-width question as MenuEnd and ends only on Yes.
    start()->End();
    EXPECT_EQ(ui.lastText(), QStringLiteral("終了してもよろしいですか？"));
    EXPECT_EQ(ended, 1);
    ui.shown.clear();
    start()->End();  // default answer is No
    EXPECT_EQ(ui.lastText(), QStringLiteral("終了してもよろしいですか？"));
    EXPECT_EQ(ended, 1);
    ui.shown.clear();
    ui.answers = {MsgAnswer::Yes};
    start()->End();
    EXPECT_EQ(ui.lastText(), QStringLiteral("終了してもよろしいですか？"));
    EXPECT_EQ(ended, 2);
}

TEST_F(ShellTest, CloseThenNewShowsAFreshStartScreenWithoutMode) {
    enterNewJob("A");
    main->form2()->option(ItemId::Moya)->button()->click();
    // Ok to the close question removes the start screen, the navigator and the open item form.
    ui.answers = {MsgAnswer::Ok};
    main->MenuClose();
    EXPECT_EQ(ui.lastText(), QStringLiteral("閉じてもよろしいですか？"));
    EXPECT_FALSE(main->hasForm19());
    EXPECT_FALSE(main->hasForm2());
    EXPECT_FALSE(main->hasItemForm(ItemId::Moya));
    // FileNew builds a start screen with no mode chosen, an unframed but enabled name box, and
    // lbl3 hidden.
    main->FileNew();
    Form19* s = start();
    EXPECT_TRUE(visible(s));
    EXPECT_FALSE(s->opt1()->value() || s->opt2()->value() || s->opt3()->value());
    EXPECT_FALSE(s->txt_Kenmei()->hasFrame());
    EXPECT_TRUE(s->txt_Kenmei()->isEnabled());
    EXPECT_TRUE(s->control("lbl3")->isHidden());
    // A typed name enters the job as in the new-building mode.
    s->txt_Kenmei()->setText("B");
    s->Calculate();
    EXPECT_TRUE(visible(main->form2()));
}

TEST_F(ShellTest, NavigatorCaptionsAndOrder) {
    enterNewJob("A");
    Form2* nav = main->form2();
    const char* captions[] = {"折       板", "母    屋", "胴    縁", "間    柱", "耐 風 梁",
                              "デッキプレート", "小    梁", "水平ブレース", "階      段"};
    // prevTop starts at -1 so the first button passes; each later button must sit strictly lower,
    // in DesignItems() order.
    int prevTop = -1, i = 0;
    for (const DesignItem& it : DesignItems()) {
        QAbstractButton* b = nav->option(it.id)->button();
        EXPECT_EQ(b->text(), QString::fromUtf8(captions[i++]));
        EXPECT_GT(b->y(), prevTop);
        prevTop = b->y();
        // Every tick starts at zero for a new job.
        EXPECT_EQ(nav->tick(it.id)->value(), 0);
    }
    EXPECT_EQ(static_cast<QPushButton*>(nav->control("cmd1"))->text(), QStringLiteral("＜ 起動画面"));
    // opt_sn is hidden, although it leads the Tab order checked in the next test.
    EXPECT_TRUE(nav->control("opt_sn")->isHidden());
}

// The navigator's Tab order goes over the options, then the ticks (the
// secondary beam's after the stair's), then the button; each option has
// its designed font.
TEST_F(ShellTest, NavigatorTabOrderAndFonts) {
    enterNewJob("A");
    Form2* nav = main->form2();
    QStringList chain;
    // The walk starts at opt_sn and follows the focus chain, keeping only named, Tab-focusable
    // widgets inside the navigator. The cap of 100 stops a chain that never comes back to its
    // start.
    QWidget* first = nav->control("opt_sn");
    QWidget* w = first;
    do {
        if (!w->objectName().isEmpty() && nav->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
            chain << w->objectName();
        w = w->nextInFocusChain();
    } while (w != first && chain.size() < 100);
    // Everything after the first cmd1 is cut off, so only the order up to the button is compared.
    EXPECT_EQ(chain.join(' ').section(QStringLiteral(" cmd1"), 0, 0) + QStringLiteral(" cmd1"),
              QStringLiteral("opt_sn opt_wi opt_y opt_m opt_d opt_h opt_t opt_p opt_b opt_s opt_k "
                             "chk_sn chk_wi chk_y chk_m chk_d chk_h chk_t chk_p chk_b chk_s chk_k cmd1"));
    const struct {
        ItemId id;
        const char* family;
        double points;
    } fonts[] = {{ItemId::Seppan, "ＭＳ Ｐゴシック", 9.75}, {ItemId::Moya, "ＭＳ ゴシック", 9.75},
                 {ItemId::Dekki, "ＭＳ ゴシック", 9},        {ItemId::Stairs, "ＭＳ Ｐゴシック", 9.75},
                 {ItemId::Kobari, "ＭＳ ゴシック", 9.75}};
    for (const auto& f : fonts) {
        const QFont font = nav->option(f.id)->button()->font();
        // The family is compared with what FormFont gives for the designed name, not with the name
        // itself.
        EXPECT_EQ(font.family(), FormFont(QString::fromUtf8(f.family), f.points).family()) << Item(f.id).form;
        EXPECT_EQ(font.pointSizeF(), f.points) << Item(f.id).form;
    }
}

TEST_F(ShellTest, VersionBoxShowsNameAndVersion) {
    Form22 box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("バージョン情報"));
    // The name and version are separated by a full-width space.
    EXPECT_EQ(box.findChild<QLabel*>("Label1")->text(), QStringLiteral("Vardenel　Version 1.08"));
    // The second line tells this release from an older copy's.
    const QString release = ChangeLogRelease();
    // The release must be found, or the second line could not tell copies apart.
    ASSERT_FALSE(release.isEmpty());
    EXPECT_EQ(box.findChild<QLabel*>("Label2")->text(), QStringLiteral("リリース ") + release);
    // Both lines must fit their labels' widths in the labels' own fonts.
    for (const char* name : {"Label1", "Label2"}) {
        auto* l = box.findChild<QLabel*>(name);
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width()) << name;
    }
    auto* ok = box.findChild<QPushButton*>("cmd1");
    EXPECT_EQ(ok->text(), QStringLiteral("ＯＫ"));
    box.show();
    // Escape leaves the box open; only the OK button closes it.
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_TRUE(box.isVisible());
    ok->click();
    EXPECT_FALSE(box.isVisible());
}

TEST_F(ShellTest, TheJobListShowsOnlyExtensionlessDataFiles) {
    writeJob("A", QByteArray(" 0 \r\n").repeated(11));
    writeJob("B.txt", "x");
    writeJob(".hidden", "x");
    start()->RefreshList();
    // Of the three files, only the one with no extension and no leading dot is listed.
    ASSERT_EQ(start()->File1()->count(), 1);
    EXPECT_EQ(start()->File1()->item(0)->text(), QStringLiteral("A"));
}
