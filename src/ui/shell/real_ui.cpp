#include "shell/real_ui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QPrintEngine>
#include <QPageRanges>
#include <QPointer>
#include <QSpinBox>
#include <QStandardPaths>

#include <utility>

#include "common/drawing_surface.h"
#include "common/fonts.h"
#include "shell/main_window.h"
#include "shell/page_surface.h"
#include "shell/printer_surface.h"

MsgAnswer RealUi::message(const MessageRequest& r) {
    QMessageBox box(MDIForm1::instance());
    box.setWindowTitle(r.title);
    if (r.richText.isEmpty()) {
        box.setText(r.text);
    } else {
        box.setTextFormat(Qt::RichText);
        box.setText(r.richText);
    }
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
    // Qt reads the user's folder settings anew at each question: once per run.
    static const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = documents.isEmpty() || !QFileInfo(documents).isDir() ? QDir::homePath() : documents;
    return QDir(folder).filePath(documentName + QStringLiteral(".pdf"));
}

void NamePrintJob(QPrinter& printer, const QString& documentName) {
    printer.setDocName(documentName);
    // With a printer installed the dialog keeps it chosen; a preset file
    // would turn the job into a PDF. Where the last job went to a file, this
    // job's own file is proposed, never the last job's.
    if (!PrintersInstalled() || printer.outputFormat() == QPrinter::PdfFormat)
        printer.setOutputFileName(ProposedPdfPath(documentName));
}

void CopyPrintSettings(const QPrinter& from, QPrinter& to) {
    // The printer first: choosing one resets its paper to that printer's own.
    if (from.outputFormat() == QPrinter::NativeFormat) to.setPrinterName(from.printerName());
    to.setOutputFormat(from.outputFormat());
    to.setOutputFileName(from.outputFileName());
    to.setDocName(from.docName());
    to.setCreator(from.creator());
    to.setPageLayout(from.pageLayout());
    to.setFullPage(from.fullPage());
    to.setCopyCount(from.copyCount());
    to.setCollateCopies(from.collateCopies());
    to.setColorMode(from.colorMode());
    to.setDuplex(from.duplex());
    to.setPageOrder(from.pageOrder());
    to.setPaperSource(from.paperSource());
    to.setFontEmbeddingEnabled(from.fontEmbeddingEnabled());
    to.setPdfVersion(from.pdfVersion());
    to.setPrintRange(from.printRange());
    to.setPageRanges(from.pageRanges());
    // The printer system's own job options from the dialog's properties
    // (pages per sheet, banners, ...) live in the engine, under its first key.
    const auto cupsOptions = static_cast<QPrintEngine::PrintEnginePropertyKey>(QPrintEngine::PPK_CustomBase);
    const QVariant options = from.printEngine()->property(cupsOptions);
    if (options.isValid()) to.printEngine()->setProperty(cupsOptions, options);
}

namespace {

// The printer dialog, where the file chosen is a relative name or a link to
// no file yet. Qt's
// check of a file name, as its OK is pressed, creates the file to see that
// it can, then removes it by the name given: at such a link that removes the
// link and leaves an empty file where it pointed. The check is given the
// file the link names instead, and the job the link, which the print writes
// through.
class PrinterDialog : public QPrintDialog {
public:
    PrinterDialog(QPrinter* settings, QWidget* parent) : QPrintDialog(settings, parent) {
        auto* buttons = findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
        auto* box = findChild<QLineEdit*>(QStringLiteral("filename"));
        if (!buttons || !box) return;
        // Before the check, which the box's accepted() runs.
        connect(buttons, &QDialogButtonBox::clicked, this, [this, buttons, box](QAbstractButton* b) {
            if (buttons->buttonRole(b) != QDialogButtonBox::AcceptRole || !box->isEnabled()) return;
            const QString typed = box->text();
            if (typed.isEmpty()) return;
            // As the dialog prints to a relative name: from the home folder.
            // Its check would take it from the working folder, and ask
            // about, or make and remove, a file there: it is given the
            // home folder's.
            const QString chosen = QDir::isRelativePath(typed) ? QDir::home().filePath(typed) : typed;
            const QString through = ThroughLinks(chosen);
            const bool linkToNone = !through.isEmpty() && through != QFileInfo(chosen).absoluteFilePath() &&
                                    !QFileInfo::exists(through);
            const QString checked = linkToNone ? through : chosen;
            if (checked == typed) return;
            typed_ = typed;
            chosen_ = chosen;
            target_ = checked;
            box->setText(checked);
        });
        // After it: the name as typed, and the job to the link.
        connect(buttons, &QDialogButtonBox::accepted, this, [this, box] {
            if (typed_.isEmpty()) return;
            box->setText(std::exchange(typed_, QString()));
            if (printer()->outputFileName() == target_) printer()->setOutputFileName(chosen_);
        });
    }

private:
    QString typed_, chosen_, target_;
};

}  // namespace

RealUi::RealUi() = default;

RealUi::~RealUi() {
    // The dialog refers to the printer.
    delete dialog_.data();
}

QPrintDialog* RealUi::printerDialog() const { return dialog_; }

