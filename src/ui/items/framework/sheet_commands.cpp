#include "items/framework/sheet_commands.h"

#include <QFileInfo>
#include <optional>

#include "common/state.h"
#include "common/textfile.h"
#include "common/ui_seam.h"
#include "items/framework/print_job.h"
#include "items/framework/shell_services.h"

namespace {

bool anyStoredCase(const SheetCases& c) {
    for (int n = 1; n <= c.item.caseSlots; ++n)
        if (c.book.isStored(n)) return true;
    return false;
}

}  // namespace

QString SheetNotMade(const DesignItem& item, const char* command, const QString& why) {
    QString name = QString::fromUtf8(item.navCaption);
    name.remove(QLatin1Char(' ')).remove(QChar(0x3000));
    return QStringLiteral("「%1」の計算書は%2しませんでした。\n%3").arg(name, QString::fromUtf8(command), why);
}

QString NoCalculationData() { return QStringLiteral("計算データがありません。"); }

QString NotPrinted(const QString& why) {
    return QStringLiteral("印刷できませんでした。") + (why.isEmpty() ? QString() : QLatin1Char('\n') + why);
}

void DrawSounded(DrawingSurface& surface, const std::function<void(DrawingSurface&)>& draw) {
    surface.TakeFailingChecks();  // what was drawn before is not this sheet's
    draw(surface);
    for (int n = surface.TakeFailingChecks(); n > 0; --n) Ui().beep();
}

void ShowSheetCommand(const SheetCases& c, int sel, bool hasResult, bool keepNextPage) {
    if (!hasResult || !sel || !c.book.isStored(sel)) {
        ShowError(NoCalculationData());
        return;
    }
    RecomputeStoredCases(c);
    c.book.caseNo = sel;
    if (!Shell()->ShowPreview(keepNextPage)) return;
    // The preview made its cleared page the output surface.
    DrawSounded(Out(), [&](DrawingSurface& s) { DrawPreviewPage(s, c, sel); });
}

void PrintSheetsCommand(const SheetCases& c, bool all, int sel, const QString& documentName) {
    const bool have = all ? anyStoredCase(c) : (sel && c.book.isStored(sel));
    QString why;
    if (!have) {
        // Slots that name cases whose records were never read (the item's
        // file could not be read when its window was first chosen): the
        // file says why nothing is printed.
        const bool named = all ? c.book.anyCaption() : (sel && !c.book.caption(sel).isEmpty());
        if (named && !IsMissingFile(ItemFilePath(c.item.id)) && !Shell()->ReloadItem(c.item.id, true, &why))
            ShowError(SheetNotMade(c.item, "印刷", why));
        else
            ShowError(NoCalculationData());
        return;
    }
    // What the item's file no longer holds is never printed: asked before the
    // printer dialog, and again as the sheets are drawn from it.
    if (!Shell()->ReloadItem(c.item.id, true, &why)) {
        ShowError(SheetNotMade(c.item, "印刷", why));
        return;
    }
    std::optional<PrintJob> job(std::in_place, Ui().openPrinter(documentName));
    if (!job->opened()) return;  // cancelled
    if (c.item.itemNo) State().CurrentItemNo = *c.item.itemNo;
    if (!Shell()->ReloadItem(c.item.id, false, &why)) {
        // Aborted before the message: nothing of the job lies beside an
        // earlier PDF while it is shown.
        job.reset();
        ShowError(SheetNotMade(c.item, "印刷", why));
        return;
    }
    RecomputeStoredCases(c);
    DrawSounded(job->begin(), [&](DrawingSurface& printer) {
        if (all) {
            DrawAllCases(printer, c);
        } else if (c.book.isStored(sel)) {
            c.book.caseNo = sel;
            DrawCasePages(printer, c, sel);
        }
    });
    if (!job->finish()) {
        const QString why = job->failure();
        ShowError(NotPrinted(why));
    }
}
