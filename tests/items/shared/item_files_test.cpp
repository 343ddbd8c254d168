// What every item's files must stand: a stored record reads back as itself,
// a record with two options of one group on is refused, and a write that
// fails at any point of either file leaves both files and the slots as they
// were. Each item registered adds one row to kRows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QSet>
#include <map>

#include "support/file_calls.h"
#include <limits>
#include <optional>

#include "common/cp932.h"
#include "common/durable_write.h"
#include "common/recording_surface.h"
#include "common/state.h"
#include "common/text_encoding.h"
#include "common/textfile.h"
#include "items/item_list.h"
#include "items/item_records.h"
#include "job/job_file.h"
#include "job/job_lock.h"
#include "support/app_fixture.h"
#include "support/registry_rows.h"
#include "support/road.h"
#include "support/transcript.h"
#include "support/patience.h"

namespace {

// What these tests need of each registered item besides its typed case.
struct ItemRow {
    ItemId id;
    std::pair<const char*, const char*> huge;  // a box and a value whose result overflows
    std::pair<const char*, int> span;          // a box that refuses 0 and its record field
    // A box and a value within range whose results are too large to print.
    std::pair<const char*, const char*> unprintable;
    const char* name() const { return RegisteredItem(id).englishName; }
    const TypedCase& typed() const { return RegisteredItem(id).typedCase; }
};

const ItemRow kRows[] = {
    {ItemId::Moya, {"txt_L1", "1e300"}, {"txt_L1", 3}, {"txt_G", "1e20"}},
    {ItemId::Doubuti, {"txt_L", "1e300"}, {"txt_L", 3}, {"txt_W", "1e20"}},
    {ItemId::Mabasira, {"txt_H", "1e300"}, {"txt_H", 3}, {"txt_W", "1e20"}},
    {ItemId::Taifubari, {"txt_L", "1e300"}, {"txt_L", 3}, {"txt_W", "1e20"}},
    {ItemId::Dekki, {"txt_L", "1e300"}, {"txt_L", 3}, {"txt_G", "1e20"}},
    {ItemId::Bresu, {"txt_P", "1e308"}, {"txt_L2", 6}, {"txt_P", "1e20"}},
    {ItemId::Stairs, {"txt_L2", "1e300"}, {"txt_L2", 9}, {"txt_G", "1e20"}},
    {ItemId::Seppan, {"txt_L1", "1e300"}, {"txt_L1", 3}, {"txt_G", "1e20"}},
    {ItemId::Kobari, {"txt_L", "1e300"}, {"txt_L", 11}, {"txt_w12", "1e20"}},
};

const ItemRow* RowOf(ItemId id) { return RowFor(kRows, id); }

// The registered items, in their order, each with its row.
std::vector<ItemRow> Items() { return InRegistryOrder(kRows); }

// Records as their item-file lines, for comparing tables whatever length
// their free slots' records have in memory.
QStringList Lines(const std::vector<CaseRecord>& records, int fields) {
    QStringList out;
    for (CaseRecord r : records) {
        r.resize(static_cast<size_t>(fields));
        out << EncodeRecord(r);
    }
    return out;
}

void PrintTo(const ItemRow& row, std::ostream* os) { *os << row.name(); }

std::optional<QByteArray> FileBytes(const QString& path) {
    QFile f(path);
    if (!f.exists()) return std::nullopt;
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<unreadable>");
    return f.readAll();
}

}  // namespace

class ItemFiles : public AppFixture {
protected:
    void open(const ItemRow& row, const QString& job = QStringLiteral("J")) {
        enterNewJob(job);
        f = choose(row.id);
        ASSERT_NE(f, nullptr);
    }
    void typeCase(const ItemRow& row, const char* place = nullptr) {
        for (const char* o : row.typed().options) dynamic_cast<OptionBase*>(f->ctl().widget(o))->setValue(true);
        for (const auto& [box, text] : row.typed().texts) f->ctl().get<TextBox>(box)->setText(QString::fromUtf8(text));
        if (place) f->ctl().get<TextBox>(row.typed().texts[1].first)->setText(QString::fromUtf8(place));
        f->cmd("cmd1")->click();
        ASSERT_TRUE(f->hasResult()) << ui.lastText().toStdString();
    }
    void storeCase(const ItemRow& row, const char* place = nullptr) {
        ASSERT_NO_FATAL_FAILURE(typeCase(row, place));
        f->cmd("cmd_H")->click();
        ASSERT_TRUE(f->IsStoredCase(f->selectedSlot()));
    }
    // The job "J" of the folder picked and entered as the engineer would.
    void pickJ(const QString& dir, const std::string& where) {
        State().ProgramFolder = dir;
        ui.shown.clear();
        start()->opt2()->setValue(true);
        start()->RefreshList();
        QList<QListWidgetItem*> items = start()->File1()->findItems(QStringLiteral("J"), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << where;
        start()->File1()->setCurrentItem(items[0]);
        start()->Calculate();
    }
    QStringList lines() const { return Lines(f->book().records, f->item().recordFields); }
    QString itemPath() const { return QDir(DataFileFolder()).filePath(f->FileName()); }
    void writeItemFile(const std::vector<CaseRecord>& records) {
        QStringList lines;
        for (CaseRecord r : records) {
            r.resize(static_cast<size_t>(f->item().recordFields));
            lines << EncodeRecord(r);
        }
        ASSERT_EQ(WriteTextFile(itemPath(), lines), QString());
    }

    ItemForm* f = nullptr;
};

class ItemRecords : public ItemFiles, public ::testing::WithParamInterface<ItemRow> {};

TEST_P(ItemRecords, AStoredRecordReadsBackAsItself) {
    ASSERT_NO_FATAL_FAILURE(open(GetParam()));
    ASSERT_NO_FATAL_FAILURE(storeCase(GetParam()));
    const int slot = f->selectedSlot();
    CaseRecord stored = f->book().records[slot - 1];
    const std::vector<FieldKind> kinds = f->FieldKinds();
    ASSERT_EQ(kinds.size(), static_cast<size_t>(f->item().recordFields));

    RecordDecodeResult d = DecodeRecord(EncodeRecord(stored), kinds);
    ASSERT_TRUE(d.ok) << d.error.toStdString();
    // Each field reads back as the same kind and, numbers to the 15 digits
    // the file holds, the same value.
    for (size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(d.fields[i].index(), stored[i].index()) << "field " << i + 1;
        EXPECT_EQ(FieldText(d.fields[i]), FieldText(stored[i])) << "field " << i + 1;
    }
    EXPECT_EQ(f->CheckRecord(d.fields), QString());

    // The item file as written reads back to the same table.
    const QStringList before = lines();
    ASSERT_TRUE(f->Yomitori());
    EXPECT_EQ(lines(), before);

    // Numbers at the ends of the range are written so that they read back.
    for (double extreme : {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::denorm_min()}) {
        CaseRecord r = stored;
        for (size_t i = 0; i < kinds.size(); ++i)
            if (kinds[i] == FieldKind::Number) r[i] = extreme;
        RecordDecodeResult e = DecodeRecord(EncodeRecord(r), kinds);
        ASSERT_TRUE(e.ok) << extreme << " " << e.error.toStdString();
        EXPECT_EQ(EncodeRecord(e.fields), EncodeRecord(r)) << extreme;
    }
}

// A stored case opened onto the form and stored again is the same line of
// the item file: each field goes to its control and comes back unchanged,
// also after the boxes are read again. The file reads without any form.
TEST_P(ItemRecords, AStoredCaseOpensAndStoresAgainByteForByte) {
    ASSERT_NO_FATAL_FAILURE(open(GetParam()));
    ASSERT_NO_FATAL_FAILURE(storeCase(GetParam()));
    const int first = f->selectedSlot();
    ASSERT_NO_FATAL_FAILURE(storeCase(GetParam(), "Other"));
    ASSERT_NE(f->selectedSlot(), first);
    const QString stored = EncodeRecord(f->book().records[first - 1]);

    f->OpenSlot(first);
    EXPECT_EQ(EncodeRecord(f->BuildRecord()), stored);
    f->Hensuu();
    EXPECT_EQ(EncodeRecord(f->BuildRecord()), stored);

    const ItemFile::Read read = ItemFile(itemPath(), RecordLayoutOf(GetParam().id)).load();
    ASSERT_TRUE(read.ok) << read.why.toStdString();
    EXPECT_EQ(Lines(read.records, f->item().recordFields), lines());
}

TEST_P(ItemRecords, AnOptionGroupWithTwoOnOrARequiredOneWithNoneIsRefused) {
    ASSERT_NO_FATAL_FAILURE(open(GetParam()));
    ASSERT_NO_FATAL_FAILURE(storeCase(GetParam()));
    const int slot = f->selectedSlot();
    const std::vector<CaseRecord> good = f->book().records;
    const auto groups = f->OptionGroupFields();
    ASSERT_FALSE(groups.empty());
    for (const RecordOptionGroup& g : groups) {
        ASSERT_NO_FATAL_FAILURE(writeItemFile(good));
        ASSERT_TRUE(f->Yomitori());
        for (bool allOff : {false, true}) {
            if (allOff && g.noneAllowed) continue;
            std::vector<CaseRecord> bad = good;
            for (int field : g.fields) bad[slot - 1][field - 1] = !allOff;  // all on, or all off
            ASSERT_NO_FATAL_FAILURE(writeItemFile(bad));
            ui.shown.clear();
            EXPECT_FALSE(f->Yomitori()) << g.fields.front() << (allOff ? " none" : " two");
            ASSERT_EQ(ui.shown.size(), 1u);
            EXPECT_TRUE(ui.shown[0].text.contains(f->FileName())) << ui.shown[0].text.toStdString();
            EXPECT_EQ(lines(), Lines(good, f->item().recordFields));
        }
        // A free slot's record may leave a group unchosen.
        std::vector<CaseRecord> freeSlot = good;
        freeSlot[slot - 1] = CaseRecord(static_cast<size_t>(f->item().recordFields));
        for (int field : g.fields) freeSlot[slot - 1][field - 1] = false;
        ASSERT_NO_FATAL_FAILURE(writeItemFile(freeSlot));
        EXPECT_TRUE(f->Yomitori()) << ui.lastText().toStdString();
    }
}

// A value too large for the calculation names the cause and the box,
// instead of a section fault or no answer at all.
TEST_P(ItemRecords, AnOverflowingInputIsRefusedAsOutOfRange) {
    ASSERT_NO_FATAL_FAILURE(open(GetParam()));
    ASSERT_NO_FATAL_FAILURE(typeCase(GetParam()));
    const auto [box, text] = GetParam().huge;
    road::TypeOver(f->ctl().get<TextBox>(box), QString::fromUtf8(text));
    ui.shown.clear();
    f->cmd("cmd1")->click();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("入力値が大きすぎるか小さすぎるため、計算できません。"));
    QWidget* focus = QApplication::focusWidget();
    EXPECT_EQ(focus ? focus->objectName() : QString(), QString::fromUtf8(box));
    EXPECT_FALSE(f->hasResult());
}

