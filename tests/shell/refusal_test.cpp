// A store or delete the program refuses, or a slot it cannot open, leaves the
// window as it was: what was typed, the job, the slot shown; a window that
// can only read says so while it is open; each refusal names its command.
#include <QDir>
#include <QFile>
#include <QPointer>
#include <cerrno>
#include <memory>
#include <utility>

#include "common/cp932.h"
#include "common/recording_surface.h"
#include "common/textfile.h"
#include "test_form_shell.h"
#include "support/exclusive_open.h"
#include "support/other_program.h"

class RefusalTest : public TestFormShellTest {
protected:
    // The job "J" closed and picked again where its lock file cannot be
    // made: opened to read and print only.
    void pickJToRead() {
        main->FileNew();
        SetWriteFaultHook([](const QString& path, WriteStep step, int) {
            return !(path.endsWith(QLatin1String("J.lock")) && step == WriteStep::Open);
        });
        pickAndEnter(QStringLiteral("J"));
        SetWriteFaultHook(nullptr);
    }
};

// Whatever the reason a store or delete is refused, the window stays on the
// job with what was typed in the form, the cases it showed and the job's
// lock; no message promises a form that is then dropped.
TEST_F(RefusalTest, ARefusedStoreOrDeleteKeepsWhatWasTypedAndTheJob) {
    enum class Cause { JobFileUtf8, JobFileSpoiled, JobFileRemoved, ItemFileSpoiled, ItemFileReadOnly, NotHeld, FullDisk };
    struct Row {
        const char* name;
        Cause cause;
    };
    const Row rows[] = {
        {"job file re-saved as UTF-8", Cause::JobFileUtf8},  {"job file spoiled", Cause::JobFileSpoiled},
        {"job file removed", Cause::JobFileRemoved},         {"item file spoiled", Cause::ItemFileSpoiled},
        {"item file read-only", Cause::ItemFileReadOnly},     {"opened to read", Cause::NotHeld},
        {"full disk", Cause::FullDisk},
    };
    int n = 0;
    for (const Row& r : rows) {
        for (const bool deleting : {false, true}) {
            SCOPED_TRACE(std::string(r.name) + (deleting ? " / delete" : " / store"));
            const QString job = QStringLiteral("R%1").arg(++n);
            const QString itemRel = QStringLiteral("DataFile/%1_Moya.text").arg(job);
            TestItemForm* f = jobWithTwoCases(job);
            ASSERT_TRUE(f) << allSaid().toStdString();
            if (r.cause == Cause::NotHeld) {
                // Opened again where no lock can be made: to read and print.
                main->FileNew();
                SetWriteFaultHook([](const QString& path, WriteStep step, int) {
                    return !(path.endsWith(QLatin1String(".lock")) && step == WriteStep::Open);
                });
                pickAndEnter(job);
                SetWriteFaultHook(nullptr);
                f = choose(ItemId::Moya);
                ASSERT_TRUE(main->openedToRead());
            }
            // The form: a case typed and calculated, or the first case opened.
            if (deleting) {
                f->slotOption(1)->button()->click();
            } else {
                TypeTestCase(f, "3", "南面", "0.9");
            }
            ASSERT_TRUE(f->hasResult());
            const QString typedPlace = f->box("txt_N")->text();
            switch (r.cause) {
                case Cause::JobFileUtf8: root->write(job, DecodeCp932(root->bytes(job)).value().toUtf8()); break;
                case Cause::JobFileSpoiled: root->write(job, "\xFF\r\n"); break;
                case Cause::JobFileRemoved: QFile::remove(root->file(job)); break;
                case Cause::ItemFileSpoiled: root->write(itemRel, "\xFF\r\n"); break;
                case Cause::ItemFileReadOnly:
                    ASSERT_TRUE(QFile::setPermissions(root->file(itemRel), QFile::ReadOwner | QFile::ReadGroup));
                    break;
                case Cause::NotHeld: break;
                case Cause::FullDisk:
                    SetWriteFaultHook([](const QString&, WriteStep step, int) {
                        if (step != WriteStep::Write) return true;
                        errno = ENOSPC;
                        return false;
                    });
                    break;
            }
            const bool jobThere = root->exists(job);
            const QByteArray jobBytes = jobThere ? root->bytes(job) : QByteArray(), itemBytes = root->bytes(itemRel);
            ui.shown.clear();
            ui.answers = {MsgAnswer::Yes};
            f->cmd(deleting ? "cmd_E" : "cmd_H")->click();
            QCoreApplication::processEvents();
            SetWriteFaultHook(nullptr);
            ASSERT_FALSE(ui.shown.empty());
            // Nothing written.
            EXPECT_EQ(root->exists(job), jobThere);
            if (jobThere) {
                EXPECT_EQ(root->bytes(job), jobBytes);
            }
            EXPECT_EQ(root->bytes(itemRel), itemBytes);
            // Still on the job, with the form as it was.
            ASSERT_TRUE(main->hasForm2()) << allSaid().toStdString();
            EXPECT_TRUE(visible(main->form2()));
            EXPECT_FALSE(visible(start()));
            ASSERT_TRUE(main->hasItemForm(ItemId::Moya));
            ASSERT_EQ(main->itemForm(ItemId::Moya), f);
            EXPECT_TRUE(visible(f));
            EXPECT_EQ(f->box("txt_N")->text(), typedPlace);
            EXPECT_TRUE(f->hasResult());
            EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("B通り"));
            EXPECT_EQ(f->slotOption(2)->text(), QStringLiteral("北面"));
            EXPECT_EQ(State().JobName, job);
            EXPECT_EQ(root->exists(job + QStringLiteral(".lock")), r.cause != Cause::NotHeld);
            if (r.cause == Cause::JobFileUtf8) {
                // The job file changed outside, then, taken for UTF-8, could
                // not be read again.
                ASSERT_EQ(ui.shown.size(), 3u) << allSaid().toStdString();
                EXPECT_TRUE(ui.shown[0].text.contains(QStringLiteral("入力した値はそのまま残します。")));
                EXPECT_TRUE(AsksHowToRead(ui.shown[1]));
                EXPECT_TRUE(ui.shown[2].text.startsWith(
                    QStringLiteral("件名のファイル「%1」を読み込み直せませんでした。"
                                   "入力した値とケースは、このウィンドウにそのまま残しています。\n")
                        .arg(job)))
                    << ui.shown[2].text.toStdString();
                EXPECT_TRUE(ui.shown[2].text.contains(QStringLiteral("UTF-8")));
            }
            if (r.cause == Cause::JobFileRemoved) {
                // Told alone: nothing is read again, so no word of a change
                // outside that the job is read again for.
                ASSERT_EQ(ui.shown.size(), 1u) << allSaid().toStdString();
                // Worded for the command pressed, which pressed again works.
                EXPECT_EQ(ui.shown[0].text,
                          QStringLiteral("件名のファイル「%1」がなくなっています。入力した値とケースは、このウィンドウにそのまま残しています。\n")
                                  .arg(job) +
                              (deleting ? QStringLiteral("もう一度「削除」をクリックすると、ケースを削除して、"
                                                         "このウィンドウの残りのケースで件名のファイルを作り直します。")
                                        : QStringLiteral("「計算結果の保存」をクリックすると、"
                                                         "このウィンドウのケースで件名のファイルを作り直します。")));
                if (deleting) continue;
                // As it says: the next store writes the job file with every case.
                ui.shown.clear();
                f->cmd("cmd_H")->click();
                EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
                ASSERT_TRUE(root->exists(job));
                const QString written = DecodeCp932(root->bytes(job)).value();
                for (const char* c : {"B通り", "北面", "南面"})
                    EXPECT_TRUE(written.contains(QString::fromUtf8(c))) << c;
                EXPECT_TRUE(root->bytes(itemRel).contains(EncodeCp932(QStringLiteral("南面")).value()));
            }
            if (r.cause == Cause::ItemFileReadOnly)
                QFile::setPermissions(root->file(itemRel), QFile::ReadOwner | QFile::WriteOwner);
        }
    }
}

