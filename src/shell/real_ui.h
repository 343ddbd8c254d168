#pragma once
#include <QPointer>
#include <QString>
#include <memory>

#include "common/ui_seam.h"

class QWidget;
class QMainWindow;
class QPrinter;
class QPrintDialog;

// Where the printer dialog proposes to put a PDF: the user's documents
// folder (the home folder when there is none), <documentName>.pdf.
QString ProposedPdfPath(const QString& documentName);
// Names the print job and the PDF's title, and starts it on all pages.
// Without an installed printer, printing to a PDF is all there is, so its
// file is proposed too; so it is when the last job went to a file, so that
// a job never proposes the file of the one before.
void NamePrintJob(QPrinter& printer, const QString& documentName);

// Message boxes, the beep and the printer dialog of the running program.
// The printer and its dialog are made once and kept, with the engineer's
// choices in them, for every print job of the run.
class RealUi : public UiSeam {
public:
    RealUi();
    ~RealUi() override;
    MsgAnswer message(const MessageRequest& request) override;
    void beep() override;
    std::unique_ptr<DrawingSurface> openPrinter(const QString& documentName) override;
    // Makes the printer and its dialog before they are first needed.
    void preparePrinterDialog();

    QPrintDialog* printerDialog() const;

private:
    void makeDialog(QWidget* parent);
    std::unique_ptr<QPrinter> printer_;
    QPointer<QPrintDialog> dialog_;
};

// The sheets' font and the printer dialog readied while idle once a job is
// entered, so that the first preview and printer dialog do not wait.
void PreparePrinting(QMainWindow* mainWindow, RealUi* ui);
