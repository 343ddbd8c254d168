// Every registered item meets the framework's contract: its form builds from
// its registration, its default record goes through the item file and back
// onto the form unchanged, its typed case calculates and stores, and its
// sheet draws the stored case. A new item registered gets all of this.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QRegularExpression>
#include <memory>
#include <set>

#include "common/recording_surface.h"
#include "common/textfile.h"
#include "items/framework/controls.h"
#include "items/item_list.h"
#include "items/item_records.h"
#include "items/item_sheets.h"
#include "support/app_fixture.h"
#include "support/road.h"

namespace {

std::string Name(const ::testing::TestParamInfo<ItemId>& info) { return RegisteredItem(info.param).englishName; }

}  // namespace

class ItemConformance : public AppFixture, public ::testing::WithParamInterface<ItemId> {
protected:
    const ItemDescription& item() const { return ::RegisteredItem(GetParam()); }
    void open() {
        enterNewJob(QStringLiteral("J"));
        f = choose(GetParam());
        ASSERT_NE(f, nullptr);
    }
    void typeCase() {
        for (const char* o : item().typedCase.options) {
            auto* opt = dynamic_cast<OptionBase*>(f->ctl().widget(o));
            ASSERT_NE(opt, nullptr) << o;
            opt->setValue(true);
        }
        for (const auto& [box, text] : item().typedCase.texts) {
            auto* b = f->ctl().get<TextBox>(box);
            ASSERT_NE(b, nullptr) << box;
            b->setText(QString::fromUtf8(text));
        }
    }
    // Another case on the form: the typed case's third box halved (a span, a
    // height or a load on every item).
    void typeOtherCase() {
        const auto& [box, text] = item().typedCase.texts.at(2);
        f->ctl().get<TextBox>(box)->setText(QString::number(QString::fromUtf8(text).toDouble() / 2));
    }
    QString shownCaption() const { return f->resultLabel()->caption(); }
    // Stored case n's pages as its sheet now stands, without recomputing.
    QStringList storedPages(int n) {
        RecordingSurface s;
        DrawCasePages(s, f->sheetCases(), n);
        return s.lines();
    }
    ItemForm* f = nullptr;
};

TEST_P(ItemConformance, ItsFormBuildsAsRegistered) {
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(f->id(), GetParam());
    EXPECT_EQ(f->objectName(), QString::fromLatin1(item().design.form));
    EXPECT_EQ(f->slotCount(), item().design.caseSlots);
    EXPECT_NE(f->resultLabel(), nullptr);
    EXPECT_FALSE(f->hasResult());
    // Every control the typed case names is on the form.
    for (const auto& [box, text] : item().typedCase.texts) EXPECT_NE(f->ctl().get<TextBox>(box), nullptr) << box;
}

// Every control a table of the item names is a control of its form: a row
// naming one the form lacks would never run (an input check skipped).
TEST_P(ItemConformance, EveryControlItsTablesNameIsOnItsForm) {
    ASSERT_NO_FATAL_FAILURE(open());
    std::set<std::string> tables;
    for (const auto& [table, name] : f->tableNames()) {
        tables.insert(table);
        EXPECT_TRUE(f->ctl().has(name)) << "the " << table << " table names " << name.toStdString();
    }
    for (const char* table : {"field", "input check", "editing", "verdict"})
        EXPECT_TRUE(tables.count(table)) << "no " << table << " table";
}

TEST_P(ItemConformance, ItsDefaultRecordGoesThroughTheItemFileAndBackOntoTheForm) {
    ASSERT_NO_FATAL_FAILURE(open());
    const int fields = item().design.recordFields;
    const CaseRecord fresh = f->BuildRecord();
    ASSERT_EQ(static_cast<int>(fresh.size()), fields);

    std::vector<CaseRecord> records(static_cast<size_t>(item().design.caseSlots), CaseRecord(static_cast<size_t>(fields)));
    records.front() = fresh;
    const ItemFile file(ItemFilePath(GetParam()), RecordLayoutOf(GetParam()));
    ASSERT_EQ(WriteTextFile(file.path(), file.change(records).lines), QString());
    const ItemFile::Read read = file.load();
    ASSERT_TRUE(read.ok) << read.why.toStdString();
    ASSERT_EQ(read.records.size(), records.size());
    for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(EncodeRecord(read.records[i]), EncodeRecord(records[i])) << i;

    f->Hiraku(read.records.front());
    EXPECT_EQ(EncodeRecord(f->BuildRecord()), EncodeRecord(fresh));
}