// A slot whose file is refused when clicked leaves the selection on the
// case the form shows, also where the slot clicked is the one already
// selected; neither 表示 nor a print then shows a case from memory that the
// file no longer holds.
TEST_F(RefusalTest, ARefusedSlotClickChangesNothing) {
    struct Row {
        const char* name;
        const char* job;
        bool removed;  // else re-saved as UTF-8
        bool again;    // the slot the form shows clicked again, not another
    };
    const Row rows[] = {
        {"item file re-saved as UTF-8, another slot", "S1", false, false},
        {"item file removed, another slot", "S2", true, false},
        {"item file re-saved as UTF-8, the shown slot again", "S3", false, true},
        {"item file removed, the shown slot again", "S4", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString job = QString::fromUtf8(row.job);
        const QString itemRel = QStringLiteral("DataFile/%1_Moya.text").arg(job);
        TestItemForm* f = jobWithTwoCases(job);
        ASSERT_TRUE(f);
        f->slotOption(1)->button()->click();
        ASSERT_EQ(f->box("txt_N")->text(), QStringLiteral("B通り"));
        // Slot 1 then slot 2 shown: the slot before the one shown is 1.
        if (row.again) f->slotOption(2)->button()->click();
        const int shown = row.again ? 2 : 1;
        const QString caption = row.again ? QStringLiteral("北面") : QStringLiteral("B通り");
        ASSERT_EQ(f->box("txt_N")->text(), caption);
        ASSERT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
        if (row.removed) {
            QFile::remove(root->file(itemRel));
        } else {
            root->write(itemRel, DecodeCp932(root->bytes(itemRel)).value().toUtf8());
        }
        ui.shown.clear();
        f->slotOption(2)->button()->click();
        // A file re-saved as UTF-8 that reads as Shift_JIS too is asked
        // about first.
        ASSERT_EQ(ui.shown.size(), row.removed ? 1u : 2u);
        if (!row.removed) {
            EXPECT_TRUE(AsksHowToRead(ui.shown[0]));
        }
        // The list and the form agree on the slot the form shows.
        EXPECT_EQ(f->slotOption(1)->value(), shown == 1);
        EXPECT_EQ(f->slotOption(2)->value(), shown == 2);
        EXPECT_EQ(f->book().selected(), shown);
        EXPECT_EQ(f->box("txt_N")->text(), caption);
        // 表示: nothing from memory; the file taken for UTF-8 is not asked about again.
        ui.shown.clear();
        f->cmd("cmd_I")->click();
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_TRUE(ui.lastText().startsWith(QStringLiteral("「母屋」の計算書は表示しませんでした。\n")))
            << ui.lastText().toStdString();
        if (row.removed) {
            EXPECT_EQ(ui.lastText(), QStringLiteral("「母屋」の計算書は表示しませんでした。\n"
                                                    "計算データのファイル「%1_Moya.text」がありません。")
                                         .arg(job));
        }
        PreviewWindow* p = main->previews().previews().ExistingForm24();
        EXPECT_TRUE(!p || !p->isVisible());
        // Nor a print of the shown case.
        int printers = 0;
        ui.printer = [&printers] {
            ++printers;
            return std::make_unique<RecordingSurface>();
        };
        ui.shown.clear();
        f->cmd("cmd3")->click();
        ui.printer = nullptr;
        EXPECT_EQ(printers, 0);
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_TRUE(ui.lastText().startsWith(QStringLiteral("「母屋」の計算書は印刷しませんでした。\n")));
    }
}

// The file put right again: 表示 reads it and shows the case.
TEST_F(RefusalTest, ShowAfterARepairedFileReadsItAgain) {
    TestItemForm* f = jobWithTwoCases(QStringLiteral("T"));
    ASSERT_TRUE(f);
    const QByteArray item = root->bytes("DataFile/T_Moya.text");
    root->write("DataFile/T_Moya.text", DecodeCp932(item).value().toUtf8());
    f->slotOption(1)->button()->click();
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_TRUE(AsksHowToRead(ui.shown[0]));
    root->write("DataFile/T_Moya.text", item);
    ui.shown.clear();
    f->cmd("cmd_I")->click();
    EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
    PreviewWindow* p = main->previews().previews().ExistingForm24();
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->isVisible());
}

// While the job is open to read only, the title and the item window say so;
// a job opened to be written, or none, shows the plain title.
TEST_F(RefusalTest, AWindowOpenToReadOnlySaysSoWhileItIs) {
    const QString plain = QStringLiteral("Vardenel");
    const QString readOnly = QStringLiteral("Vardenel（読み取り専用）");
    TestItemForm* f = jobWithTwoCases(QStringLiteral("J"));
    ASSERT_TRUE(f);
    EXPECT_EQ(main->windowTitle(), plain);
    EXPECT_EQ(f->lbl_k()->caption(), QStringLiteral("J"));
    EXPECT_TRUE(f->cmd("cmd_H")->toolTip().isEmpty());
    pickJToRead();
    ASSERT_EQ(ui.shown.size(), 1u);
    ui.shown.clear();
    EXPECT_EQ(main->windowTitle(), readOnly);
    f = choose(ItemId::Moya);
    EXPECT_EQ(f->lbl_k()->caption(), QStringLiteral("J（読み取り専用）"));
    const QString tip = QStringLiteral("件名「J」は、このウィンドウでは読み取りと印刷のためだけに開いているため、保存も削除もできません。");
    EXPECT_EQ(f->cmd("cmd_H")->toolTip(), tip);
    EXPECT_EQ(f->cmd("cmd_E")->toolTip(), tip);
    // Another item chosen, and back at the start screen: still so.
    EXPECT_EQ(choose(ItemId::Seppan)->lbl_k()->caption(), QStringLiteral("J（読み取り専用）"));
    main->form2()->BackToStart();
    EXPECT_EQ(main->windowTitle(), readOnly);
    // Opened again where the lock can be made: written, and the title plain.
    pickAndEnter(QStringLiteral("J"));
    EXPECT_EQ(main->windowTitle(), plain);
    f = choose(ItemId::Moya);
    EXPECT_EQ(f->lbl_k()->caption(), QStringLiteral("J"));
    EXPECT_TRUE(f->cmd("cmd_H")->toolTip().isEmpty());
    // Closed: plain.
    pickJToRead();
    ASSERT_EQ(main->windowTitle(), readOnly);
    ui.shown.clear();
    ui.answers = {MsgAnswer::Ok};
    main->MenuClose();
    ui.shown.clear();
    EXPECT_EQ(main->windowTitle(), plain);
}

