#include "shell/real_ui.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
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

RealUi::RealUi() = default;

RealUi::~RealUi() {
    // The dialog refers to the printer.
    delete dialog_.data();
}

QPrintDialog* RealUi::printerDialog() const { return dialog_; }

void RealUi::makeDialog(QWidget* parent) {
    delete dialog_.data();
    dialog_ = new QPrintDialog(printer_.get(), parent);
    // No selection range; copies and collation go through the printer's own
    // settings. Printing to a file stays offered: it is how a PDF is made.
    dialog_->setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog_->setOption(QAbstractPrintDialog::PrintCurrentPage, false);
}

void RealUi::preparePrinterDialog() {
    QWidget* parent = MDIForm1::instance();
    if (dialog_ && printer_ && dialog_->parentWidget() == parent) return;
    // Printer support is loaded once, by the question about the default printer.
    DefaultPageMetrics();
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    makeDialog(parent);
    // Styled and given its window now, so that its first showing costs less.
    dialog_->ensurePolished();
    dialog_->winId();
}

std::unique_ptr<DrawingSurface> RealUi::openPrinter(const QString& documentName) {
    preparePrinterDialog();
    NamePrintJob(*printer_, documentName);
    // The dialog reads the printer's file only when it is made: this job's
    // own goes into its file box, or a dialog made now reads it.
    if (auto* file = dialog_->findChild<QLineEdit*>(QStringLiteral("filename")))
        file->setText(printer_->outputFileName().isEmpty() ? ProposedPdfPath(documentName) : printer_->outputFileName());
    else
        makeDialog(dialog_->parentWidget());
    const bool accepted = dialog_->exec() == QDialog::Accepted;
    // Every job has a printer and dialog of its own, as fresh as if made for
    // it (a printer that has printed keeps state from that job); the next
    // pair is made a moment later, after the window has painted again.
    delete dialog_.data();
    std::unique_ptr<QPrinter> printer = std::move(printer_);
    QTimer::singleShot(250, &idle_, [this] { preparePrinterDialog(); });
    if (!accepted) return nullptr;
    return std::make_unique<PrinterSurface>(std::move(printer));
}

namespace {
// Readies the first preview and printer dialog in small steps while the
// program is idle, once a job is entered: nothing can be shown or printed
// before, and the start stays as quick as a bare window's.
class Preparation : public QObject {
public:
    Preparation(QMdiArea* area, RealUi* ui) : QObject(area), ui_(ui) {
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
            // The start screen is the only window before a job is entered.
            if (step_ || !sub || !sub->widget() || sub->widget()->objectName() == QLatin1String("Form19")) return;
            step_ = 1;
            next();
        });
    }

private:
    // One step per zero timer: the window answers between them.
    void next() {
        QTimer::singleShot(0, this, [this] {
            switch (step_++) {
                case 1: PreparePageFont(11); break;
                case 2: PreparePageFont(9); break;
                case 3:
                    // The dialog once the printer question is answered, never waiting for it.
                    if (!DefaultPrinterKnown()) {
                        --step_;
                        QTimer::singleShot(20, this, [this] { next(); });
                        return;
                    }
                    if (ui_) ui_->preparePrinterDialog();
                    break;
                default: return;
            }
            next();
        });
    }
    RealUi* ui_;
    int step_ = 0;
};
}  // namespace

void PreparePrinting(QMainWindow* mainWindow, RealUi* ui) {
    if (auto* area = qobject_cast<QMdiArea*>(mainWindow->centralWidget())) new Preparation(area, ui);
}