TEST_P(ItemConformance, ItsTypedCaseCalculatesStoresAndDraws) {
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(typeCase());
    f->cmd("cmd1")->click();
    ASSERT_TRUE(f->hasResult()) << ui.lastText().toStdString();
    f->cmd("cmd_H")->click();
    ASSERT_TRUE(f->IsStoredCase(1)) << ui.lastText().toStdString();

    // The stored case read back from its file alone recomputes and draws.
    const ItemFile::Read read = ItemFile(ItemFilePath(GetParam()), RecordLayoutOf(GetParam())).load();
    ASSERT_TRUE(read.ok) << read.why.toStdString();
    CaseBook book(item().design.caseSlots);
    book.records = read.records;
    book.caseNo = item().design.caseSlots + 1;
    BlockPaging paging;
    const SheetCases cases{Item(GetParam()), book, ItemSheet(GetParam()), paging, RecordOf(GetParam()).storedInputs};
    RecomputeStoredCases(cases);
    RecordingSurface sheet;
    DrawCasePages(sheet, cases, 1);
    const QString drawn = sheet.transcript();
    EXPECT_GT(sheet.lines().size(), 20) << drawn.toStdString();
    static const QRegularExpression notANumber(QStringLiteral("\\b(inf|nan)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    EXPECT_FALSE(drawn.contains(notANumber)) << drawn.toStdString();
}

TEST_P(ItemConformance, ClearingEmptiesEveryBoxOfTheRecord) {
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(typeCase());
    f->cmd("cmd1")->click();
    ASSERT_TRUE(f->hasResult()) << ui.lastText().toStdString();
    f->Syoukyo();
    for (const FieldSpec& s : RecordOf(GetParam()).specs) {
        if (auto* box = s.control ? f->ctl().get<TextBox>(QString::fromUtf8(s.control)) : nullptr) {
            EXPECT_EQ(box->text(), QString()) << s.control;
        }
    }
    EXPECT_FALSE(f->hasResult());
}

TEST_P(ItemConformance, TheScreensCaseIsKeptApartFromTheStoredCases) {
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(typeCase());
    f->cmd("cmd1")->click();
    f->cmd("cmd_H")->click();
    ASSERT_TRUE(f->IsStoredCase(1)) << ui.lastText().toStdString();
    const QString first = shownCaption();
    f->Keisan_P1();
    const QStringList firstPages = storedPages(1);

    // Another case calculated on the screen leaves stored case 1's sheet as
    // it was, and recomputing the stored cases leaves the screen's case.
    typeOtherCase();
    f->cmd("cmd1")->click();
    ASSERT_TRUE(f->hasResult()) << ui.lastText().toStdString();
    const QString second = shownCaption();
    ASSERT_NE(second, first);
    EXPECT_EQ(storedPages(1), firstPages);
    f->Keisan_P1();
    f->GamenHyouji();
    EXPECT_EQ(shownCaption(), second);

    // Stored in slot 2 and printed with slot 1: case 1 prints as stored;
    // the screen and "表示" go on with case 2.
    f->cmd("cmd_H")->click();
    ASSERT_TRUE(f->IsStoredCase(2)) << ui.lastText().toStdString();
    QStringList printed;
    ui.printer = road::RecordingPrinter(&printed);
    f->cmd("cmd2")->click();
    ASSERT_FALSE(printed.isEmpty()) << ui.lastText().toStdString();
    EXPECT_EQ(storedPages(1), firstPages);
    for (const QString& line : firstPages.mid(1)) EXPECT_TRUE(printed.contains(line)) << line.toStdString();
    EXPECT_EQ(shownCaption(), second);
    EXPECT_TRUE(f->hasResult());
    f->cmd("cmd_I")->click();
    EXPECT_EQ(f->book().caseNo, 2);
    f->GamenHyouji();
    EXPECT_EQ(shownCaption(), second);
}

TEST_P(ItemConformance, WhetherAResultShowsFollowsEveryCommand) {
    ASSERT_NO_FATAL_FAILURE(open());
    auto agrees = [this](const char* step) {
        EXPECT_EQ(f->hasResult(), !shownCaption().isEmpty()) << step;
        return f->hasResult();
    };
    EXPECT_FALSE(agrees("built"));
    ASSERT_NO_FATAL_FAILURE(typeCase());
    f->cmd("cmd1")->click();
    EXPECT_TRUE(agrees("calculated"));
    TextBox* third = f->ctl().get<TextBox>(item().typedCase.texts.at(2).first);
    road::TypeOver(third, third->text());
    EXPECT_FALSE(agrees("edited"));
    f->cmd("cmd1")->click();
    f->cmd("cmd_H")->click();
    EXPECT_TRUE(agrees("stored"));
    f->slotOption(2)->setValue(true);
    EXPECT_FALSE(agrees("an empty slot opened"));
    QTest::mouseClick(f->slotOption(1)->button(), Qt::LeftButton);
    EXPECT_TRUE(agrees("the stored case opened"));
    f->ChangeCase();
    EXPECT_TRUE(agrees("under change"));
    f->DeleteCase();
    EXPECT_FALSE(agrees("deleted"));
    f->Syoukyo();
    EXPECT_FALSE(agrees("cleared"));
}

// Print-all of an item whose file was cut short outside names the file and
// why nothing was printed, whether the file was spoiled before the item's
// window was first chosen (the window then holds none of its cases) or
// while the window showed them; no printer dialog opens.
TEST_P(ItemConformance, PrintAllOfASpoiledFileSaysWhyNothingWasPrinted) {
    for (const bool beforeChosen : {true, false}) {
        SCOPED_TRACE(beforeChosen ? "spoiled before the window was chosen" : "spoiled while it shows");
        const QString job = beforeChosen ? QStringLiteral("J") : QStringLiteral("K");
        main->FileNew();
        enterNewJob(job);
        f = choose(GetParam());
        ASSERT_NO_FATAL_FAILURE(typeCase());
        f->cmd("cmd1")->click();
        f->cmd("cmd_H")->click();
        ASSERT_TRUE(f->IsStoredCase(1)) << ui.lastText().toStdString();
        const QString fileName = job + QString::fromUtf8(item().design.fileSuffix);
        const QString rel = QStringLiteral("DataFile/") + fileName;
        const QByteArray whole = root->bytes(rel);
        if (beforeChosen) {
            // The job closed, the file cut short, the job picked again and
            // the item chosen: its read is refused.
            main->FileNew();
            root->write(rel, whole.left(whole.size() / 2));
            start()->opt2()->setValue(true);
            start()->RefreshList();
            const QList<QListWidgetItem*> rows = start()->File1()->findItems(job, Qt::MatchExactly);
            ASSERT_EQ(rows.size(), 1);
            start()->File1()->setCurrentItem(rows[0]);
            start()->Calculate();
            ui.shown.clear();
            f = choose(GetParam());
            ASSERT_FALSE(ui.shown.empty());
        } else {
            root->write(rel, whole.left(whole.size() / 2));
        }
        ui.shown.clear();
        ui.printerDialogs = 0;
        ui.printer = [] { return std::make_unique<RecordingSurface>(); };
        f->PrintSheets(true);
        ui.printer = nullptr;
        EXPECT_EQ(ui.printerDialogs, 0);
        ASSERT_EQ(ui.shown.size(), 1u);
        QString name = QString::fromUtf8(item().design.navCaption);
        name.remove(QLatin1Char(' ')).remove(QChar(0x3000));
        EXPECT_TRUE(ui.lastText().startsWith(QStringLiteral("「%1」の計算書は印刷しませんでした。\n"
                                                            "計算データのファイル「%2」を読み込めませんでした。\n")
                                                 .arg(name, fileName)))
            << ui.lastText().toStdString();
        EXPECT_EQ(root->bytes(rel), whole.left(whole.size() / 2));
    }
}

INSTANTIATE_TEST_SUITE_P(Items, ItemConformance,
                         ::testing::ValuesIn([] {
                             std::vector<ItemId> ids;
                             for (const ItemDescription* d : RegisteredItems()) ids.push_back(d->design.id);
                             return ids;
                         }()),
                         Name);