const char kOutOfRange[] = "入力値が大きすぎるか小さすぎるため、計算できません。";

// A size no calculation can mean, typed: out of range at its box (a
// subnormal span turned NG cases into O.K).
TEST_P(ItemRecords, ATypedSpanOfNoMeaningfulSizeIsOutOfRange) {
    ASSERT_NO_FATAL_FAILURE(open(GetParam()));
    ASSERT_NO_FATAL_FAILURE(typeCase(GetParam()));
    const char* span = GetParam().span.first;
    for (const char* text : {"1e-320", "1e-101", "2e100"}) {
        road::TypeOver(f->ctl().get<TextBox>(span), QString::fromUtf8(text));
        QCoreApplication::processEvents();  // the engineer's typing is done
        EXPECT_TRUE(road::RefusedAt(f, ui, span, kOutOfRange)) << text;
        EXPECT_FALSE(f->hasResult()) << text;
    }
}

// A finite result its mask cannot print (a ratio of 1e15 or more) is out of
// range like one that overflows: never shown, so never stored.
TEST_P(ItemRecords, AResultItsMaskCannotPrintIsOutOfRange) {
    ASSERT_NO_FATAL_FAILURE(open(GetParam()));
    ASSERT_NO_FATAL_FAILURE(typeCase(GetParam()));
    const auto [box, text] = GetParam().unprintable;
    road::TypeOver(f->ctl().get<TextBox>(box), QString::fromUtf8(text));
    QCoreApplication::processEvents();
    EXPECT_TRUE(road::RefusedAt(f, ui, box, kOutOfRange));
    EXPECT_FALSE(f->hasResult());
}

// A stored case that "計　算" would refuse (a hand-edited span of 0, or a
// subnormal one) gets no verdict when reopened or printed, and the message
// names the slot and the check.
// A stored span within the inputs' range whose results no mask can print:
// opened, it gets no verdict and the engineer is told why, as "計　算" would.
// "表示", "全頁印刷" and "表示頁印刷" need a stored case: a calculated case not
// yet stored is refused before any printer dialog, and nothing prints.
TEST_P(ItemRecords, ShowAndPrintNeedAStoredCase) {
    ASSERT_NO_FATAL_FAILURE(open(GetParam()));
    ASSERT_NO_FATAL_FAILURE(typeCase(GetParam()));
    QStringList printed;
    ui.printer = road::RecordingPrinter(&printed);
    for (const char* b : {"cmd_I", "cmd2", "cmd3"}) {
        ui.shown.clear();
        f->cmd(b)->setEnabled(true);
        f->cmd(b)->click();
        EXPECT_EQ(ui.lastText(), QStringLiteral("計算データがありません。")) << b;
    }
    EXPECT_EQ(ui.printerDialogs, 0);
    EXPECT_TRUE(printed.isEmpty());
}

TEST_P(ItemRecords, AStoredCaseWhoseResultsCannotBePrintedSaysWhy) {
    const ItemRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(open(row));
    ASSERT_NO_FATAL_FAILURE(storeCase(row));
    const int slot = f->selectedSlot();
    const QString caption = f->slotOption(slot)->text();
    std::vector<CaseRecord> bad = f->book().records;
    bad[slot - 1][row.span.second - 1] = 1e100;
    ASSERT_NO_FATAL_FAILURE(writeItemFile(bad));
    ui.shown.clear();
    f->OpenSlot(slot);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text,
              QStringLiteral("%1番目の計算データ「%2」は入力値のチェックを通らないため、判定を表示しません。\n%3")
                  .arg(slot)
                  .arg(caption, QString::fromUtf8(kOutOfRange)));
    EXPECT_FALSE(f->hasResult());
    f->cmd("cmd_I")->click();
    EXPECT_EQ(ui.lastText(), QStringLiteral("計算データがありません。"));
}