// The item window's own refusal, met when a file changes after the shell's
// check and before the case book's, names the command it refused; so does
// the read again that follows, where the file changed cannot be read.
TEST_F(RefusalTest, TheCaseBooksRefusalNamesTheCommand) {
    enum class Change { Rewritten, ReadOnly, CutShort };
    struct Row {
        const char* name;
        bool jobFile;
        Change change;
    };
    const Row rows[] = {{"job file rewritten", true, Change::Rewritten},
                        {"item file made read-only", false, Change::ReadOnly},
                        {"job file cut short", true, Change::CutShort},
                        {"item file cut short", false, Change::CutShort}};
    int n = 0;
    for (const Row& r : rows) {
        for (const bool deleting : {false, true}) {
            SCOPED_TRACE(std::string(r.name) + (deleting ? " / delete" : " / store"));
            const QString job = QStringLiteral("C%1").arg(++n);
            const QString rel = r.jobFile ? job : QStringLiteral("DataFile/%1_Moya.text").arg(job);
            TestItemForm* f = jobWithTwoCases(job);
            ASSERT_TRUE(f);
            if (deleting) {
                f->slotOption(1)->button()->click();
            } else {
                TypeTestCase(f, "3", "南面", "0.9");
            }
            const QByteArray bytes = root->bytes(rel);
            bool changed = false;
            f->onBuildRecord = [&] {
                if (std::exchange(changed, true)) return;
                if (r.change == Change::ReadOnly) {
                    QFile::setPermissions(root->file(rel), QFile::ReadOwner);
                } else {
                    QFile::remove(root->file(rel));
                    root->write(rel, r.change == Change::CutShort ? bytes.left(bytes.size() / 2) : bytes);
                }
            };
            ui.shown.clear();
            f->cmd(deleting ? "cmd_E" : "cmd_H")->click();
            f->onBuildRecord = nullptr;
            QCoreApplication::processEvents();
            ASSERT_FALSE(ui.shown.empty());
            const QString file = r.jobFile ? QStringLiteral("件名のファイル「%1」").arg(job)
                                           : QStringLiteral("計算データのファイル「%1_Moya.text」").arg(job);
            const QString verb = deleting ? QStringLiteral("削除") : QStringLiteral("保存");
            if (r.change == Change::ReadOnly) {
                EXPECT_EQ(ui.shown[0].text, file + QStringLiteral("は読み取り専用のため、%1しませんでした。").arg(verb));
            } else {
                EXPECT_EQ(ui.shown[0].text, file + QStringLiteral("が、このウィンドウの外で変更されています。\n"
                                                                  "%1せずに、件名を読み込み直します。入力した値はそのまま残します。")
                                                       .arg(verb));
            }
            if (r.change == Change::CutShort) {
                // The way out: this command pressed again.
                ASSERT_EQ(ui.shown.size(), 2u) << allSaid().toStdString();
                EXPECT_TRUE(ui.shown[1].text.contains(
                    QStringLiteral("このファイルを元のファイル（バックアップやコピー）に戻してから、もう一度「%1」をクリックしてください。")
                        .arg(deleting ? QStringLiteral("削除") : QStringLiteral("計算結果の保存"))))
                    << ui.shown[1].text.toStdString();
            } else {
                EXPECT_EQ(ui.shown.size(), 1u) << allSaid().toStdString();
            }
            EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("B通り"));
            QFile::setPermissions(root->file(rel), QFile::ReadOwner | QFile::WriteOwner);
        }
    }
}

// The advice of a window opened to read: kept after a pick that opened
// nothing, and worded for the command refused.
TEST_F(RefusalTest, AReadingWindowsRefusalsKeepTheirAdvice) {
    ASSERT_TRUE(jobWithTwoCases(QStringLiteral("J")));
    ASSERT_TRUE(jobWithTwoCases(QStringLiteral("K")));
    pickJToRead();
    TestItemForm* f = choose(ItemId::Moya);
    // Another window holds K: its pick opens nothing, and J stays open.
    OtherProgram other(root->file("K"));
    ASSERT_TRUE(other.locked());
    main->form2()->BackToStart();
    ui.shown.clear();
    pickAndEnter(QStringLiteral("K"));
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_TRUE(ui.shown[0].text.startsWith(QStringLiteral("件名「K」は、別のウィンドウで開かれています。")));
    start()->opt2()->setValue(true);
    start()->txt_Kenmei()->setText(QStringLiteral("J"));
    start()->Calculate();
    ASSERT_TRUE(visible(f));
    const QString lockFile = QDir::toNativeSeparators(root->file("J.lock"));
    const QString again = QStringLiteral("ロックファイル「%1」を作成できるようにしてから（ディスクの空きを作るなど）、"
                                         "起動画面の「既計算建物の再計算」でこの件名を選び直してください。")
                              .arg(lockFile);
    TypeTestCase(f, "3", "南面", "0.9");
    ui.shown.clear();
    f->cmd("cmd_H")->click();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.lastText(), QStringLiteral("件名「J」は、このウィンドウでは読み取りと印刷のためだけに開いているため、保存しませんでした。\n"
                                            "保存するときは、") +
                                 KeepingCasesWhenPickedAgain(again));
    f->slotOption(1)->button()->click();
    ui.shown.clear();
    f->cmd("cmd_E")->click();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.lastText(), QStringLiteral("件名「J」は、このウィンドウでは読み取りと印刷のためだけに開いているため、削除しませんでした。\n"
                                            "削除するときは、") +
                                 KeepingCasesWhenPickedAgain(again));
    // As it says: the lock can be made now, and the job is picked again.
    main->form2()->BackToStart();
    ui.shown.clear();
    pickAndEnter(QStringLiteral("J"));
    EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
    f = choose(ItemId::Moya);
    f->slotOption(1)->button()->click();
    f->cmd("cmd_E")->click();
    EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
    EXPECT_TRUE(f->slotOption(1)->text().isEmpty());
}

// A new job whose lock cannot be made has nothing to read: the message says
// only that its results can be neither stored nor deleted.
TEST_F(RefusalTest, ANewJobWithoutALockIsNotSaidToBeOpenedToRead) {
    SetWriteFaultHook([](const QString& path, WriteStep step, int) {
        return !(path.endsWith(QLatin1String("N.lock")) && step == WriteStep::Open);
    });
    enterNewJob(QStringLiteral("N"));
    SetWriteFaultHook(nullptr);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_FALSE(ui.lastText().contains(QStringLiteral("読み取りと印刷")));
    EXPECT_TRUE(ui.lastText().contains(
        QStringLiteral("\n別のウィンドウでも同じ件名を使えるため、このウィンドウでは、件名「N」の計算結果は保存も削除もできません。\n"
                       "保存するときは、")))
        << ui.lastText().toStdString();
    EXPECT_TRUE(ui.lastText().endsWith(QStringLiteral("起動画面の「新規建物の計算」でこの件名をもう一度入力してください。")));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Vardenel（読み取り専用）"));
    // As it says: the lock can be made now, and the name is typed again.
    main->form2()->BackToStart();
    ui.shown.clear();
    start()->opt1()->button()->click();
    start()->txt_Kenmei()->setText(QStringLiteral("N"));
    start()->Calculate();
    EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Vardenel"));
    StoreTestCase(choose(ItemId::Moya), "1", "P1", "0.5");
    EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
    EXPECT_TRUE(root->exists("N"));
}

