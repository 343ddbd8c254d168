// One item's file on any bytes, read as the form reads it: refused with a
// message, or accepted and then recomputed and drawn as the sheets draw it,
// without a crash and without inf or nan on the sheet.
#include <QRegularExpression>
#include <cstdint>

#include "common/recording_surface.h"
#include "common/state.h"
#include "fuzz_support.h"
#include "items/framework/item_form.h"
#include "shell/main_window.h"

#ifndef FUZZ_ITEM
#error FUZZ_ITEM names the item
#endif

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzInit(argc, argv);
    FuzzMainWindow();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ItemForm* form = FuzzMainWindow().itemForm(FUZZ_ITEM);
    FuzzWrite(QStringLiteral("DataFile/") + form->FileName(),
              QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!form->Yomitori()) return 0;
    form->Keisan_P1();
    RecordingSurface sheet;
    for (int n = 1; n <= form->slotCount(); ++n) {
        if (!form->IsStoredCase(n)) continue;
        SetOutputSurface(&sheet);
        form->DrawCasePages(n);
    }
    SetOutputSurface(static_cast<DrawingSurface*>(nullptr));
    static const QRegularExpression notANumber(QStringLiteral("\\b(inf|nan)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QString drawn = sheet.transcript();
    FUZZ_CHECK(!drawn.contains(notANumber), drawn.left(4000));
    return 0;
}