TEST_P(ItemRecords, AStoredSpanTheChecksRefuseGivesNoVerdict) {
    const ItemRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(open(row));
    // The span box's own message at "計　算".
    ASSERT_NO_FATAL_FAILURE(typeCase(row));
    road::TypeOver(f->ctl().get<TextBox>(row.span.first), QStringLiteral("0"));
    ui.shown.clear();
    f->cmd("cmd1")->click();
    ASSERT_EQ(ui.shown.size(), 1u);
    const QString spanMessage = ui.shown[0].text;

    ASSERT_NO_FATAL_FAILURE(storeCase(row));
    const int slot = f->selectedSlot();
    const QString caption = f->slotOption(slot)->text();
    auto printAll = [this] {
        QStringList printed;
        ui.printer = road::RecordingPrinter(&printed);
        ui.shown.clear();
        f->cmd("cmd2")->click();
        EXPECT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
        return printed.join('\n');
    };
    auto hasVerdict = [](const QString& sheet) { return sheet.contains("O.K") || sheet.contains("NG"); };
    ASSERT_TRUE(hasVerdict(printAll()));

    const std::vector<CaseRecord> good = f->book().records;
    for (auto [value, check] : {std::pair{0.0, spanMessage}, {1e-320, QString::fromUtf8(kOutOfRange)}}) {
        ASSERT_NO_FATAL_FAILURE(writeItemFile(good));
        f->OpenSlot(slot);
        ASSERT_TRUE(f->hasResult()) << value;
        std::vector<CaseRecord> bad = good;
        bad[slot - 1][row.span.second - 1] = value;
        ASSERT_NO_FATAL_FAILURE(writeItemFile(bad));
        // The reload before a print finds the shown case refused: its verdict goes.
        EXPECT_FALSE(hasVerdict(printAll())) << value;
        EXPECT_FALSE(f->hasResult()) << value;

        ui.shown.clear();
        f->OpenSlot(slot);
        ASSERT_EQ(ui.shown.size(), 1u) << value;
        EXPECT_EQ(ui.shown[0].text,
                  QStringLiteral("%1番目の計算データ「%2」は入力値のチェックを通らないため、判定を表示しません。\n%3")
                      .arg(slot)
                      .arg(caption, check));
        EXPECT_FALSE(f->hasResult()) << value;
        const QString sheet = printAll();
        EXPECT_FALSE(sheet.isEmpty()) << value;
        EXPECT_FALSE(hasVerdict(sheet)) << value;
        // Nor a preview of it.
        ui.shown.clear();
        f->cmd("cmd_I")->click();
        EXPECT_EQ(ui.lastText(), QStringLiteral("計算データがありません。"));
    }
    // Clearing the verdict never takes the item file, even when the job
    // file left the slot without a caption.
    ASSERT_NO_FATAL_FAILURE(writeItemFile(good));
    f->OpenSlot(slot);
    ASSERT_TRUE(f->hasResult());
    f->book().setCaption(slot, QString());
    std::vector<CaseRecord> bad = good;
    bad[slot - 1][row.span.second - 1] = 0.0;
    ASSERT_NO_FATAL_FAILURE(writeItemFile(bad));
    ui.shown.clear();
    f->OpenSlot(slot);
    EXPECT_FALSE(f->hasResult());
    EXPECT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(itemPath()));
}

// A slot without a stored record draws nothing: not before any case is read,
// not past the table, not at a free slot beside a stored one.
TEST_P(ItemRecords, ASheetOfASlotWithNoRecordDrawsNothing) {
    ASSERT_NO_FATAL_FAILURE(open(GetParam()));
    RecordingSurface s;
    SetOutputSurface(&s);
    const int last = f->item().caseSlots;
    ASSERT_TRUE(f->book().records.empty());
    for (int n : {0, 1, last, last + 1}) f->DrawCasePages(n);
    EXPECT_TRUE(s.lines().isEmpty()) << s.lines().join('\n').toStdString();

    SetOutputSurface(static_cast<DrawingSurface*>(nullptr));
    ASSERT_NO_FATAL_FAILURE(storeCase(GetParam()));
    SetOutputSurface(&s);
    const int stored = f->selectedSlot();
    f->book().records.resize(static_cast<size_t>(stored));  // a table cut short after the stored case
    for (int n : {0, stored + 1, last + 1}) f->DrawCasePages(n);
    f->book().records[static_cast<size_t>(stored - 1)].resize(2);  // a record cut short
    f->DrawCasePages(stored);
    SetOutputSurface(static_cast<DrawingSurface*>(nullptr));
    EXPECT_TRUE(s.lines().isEmpty()) << s.lines().join('\n').toStdString();
}

// Two cases stored, the item file saved by an editor as UTF-8 with a
// byte-order mark before the job is picked: choosing the item and the empty
// slot 3 is refused. A case typed there (each key an edit of the form) and
// stored is refused too, advising to put the file back and press again; so
// done, that press stores every case the file holds and the typed one into
// slot 3, the files as a store with no refusal leaves them.
TEST_P(ItemRecords, AStoreAfterARefusedFileIsPutBackKeepsEveryCaseAndTakesTheSlotChosen) {
    const ItemRow& row = GetParam();
    auto storeThree = [&](const QString& job, bool third) {
        ASSERT_NO_FATAL_FAILURE(open(row, job));
        ASSERT_NO_FATAL_FAILURE(storeCase(row, "桁行"));
        ASSERT_NO_FATAL_FAILURE(storeCase(row, "梁間"));
        if (third) {
            ASSERT_NO_FATAL_FAILURE(storeCase(row, "蔵屋敷"));
        }
        main->FileNew();
        ASSERT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
    };
    ASSERT_NO_FATAL_FAILURE(storeThree(QStringLiteral("対照"), true));
    const QString control = QDir(DataFileFolder()).filePath(QStringLiteral("対照") + QString::fromUtf8(RegisteredItem(row.id).design.fileSuffix));
    const QByteArray wholeJob = root->bytes(QStringLiteral("対照")), wholeItem = *FileBytes(control);

    ASSERT_NO_FATAL_FAILURE(storeThree(QStringLiteral("倉庫棟"), false));
    const QString item = QDir(DataFileFolder()).filePath(QStringLiteral("倉庫棟") + QString::fromUtf8(RegisteredItem(row.id).design.fileSuffix));
    const QByteArray two = *FileBytes(item);
    ASSERT_EQ(WriteFileBytes(item, "\xEF\xBB\xBF" + DecodeCp932(two).value().toUtf8()), QString());
    start()->opt2()->setValue(true);
    start()->RefreshList();
    const QList<QListWidgetItem*> picked = start()->File1()->findItems(QStringLiteral("倉庫棟"), Qt::MatchExactly);
    ASSERT_EQ(picked.size(), 1);
    start()->File1()->setCurrentItem(picked[0]);
    start()->Calculate();
    f = choose(row.id);
    f->slotOption(3)->button()->click();
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(f->selectedSlot(), 3);
    // Typed as the engineer types: the caption, then each number key by key.
    const TypedCase& typed = row.typed();
    for (const char* o : typed.options) dynamic_cast<OptionBase*>(f->ctl().widget(o))->setValue(true);
    for (const auto& [box, text] : typed.texts) {
        TextBox* b = f->ctl().get<TextBox>(box);
        const QString t = box == typed.texts[1].first ? QStringLiteral("蔵屋敷") : QString::fromUtf8(text);
        b->clear();
        if (std::all_of(t.begin(), t.end(), [](QChar c) { return c.unicode() < 0x80; }))
            QTest::keyClicks(b, t);
        else
            b->setText(t);
    }
    f->cmd("cmd1")->click();
    ASSERT_TRUE(f->hasResult()) << ui.lastText().toStdString();
    ui.shown.clear();
    f->cmd("cmd_H")->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.shown[0].text.contains(QStringLiteral("元のファイルに戻してから、もう一度「計算結果の保存」をクリックしてください。")))
        << ui.shown[0].text.toStdString();
    ASSERT_EQ(WriteFileBytes(item, two), QString());
    EXPECT_EQ(f->selectedSlot(), 3);
    ui.shown.clear();
    f->cmd("cmd_H")->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
    EXPECT_EQ(DecodeCp932(*FileBytes(item)).value_or(QString()).split(QStringLiteral("\r\n")),
              DecodeCp932(wholeItem).value().split(QStringLiteral("\r\n")));
    EXPECT_EQ(root->bytes(QStringLiteral("倉庫棟")), wholeJob);
    EXPECT_EQ(f->selectedSlot(), 3);
}