// Every refused store or delete whose message gives advice, that advice
// followed as written: the typed case is stored (or the case deleted) by
// the press it names, and what was typed stays in the window until then.
TEST_F(RefusalTest, EachRefusalsAdviceFollowedAsWrittenStoresTheTypedCase) {
    enum class Cause {
        JobFileCut,
        JobFileUtf8,
        ItemFileCut,
        ItemFileUtf8,
        FolderReadOnly,
        FolderNotWritable,
        OpenedToRead,
        JobFileGone,
        FullDisk
    };
    struct Row {
        const char* name;
        Cause cause;
        // What the refusal says to do, for a store and for a delete.
        const char* storeAdvice;
        const char* deleteAdvice;
    };
    const Row rows[] = {
        {"job file cut short", Cause::JobFileCut,
         "このファイルを元のファイル（バックアップやコピー）に戻してから、もう一度「計算結果の保存」をクリックしてください。",
         "このファイルを元のファイル（バックアップやコピー）に戻してから、もう一度「削除」をクリックしてください。"},
        {"job file saved as UTF-8", Cause::JobFileUtf8,
         "改行 CR LF のテキストで保存し直すか、元のファイルに戻してから、もう一度「計算結果の保存」をクリックしてください。",
         "改行 CR LF のテキストで保存し直すか、元のファイルに戻してから、もう一度「削除」をクリックしてください。"},
        {"item file cut short", Cause::ItemFileCut,
         "このファイルを元のファイル（バックアップやコピー）に戻してから、もう一度「計算結果の保存」をクリックしてください。",
         "このファイルを元のファイル（バックアップやコピー）に戻してから、もう一度「削除」をクリックしてください。"},
        {"item file saved as UTF-8", Cause::ItemFileUtf8,
         "改行 CR LF のテキストで保存し直すか、元のファイルに戻してから、もう一度「計算結果の保存」をクリックしてください。",
         "改行 CR LF のテキストで保存し直すか、元のファイルに戻してから、もう一度「削除」をクリックしてください。"},
        {"folder made read-only", Cause::FolderReadOnly,
         "フォルダが読み取り専用です。\n何も保存していません。フォルダに書き込めるようにしてから、もう一度保存してください。",
         "フォルダが読み取り専用です。\n何も削除していません。フォルダに書き込めるようにしてから、もう一度削除してください。"},
        {"folder this user may not write", Cause::FolderNotWritable,
         "フォルダに書き込む権限がありません。\n何も保存していません。フォルダに書き込めるようにしてから、もう一度保存してください。",
         "フォルダに書き込む権限がありません。\n何も削除していません。フォルダに書き込めるようにしてから、もう一度削除してください。"},
        {"opened to read, the folder writable since", Cause::OpenedToRead,
         "件名を開き直すには、「＜ 起動画面」ボタンで起動画面に戻り、「既計算建物の再計算」でこの件名を選び直して"
         "「計　算」をクリックしてください。入力した値とケースは、このウィンドウにそのまま残ります。",
         "件名を開き直すには、「＜ 起動画面」ボタンで起動画面に戻り、「既計算建物の再計算」でこの件名を選び直して"
         "「計　算」をクリックしてください。入力した値とケースは、このウィンドウにそのまま残ります。"},
        {"job file gone", Cause::JobFileGone,
         "「計算結果の保存」をクリックすると、このウィンドウのケースで件名のファイルを作り直します。",
         "もう一度「削除」をクリックすると、ケースを削除して、このウィンドウの残りのケースで件名のファイルを作り直します。"},
        {"full disk", Cause::FullDisk, "何も保存していません。ディスクに空きを作ってから、もう一度保存してください。",
         "何も削除していません。ディスクに空きを作ってから、もう一度削除してください。"},
    };
    int n = 0;
    for (const Row& r : rows) {
        for (const bool deleting : {false, true}) {
            SCOPED_TRACE(std::string(r.name) + (deleting ? " / delete" : " / store"));
            const QString job = QStringLiteral("A%1").arg(++n);
            const QString itemRel = QStringLiteral("DataFile/%1_Moya.text").arg(job);
            // Held so that a step that closes the window fails the test in
            // words instead of reaching a window that is gone.
            QPointer<TestItemForm> f = jobWithTwoCases(job);
            ASSERT_TRUE(f) << allSaid().toStdString();
            if (r.cause == Cause::OpenedToRead) {
                main->FileNew();
                SetWriteFaultHook([](const QString&, WriteStep step, int) {
                    if (step == WriteStep::Open) errno = EROFS;
                    return step != WriteStep::Open;
                });
                pickAndEnter(job);
                SetWriteFaultHook(nullptr);
                f = choose(ItemId::Moya);
                ASSERT_TRUE(f) << "the item's window did not open to read";
                ASSERT_TRUE(main->openedToRead());
            }
            if (deleting) {
                f->slotOption(1)->button()->click();
            } else {
                TypeTestCase(f, "3", "南面", "0.9");
            }
            ASSERT_TRUE(f->hasResult());
            const QString typedPlace = f->box("txt_N")->text();
            const QByteArray jobBytes = root->bytes(job), itemBytes = root->bytes(itemRel);
            switch (r.cause) {
                case Cause::JobFileCut: root->write(job, jobBytes.left(jobBytes.size() / 2)); break;
                case Cause::JobFileUtf8: root->write(job, DecodeCp932(jobBytes).value().toUtf8()); break;
                case Cause::ItemFileCut: root->write(itemRel, itemBytes.left(itemBytes.size() / 2)); break;
                case Cause::ItemFileUtf8: root->write(itemRel, DecodeCp932(itemBytes).value().toUtf8()); break;
                case Cause::FolderReadOnly:
                case Cause::FolderNotWritable:
                    SetWriteFaultHook([error = r.cause == Cause::FolderReadOnly ? EROFS : EACCES](const QString&, WriteStep step, int) {
                        if (step == WriteStep::Open) errno = error;
                        return step != WriteStep::Open;
                    });
                    break;
                case Cause::OpenedToRead: break;
                case Cause::JobFileGone: QFile::remove(root->file(job)); break;
                case Cause::FullDisk:
                    SetWriteFaultHook([](const QString&, WriteStep step, int) {
                        if (step != WriteStep::Write) return true;
                        errno = ENOSPC;
                        return false;
                    });
                    break;
            }
            ui.shown.clear();
            ui.answers = {MsgAnswer::Yes};
            f->cmd(deleting ? "cmd_E" : "cmd_H")->click();
            QCoreApplication::processEvents();
            ASSERT_FALSE(ui.shown.empty());
            ASSERT_TRUE(f) << "the refusal closed the item's window: " << allSaid().toStdString();
            const QString said = allSaid();
            EXPECT_TRUE(said.contains(QString::fromUtf8(deleting ? r.deleteAdvice : r.storeAdvice))) << said.toStdString();
            // No advice that would drop the window's cases: the job opened
            // again through the menu.
            EXPECT_FALSE(said.contains(QStringLiteral("から、件名を開き直してください。"))) << said.toStdString();

            // The advice, followed as written.
            switch (r.cause) {
                case Cause::JobFileCut:
                case Cause::JobFileUtf8: root->write(job, jobBytes); break;
                case Cause::ItemFileCut:
                case Cause::ItemFileUtf8: root->write(itemRel, itemBytes); break;
                case Cause::FolderReadOnly:
                case Cause::FolderNotWritable:
                case Cause::FullDisk: SetWriteFaultHook(nullptr); break;
                case Cause::OpenedToRead:
                    main->form2()->BackToStart();
                    ui.shown.clear();
                    pickAndEnter(job);
                    ASSERT_TRUE(ui.shown.empty()) << allSaid().toStdString();
                    ASSERT_TRUE(f) << "the job picked again closed the item's window";
                    ASSERT_FALSE(main->openedToRead());
                    ASSERT_TRUE(visible(f));
                    break;
                case Cause::JobFileGone: break;
            }
            ASSERT_TRUE(f) << "the item's window was closed";
            ASSERT_EQ(main->itemForm(ItemId::Moya), f.data());
            EXPECT_EQ(f->box("txt_N")->text(), typedPlace);
            ui.shown.clear();
            ui.answers = {MsgAnswer::Yes};
            f->cmd(deleting ? "cmd_E" : "cmd_H")->click();
            QCoreApplication::processEvents();
            EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
            ASSERT_TRUE(f) << "the second press closed the item's window: " << allSaid().toStdString();
            // Done, and written: the other cases kept.
            const QString jobText = DecodeCp932(root->bytes(job)).value_or(QString());
            const QString itemText = DecodeCp932(root->bytes(itemRel)).value_or(QString());
            EXPECT_EQ(f->book().caption(2), QStringLiteral("北面"));
            EXPECT_TRUE(jobText.contains(QStringLiteral("北面"))) << jobText.toStdString();
            EXPECT_TRUE(itemText.contains(QStringLiteral("北面")));
            if (deleting) {
                EXPECT_TRUE(f->book().caption(1).isEmpty());
                EXPECT_FALSE(jobText.contains(QStringLiteral("B通り"))) << jobText.toStdString();
                EXPECT_FALSE(itemText.contains(QStringLiteral("B通り")));
            } else {
                EXPECT_EQ(f->book().caption(3), QStringLiteral("南面"));
                EXPECT_TRUE(jobText.contains(QStringLiteral("南面"))) << jobText.toStdString();
                EXPECT_TRUE(itemText.contains(QStringLiteral("南面")));
                EXPECT_TRUE(itemText.contains(QStringLiteral("B通り")));
            }
            // Every stored case once, in both files and on the sheet.
            QStringList sheet;
            ui.printer = [&sheet]() -> std::unique_ptr<DrawingSurface> {
                struct Keep : RecordingSurface {
                    QStringList* out;
                    explicit Keep(QStringList* o) : out(o) {}
                    ~Keep() override { *out = lines(); }
                };
                return std::make_unique<Keep>(&sheet);
            };
            f->cmd("cmd2")->click();
            ui.printer = nullptr;
            EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
            const QString printed = sheet.join(QLatin1Char('\n'));
            for (const char* c : {"B通り", "北面", "南面"}) {
                const QString caption = QString::fromUtf8(c);
                const int held = deleting && caption == QStringLiteral("B通り") ? 0 : !deleting || caption != QStringLiteral("南面") ? 1 : 0;
                EXPECT_EQ(itemText.count(QStringLiteral("\"%1\"").arg(caption)), held) << c;
                EXPECT_EQ(jobText.count(caption), held) << c;
                EXPECT_EQ(printed.count(QStringLiteral("◇ ") + caption), held) << c << "\n" << printed.toStdString();
            }
            SetWriteFaultHook(nullptr);
        }
    }
}

