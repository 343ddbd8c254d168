#include "shell/real_ui.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QPrinterInfo>
#include <QStandardPaths>

#include "common/drawing_surface.h"
#include "common/fonts.h"
#include "shell/main_window.h"
#include "shell/page_surface.h"
#include "shell/printer_surface.h"

MsgAnswer RealUi::message(const MessageRequest& r) {
    QMessageBox box(MDIForm1::instance());
    box.setWindowTitle(r.title);
    box.setText(r.text);
    box.setIcon(r.icon == MsgIcon::Question      ? QMessageBox::Question
                : r.icon == MsgIcon::Exclamation ? QMessageBox::Warning
                                                 : QMessageBox::NoIcon);
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    if (r.buttons == MsgButtons::OkCancel) buttons = QMessageBox::Ok | QMessageBox::Cancel;
    if (r.buttons == MsgButtons::YesNo) buttons = QMessageBox::Yes | QMessageBox::No;
    box.setStandardButtons(buttons);
    auto toStd = [](MsgAnswer a) {
        switch (a) {
            case MsgAnswer::Ok: return QMessageBox::Ok;
            case MsgAnswer::Cancel: return QMessageBox::Cancel;
            case MsgAnswer::Yes: return QMessageBox::Yes;
            case MsgAnswer::No: return QMessageBox::No;
        }
        return QMessageBox::Ok;
    };
    box.setDefaultButton(toStd(r.defaultButton));
    switch (box.exec()) {
        case QMessageBox::Cancel: return MsgAnswer::Cancel;
        case QMessageBox::Yes: return MsgAnswer::Yes;
        case QMessageBox::No: return MsgAnswer::No;
        case QMessageBox::Ok: return MsgAnswer::Ok;
        default: break;
    }
    // Closed without a button: the box's escape answer.
    return r.buttons == MsgButtons::YesNo ? MsgAnswer::No
           : r.buttons == MsgButtons::OkCancel ? MsgAnswer::Cancel
                                               : MsgAnswer::Ok;
}

void RealUi::beep() { QApplication::beep(); }

QString ProposedPdfPath(const QString& documentName) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    return QDir(folder).filePath(documentName + QStringLiteral(".pdf"));
}

void NamePrintJob(QPrinter& printer, const QString& documentName) {
    printer.setDocName(documentName);
    // With a printer installed the dialog keeps it chosen; a preset file
    // would turn the job into a PDF.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) printer.setOutputFileName(ProposedPdfPath(documentName));
}

std::unique_ptr<DrawingSurface> RealUi::openPrinter(const QString& documentName) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    NamePrintJob(*printer, documentName);
    QPrintDialog dialog(printer.get(), MDIForm1::instance());
    // No selection range; copies and collation go through the printer's own
    // settings. Printing to a file stays offered: it is how a PDF is made.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    return std::make_unique<PrinterSurface>(std::move(printer));
}

namespace {
// The sheets' font, its file read and a few glyphs drawn, so that the first
// preview does not wait for it.
void LoadSheetFont() {
    QImage scratch(16, 16, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&scratch);
    p.setFont(NamedFont(QString::fromUtf8(kMincho), 11));
    p.drawText(QPointF(0, 12), QStringLiteral("§0.="));
}

class FirstPaint : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // A zero timer: after this paint, when the program is idle.
            QTimer::singleShot(0, this, [this] {
                DefaultPageMetrics();
                LoadSheetFont();
                deleteLater();
            });
        }
        return false;
    }
};
}  // namespace

void PreparePrintingWhenIdle(QWidget* mainWindow) { mainWindow->installEventFilter(new FirstPaint(mainWindow)); }