// A file of the job gone while its window holds the cases: the refusal says
// that 計算結果の保存 makes it again from the window's cases. Followed as
// written with the last stored case on the form, that press writes the files
// as they were and stores no copy, so the sheets print every case once; a
// further press stores a copy, as any press on a stored case does.
TEST_P(ItemRecords, AGoneFileMadeAgainAsTheRefusalSaysHoldsEveryCaseOnce) {
    const ItemRow& row = GetParam();
    struct Gone {
        const char* name;
        bool jobFile;  // else the item file, found by a print
    };
    for (const Gone gone : {Gone{"item file, found by 全頁印刷", false}, Gone{"job file, found by 計算結果の保存", true}}) {
        SCOPED_TRACE(gone.name);
        const QString job = gone.jobFile ? QStringLiteral("倉庫棟") : QStringLiteral("事務所棟");
        main->FileNew();
        ASSERT_NO_FATAL_FAILURE(open(row, job));
        ASSERT_NO_FATAL_FAILURE(storeCase(row, "桁行"));
        ASSERT_NO_FATAL_FAILURE(storeCase(row, "梁間"));
        ASSERT_EQ(f->selectedSlot(), 2);
        QStringList printed;
        ui.printer = road::RecordingPrinter(&printed);
        f->cmd("cmd2")->click();
        const QStringList sheets = printed;
        ASSERT_FALSE(sheets.isEmpty());
        const QByteArray jobBytes = root->bytes(job), itemBytes = *FileBytes(itemPath());
        ASSERT_TRUE(QFile::remove(gone.jobFile ? root->file(job) : itemPath()));
        ui.shown.clear();
        f->cmd(gone.jobFile ? "cmd_H" : "cmd2")->click();
        QCoreApplication::processEvents();
        ASSERT_EQ(ui.shown.size(), 1u) << ui.lastText().toStdString();
        EXPECT_TRUE(ui.lastText().endsWith(
            gone.jobFile ? QStringLiteral("「計算結果の保存」をクリックすると、このウィンドウのケースで件名のファイルを作り直します。")
                         : QStringLiteral("次に計算結果を保存すると、この画面に残っているケースからファイルを作り直します。"
                                          "その後で印刷できます。")))
            << ui.lastText().toStdString();
        // As it says: 計算結果の保存, then the print.
        ui.shown.clear();
        f->cmd("cmd_H")->click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
        auto text = [](const std::optional<QByteArray>& b) { return b ? DecodeCp932(*b).value_or(QString()).toStdString() : "(none)"; };
        EXPECT_EQ(text(root->bytes(job)), text(jobBytes));
        EXPECT_EQ(text(FileBytes(itemPath())), text(itemBytes));
        EXPECT_EQ(f->slotOption(3)->text(), QString());
        EXPECT_EQ(f->selectedSlot(), 2);
        printed.clear();
        f->cmd("cmd2")->click();
        EXPECT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
        EXPECT_EQ(printed.join(QLatin1Char('\n')).toStdString(), sheets.join(QLatin1Char('\n')).toStdString());
        // The files whole again: the press stores the shown case once more.
        f->cmd("cmd_H")->click();
        EXPECT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
        EXPECT_EQ(f->slotOption(3)->text(), f->slotOption(2)->text());
        EXPECT_TRUE(f->IsStoredCase(3));
        ui.printer = nullptr;
    }
}

INSTANTIATE_TEST_SUITE_P(Items, ItemRecords, ::testing::ValuesIn(Items()),
                         [](const auto& info) { return std::string(info.param.name()); });

TEST(ItemFilesRows, EveryRegisteredItemHasOne) {
    for (const ItemDescription* d : RegisteredItems()) EXPECT_NE(RowOf(d->design.id), nullptr) << d->englishName;
}

// --- Two cases a page -------------------------------------------------------

// Print-all of an item that puts two cases on a page: upper and lower block,
// then a new page only when a later slot holds a stored case.
const std::vector<int> kStoredSlots[] = {{1, 2, 3}, {1, 3, 4}, {2, 5, 8}};

class TwoCasesAPage : public ItemFiles,
                      public ::testing::WithParamInterface<std::tuple<ItemId, std::vector<int>>> {
protected:
    const ItemRow& row() const { return *RowOf(std::get<0>(GetParam())); }
    // The blocks in print order as "<slot>@<y>", with "|" for a new page.
    QStringList printAll(const std::vector<int>& stored) {
        for (int n : stored) {
            f->slotOption(n)->setValue(true);
            storeCase(row(), ("Ｋ" + QByteArray::number(n) + "Ｋ").constData());
            if (HasFatalFailure()) return {};
        }
        RecordingSurface s;
        SetOutputSurface(&s);
        f->Keisan_P1();
        f->DrawAllCases();
        SetOutputSurface(static_cast<DrawingSurface*>(nullptr));
        QStringList blocks;
        QSet<int> seen;
        for (const QString& l : s.lines()) {
            if (l == "NEWPAGE") blocks << "|";
            for (int n : stored) {
                if (seen.contains(n) || !TextOf(l).contains(QStringLiteral("Ｋ%1Ｋ").arg(n))) continue;
                seen.insert(n);
                blocks << QStringLiteral("%1@%2").arg(n).arg(l.split(' ').value(2));
            }
        }
        return blocks;
    }
};