// A job or item file another program holds open (an editor, a virus scanner,
// a backup or sync tool) is told as such, never as a spoiled file: closing
// that program and doing as the words say (the slot clicked, the command
// pressed again) reads or stores, every stored case kept.
TEST_F(RefusalTest, AFileAnotherProgramHoldsOpenIsToldAsSuchAndOnceClosedTheAdviceFollowedWorks) {
    {
        const QString probe = root->file(QStringLiteral("probe"));
        root->write(QStringLiteral("probe"), "x");
        if (!ExclusiveOpen(probe).open())
            GTEST_SKIP() << "needs an open that shares nothing with other programs, which only the Windows build has";
    }
    enum class Step { SlotClick, Store, Delete };
    struct Row {
        const char* name;
        bool itemFile;
        Step step;
        const char* said;  // %1: the file's title
    };
    const QString held = QStringLiteral("ほかのプログラム（エディタ、ウイルス対策ソフト、バックアップや同期のソフトなど）がファイルを開いています。");
    const Row rows[] = {
        {"item file, a slot clicked", true, Step::SlotClick,
         "%1を読み込めませんでした。\n%2\nそのプログラムでファイルを閉じてから、件名を開き直してください。"
         "それまでは計算結果の保存も削除もできません。"},
        {"item file, a store", true, Step::Store,
         "%1は、保存しませんでした。\n%2そのプログラムでファイルを閉じてから、もう一度「計算結果の保存」をクリックしてください。"
         "それまでは計算結果の保存も削除もできません。"},
        {"item file, a delete", true, Step::Delete,
         "%1は、削除しませんでした。\n%2そのプログラムでファイルを閉じてから、もう一度「削除」をクリックしてください。"
         "それまでは計算結果の保存も削除もできません。"},
        {"job file, a store", false, Step::Store,
         "%1は、保存しませんでした。\n%2そのプログラムでファイルを閉じてから、もう一度「計算結果の保存」をクリックしてください。"
         "それまでは計算結果の保存も削除もできません。"},
        {"job file, a delete", false, Step::Delete,
         "%1は、削除しませんでした。\n%2そのプログラムでファイルを閉じてから、もう一度「削除」をクリックしてください。"
         "それまでは計算結果の保存も削除もできません。"},
    };
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const QString job = QStringLiteral("H%1").arg(++n);
        const QString itemRel = QStringLiteral("DataFile/%1_Moya.text").arg(job);
        QPointer<TestItemForm> f = jobWithTwoCases(job);
        ASSERT_TRUE(f) << allSaid().toStdString();
        if (r.step == Step::Delete) f->slotOption(1)->button()->click();
        if (r.step == Step::Store) TypeTestCase(f, "3", "南面", "0.9");
        const QByteArray jobBytes = root->bytes(job), itemBytes = root->bytes(itemRel);
        auto press = [&] {
            ui.shown.clear();
            ui.answers = {MsgAnswer::Yes};
            switch (r.step) {
                case Step::SlotClick: f->slotOption(1)->button()->click(); break;
                case Step::Store: f->cmd("cmd_H")->click(); break;
                case Step::Delete: f->cmd("cmd_E")->click(); break;
            }
            QCoreApplication::processEvents();
        };
        {
            ExclusiveOpen other(root->file(r.itemFile ? itemRel : job));
            ASSERT_TRUE(other.open());
            const QString title = r.itemFile ? QStringLiteral("計算データのファイル「%1_Moya.text」").arg(job)
                                             : QStringLiteral("件名のファイル「%1」").arg(job);
            // Told as such, never as a spoiled or changed file; pressed
            // again while it is still held, told again.
            for (int again = 0; again < 2; ++again) {
                press();
                ASSERT_TRUE(f) << "the refusal closed the item's window: " << allSaid().toStdString();
                ASSERT_EQ(ui.shown.size(), 1u) << allSaid().toStdString();
                EXPECT_EQ(ui.shown[0].text, QString::fromUtf8(r.said).arg(title, held)) << again;
            }
        }
        EXPECT_EQ(root->bytes(job), jobBytes);
        EXPECT_EQ(root->bytes(itemRel), itemBytes);
        // The other program closed, the words followed.
        if (r.step == Step::SlotClick) {
            main->form2()->BackToStart();
            ui.shown.clear();
            pickAndEnter(job);
            ASSERT_TRUE(ui.shown.empty()) << allSaid().toStdString();
            f = choose(ItemId::Moya);
            ASSERT_TRUE(f);
        }
        press();
        EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
        ASSERT_TRUE(f);
        const QString itemText = DecodeCp932(root->bytes(itemRel)).value_or(QString());
        EXPECT_TRUE(itemText.contains(QStringLiteral("北面"))) << itemText.toStdString();
        EXPECT_EQ(itemText.contains(QStringLiteral("B通り")), r.step != Step::Delete) << itemText.toStdString();
        EXPECT_EQ(itemText.contains(QStringLiteral("南面")), r.step == Step::Store) << itemText.toStdString();
        if (r.step == Step::SlotClick) {
            EXPECT_EQ(f->box("txt_N")->text(), QStringLiteral("B通り"));
        }
    }
}

