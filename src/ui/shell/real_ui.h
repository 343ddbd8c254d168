#pragma once
#include <QObject>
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
// Names the print job and the PDF's title; without an installed printer,
// printing to a PDF is all there is, so its file is proposed too.
void NamePrintJob(QPrinter& printer, const QString& documentName);

// Message boxes, the beep and the printer dialog of the running program.
// Each print job gets a fresh printer and dialog, made ahead while the
// program is idle (before the first job, and after each).
class RealUi : public UiSeam {
public:
    RealUi();
    ~RealUi() override;
    MsgAnswer message(const MessageRequest& request) override;
    void beep() override;
    std::unique_ptr<DrawingSurface> openPrinter(const QString& documentName) override;
    // Makes the next job's printer and dialog before they are needed.
    void preparePrinterDialog();

    QPrintDialog* printerDialog() const;

private:
    void makeDialog(QWidget* parent);
    std::unique_ptr<QPrinter> printer_;
    QPointer<QPrintDialog> dialog_;
    QObject idle_;  // what the idle work after a job belongs to
};

// The sheets' font and the printer dialog readied while idle once a job is
// entered, so that the first preview and printer dialog do not wait.
void PreparePrinting(QMainWindow* mainWindow, RealUi* ui);