TEST_P(TwoCasesAPage, ANewPageFollowsALowerBlockOnlyWhenAnotherCaseComes) {
    ASSERT_NO_FATAL_FAILURE(open(row()));
    const std::vector<int>& stored = std::get<1>(GetParam());
    const QStringList blocks = printAll(stored);
    if (HasFatalFailure()) return;
    const QString all = blocks.join(' ');
    ASSERT_EQ(blocks.size(), 4) << all.toStdString();
    const QString top = blocks[0].section('@', 1);
    EXPECT_TRUE(blocks[0].startsWith(QStringLiteral("%1@").arg(stored[0]))) << all.toStdString();
    EXPECT_EQ(blocks[1].section('@', 0, 0), QString::number(stored[1])) << all.toStdString();
    EXPECT_NE(blocks[1].section('@', 1), top) << "the second case is the lower block: " << all.toStdString();
    EXPECT_EQ(blocks[2], "|") << all.toStdString();
    EXPECT_EQ(blocks[3], QStringLiteral("%1@%2").arg(stored[2]).arg(top)) << all.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Items, TwoCasesAPage,
                         ::testing::Combine(::testing::Values(ItemId::Mabasira, ItemId::Dekki, ItemId::Bresu,
                                                              ItemId::Stairs),
                                            ::testing::ValuesIn(kStoredSlots)),
                         [](const auto& info) {
                             std::string name = RegisteredItem(std::get<0>(info.param)).englishName;
                             for (int n : std::get<1>(info.param)) name += "_" + std::to_string(n);
                             return name;
                         });

// --- A write failing at each point ------------------------------------------

enum class Command { StoreFirst, StoreSecond, DeleteLast };
enum class Target { ItemFile, JobFile };
// Captions of plain text, or whose Shift_JIS bytes read as UTF-8 too (from
// tests/data/captions/lookalikes.txt): the job then keeps what the program
// knows of its files in its own-files file, written in the same command.
enum class Captions { Plain, BothWays };

// The captions a test stores, in turn.
const char* CaptionOf(Captions c, int n) {
    static const char* const plain[] = {"A1", "A2", "A3"};
    static const char* const bothWays[] = {"凜邸", "凜冽", "X1凜々"};
    return (c == Captions::Plain ? plain : bothWays)[n];
}

class FailedWrites : public ItemFiles,
                     public ::testing::WithParamInterface<std::tuple<ItemRow, Command, Target, Captions>> {
protected:
    struct Snapshot {
        std::optional<QByteArray> item, job, own;
        std::vector<QString> captions;
        std::vector<int> ticks;
        int selected = 0;
        int navTick = 0;
        QStringList records;
        QString caption;
        bool result = false;
        bool operator==(const Snapshot&) const = default;
        // What differs, for the failure message.
        std::string differences(const Snapshot& o) const {
            std::string d;
            if (item != o.item) d += " item file;";
            if (job != o.job) d += " job file;";
            if (own != o.own) d += " own-files file;";
            if (captions != o.captions) d += " captions;";
            if (ticks != o.ticks) d += " ticks;";
            if (selected != o.selected) d += " selected slot;";
            if (navTick != o.navTick) d += " navigator tick;";
            if (records != o.records) d += " records;";
            if (caption != o.caption || result != o.result) d += " form;";
            return d;
        }
    };
    Snapshot snapshot() {
        Snapshot s;
        s.item = FileBytes(itemPath());
        s.job = FileBytes(root->file("J"));
        s.own = FileBytes(OwnFilesPathFor(QStringLiteral("J")));
        for (int n = 1; n <= f->slotCount(); ++n) {
            s.captions.push_back(f->slotOption(n)->text());
            s.ticks.push_back(f->slotTick(n)->value());
        }
        s.selected = f->selectedSlot();
        s.navTick = main->form2()->tick(f->id())->value();
        s.records = lines();
        s.caption = f->CaseCaption();
        s.result = f->hasResult();
        return s;
    }
};