// A slot clicked while another program holds the item file open is refused
// and the form keeps the case typed on it; that program closed, 計算結果の保存
// pressed straight away (no slot clicked again, the job not picked again)
// reads the file and stores the typed case, every stored case kept once.
TEST_F(RefusalTest, AStoreRightAfterASlotClickRefusedForAHeldFileKeepsEveryCaseOnceLetGo) {
    {
        const QString probe = root->file(QStringLiteral("probe"));
        root->write(QStringLiteral("probe"), "x");
        if (!ExclusiveOpen(probe).open())
            GTEST_SKIP() << "needs an open that shares nothing with other programs, which only the Windows build has";
    }
    QPointer<TestItemForm> f = jobWithTwoCases(QStringLiteral("H"));
    ASSERT_TRUE(f) << allSaid().toStdString();
    TypeTestCase(f, "3", "南面", "0.9");
    const QString itemRel = QStringLiteral("DataFile/H_Moya.text");
    {
        ExclusiveOpen other(root->file(itemRel));
        ASSERT_TRUE(other.open());
        ui.shown.clear();
        f->slotOption(1)->button()->click();
        QCoreApplication::processEvents();
        ASSERT_EQ(ui.shown.size(), 1u) << allSaid().toStdString();
        EXPECT_TRUE(ui.shown[0].text.contains(QStringLiteral("ファイルを開いています。"))) << allSaid().toStdString();
    }
    ASSERT_TRUE(f);
    EXPECT_EQ(f->box("txt_N")->text(), QStringLiteral("南面"));
    ui.shown.clear();
    f->cmd("cmd_H")->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
    ASSERT_TRUE(f);
    const QString itemText = DecodeCp932(root->bytes(itemRel)).value_or(QString());
    const QString jobText = DecodeCp932(root->bytes(QStringLiteral("H"))).value_or(QString());
    for (const char* place : {"B通り", "北面", "南面"}) {
        EXPECT_EQ(itemText.count(QString::fromUtf8(place)), 1) << place << "\n" << itemText.toStdString();
        EXPECT_EQ(jobText.count(QString::fromUtf8(place)), 1) << place << "\n" << jobText.toStdString();
    }
    EXPECT_EQ(f->book().caption(1), QStringLiteral("B通り"));
    EXPECT_EQ(f->book().caption(2), QStringLiteral("北面"));
    EXPECT_EQ(f->book().caption(3), QStringLiteral("南面"));
}

// A new job entered where its lock could not be made: its refused store says
// to type its name again, and doing so keeps the typed case, which the next
// press stores. Another name typed instead starts afresh.
TEST_F(RefusalTest, ANewJobOpenedToReadKeepsTheTypedCaseWhenItsNameIsTypedAgain) {
    for (const bool sameName : {true, false}) {
        SCOPED_TRACE(sameName ? "the same name" : "another name");
        const QString job = sameName ? QStringLiteral("N") : QStringLiteral("M");
        main->FileNew();
        SetWriteFaultHook([](const QString&, WriteStep step, int) {
            if (step == WriteStep::Open) errno = EROFS;
            return step != WriteStep::Open;
        });
        enterNewJob(job);
        SetWriteFaultHook(nullptr);
        ASSERT_TRUE(main->openedToRead());
        TestItemForm* f = choose(ItemId::Moya);
        TypeTestCase(f, "1", "南面", "0.9");
        ui.shown.clear();
        f->cmd("cmd_H")->click();
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_TRUE(ui.lastText().endsWith(
            QStringLiteral("保存するときは、フォルダに書き込めるようにしてから、「＜ 起動画面」ボタンで起動画面に戻り、"
                           "「新規建物の計算」でこの件名をもう一度入力して「計　算」をクリックしてください。"
                           "入力した値とケースは、このウィンドウにそのまま残ります。")))
            << ui.lastText().toStdString();
        EXPECT_FALSE(root->exists(job));

        main->form2()->BackToStart();
        start()->opt1()->button()->click();
        start()->txt_Kenmei()->setText(sameName ? job : QStringLiteral("M2"));
        ui.shown.clear();
        start()->Calculate();
        EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
        EXPECT_FALSE(main->openedToRead());
        if (!sameName) {
            // A fresh job: the windows of the one left are gone.
            EXPECT_FALSE(main->hasItemForm(ItemId::Moya));
            continue;
        }
        ASSERT_TRUE(main->hasItemForm(ItemId::Moya));
        ASSERT_EQ(main->itemForm(ItemId::Moya), f);
        EXPECT_TRUE(visible(f));
        EXPECT_EQ(f->box("txt_N")->text(), QStringLiteral("南面"));
        f->cmd("cmd_H")->click();
        EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
        ASSERT_TRUE(root->exists(job));
        EXPECT_TRUE(DecodeCp932(root->bytes(job)).value_or(QString()).contains(QStringLiteral("南面")));
        EXPECT_TRUE(root->exists(job + QStringLiteral(".lock")));
    }
}

// A file put right with other content than the window last read (an older
// copy, another edit) is not written over by the press that follows: it is
// read again first, what was typed stays, and the next press stores beside
// what the file now holds.
TEST_F(RefusalTest, AFilePutRightWithOtherContentIsReadBeforeItIsWritten) {
    for (const bool jobFile : {true, false}) {
        SCOPED_TRACE(jobFile ? "job file" : "item file");
        const QString job = jobFile ? QStringLiteral("O1") : QStringLiteral("O2");
        const QString rel = jobFile ? job : QStringLiteral("DataFile/%1_Moya.text").arg(job);
        TestItemForm* f = jobWithTwoCases(job);
        ASSERT_TRUE(f) << allSaid().toStdString();
        TypeTestCase(f, "3", "南面", "0.9");
        const QByteArray whole = root->bytes(rel);
        root->write(rel, whole.left(whole.size() / 2));
        f->cmd("cmd_H")->click();
        QCoreApplication::processEvents();
        // Put right, but as another program left it: "B通り" is "C通り".
        const QByteArray other = QByteArray(whole).replace(EncodeCp932(QStringLiteral("B通り")).value(),
                                                           EncodeCp932(QStringLiteral("C通り")).value());
        ASSERT_NE(other, whole);
        root->write(rel, other);
        ui.shown.clear();
        f->cmd("cmd_H")->click();
        QCoreApplication::processEvents();
        ASSERT_EQ(ui.shown.size(), 1u) << allSaid().toStdString();
        EXPECT_TRUE(ui.lastText().contains(QStringLiteral("このウィンドウの外で変更されています"))) << ui.lastText().toStdString();
        EXPECT_EQ(root->bytes(rel), other);
        EXPECT_EQ(f->box("txt_N")->text(), QStringLiteral("南面"));
        ui.shown.clear();
        f->cmd("cmd_H")->click();
        EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
        const QString written = DecodeCp932(root->bytes(rel)).value_or(QString());
        EXPECT_TRUE(written.contains(QStringLiteral("C通り"))) << written.toStdString();
        EXPECT_TRUE(written.contains(QStringLiteral("南面"))) << written.toStdString();
    }
}

