#pragma once
#include <QString>

#include "common/ui_seam.h"

class QWidget;
class QPrinter;

// Where the printer dialog proposes to put a PDF: the user's documents
// folder (the home folder when there is none), <documentName>.pdf.
QString ProposedPdfPath(const QString& documentName);
// Names the print job and the PDF's title; without an installed printer,
// printing to a PDF is all there is, so its file is proposed too.
void NamePrintJob(QPrinter& printer, const QString& documentName);

// Message boxes, the beep and the printer dialog of the running program.
class RealUi : public UiSeam {
public:
    MsgAnswer message(const MessageRequest& request) override;
    void beep() override;
    std::unique_ptr<DrawingSurface> openPrinter(const QString& documentName) override;
};

// Once the main window has painted, loads the print plugin, keeps the
// default page and reads the sheets' font, so that the first preview and
// printer dialog do not wait.
void PreparePrintingWhenIdle(QWidget* mainWindow);
