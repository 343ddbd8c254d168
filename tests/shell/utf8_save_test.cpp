// A job's file an editor saved again in UTF-8, with captions whose UTF-8
// bytes are also CP932, is refused on every path that reads it, and its
// bytes are kept; a store or delete whose file would read as UTF-8 names the
// caption to change and writes nothing.
#include <QDirIterator>
#include <map>

#include "common/cp932.h"
#include "common/recording_surface.h"
#include "test_form_shell.h"

namespace {

const QString kWayOut = QStringLiteral(
    "このファイルを Shift_JIS（CP932）、改行 CR LF のテキストで保存し直すか、元のファイルに戻してから、"
    "件名を開き直してください。それまでは計算結果の保存も削除もできません。\n"
    "ファイルを別の場所に移したり削除したりすると、保存したケースが失われます。");
const QString kUtf8 = QStringLiteral("文字コードが UTF-8 になっています。\n");
// These captions saved as UTF-8 are CP932 too: the message says what to do
// where the file is Shift_JIS after all.
const QString kLookalike = QStringLiteral(
    "\nShift_JIS（CP932）で保存したファイルのときは、使用箇所・記号の文字の並びがたまたま UTF-8 と同じ形になっています。"
    "テキストエディタで Shift_JIS のまま、使用箇所・記号のどれかにかなや漢字を一字加えて保存してから、件名を開き直してください。");

// After a refused store or delete, what the engineer is told to do ends with
// that command pressed again, which keeps what was typed.
QString pressAgain(QString text, const char* command) {
    return text.replace(QStringLiteral("件名を開き直してください。"),
                        QStringLiteral("もう一度「%1」をクリックしてください。").arg(QString::fromUtf8(command)));
}

}  // namespace

class Utf8SaveTest : public TestFormShellTest {
protected:
    // Every file of the program folder with its bytes.
    std::map<QString, QByteArray> folder() const {
        std::map<QString, QByteArray> files;
        QDirIterator it(root->path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files[QDir(root->path()).relativeFilePath(path)] = root->bytes(QDir(root->path()).relativeFilePath(path));
        }
        return files;
    }
    bool said(const QString& text) const {
        for (size_t i = 0; i < ui.shown.size(); ++i)
            if (ui.shown[i].text == text) return true;
        return false;
    }
};

