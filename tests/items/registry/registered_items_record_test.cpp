// The item list and each registered item's record, without any form.
#include <gtest/gtest.h>

#include <QDir>
#include <set>

#include "common/state.h"
#include "common/textfile.h"
#include "items/item_list.h"
#include "items/item_records.h"
#include "support/temp_root.h"

namespace {

// Each item's field kinds as its item file holds them, field 1 first:
// T text, N number, B option (#TRUE#/#FALSE#), I list row. Written out by
// hand so that a field read as another kind (a list row as a plain number,
// say) shows here.
struct WrittenKinds {
    ItemId id;
    // One letter per field of the record, in field order; the whole string is compared, so its
    // length must also equal the record's field count.
    const char* kinds;
};
// One row per registered item, which is asserted before the rows are checked.
const WrittenKinds kKinds[] = {
    {ItemId::Seppan, "TTNNNNNNNBBBBBTTTTTTTTTN"},
    {ItemId::Moya, "TTNNNNNNNNNBBBBBBBBBBBBBIITTNTTTTTTTNNNNNNNNNNN"},
    {ItemId::Doubuti, "TTNNNNBBBBBBBBBBBIITTTTTTTNNNNNNNNNNNNNN"},
    {ItemId::Mabasira, "TTNNNNNBBBBBIITTTTTNNNNNNNNNNNNNN"},
    {ItemId::Taifubari, "TTNNNNNNNNBBIITTTTTTTTNNNNNNNNNNNN"},
    {ItemId::Dekki, "TTNNNBBBBBBBITNNTTTTTNNI"},
    {ItemId::Kobari, "TTTNTNTNTNNNNNNBBBBBBBBBBBBBBBBBBBBITTTTTTTNNNNNNNNN"},
    {ItemId::Bresu, "TTNNNNNNBBBIITTTTTTTTTTTTTTTNNBB"},
    {ItemId::Stairs, "TTNBBNINNNNNNNTTTT"},
};

// Maps each field kind to its letter, keeping field order. Any becomes '?', which no written row
// contains, so a field left as Any always fails the comparison.
QString KindLetters(const std::vector<FieldKind>& kinds) {
    QString out;
    for (FieldKind k : kinds) {
        switch (k) {
            case FieldKind::Text: out += u'T'; break;
            case FieldKind::Number: out += u'N'; break;
            case FieldKind::Bool: out += u'B'; break;
            case FieldKind::Index: out += u'I'; break;
            case FieldKind::Any: out += u'?'; break;
        }
    }
    return out;
}

}  // namespace

// Each item's index in the list equals its id, and the id lookup returns that same object. Forms,
// words, suffixes, letters and tick lines are all distinct, and each tick line lies in
// [kHiddenTickLines, kTickLines).
TEST(ItemList, EveryItemIsRegisteredOnceInTheNavigatorsOrder) {
    std::set<QString> forms, words, suffixes, letters;
    std::set<int> tickLines, windows, tabs;
    for (std::size_t i = 0; i < kItemCount; ++i) {
        const ItemDescription& d = *RegisteredItems()[i];
        SCOPED_TRACE(d.englishName);
        EXPECT_EQ(static_cast<std::size_t>(d.design.id), i);
        EXPECT_EQ(&RegisteredItem(d.design.id), &d);
        // The field count declared in the design must match the record the item reads and writes.
        EXPECT_EQ(d.design.recordFields, d.record().fields);
        EXPECT_TRUE(forms.insert(QString::fromLatin1(d.design.form)).second);
        EXPECT_TRUE(words.insert(QString::fromLatin1(d.design.itemWord)).second);
        EXPECT_TRUE(suffixes.insert(QString::fromLatin1(d.design.fileSuffix)).second);
        EXPECT_TRUE(letters.insert(QString::fromLatin1(d.design.itemLetter)).second);
        EXPECT_TRUE(tickLines.insert(d.design.tickLine).second);
        EXPECT_GE(d.design.tickLine, kHiddenTickLines);
        EXPECT_LT(d.design.tickLine, kTickLines);
        // Places in orders over the nine: each once.
        for (auto [place, seen] : {std::pair{d.design.windowOrder, &windows}, {d.design.navTabOrder, &tabs}}) {
            // With kItemCount items each giving a distinct place in [0, kItemCount), every place
            // in both orders is taken exactly once.
            EXPECT_TRUE(seen->insert(place).second) << place;
            EXPECT_GE(place, 0);
            EXPECT_LT(place, static_cast<int>(kItemCount));
        }
        // Each item's typed case fills at least two text boxes.
        EXPECT_GT(d.typedCase.texts.size(), 1u);
    }
}