// A job's girt cases 桁行 and 梁間 stored in slots 1 and 2; the job picked
// again and a case 蔵屋敷 typed into the empty slot 3 chosen for it. Whatever
// becomes of the item file before each press of "計算結果の保存" (spoiled
// before the window ever read it, or after; put back, saved again in either
// encoding, edited, removed), and whatever each refusal advises, the press
// that stores writes every stored case the file holds and the typed case
// into slot 3: never over another case. Until then the slot chosen stays
// selected, is where the next press stores, and the file keeps its bytes.
TEST_F(RefusalTest, EveryStoredCaseStaysAndTheTypedCaseGoesIntoTheSlotChosen) {
    enum class Change { None, PutBack, Rewritten, Utf8Bom, Utf8, ShiftJisEdit, Removed };
    // What a press does: stores; refuses the file it never read whole, with
    // the way out; reads the job again (and finds the file unreadable); or
    // reads the file it never read whole and finds it unreadable still.
    enum class Press { Stores, RefusesUnread, ReadsAgain, ReadsAgainUnreadable, ReadsUnreadable };
    struct Step {
        Change change;
        Press press;
    };
    // When the file was saved as UTF-8: before the pick (the window never
    // reads it whole), not at all (read as the pick chose the item), or
    // after that read, before slot 3 is chosen.
    enum class Spoiled { BeforePick, Never, BeforeSlot };
    struct Row {
        const char* name;
        Spoiled spoiled;
        std::vector<Step> steps;
        bool edited;  // the stored file holds the edit
    };
    const Row rows[] = {
        {"never read: put back", Spoiled::BeforePick, {{Change::None, Press::RefusesUnread}, {Change::PutBack, Press::Stores}}, false},
        {"never read: saved again in Shift_JIS with an edit", Spoiled::BeforePick,
         {{Change::None, Press::RefusesUnread}, {Change::ShiftJisEdit, Press::Stores}}, true},
        {"never read: saved again as UTF-8 with a byte-order mark, then put back", Spoiled::BeforePick,
         {{Change::None, Press::RefusesUnread}, {Change::Utf8Bom, Press::ReadsUnreadable}, {Change::PutBack, Press::Stores}},
         false},
        {"never read: saved again as UTF-8 without a mark, then put back", Spoiled::BeforePick,
         {{Change::None, Press::RefusesUnread}, {Change::Utf8, Press::ReadsUnreadable}, {Change::PutBack, Press::Stores}},
         false},
        {"never read: removed, then put back", Spoiled::BeforePick,
         {{Change::None, Press::RefusesUnread}, {Change::Removed, Press::RefusesUnread}, {Change::PutBack, Press::Stores}},
         false},
        {"never read: removed, then saved in Shift_JIS with an edit", Spoiled::BeforePick,
         {{Change::None, Press::RefusesUnread}, {Change::Removed, Press::RefusesUnread}, {Change::ShiftJisEdit, Press::Stores}},
         true},
        {"read: rewritten as it was", Spoiled::Never, {{Change::Rewritten, Press::ReadsAgain}, {Change::None, Press::Stores}}, false},
        {"read: edited in Shift_JIS", Spoiled::Never, {{Change::ShiftJisEdit, Press::ReadsAgain}, {Change::None, Press::Stores}}, true},
        {"read: saved as UTF-8 with a byte-order mark, then put back", Spoiled::Never,
         {{Change::Utf8Bom, Press::ReadsAgainUnreadable}, {Change::PutBack, Press::Stores}}, false},
        {"read: saved as UTF-8 without a mark, then put back", Spoiled::Never,
         {{Change::Utf8, Press::ReadsAgainUnreadable}, {Change::PutBack, Press::Stores}}, false},
        {"read: saved as UTF-8, then saved again in Shift_JIS with an edit", Spoiled::Never,
         {{Change::Utf8Bom, Press::ReadsAgainUnreadable}, {Change::ShiftJisEdit, Press::ReadsAgain}, {Change::None, Press::Stores}},
         true},
        {"read: removed", Spoiled::Never, {{Change::Removed, Press::ReadsAgain}, {Change::None, Press::Stores}}, false},
        {"read, then saved as UTF-8 before the slot is chosen: put back", Spoiled::BeforeSlot,
         {{Change::None, Press::RefusesUnread}, {Change::PutBack, Press::Stores}}, false},
        {"read, then saved as UTF-8 before the slot is chosen: saved again in Shift_JIS with an edit", Spoiled::BeforeSlot,
         {{Change::None, Press::RefusesUnread}, {Change::ShiftJisEdit, Press::ReadsAgain}, {Change::None, Press::Stores}}, true},
    };
    const QString file = QStringLiteral("計算データのファイル「%1_Doubuti.text」");
    const QString advice = QStringLiteral("元のファイルに戻してから、もう一度「計算結果の保存」をクリックしてください。");
    const QByteArray edit = EncodeCp932(QStringLiteral("梁間")).value(), edited = EncodeCp932(QStringLiteral("梁間北")).value();
    // The cases stored with no refusal: what every row's files must hold at the end.
    auto storeThree = [&](const QString& job, bool third) {
        main->FileNew();
        ui.shown.clear();
        enterNewJob(job);
        TestItemForm* f = choose(ItemId::Doubuti);
        storeCase(f, "5.1", "桁行", "0.5");
        storeCase(f, "5.2", "梁間", "0.6");
        if (third) {
            f->slotOption(3)->button()->click();
            storeCase(f, "5.3", "蔵屋敷", "0.7");
        }
        main->FileNew();
        EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
    };
    storeThree(QStringLiteral("対照"), true);
    const QByteArray wholeJob = root->bytes(QStringLiteral("対照")),
                     wholeItem = root->bytes(QStringLiteral("DataFile/対照_Doubuti.text"));
    ASSERT_TRUE(wholeItem.contains(EncodeCp932(QStringLiteral("蔵屋敷")).value()));
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString job = QStringLiteral("倉庫棟%1").arg(++n);
        const QString itemRel = QStringLiteral("DataFile/%1_Doubuti.text").arg(job);
        storeThree(job, false);
        const QByteArray two = root->bytes(itemRel);
        const QByteArray utf8 = DecodeCp932(two).value().toUtf8();
        const QString what = file.arg(job);
        if (row.spoiled == Spoiled::BeforePick) root->write(itemRel, "\xEF\xBB\xBF" + utf8);
        pickAndEnter(job);
        QPointer<TestItemForm> f = choose(ItemId::Doubuti);
        ASSERT_TRUE(f);
        ASSERT_EQ(ui.shown.size(), row.spoiled == Spoiled::BeforePick ? 1u : 0u) << allSaid().toStdString();
        EXPECT_EQ(f->book().selected(), row.spoiled == Spoiled::BeforePick ? 0 : 1);
        if (row.spoiled == Spoiled::BeforeSlot) root->write(itemRel, "\xEF\xBB\xBF" + utf8);
        // The empty slot 3 chosen for the new case: it opens, or its file is
        // refused; either way it is where the case goes.
        ui.shown.clear();
        f->slotOption(3)->button()->click();
        ASSERT_EQ(ui.shown.size(), row.spoiled == Spoiled::Never ? 0u : 1u) << allSaid().toStdString();
        // The value typed as the engineer types it: each key an edit of the form.
        f->box("txt_o")->setText(QStringLiteral("5.3"));
        f->box("txt_N")->setText(QStringLiteral("蔵屋敷"));
        f->box("txt_v")->clear();
        QTest::keyClicks(f->box("txt_v"), QStringLiteral("0.7"));
        f->cmd("cmd1")->click();
        ASSERT_TRUE(f->hasResult());
        for (const Step& step : row.steps) {
            switch (step.change) {
                case Change::None: break;
                case Change::PutBack: root->write(itemRel, two); break;
                case Change::Rewritten:
                    QFile::remove(root->file(itemRel));
                    root->write(itemRel, two);
                    break;
                case Change::Utf8Bom: root->write(itemRel, "\xEF\xBB\xBF" + utf8); break;
                case Change::Utf8: root->write(itemRel, utf8); break;
                case Change::ShiftJisEdit: root->write(itemRel, QByteArray(two).replace(edit, edited)); break;
                case Change::Removed: QFile::remove(root->file(itemRel)); break;
            }
            const QByteArray lying = root->exists(itemRel) ? root->bytes(itemRel) : QByteArray("<none>");
            // Where the next press stores: the slot chosen.
            ASSERT_TRUE(f);
            EXPECT_EQ(f->book().selected(), 3);
            bool reopen = false;
            EXPECT_EQ(f->book().storeTarget(&reopen), 3);
            EXPECT_TRUE(f->slotOption(3)->value());
            EXPECT_EQ(f->box("txt_N")->text(), QStringLiteral("蔵屋敷"));
            ui.shown.clear();
            f->cmd("cmd_H")->click();
            QCoreApplication::processEvents();
            ASSERT_TRUE(f) << allSaid().toStdString();
            if (step.press == Press::Stores) {
                EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
                continue;
            }
            // Refused: nothing written, whatever it says.
            EXPECT_EQ(root->exists(itemRel) ? root->bytes(itemRel) : QByteArray("<none>"), lying);
            switch (step.press) {
                case Press::Stores: break;
                case Press::RefusesUnread:
                    ASSERT_EQ(ui.shown.size(), 1u) << allSaid().toStdString();
                    EXPECT_TRUE(ui.shown[0].text.startsWith(
                        what + QStringLiteral("は読み込めなかったファイルのため、内容を失わないよう保存しませんでした。\n")))
                        << ui.shown[0].text.toStdString();
                    EXPECT_TRUE(ui.shown[0].text.contains(advice)) << ui.shown[0].text.toStdString();
                    break;
                case Press::ReadsAgain:
                case Press::ReadsAgainUnreadable:
                    ASSERT_EQ(ui.shown.size(), step.press == Press::ReadsAgain ? 1u : 2u) << allSaid().toStdString();
                    EXPECT_EQ(ui.shown[0].text, what + QStringLiteral("が、このウィンドウの外で変更されています。\n"
                                                                      "保存せずに、件名を読み込み直します。入力した値はそのまま残します。"));
                    if (step.press == Press::ReadsAgain) break;
                    EXPECT_TRUE(ui.shown[1].text.startsWith(what + QStringLiteral("を読み込めませんでした。\n文字コードが UTF-8 になっています。")))
                        << ui.shown[1].text.toStdString();
                    EXPECT_TRUE(ui.shown[1].text.contains(advice)) << ui.shown[1].text.toStdString();
                    break;
                case Press::ReadsUnreadable:
                    ASSERT_EQ(ui.shown.size(), 1u) << allSaid().toStdString();
                    EXPECT_TRUE(ui.shown[0].text.startsWith(what + QStringLiteral("を読み込めませんでした。\n文字コードが UTF-8 になっています。")))
                        << ui.shown[0].text.toStdString();
                    EXPECT_TRUE(ui.shown[0].text.contains(advice)) << ui.shown[0].text.toStdString();
                    break;
            }
        }
        // Every case: 桁行 and 梁間 as the file held them, 蔵屋敷 in slot 3.
        EXPECT_EQ(root->bytes(itemRel), row.edited ? QByteArray(wholeItem).replace(edit, edited) : wholeItem);
        EXPECT_EQ(root->bytes(job), wholeJob);
        EXPECT_EQ(f->book().selected(), 3);
        EXPECT_EQ(f->book().tick(3), 1);
        EXPECT_EQ(f->book().caption(1), QStringLiteral("桁行"));
        EXPECT_EQ(f->book().caption(3), QStringLiteral("蔵屋敷"));
    }
}

