// One item's file on any bytes, read as the item's window reads it: refused
// with a reason, or accepted and then recomputed and drawn as the sheets
// draw it, without a crash and without inf or nan on the sheet. Only the
// core: the records, the case book and the sheet descriptions, no window.
#include <QRegularExpression>
#include <cstdint>

#include "common/recording_surface.h"
#include "common/state.h"
#include "fuzz_support.h"
#include "items/framework/case_book.h"
#include "items/framework/item_file.h"
#include "items/framework/sheet_description.h"
#include "items/item_list.h"
#include "items/item_records.h"
#include "items/item_sheets.h"

#ifndef FUZZ_ITEM_WORD
#error FUZZ_ITEM_WORD names the item by its word
#endif

namespace {

// The registered item whose word the target was built for.
const DesignItem& FuzzedItem() {
    static const DesignItem& item = [] () -> const DesignItem& {
        for (const ItemDescription* d : RegisteredItems())
            if (QLatin1String(d->design.itemWord) == QLatin1String(FUZZ_ITEM_WORD)) return Item(d->design.id);
        qFatal("no item registered as %s", FUZZ_ITEM_WORD);
    }();
    return item;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzInit(argc, argv);
    // Job "F" entered: its item files lie in DataFile, no case of before.
    ResetJobState();
    State().JobName = QStringLiteral("F");
    FuzzedItem();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const DesignItem& item = FuzzedItem();
    const QString path = ItemFilePath(item.id);
    FuzzWrite(path, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    ItemFile::Read read = ItemFile(path, RecordLayoutOf(item.id)).load();
    if (!read.ok) {
        // The engineer is told why the file cannot be used.
        FUZZ_CHECK(!read.why.isEmpty(), QStringLiteral("refused without a reason"));
        return 0;
    }
    // What the window's read leaves in its book: the records, and no case
    // on the form.
    CaseBook book(item.caseSlots);
    book.records = std::move(read.records);
    book.caseNo = item.caseSlots + 1;
    BlockPaging paging;
    const SheetCases cases{item, book, ItemSheet(item.id), paging, RecordOf(item.id).storedInputs};
    RecomputeStoredCases(cases);
    RecordingSurface sheet;
    for (int n = 1; n <= item.caseSlots; ++n)
        if (book.isStored(n)) DrawCasePages(sheet, cases, n);
    static const QRegularExpression notANumber(QStringLiteral("\\b(inf|nan)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QString drawn = sheet.transcript();
    FUZZ_CHECK(!drawn.contains(notANumber), drawn.left(4000));
    return 0;
}
