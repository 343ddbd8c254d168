#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

#include "common/ui_seam.h"

class QMainWindow;
class QPrinter;
class QPrintDialog;

// Where the printer dialog proposes to put a PDF: the user's documents
// folder (the home folder when there is none), <documentName>.pdf.
QString ProposedPdfPath(const QString& documentName);
// Names the print job and the PDF's title; without an installed printer,
// printing to a PDF is all there is, so its file is proposed too.
void NamePrintJob(QPrinter& printer, const QString& documentName);

// Copies what the printer dialog set on from into to, a fresh printer.
void CopyPrintSettings(const QPrinter& from, QPrinter& to);

// Message boxes, the beep and the printer dialog of the running program.
// One dialog, made ahead while the program is idle, serves every print job;
// each job prints on a fresh printer with the settings chosen in it.
class RealUi : public UiSeam {
public:
    RealUi();
    ~RealUi() override;
    MsgAnswer message(const MessageRequest& request) override;
    void beep() override;
    std::unique_ptr<DrawingSurface> openPrinter(const QString& documentName) override;
    // Makes the printer dialog before it is needed.
    void preparePrinterDialog();

    QPrintDialog* printerDialog() const;

private:
    std::unique_ptr<QPrinter> settings_;  // the dialog's; never printed on
    QPointer<QPrintDialog> dialog_;
};

// The printer system asked (on a worker thread), the sheets' font and the
// printer dialog readied while idle once a job is entered, so that the first
// preview and printer dialog do not wait.
void PreparePrinting(QMainWindow* mainWindow, RealUi* ui);