TEST_P(FailedWrites, LeaveBothFilesAndTheSlotsAsTheyWere) {
    const auto& [row, command, target, captions] = GetParam();
    ASSERT_NO_FATAL_FAILURE(open(row));
    const bool plain = captions == Captions::Plain;
    // The item's own typed caption, or one that reads both ways.
    const char* const first = plain ? nullptr : CaptionOf(captions, 0);
    switch (command) {
        case Command::StoreFirst: ASSERT_NO_FATAL_FAILURE(typeCase(row, first)); break;
        case Command::StoreSecond:
            ASSERT_NO_FATAL_FAILURE(storeCase(row, first));
            ASSERT_NO_FATAL_FAILURE(typeCase(row, plain ? "second" : CaptionOf(captions, 1)));
            break;
        case Command::DeleteLast: ASSERT_NO_FATAL_FAILURE(storeCase(row, first)); break;
    }
    const QString targetName = target == Target::ItemFile ? f->FileName() : QStringLiteral("J");
    // The message names the file that failed, and no other.
    const bool deleting = command == Command::DeleteLast;
    const QString named =
        target == Target::ItemFile
            ? (deleting ? QStringLiteral("計算データのファイル「%1」のケースを削除できませんでした。")
                        : QStringLiteral("計算データのファイル「%1」を保存できませんでした。"))
                  .arg(f->FileName())
            : (deleting ? QStringLiteral("件名のファイル「J」を書き換えられなかったため、ケースを削除できませんでした。")
                        : QStringLiteral("件名のファイル「J」を保存できませんでした。"));
    const Snapshot before = snapshot();
    // Captions that read both ways: the command writes the job's own-files
    // file too.
    if (!plain && command != Command::StoreFirst) {
        ASSERT_TRUE(before.own.has_value());
    }

    // Fail the k-th step of the target's writes (open, each line, flush,
    // commit, rename) until the command gets past them all.
    for (int k = 0;; ++k) {
        ASSERT_LT(k, 500);
        int steps = 0;
        bool failed = false;
        SetWriteFaultHook([&](const QString& path, WriteStep step, int) {
            // A refused hard link is no failure: a copy stands in for it.
            if (QFileInfo(path).fileName() != targetName || failed || step == WriteStep::Link) return true;
            failed = steps++ == k;
            return !failed;
        });
        ui.shown.clear();
        f->cmd(command == Command::DeleteLast ? "cmd_E" : "cmd_H")->click();
        SetWriteFaultHook(nullptr);
        // Nothing of a write cut short is left beside the job's files.
        QStringList left;
        for (const QString& folder : {root->path(), root->dataFile()})
            for (const QString& n : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                if (n.endsWith(QLatin1String(".tmp")) || n.endsWith(QLatin1String(".old")) ||
                    n.endsWith(QLatin1String(".commit")))
                    left << n;
        EXPECT_EQ(left, QStringList()) << "step " << k;
        if (!failed) {
            // The last case's delete only removes the item file.
            const bool removal = command == Command::DeleteLast && target == Target::ItemFile;
            EXPECT_GT(k, removal ? 3 : 4) << "every step of the write was tried";
            EXPECT_FALSE(snapshot() == before);
            EXPECT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
            break;
        }
        EXPECT_EQ(snapshot().differences(before), "") << "failure at step " << k;
        ASSERT_FALSE(ui.shown.empty()) << k;
        EXPECT_EQ(ui.shown[0].text.section(QLatin1Char('\n'), 0, 0), named) << "failure at step " << k;
        if (::testing::Test::HasFailure()) break;
    }
}

std::string FailedWriteName(const ::testing::TestParamInfo<std::tuple<ItemRow, Command, Target, Captions>>& info) {
    const char* commands[] = {"StoreFirst", "StoreSecond", "DeleteLast"};
    return std::string(std::get<0>(info.param).name()) + commands[int(std::get<1>(info.param))] +
           (std::get<2>(info.param) == Target::ItemFile ? "ItemFile" : "JobFile") +
           (std::get<3>(info.param) == Captions::Plain ? "" : "BothWays");
}

INSTANTIATE_TEST_SUITE_P(Items, FailedWrites,
                         ::testing::Combine(::testing::ValuesIn(Items()),
                                            ::testing::Values(Command::StoreFirst, Command::StoreSecond,
                                                              Command::DeleteLast),
                                            ::testing::Values(Target::ItemFile, Target::JobFile),
                                            ::testing::Values(Captions::Plain, Captions::BothWays)),
                         FailedWriteName);

// --- A store or delete cut short at any instant ------------------------------------

namespace {

// The job's files in a folder: the job file and the item files, by name.
std::map<QString, QByteArray> JobFiles(const QString& root) {
    std::map<QString, QByteArray> files;
    for (const QString& sub : {QStringLiteral("."), QStringLiteral("DataFile")}) {
        QDir d(QDir(root).filePath(sub));
        for (const QFileInfo& fi : d.entryInfoList(QDir::Files | QDir::Hidden)) {
            QFile file(fi.filePath());
            if (file.open(QIODevice::ReadOnly)) files[sub + QLatin1Char('/') + fi.fileName()] = file.readAll();
        }
    }
    return files;
}

void CopyJob(const std::map<QString, QByteArray>& files, const QString& to) {
    QDir(to).mkpath(QStringLiteral("DataFile"));
    for (const auto& [name, bytes] : files) {
        QFile f(QDir(to).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
}

// A data folder on a disk with neither a rename that refuses to replace nor
// hard links (exFAT, vfat): such a rename (of a file never put over
// another, from its side name) is refused as the system refuses it there,
// for a name taken before the file system is asked, and so is a hard link.
bool OnDiskWithoutLinks(const QString& path, WriteStep step) {
    if (step == WriteStep::Link) {
        errno = EPERM;
        return false;
    }
    if (step != WriteStep::Rename) return true;
    const QFileInfo from(path);
    for (const char* ending : {"tmp", "del"}) {
        const QString to = durable::sideNameTarget(from.fileName(), ending);
        if (to.isEmpty()) continue;
        errno = from.dir().exists(to) ? EEXIST : EINVAL;
        return false;
    }
    return true;
}

}  // namespace

class CutSaves : public ItemFiles {
protected:
    // The job "J" with two stored cases of the item, as its files lie.
    std::map<QString, QByteArray> twoCases(const ItemRow& row, Captions captions = Captions::Plain) {
        for (const QString& folder : {root->path(), root->dataFile()})
            for (const QString& n : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                QFile::remove(QDir(folder).filePath(n));
        open(row);
        if (HasFatalFailure()) return {};
        storeCase(row, CaptionOf(captions, 0));
        if (HasFatalFailure()) return {};
        storeCase(row, CaptionOf(captions, 1));
        if (HasFatalFailure()) return {};
        main->FileNew();  // the job left: its lock goes
        return JobFiles(root->path());
    }
    // Runs the store (of a third case) or the delete (of slot 1) on a copy
    // of the files in a process of its own, ended at step `at` of the
    // command's writes ("job-rename": when the job file is to take its
    // name, the item file having taken its own). The process's exit code:
    // 7 when it was ended there, 0 when the command finished first.
    int run(const std::map<QString, QByteArray>& files, const QString& dir, int item, const char* command,
            const QString& at, Captions captions = Captions::Plain, bool noLinks = false) {
        CopyJob(files, dir);
        if (HasFatalFailure()) return -1;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT"})
            env.remove(QString::fromLatin1(v));
        env.insert(QStringLiteral("VARDENEL_CUT_ROOT"), dir);
        // What the ended process cannot clear away lies in the test's own
        // scratch folder.
        QDir().mkpath(dir + QStringLiteral(".tmp"));
        for (const char* temporary : {"TMPDIR", "TMP", "TEMP"})
            env.insert(QString::fromLatin1(temporary), dir + QStringLiteral(".tmp"));
        env.insert(QStringLiteral("VARDENEL_CUT_ITEM"), QString::number(item));
        env.insert(QStringLiteral("VARDENEL_CUT_COMMAND"), QString::fromLatin1(command));
        env.insert(QStringLiteral("VARDENEL_CUT_AT"), at);
        env.insert(QStringLiteral("VARDENEL_CUT_CAPTION"), QString::fromUtf8(CaptionOf(captions, 2)));
        if (noLinks) env.insert(QStringLiteral("VARDENEL_CUT_NO_LINKS"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=CutSaves.Child")});
        const bool ended = p.waitForFinished(kPatienceMs);
        const bool normal = ended && p.exitStatus() == QProcess::NormalExit;
        // How the child ended and what it said, for the failure an end not
        // looked for gives: a crash, a start refused, a hang.
        childSaid = QStringLiteral("\nthe child %1 (%2, exit code 0x%3)\n%4%5")
                        .arg(!ended ? QStringLiteral("did not end") : normal ? QStringLiteral("ended") : QStringLiteral("crashed"),
                             p.errorString(), QString::number(uint(p.exitCode()), 16),
                             QString::fromLocal8Bit(p.readAllStandardOutput().right(8000)),
                             QString::fromLocal8Bit(p.readAllStandardError().right(8000)))
                        .toStdString();
        return normal ? p.exitCode() : -1;
    }
    std::string childSaid;
    // The job reopened as the engineer would after the crash: it reads
    // wholly as before or wholly as after, each slot's caption and tick
    // agreeing with its record, with nothing of the cut write left. A cut
    // delete is named as a delete, by its journal or, before that, by the
    // names of its new files.
    // On a disk without links (noLinks) the program is started again on the
    // folder first, as its calls answer there, and then the job picked.
    void reopenAndCheck(const ItemRow& row, const QString& dir, const char* command,
                        const std::map<QString, QByteArray>& before, const std::map<QString, QByteArray>& after,
                        const std::string& where, bool noLinks = false) {
        const bool named = command == std::string("delete");
        ui.shown.clear();
        if (noLinks) {
            SetWriteFaultHook([](const QString& path, WriteStep step, int) { return OnDiskWithoutLinks(path, step); });
            State().ProgramFolder = dir;
            main.reset();
            ResetJobState();
            main = std::make_unique<MDIForm1>();
            main->previews().previews().setPageMetricsSource(A4PageMetrics);
            main->Load();
        }
        // What the start said, then the pick.
        QStringList said;
        for (size_t i = 0; i < ui.shown.size(); ++i) said << ui.shown[i].text;
        pickJ(dir, where);
        for (size_t i = 0; i < ui.shown.size(); ++i) said << ui.shown[i].text;
        EXPECT_LE(said.size(), 1) << where << said.join('\n').toStdString();
        for (const QString& text : said)
            EXPECT_TRUE(text.contains(named ? QStringLiteral("前回の削除は途中で終わっていた")
                                            : QStringLiteral("前回の保存は途中で終わっていた")))
                << where << text.toStdString();
        std::map<QString, QByteArray> now = JobFiles(dir);
        now.erase(QStringLiteral("./J.lock"));
        QStringList names;
        for (const auto& [name, bytes] : now) names << name;
        EXPECT_TRUE(now == before || now == after) << where << ": " << names.join(' ').toStdString();
        f = choose(row.id);
        for (int n = 1; n <= f->slotCount(); ++n) {
            const bool shown = !f->book().caption(n).isEmpty();
            EXPECT_EQ(shown, f->IsStoredCase(n)) << where << " slot " << n;
            EXPECT_EQ(f->book().tick(n) == 1, shown) << where << " slot " << n;
        }
        main->FileNew();
        SetWriteFaultHook(nullptr);
        State().ProgramFolder = root->path();
    }
    void cutEverywhere(const ItemRow& row, const char* command, bool everyStep, Captions captions = Captions::Plain,
                       bool noLinks = false) {
        const int item = static_cast<int>(row.id);
        const std::map<QString, QByteArray> before = twoCases(row, captions);
        if (HasFatalFailure()) return;
        if (captions == Captions::BothWays) {
            // What the program knows of them is among the files the command changes.
            ASSERT_EQ(EncodingOf(before.at(QStringLiteral("./J"))), TextEncoding::Either);
            ASSERT_TRUE(before.count(QStringLiteral("./.J.own-files")));
        }
        QTemporaryDir scratch;
        const QString done = QDir(scratch.path()).filePath(QStringLiteral("done"));
        ASSERT_EQ(run(before, done, item, command, QStringLiteral("never"), captions, noLinks), 0) << childSaid;
        std::map<QString, QByteArray> after = JobFiles(done);
        after.erase(QStringLiteral("./J.lock"));
        ASSERT_FALSE(after == before);
        if (!everyStep) {
            const QString dir = QDir(scratch.path()).filePath(QStringLiteral("cut"));
            ASSERT_EQ(run(before, dir, item, command, QStringLiteral("job-rename")), 7) << childSaid;
            ASSERT_NO_FATAL_FAILURE(reopenAndCheck(row, dir, command, before, after, std::string(row.name()) + " " + command));
            return;
        }
        for (int k = 0;; ++k) {
            ASSERT_LT(k, 200);
            const QString dir = QDir(scratch.path()).filePath(QString::number(k));
            const int code = run(before, dir, item, command, QString::number(k), captions, noLinks);
            ASSERT_TRUE(code == 7 || code == 0) << "step " << k << " exit " << code << childSaid;
            if (code == 0) {
                EXPECT_GT(k, noLinks ? 20 : 10) << "every step of the command was cut";
                break;
            }
            ASSERT_NO_FATAL_FAILURE(reopenAndCheck(row, dir, command, before, after,
                                                   std::string(command) + " step " + std::to_string(k), noLinks));
            if (HasFailure()) break;
        }
    }
};

// Runs only as the process CutSaves::run starts.
TEST_F(CutSaves, Child) {
    const QString dir = qEnvironmentVariable("VARDENEL_CUT_ROOT");
    if (dir.isEmpty()) GTEST_SKIP() << "only as the process a cut save test starts";
    const ItemRow& row = *RowOf(static_cast<ItemId>(qEnvironmentVariableIntValue("VARDENEL_CUT_ITEM")));
    const bool store = qEnvironmentVariable("VARDENEL_CUT_COMMAND") == QLatin1String("store");
    const QString at = qEnvironmentVariable("VARDENEL_CUT_AT");
    const bool noLinks = qEnvironmentVariableIsSet("VARDENEL_CUT_NO_LINKS");
    State().ProgramFolder = dir;
    start()->opt2()->setValue(true);
    start()->RefreshList();
    start()->File1()->setCurrentItem(start()->File1()->findItems(QStringLiteral("J"), Qt::MatchExactly).value(0));
    start()->Calculate();
    f = choose(row.id);
    if (store) {
        ASSERT_NO_FATAL_FAILURE(typeCase(row, qEnvironmentVariable("VARDENEL_CUT_CAPTION").toUtf8().constData()));
    } else {
        f->slotOption(1)->setValue(true);
    }
    // Whole lines of a file are one step: ended before the first line or
    // after the last, a file is as cut as it can be. Ended at once, as a
    // crash or the task manager ends a program (TerminateProcess on Windows).
    int steps = 0;
    const QString jobFile = JobFilePathFor(QStringLiteral("J"));
    SetWriteFaultHook([&](const QString& path, WriteStep step, int index) {
        if (at == QLatin1String("job-rename")) {
            if (path == jobFile && step == WriteStep::Rename) EndAtOnce(7);
            return true;
        }
        if (step == WriteStep::Write && index > 0) return true;
        if (at == QString::number(steps++)) EndAtOnce(7);
        return !noLinks || OnDiskWithoutLinks(path, step);
    });
    f->cmd(store ? "cmd_H" : "cmd_E")->click();
    EndAtOnce(ui.shown.empty() ? 0 : 3);
}

// Also with captions whose bytes read both ways: the pick after the cut
// asks nothing about the program's own files.
TEST_F(CutSaves, AStoreOrDeleteCutAtEveryStepReadsWhollyBeforeOrAfter) {
    for (const Captions captions : {Captions::Plain, Captions::BothWays})
        for (const char* command : {"store", "delete"}) {
            SCOPED_TRACE(captions == Captions::Plain ? "plain captions" : "captions that read both ways");
            cutEverywhere(*RowOf(ItemId::Moya), command, true, captions);
            if (HasFailure()) return;
        }
}

// The same on a disk with neither a rename that refuses to replace nor hard
// links (exFAT, a USB stick), where the journal takes its name as a copy
// renamed onto the empty name it reserved: cut at any step, the cut between
// those two included, the next start and pick open the job whole, the
// command named as it was, and nothing of it is left beside the job's files.
TEST_F(CutSaves, AStoreOrDeleteCutAtEveryStepOnADiskWithoutLinksReadsWhollyBeforeOrAfter) {
    for (const Captions captions : {Captions::Plain, Captions::BothWays})
        for (const char* command : {"store", "delete"}) {
            SCOPED_TRACE(captions == Captions::Plain ? "plain captions" : "captions that read both ways");
            cutEverywhere(*RowOf(ItemId::Moya), command, true, captions, true);
            if (HasFailure()) return;
        }
}

// A store or delete cut at each of its steps, the job file then edited by
// hand (a caption changed, in CP932 with CR LF, saved as an editor saves,
// through a new file) and the job picked: the edit is kept, the item file is
// as before the command, and where its journal tells, the job file's earlier
// version lies beside it under the name the message gives, the command named.
TEST_F(CutSaves, AJobFileEditedByHandAfterACutStoreOrDeleteIsKeptWithItsEarlierVersionNamed) {
    const ItemRow& row = *RowOf(ItemId::Moya);
    const std::map<QString, QByteArray> before = twoCases(row);
    ASSERT_FALSE(HasFatalFailure());
    const QByteArray caption = *EncodeCp932(QStringLiteral("北面"));
    QTemporaryDir scratch;
    for (const char* command : {"store", "delete"}) {
        const bool store = command == std::string("store");
        const QString noun = store ? QStringLiteral("保存") : QStringLiteral("削除");
        int journalled = 0;
        for (int k = 0;; ++k) {
            ASSERT_LT(k, 200);
            const std::string where = std::string(command) + " step " + std::to_string(k);
            const QString dir = QDir(scratch.path()).filePath(QStringLiteral("%1%2").arg(command).arg(k));
            const int code = run(before, dir, static_cast<int>(row.id), command, QString::number(k));
            ASSERT_TRUE(code == 7 || code == 0) << where << " exit " << code << childSaid;
            if (code == 0) break;
            const QString jobFile = QDir(dir).filePath(QStringLiteral("J"));
            const bool journal = QFile::exists(jobFile + QStringLiteral(".commit"));
            journalled += journal;
            QFile read(jobFile);
            ASSERT_TRUE(read.open(QIODevice::ReadOnly)) << where;
            QByteArray edited = read.readAll();
            read.close();
            ASSERT_TRUE(edited.contains("\r\nA2\r\n")) << where;
            edited.replace("\r\nA2\r\n", "\r\n" + caption + "\r\n");
            {
                QFile edit(jobFile + QStringLiteral(".edit"));
                ASSERT_TRUE(edit.open(QIODevice::WriteOnly)) << where;
                edit.write(edited);
            }
            ASSERT_TRUE(RenameOver(jobFile + QStringLiteral(".edit"), jobFile));

            pickJ(dir, where);
            std::map<QString, QByteArray> now = JobFiles(dir);
            now.erase(QStringLiteral("./J.lock"));
            std::map<QString, QByteArray> expected = before;
            expected[QStringLiteral("./J")] = edited;
            const QString earlier = jobFile + QStringLiteral(".") + noun + QStringLiteral("前");
            if (journal) {
                expected[QStringLiteral("./J.") + noun + QStringLiteral("前")] = before.at(QStringLiteral("./J"));
                ASSERT_EQ(ui.shown.size(), 1u) << where;
                EXPECT_EQ(ui.shown[0].text,
                          QStringLiteral("件名「J」の前回の%1は途中で終わっていました。\n"
                                         "ファイル「%2」は、途中で終わった%1のあとで書き換えられていたため、書き換えられたまま残しました。"
                                         "%1の前のファイルは「%3」として残してあります。\n"
                                         "ほかのファイルは%1の前の状態に戻しました。\n"
                                         "書き換えられたファイルと%1の前のファイルを見比べて、件名のケースが正しいか確かめてください。")
                              .arg(noun, QDir::toNativeSeparators(jobFile), QDir::toNativeSeparators(earlier)))
                    << where;
            } else {
                // Nothing was changed yet, nor anything kept.
                EXPECT_LE(ui.shown.size(), 1u) << where;
                EXPECT_FALSE(QFile::exists(earlier)) << where;
            }
            EXPECT_TRUE(now == expected) << where;
            // The job opened on the edit: the caption as typed by hand.
            f = choose(row.id);
            ASSERT_NE(f, nullptr) << where;
            EXPECT_EQ(f->book().caption(2), QStringLiteral("北面")) << where;
            main->FileNew();
            State().ProgramFolder = root->path();
            if (HasFailure()) return;
        }
        EXPECT_GE(journalled, 4) << command;
    }
}

TEST_F(CutSaves, EveryItemCutBetweenItsTwoFilesReadsWhollyBeforeOrAfter) {
    for (const ItemRow& row : Items())
        for (const char* command : {"store", "delete"}) {
            cutEverywhere(row, command, false);
            if (HasFailure()) return;
        }
}

// What only the program reads in a job's folder (the job's own-files file,
// and every file whose name begins with ".") is hidden from the folder's
// listing on Windows, as its name hides it on Linux: made so, and kept so by
// each later store, which puts a new file in its place. The job's own files
// and its lock stay shown. Stores and locks over hidden files go through.
TEST_F(ItemFiles, WhatOnlyTheProgramReadsIsHiddenAndTheJobsFilesShown) {
    const ItemRow& row = *RowOf(ItemId::Moya);
    const QString job = JobFilePathFor(QStringLiteral("J"));
    const QString own = OwnFilesPathFor(QStringLiteral("J"));
    const auto hiddenByName = [this](const std::string& where) {
        for (const QString& folder : {root->path(), root->dataFile()})
            for (const QString& n : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
                EXPECT_EQ(ListedAsHidden(QDir(folder).filePath(n)), n.startsWith(QLatin1Char('.')))
                    << where << ": " << n.toStdString();
    };
    ASSERT_NO_FATAL_FAILURE(open(row));
    for (int n = 0; n < 2; ++n) {
        ASSERT_NO_FATAL_FAILURE(storeCase(row, CaptionOf(Captions::BothWays, n)));
        ASSERT_TRUE(QFileInfo::exists(own));
        EXPECT_TRUE(QFileInfo::exists(JobLockPath(job)));
        hiddenByName("store " + std::to_string(n + 1));
    }
    main->FileNew();
    for (int n = 0; n < 2; ++n) {
        JobLock lock;
        EXPECT_EQ(lock.acquire(job).result, JobLock::Result::Locked) << n;
        EXPECT_TRUE(QFileInfo::exists(JobLockPath(job)));
        hiddenByName("lock " + std::to_string(n + 1));
    }
    EXPECT_TRUE(ListedAsHidden(own));
}

// A data folder on a network share, named as Windows users type it
// (--data \\server\share\jobs): a job is made there, a case stored, and the
// job picked again holds it, in the share's folder as on a local disk.
TEST_F(ItemFiles, ADataFolderOnANetworkShareTakesJobsAndTheirCases) {
    const QString network = NetworkPathTo(root->path());
    if (network.isEmpty())
        GTEST_SKIP() << "needs the network share \\\\vardenel\\tmp on the temporary folder, which scripts/windows.sh "
                        "maps under Wine";
    const ItemRow& row = *RowOf(ItemId::Moya);
    QString data, error;
    ASSERT_TRUE(DataRootFromArguments(
        {QStringLiteral("vardenel"), QStringLiteral("--data"), QDir::toNativeSeparators(network + QStringLiteral("/jobs"))},
        &data, &error))
        << error.toStdString();
    ASSERT_TRUE(UseDataRoot(data, &error)) << error.toStdString();
    EXPECT_TRUE(State().ProgramFolder.startsWith(QStringLiteral("//vardenel/tmp/"), Qt::CaseInsensitive))
        << State().ProgramFolder.toStdString();
    ASSERT_NO_FATAL_FAILURE(open(row));
    ASSERT_NO_FATAL_FAILURE(storeCase(row, "A1"));
    ASSERT_NO_FATAL_FAILURE(storeCase(row, "A2"));
    const QString item = f->FileName();
    EXPECT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
    main->FileNew();
    const QString folder = State().ProgramFolder;
    ASSERT_NO_FATAL_FAILURE(pickJ(folder, "picked again"));
    EXPECT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
    f = choose(row.id);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->book().caption(1), QStringLiteral("A1"));
    EXPECT_EQ(f->book().caption(2), QStringLiteral("A2"));
    // The files lie in the test's own folder, seen there by its local path.
    const QDir local(root->file(QStringLiteral("jobs")));
    EXPECT_TRUE(QFileInfo(local.filePath(QStringLiteral("J"))).isFile());
    EXPECT_TRUE(QFileInfo(local.filePath(QStringLiteral("DataFile/") + item)).isFile());
}
