#pragma once
// What item-form tests do alike: typing as the engineer does, a refusal at
// "計　算", and a sheet printed through the real printer surface to a PDF.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <functional>
#include <memory>

#include "items/framework/item_form.h"
#include "shell/printer_surface.h"
#include "support/fake_dialogs.h"

// Presses "計　算" and expects exactly this input message, titled
// "エラーメッセージ", with the focus on the named control and, for a box, the
// caret at the start with nothing selected.
inline ::testing::AssertionResult RefusedAt(ItemForm* form, FakeUi& ui, const char* control, const char* message) {
    ui.shown.clear();
    form->cmd("cmd1")->click();
    if (ui.shown.size() != 1) return ::testing::AssertionFailure() << ui.shown.size() << " messages shown";
    const QString want = QString::fromUtf8(message);
    if (ui.shown[0].text != want || ui.shown[0].title != QStringLiteral("エラーメッセージ"))
        return ::testing::AssertionFailure() << "shown \"" << ui.shown[0].text.toStdString() << "\" titled \""
                                             << ui.shown[0].title.toStdString() << "\"";
    QWidget* focus = QApplication::focusWidget();
    const QString name = focus ? focus->objectName() : QString();
    if (name != QString::fromUtf8(control)) return ::testing::AssertionFailure() << "focus on " << name.toStdString();
    if (auto* box = qobject_cast<QLineEdit*>(focus)) {
        QCoreApplication::processEvents();
        if (box->cursorPosition() != 0 || box->hasSelectedText())
            return ::testing::AssertionFailure() << "caret at " << box->cursorPosition() << ", selection \""
                                                 << box->selectedText().toStdString() << "\"";
    }
    return ::testing::AssertionSuccess();
}

// Types into a box as the engineer does: a click into it, then the keys;
// Japanese text arrives from the input method as one commit.
inline void TypeInto(TextBox* box, const char* text) {
    QTest::mouseClick(box, Qt::LeftButton);
    const QString t = QString::fromUtf8(text);
    bool ascii = true;
    for (QChar c : t) ascii = ascii && c.unicode() < 128;
    if (ascii) {
        QTest::keyClicks(box, t);
    } else {
        QInputMethodEvent commit;
        commit.setCommitString(t);
        QApplication::sendEvent(box, &commit);
    }
}

// Dark pixels of a drawn page (every second pixel each way).
inline int InkOf(const QImage& page) {
    int ink = 0;
    for (int y = 0; y < page.height(); y += 2)
        for (int x = 0; x < page.width(); x += 2) ink += page.pixelColor(x, y).lightness() < 128;
    return ink;
}

// What the printer dialog hands over: the real printer surface, into a PDF.
inline std::function<std::unique_ptr<DrawingSurface>()> PdfPrinter(const QString& path) {
    return [path] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        return std::make_unique<PrinterSurface>(std::move(printer));
    };
}

// The text of a PDF with its layout, through pdftotext; empty when that tool
// is not installed.
inline QString PdfText(const QString& path) {
    const QString tool = QStandardPaths::findExecutable("pdftotext");
    if (tool.isEmpty()) return {};
    QProcess proc;
    proc.start(tool, {"-layout", path, "-"});
    proc.waitForFinished(20000);
    return QString::fromUtf8(proc.readAllStandardOutput());
}