TEST_F(Utf8SaveTest, AFileSavedAsUtf8IsRefusedOnEveryPathThatReadsItAndKept) {
    enum class Path { Pick, SlotClick, Store, Delete, Print, PrintAll };
    struct Row {
        const char* name;
        bool jobFile;  // else the item file
        Path path;
    };
    // The job file is read at the pick, and again when a store or delete
    // finds it changed; the item file on every path.
    const Row rows[] = {
        {"job file / pick", true, Path::Pick},      {"job file / store", true, Path::Store},
        {"job file / delete", true, Path::Delete},  {"item file / pick", false, Path::Pick},
        {"item file / slot click", false, Path::SlotClick}, {"item file / store", false, Path::Store},
        {"item file / delete", false, Path::Delete}, {"item file / print", false, Path::Print},
        {"item file / print-all", false, Path::PrintAll},
    };
    int n = 0;
    // As re-saved, and with a character CP932 lacks typed beside a caption
    // (in CP932, "2m²" reads as "2mﾂｲ", "𠮷" as a user-defined character and
    // "ｮｷ": the file stays CP932 too).
    // The message names what CP932 lacks: no editor saves it back as it is.
    struct Typed {
        const char* text;
        const char* lacks;
    };
    const Typed typings[] = {{"A工場", ""},      {"A工場 2m²", "²"}, {"A工場10㎥", "㎥"}, {"A工場⑴", "⑴"},
                             {"㉑A工場", "㉑"}, {"𠮷A工場", "𠮷"},   {"A工場é", "é"}};
    for (const Typed& t : typings)
    for (const Row& r : rows) {
        const char* typed = t.text;
        SCOPED_TRACE(std::string(r.name) + " / " + typed);
        const QString job = QStringLiteral("U%1").arg(++n);
        const QString itemRel = QStringLiteral("DataFile/%1_Moya.text").arg(job);
        main->FileNew();
        ui.shown.clear();
        enterNewJob(job);
        TestItemForm* f = choose(ItemId::Moya);
        storeCase(f, "1", "B通り", "0.5");
        storeCase(f, "2", "北面", "0.6");
        storeCase(f, "3", "倉庫", "0.7");
        storeCase(f, "4", "A工場", "0.8");
        ASSERT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
        if (r.path == Path::Pick) main->FileNew();

        const QString rel = r.jobFile ? job : itemRel;
        const QByteArray saved = DecodeCp932(root->bytes(rel)).value().toUtf8().replace("A工場", typed);
        ASSERT_TRUE(saved.contains(typed));
        // Read as CP932, these bytes are a sound file too.
        ASSERT_TRUE(DecodeCp932(saved).has_value());
        root->write(rel, saved);
        const QByteArray jobBytes = root->bytes(job), itemBytes = root->bytes(itemRel);
        // A store or delete reads the job file again and stays on the job.
        const QString readRefusal =
            (!r.jobFile ? QStringLiteral("計算データのファイル「%1_Moya.text」を読み込めませんでした。\n").arg(job)
             : r.path == Path::Pick
                 ? QStringLiteral("「%1」は件名のファイルとして読み込めませんでした。\n").arg(job)
                 : QStringLiteral("件名のファイル「%1」を読み込み直せませんでした。"
                                  "入力した値とケースは、このウィンドウにそのまま残しています。\n")
                       .arg(job)) +
            [&] {
                const QString said =
                    kUtf8 +
                    (*t.lacks ? QStringLiteral("「%1」は Shift_JIS（CP932）にない文字です。"
                                               "Shift_JIS で保存し直すときは、先にほかの文字に置き換えてください。\n")
                                    .arg(QString::fromUtf8(t.lacks))
                              : QString()) +
                    kWayOut + kLookalike;
                return r.path == Path::Store    ? pressAgain(said, "計算結果の保存")
                       : r.path == Path::Delete ? pressAgain(said, "削除")
                                                : said;
            }();
        ui.shown.clear();

        switch (r.path) {
            case Path::Pick:
                pickAndEnter(job);
                if (!r.jobFile) f = choose(ItemId::Moya);
                break;
            case Path::SlotClick: f->slotOption(1)->button()->click(); break;
            case Path::Store:
                typeCase(f, "5", "南面", "0.9");
                f->cmd("cmd_H")->click();
                break;
            case Path::Delete:
                // Of the last case stored, which stays selected.
                f->cmd("cmd_E")->click();
                break;
            case Path::Print:
            case Path::PrintAll:
                ui.printer = [] { return std::make_unique<RecordingSurface>(); };
                f->PrintSheets(r.path == Path::PrintAll);
                ui.printer = nullptr;
                break;
        }
        QCoreApplication::processEvents();
        // A print prints nothing of the item and says so first.
        const bool print = r.path == Path::Print || r.path == Path::PrintAll;
        EXPECT_TRUE(said((print ? QStringLiteral("「母屋」の計算書は印刷しませんでした。\n") : QString()) + readRefusal))
            << ui.lastText().toStdString();
        if (print) {
            EXPECT_EQ(ui.printerDialogs, 0);
        }
        EXPECT_EQ(root->bytes(job), jobBytes);
        EXPECT_EQ(root->bytes(itemRel), itemBytes);
        if (r.jobFile) {
            // A pick opens nothing; a store or delete keeps the window on the job.
            EXPECT_EQ(main->hasForm2(), r.path != Path::Pick);
            continue;
        }
        // The item file stays refused: the next store says so and writes nothing.
        ASSERT_TRUE(main->hasItemForm(ItemId::Moya));
        if (!f->hasResult()) typeCase(f, "5", "南面", "0.9");
        ui.shown.clear();
        f->cmd("cmd_H")->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(ui.lastText(), QStringLiteral("計算データのファイル「%1_Moya.text」は読み込めなかったファイルのため、"
                                                "内容を失わないよう保存しませんでした。\n")
                                         .arg(job) +
                                     pressAgain(kWayOut, "計算結果の保存"));
        EXPECT_EQ(root->bytes(job), jobBytes);
        EXPECT_EQ(root->bytes(itemRel), itemBytes);
    }
}