TEST(ItemList, TheJobFileAndTheWindowsKeepTheirOrders) {
    using enum ItemId;
    const std::array<ItemId, kItemCount> ticks = {Moya, Doubuti, Mabasira, Taifubari, Dekki, Bresu, Stairs, Kobari, Seppan};
    const std::array<ItemId, kItemCount> blocks = {Seppan, Moya, Doubuti, Mabasira, Taifubari, Dekki, Kobari, Bresu, Stairs};
    const std::array<ItemId, kItemCount> forms = {Moya, Doubuti, Mabasira, Taifubari, Dekki, Bresu, Stairs, Seppan, Kobari};
    EXPECT_EQ(TickOrder(), ticks);
    EXPECT_EQ(BlockOrder(), blocks);
    EXPECT_EQ(FormOrder(), forms);
    // The i-th item in tick order sits on line kHiddenTickLines + i; Seppan, ninth, lies on
    // kHiddenTickLines + 8.
    for (std::size_t i = 0; i < kItemCount; ++i)
        EXPECT_EQ(TickLineIndex(ticks[i]), kHiddenTickLines + static_cast<int>(i));
}

TEST(ItemList, EachItemsFieldKindsAreTheWrittenOnes) {
    ASSERT_EQ(std::size(kKinds), kItemCount);
    for (const WrittenKinds& w : kKinds) {
        SCOPED_TRACE(RegisteredItem(w.id).englishName);
        EXPECT_EQ(KindLetters(RecordOf(w.id).kinds()), QString::fromLatin1(w.kinds));
        // The layout the item file is read with carries the same kinds as the record, so reading
        // and writing agree.
        EXPECT_EQ(RecordLayoutOf(w.id).kinds, RecordOf(w.id).kinds());
    }
}

TEST(ItemList, AnItemFileWithMoreLinesThanSlotsIsRefused) {
    TempRoot root;
    // The job name is set and the data folder made before any item file path is used; the shared
    // state is set back to default at the end.
    State().JobName = QStringLiteral("J");
    QDir().mkpath(DataFileFolder());
    for (const ItemDescription* d : RegisteredItems()) {
        SCOPED_TRACE(d->englishName);
        const ItemId id = d->design.id;
        const QString path = ItemFilePath(id);
        // A free slot is an empty record of the item's field count, encoded as one line.
        const QString freeSlot = EncodeRecord(CaseRecord(static_cast<size_t>(d->design.recordFields)));
        // Built once; each load reads the path as most recently written.
        const ItemFile file(path, RecordLayoutOf(id));
        // As many free slots as the item has reads; one line more is refused,
        // whether the extra line is empty of fields or a whole record.
        ASSERT_EQ(WriteTextFile(path, QStringList(d->design.caseSlots, freeSlot)), QString());
        EXPECT_TRUE(file.load().ok);
        // The extra line is either another empty record or a single text field.
        for (const QString& extra : {freeSlot, QStringLiteral("\"x\"")}) {
            QStringList lines(d->design.caseSlots, freeSlot);
            lines << extra;
            ASSERT_EQ(WriteTextFile(path, lines), QString());
            const ItemFile::Read read = file.load();
            EXPECT_FALSE(read.ok) << extra.toStdString();
            EXPECT_FALSE(read.why.isEmpty());
        }
    }
    State() = AppState{};
}

TEST(ItemList, EveryItemHasItsFuzzSeeds) {
    // The item-file fuzz targets are made one per seed folder.
    const QDir corpus(QStringLiteral(VARDENEL_TEST_DATA "/../../fuzz/corpus"));
    ASSERT_TRUE(corpus.exists()) << corpus.path().toStdString();
    for (const ItemDescription* d : RegisteredItems()) {
        // The seed folder name is "fuzz_item_" followed by the item's word.
        const QDir seeds(corpus.filePath(QStringLiteral("fuzz_item_") + QString::fromLatin1(d->design.itemWord)));
        EXPECT_FALSE(seeds.isEmpty(QDir::Files)) << seeds.path().toStdString();
    }
}