void RealUi::preparePrinterDialog() {
    QWidget* parent = MDIForm1::instance();
    if (dialog_ && settings_ && dialog_->parentWidget() == parent) return;
    // Qt's printer classes ask the printer system on the thread that uses
    // them: here only once it has answered in time.
    if (!AwaitPrinterSystem()) return;
    delete dialog_.data();
    settings_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    dialog_ = new PrinterDialog(settings_.get(), parent);
    // No selection range; copies and collation go through the printer's own
    // settings. Printing to a file stays offered: it is how a PDF is made.
    dialog_->setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog_->setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // Styled and given its window now, so that its first showing costs less.
    dialog_->ensurePolished();
    dialog_->winId();
}

namespace {
// The program's own question for a PDF's file, and the PDF it writes there
// without the printer system; nothing where it is cancelled.
std::unique_ptr<DrawingSurface> printToOwnPdf(const QString& documentName) {
    QFileDialog files(MDIForm1::instance(), QStringLiteral("印刷"), ProposedPdfPath(documentName),
                      QStringLiteral("PDF (*.pdf)"));
    files.setObjectName(QStringLiteral("pdfFile"));
    files.setAcceptMode(QFileDialog::AcceptSave);
    files.setDefaultSuffix(QStringLiteral("pdf"));
    if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty()) return nullptr;
    return std::make_unique<PrinterSurface>(files.selectedFiles().constFirst(), documentName);
}
}  // namespace

std::unique_ptr<DrawingSurface> RealUi::openPrinter(const QString& documentName) {
    // A printer system that has not answered within a few seconds of the
    // question is not waited for: the printers it would list are not known,
    // and the printer dialog would ask it again, as would each printer the
    // program made. The PDF's file is asked for on its own, and the program
    // writes it as it does from Qt's dialog. So it does where Windows' own
    // dialog, which prints only to the system's printers, has none.
    if (!AwaitPrinterSystem() || (!PrinterDialogPrintsToFile() && !PrintersInstalled()))
        return printToOwnPdf(documentName);
    preparePrinterDialog();
    if (!dialog_) return printToOwnPdf(documentName);
    // One dialog serves every job and keeps the printer chosen in it; the
    // pages and copies start afresh for each job, as in a new dialog.
    settings_->setCopyCount(1);
    settings_->setPrintRange(QPrinter::AllPages);
    settings_->setPageRanges(QPageRanges());
    NamePrintJob(*settings_, documentName);
    // The dialog reads its printer's file and copies only when it is made:
    // this job's own go into its boxes, or the last job's would be printed.
    if (auto* file = dialog_->findChild<QLineEdit*>(QStringLiteral("filename")))
        file->setText(settings_->outputFileName().isEmpty() ? ProposedPdfPath(documentName) : settings_->outputFileName());
    if (auto* copies = dialog_->findChild<QSpinBox*>(QStringLiteral("copies"))) copies->setValue(settings_->copyCount());
    if (dialog_->exec() != QDialog::Accepted) return nullptr;
    // The dialog's printer never prints: a printer that has printed keeps
    // state from that job (its last pen, in the PDF engine). Each job prints
    // on a fresh one with the dialog's settings.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    CopyPrintSettings(*settings_, *printer);
    return std::make_unique<PrinterSurface>(std::move(printer));
}

namespace {
// Readies the first preview and printer dialog in small steps while the
// program is idle, once a job is entered: nothing can be shown or printed
// before, and the start and a pick stay quick. The question to the printer
// system waits until then too.
class Preparation : public QObject {
public:
    Preparation(QMdiArea* area, RealUi* ui) : QObject(area), ui_(ui) {
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
            // The start screen is the only window before a job is entered.
            if (step_ || !sub || !sub->widget() || sub->widget()->objectName() == QLatin1String("Form19")) return;
            // A pick builds the navigator and hides it again at once: only a
            // window still showing once the click is handled means a job was
            // entered, and a pick answers without the window's own steps.
            QTimer::singleShot(0, this, [this, shown = QPointer<QMdiSubWindow>(sub)] {
                if (step_ || !shown || !shown->isVisible()) return;
                step_ = 1;
                // The printer system answers on a worker thread meanwhile.
                AskDefaultPrinterInBackground();
                next();
            });
        });
    }

private:
    // One step at a time, each when the event loop has nothing else to do:
    // a command clicked meanwhile, and its window's paint, come first.
    void next() {
        if (!idle_) {
            idle_ = new QTimer(this);
            idle_->setSingleShot(true);
            idle_->setInterval(0);  // a zero timer runs only once no other event is waiting
            connect(idle_, &QTimer::timeout, this, [this] { step(); });
        }
        idle_->start();
    }
    void step() {
        switch (step_++) {
            case 1: PreparePageFont(11); break;
            case 2: PreparePageFont(9); break;
            case 3:
                // The dialog once the printer system has answered, never
                // waiting for it. A question that outlasts the print
                // command's wait leaves the dialog to a later command.
                if (!DefaultPrinterKnown()) {
                    --step_;
                    if (++polls_ <= kPrinterAnswerSeconds * 1000 / kPollMs)
                        QTimer::singleShot(kPollMs, this, [this] { next(); });
                    return;
                }
                if (ui_ && PrinterSystemAnswered()) ui_->preparePrinterDialog();
                break;
            default: return;
        }
        next();
    }
    static constexpr int kPollMs = 20;
    QTimer* idle_ = nullptr;
    RealUi* ui_;
    int step_ = 0;
    int polls_ = 0;
};
}  // namespace

void PreparePrinting(QMainWindow* mainWindow, RealUi* ui) {
    if (auto* area = qobject_cast<QMdiArea*>(mainWindow->centralWidget())) new Preparation(area, ui);
}