// "騾ｱ" in CP932 is UTF-8 for "週": a file whose only Japanese it is would be
// refused when read, so the store or delete that would write it writes
// nothing, and says which caption to change.
TEST_F(Utf8SaveTest, AStoreOrDeleteWhoseFileWouldReadAsUtf8NamesTheCaptionAndWritesNothing) {
    const QString tail = QStringLiteral("が UTF-8 のファイルと見分けられなくなるため、");
    {
        SCOPED_TRACE("store");
        enterNewJob("K");
        TestItemForm* f = choose(ItemId::Moya);
        storeCase(f, "1", "X1", "0.5");
        const auto before = folder();
        ui.shown.clear();
        storeCase(f, "2", "騾ｱ", "0.6");
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.lastText(), QStringLiteral("使用箇所・記号「騾ｱ」を保存すると、計算データのファイル「K_Moya.text」") + tail +
                                     QStringLiteral("保存しませんでした。\n"
                                                    "使用箇所・記号の文字を変えて（かなや漢字を一字加えるなど）から、"
                                                    "保存し直してください。"));
        EXPECT_EQ(ui.shown.back().title, QStringLiteral("エラーメッセージ"));
        EXPECT_EQ(folder(), before);
        EXPECT_EQ(f->slotOption(2)->text(), QString());
        // The typed case stays; with the caption changed it is stored.
        ASSERT_TRUE(f->hasResult());
        f->box("txt_N")->setText(QStringLiteral("騾ｱ通"));
        ui.shown.clear();
        f->cmd("cmd_H")->click();
        EXPECT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
        EXPECT_EQ(f->slotOption(2)->text(), QStringLiteral("騾ｱ通"));
    }
    {
        SCOPED_TRACE("delete");
        main->FileNew();
        enterNewJob("L");
        TestItemForm* f = choose(ItemId::Moya);
        // "倉庫" is no UTF-8: beside it "騾ｱ" is stored.
        storeCase(f, "1", "倉庫", "0.5");
        storeCase(f, "2", "騾ｱ", "0.6");
        ASSERT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
        f->slotOption(1)->button()->click();
        const auto before = folder();
        f->cmd("cmd_E")->click();
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.lastText(), QStringLiteral("このケースを削除すると、計算データのファイル「L_Moya.text」") + tail +
                                     QStringLiteral("削除しませんでした。\n"
                                                    "使用箇所・記号「騾ｱ」の文字を変えて（かなや漢字を一字加えるなど）"
                                                    "保存し直してから、削除してください。"));
        EXPECT_EQ(folder(), before);
        EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("倉庫"));
        EXPECT_TRUE(f->IsStoredCase(1));
    }
}

// A Shift_JIS job file whose only Japanese lines up as UTF-8 is refused as
// UTF-8; done as its message says (a kanji added to the caption in Shift_JIS,
// the job opened again), it opens.
TEST_F(Utf8SaveTest, AShiftJisFileThatLooksUtf8OpensOnceACaptionHoldsAKanjiMore) {
    enterNewJob("K");
    storeCase(choose(ItemId::Moya), "1", "X1", "0.5");
    main->FileNew();
    const QByteArray lookalike = EncodeCp932(QStringLiteral("騾ｱ")).value();
    root->write("K", root->bytes("K").replace("X1", lookalike));
    ui.shown.clear();
    pickAndEnter("K");
    EXPECT_TRUE(said(QStringLiteral("「K」は件名のファイルとして読み込めませんでした。\n") + kUtf8 + kWayOut + kLookalike))
        << ui.lastText().toStdString();
    EXPECT_FALSE(main->hasForm2());

    root->write("K", root->bytes("K").replace(lookalike, lookalike + EncodeCp932(QStringLiteral("通")).value()));
    main->FileNew();
    ui.shown.clear();
    pickAndEnter("K");
    EXPECT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
    ASSERT_TRUE(main->hasForm2());
    EXPECT_EQ(choose(ItemId::Moya)->slotOption(1)->text(), QStringLiteral("騾ｱ通"));
}

// A file saved as UTF-8 whose only text beyond ASCII is a character CP932
// lacks ("GL⑴") is read as CP932; the store that would write a CP932 line
// beside it is refused with the UTF-8 message, writes nothing and keeps the
// typed case. Done as the message says (the character replaced, the file
// saved back in Shift_JIS, the store pressed again), the case is stored.
TEST_F(Utf8SaveTest, AStoreNeverWritesACp932LineIntoAFileThatIsUtf8) {
    for (bool jobFile : {true, false}) {
        SCOPED_TRACE(jobFile ? "job file" : "item file");
        const QString job = jobFile ? QStringLiteral("G") : QStringLiteral("H");
        const QString itemRel = QStringLiteral("DataFile/%1_Moya.text").arg(job);
        const QString rel = jobFile ? job : itemRel;
        main->FileNew();
        enterNewJob(job);
        storeCase(choose(ItemId::Moya), "1", "GL1", "0.5");
        main->FileNew();
        root->write(rel, root->bytes(rel).replace("GL1", "GL\xE2\x91\xB4"));
        ui.shown.clear();
        pickAndEnter(job);
        TestItemForm* f = choose(ItemId::Moya);
        ASSERT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
        const auto before = folder();
        typeCase(f, "2", "南面", "0.6");
        f->cmd("cmd_H")->click();
        EXPECT_EQ(ui.lastText(), (jobFile ? QStringLiteral("件名のファイル「G」を保存できませんでした。\n")
                                          : QStringLiteral("計算データのファイル「H_Moya.text」を保存できませんでした。\n")) +
                                     kUtf8 +
                                     QStringLiteral("「⑴」は Shift_JIS（CP932）にない文字です。"
                                                    "Shift_JIS で保存し直すときは、先にほかの文字に置き換えてください。\n") +
                                     pressAgain(kWayOut + kLookalike, "計算結果の保存"));
        EXPECT_EQ(folder(), before);
        EXPECT_EQ(f->slotOption(2)->text(), QString());
        EXPECT_TRUE(f->hasResult());
        EXPECT_EQ(f->box("txt_N")->text(), QStringLiteral("南面"));

        // "⑴" replaced and the file saved back in Shift_JIS, the file is
        // another: the press reads the job again, keeping what was typed, and
        // the next one stores it.
        root->write(rel, EncodeCp932(QString::fromUtf8(root->bytes(rel)).replace(QStringLiteral("⑴"), QStringLiteral("(1)")))
                             .value());
        ui.shown.clear();
        f->cmd("cmd_H")->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(ui.shown.size(), 1u) << ui.lastText().toStdString();
        EXPECT_EQ(f->box("txt_N")->text(), QStringLiteral("南面"));
        ui.shown.clear();
        f->cmd("cmd_H")->click();
        EXPECT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
        EXPECT_EQ(f->slotOption(2)->text(), QStringLiteral("南面"));
        EXPECT_TRUE(DecodeCp932(root->bytes(rel)).value().contains(QStringLiteral("GL(1)")));
    }
}