// A case stored meanwhile, outside this window, in the empty slot chosen for
// the typed case (the job's files replaced by those of another copy): the
// press reads the job again, and that case is not the engineer's to write
// over. No slot stays selected, and the next press stores the typed case in
// a free slot, every other case kept as the files hold them.
TEST_F(RefusalTest, ACaseStoredOutsideInTheSlotChosenIsKeptAndTheTypedCaseTakesAFreeSlot) {
    // The files as the other copy left them, and as they end.
    auto stored = [&](const QString& job, std::initializer_list<std::pair<const char*, const char*>> cases) {
        main->FileNew();
        ui.shown.clear();
        enterNewJob(job);
        TestItemForm* f = choose(ItemId::Moya);
        for (const auto& [no, place] : cases) storeCase(f, no, place, "0.5");
        main->FileNew();
        EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
        return std::pair{root->bytes(job), root->bytes(QStringLiteral("DataFile/%1_Moya.text").arg(job))};
    };
    const auto outside = stored(QStringLiteral("K3"), {{"1", "B通り"}, {"2", "北面"}, {"3", "東面"}});
    const auto four = stored(QStringLiteral("K4"), {{"1", "B通り"}, {"2", "北面"}, {"3", "東面"}, {"4", "南面"}});
    stored(QStringLiteral("J"), {{"1", "B通り"}, {"2", "北面"}});
    pickAndEnter(QStringLiteral("J"));
    TestItemForm* f = choose(ItemId::Moya);
    f->slotOption(3)->button()->click();
    ASSERT_EQ(f->book().selected(), 3);
    TypeTestCase(f, "4", "南面", "0.5");
    root->write(QStringLiteral("J"), outside.first);
    root->write(QStringLiteral("DataFile/J_Moya.text"), outside.second);
    ui.shown.clear();
    f->cmd("cmd_H")->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(ui.shown.size(), 1u) << allSaid().toStdString();
    EXPECT_TRUE(ui.shown[0].text.contains(QStringLiteral("このウィンドウの外で変更されています"))) << ui.shown[0].text.toStdString();
    EXPECT_EQ(f->slotOption(3)->text(), QStringLiteral("東面"));
    EXPECT_EQ(f->book().selected(), 0);
    bool reopen = false;
    EXPECT_EQ(f->book().storeTarget(&reopen), 4);
    EXPECT_EQ(f->box("txt_N")->text(), QStringLiteral("南面"));
    // The value typed again, key by key, and calculated: it puts no case
    // under change.
    f->box("txt_v")->clear();
    QTest::keyClicks(f->box("txt_v"), QStringLiteral("0.5"));
    f->cmd("cmd1")->click();
    EXPECT_EQ(f->book().tick(3), 1);
    ui.shown.clear();
    f->cmd("cmd_H")->click();
    EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
    EXPECT_EQ(root->bytes(QStringLiteral("J")), four.first);
    EXPECT_EQ(root->bytes(QStringLiteral("DataFile/J_Moya.text")), four.second);
    EXPECT_EQ(f->book().selected(), 4);
}