// A Shift_JIS job file whose captions all line up as UTF-8 of two-byte
// characters ("ﾆｼ" reads as "Ƽ") cannot be told from a UTF-8 save of such
// characters ("GL±0" is "GLﾂｱ0"): it is taken as the Shift_JIS it most
// likely is, and a store that adds a caption that does not line up goes
// through at once, the earlier captions kept byte for byte.
TEST_F(Utf8SaveTest, AShiftJisFileOfHalfWidthKanaThatLooksUtf8TakesANewCaption) {
    enterNewJob("K");
    TestItemForm* f = choose(ItemId::Moya);
    // The full-width numbers keep the item file from lining up.
    storeCase(f, "１", "ﾆｼ", "0.5");
    storeCase(f, "２", "ﾋｶﾞｼ", "0.6");
    ASSERT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
    const QByteArray before = root->bytes("K");
    typeCase(f, "３", "ﾐﾅﾐ", "0.7");
    f->cmd("cmd_H")->click();
    EXPECT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
    EXPECT_EQ(f->slotOption(3)->text(), QStringLiteral("ﾐﾅﾐ"));
    const QString now = DecodeCp932(root->bytes("K")).value();
    EXPECT_TRUE(now.contains(QStringLiteral("ﾆｼ")) && now.contains(QStringLiteral("ﾋｶﾞｼ")) &&
                now.contains(QStringLiteral("ﾐﾅﾐ")))
        << now.toStdString();
    EXPECT_NE(root->bytes("K"), before);
}

// A UTF-8 save holding a character CP932 lacks cannot be saved back in
// Shift_JIS as it is; done as the message says (the character replaced, the
// file saved in Shift_JIS, the job opened again), the job opens.
TEST_F(Utf8SaveTest, AUtf8SaveWithACharacterShiftJisLacksOpensOnceItIsReplacedAndSavedBack) {
    ASSERT_TRUE(jobWithTwoCases("V"));
    main->FileNew();
    const QString utf8 = DecodeCp932(root->bytes("V")).value().replace(QStringLiteral("北面"), QStringLiteral("北面10㎥"));
    root->write("V", utf8.toUtf8());
    ui.shown.clear();
    pickAndEnter("V");
    EXPECT_TRUE(said(QStringLiteral("「V」は件名のファイルとして読み込めませんでした。\n") + kUtf8 +
                     QStringLiteral("「㎥」は Shift_JIS（CP932）にない文字です。"
                                    "Shift_JIS で保存し直すときは、先にほかの文字に置き換えてください。\n") +
                     kWayOut + kLookalike))
        << ui.lastText().toStdString();
    ASSERT_FALSE(main->hasForm2());
    // Saved as it is, it cannot be.
    ASSERT_FALSE(EncodeCp932(utf8).has_value());

    root->write("V", EncodeCp932(QString(utf8).replace(QStringLiteral("㎥"), QStringLiteral("m3"))).value());
    ui.shown.clear();
    pickAndEnter("V");
    EXPECT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
    ASSERT_TRUE(main->hasForm2());
    EXPECT_EQ(choose(ItemId::Moya)->slotOption(2)->text(), QStringLiteral("北面10m3"));
}
