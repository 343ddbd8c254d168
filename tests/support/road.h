#pragma once
// What the tests through the real windows share: typing as a user does, a
// refusal at "計　算", the ink on a preview page, a printer that writes a PDF
// or a transcript, the text of that PDF and what a PDF reader finds wrong in it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPrinter>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "common/recording_surface.h"
#include "items/framework/controls.h"
#include "items/framework/item_form.h"
#include "shell/printer_surface.h"
#include "support/fake_dialogs.h"

namespace road {

// The named control that holds the focus (a list's own edit counts as the list).
inline QString FocusedControl() {
    QWidget* w = QApplication::focusWidget();
    while (w && w->objectName().isEmpty()) w = w->parentWidget();
    return w ? w->objectName() : QString();
}

// Types into the focused box; Japanese text arrives from the input method as
// one commit.
inline void TypeText(QWidget* box, const QString& text) {
    bool ascii = true;
    for (QChar c : text) ascii = ascii && c.unicode() < 128;
    if (ascii) {
        QTest::keyClicks(box, text);
    } else {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(box, &commit);
    }
}

// Clicks into the box, then types.
inline void TypeInto(TextBox* box, const QString& text) {
    QTest::mouseClick(box, Qt::LeftButton);
    TypeText(box, text);
}

// Focuses the box with its whole text selected, then types: what was there
// is replaced.
inline void TypeOver(TextBox* box, const QString& text) {
    box->setFocus();
    box->selectWhole();
    TypeText(box, text);
}

// "計　算" refused: pressed, exactly this input message shown, titled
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

// Dark pixels of a page, every second row and column.
inline int Ink(const QImage& page) {
    int ink = 0;
    for (int y = 0; y < page.height(); y += 2)
        for (int x = 0; x < page.width(); x += 2) ink += page.pixelColor(x, y).lightness() < 128;
    return ink;
}

// How far down a page the ink reaches, as a fraction of its height.
inline double InkDepth(const QImage& page) {
    for (int y = page.height() - 1; y >= 0; --y)
        for (int x = 0; x < page.width(); x += 2)
            if (page.pixelColor(x, y).lightness() < 128) return double(y) / page.height();
    return 0;
}

// The printer dialog's answer: a print job into a PDF file.
inline std::function<std::unique_ptr<DrawingSurface>()> PdfPrinter(const QString& pdf) {
    return [pdf]() -> std::unique_ptr<DrawingSurface> {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return std::make_unique<PrinterSurface>(std::move(printer));
    };
}

// The printer dialog's answer: a recording print job whose transcript lines
// land in *out when the job is released.
inline std::function<std::unique_ptr<DrawingSurface>()> RecordingPrinter(QStringList* out) {
    return [out]() -> std::unique_ptr<DrawingSurface> {
        struct Keep : RecordingSurface {
            QStringList* out;
            explicit Keep(QStringList* o) : out(o) {}
            ~Keep() override { *out = lines(); }
        };
        return std::make_unique<Keep>(out);
    };
}

// The text of a PDF (pages separated by form feeds), in its page layout when
// asked; nothing without pdftotext.
inline std::optional<QString> PdfText(const QString& pdf, bool layout = false) {
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty()) return std::nullopt;
    QProcess proc;
    QStringList args{pdf, "-"};
    if (layout) args.prepend("-layout");
    proc.start(pdftotext, args);
    if (!proc.waitForFinished(20000)) return QString();
    return QString::fromUtf8(proc.readAllStandardOutput());
}

inline QString RunTool(const QString& program, const QStringList& args, int* exitCode) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    const bool done = p.waitForFinished(60000);
    *exitCode = done && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}

// What is wrong with the PDF; "" when nothing. qpdf checks its structure and
// streams; readers also refuse path coordinates beyond 32767 (Qt writes far
// larger ones as integers that wrap), so every number of a path operator in
// the page contents is read back as well.
inline QString PdfFaults(const QString& path) {
    const QString qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
    if (qpdf.isEmpty()) return QStringLiteral("qpdf is not installed (scripts/setup.sh installs it)");
    int code = 0;
    const QString check = RunTool(qpdf, {QStringLiteral("--check"), path}, &code);
    if (code != 0 || check.contains(u"WARNING", Qt::CaseInsensitive)) return check;
    const QString plain = path + QStringLiteral(".qdf");
    const QString out = RunTool(qpdf, {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), path, plain}, &code);
    if (code != 0) return out;
    QFile f(plain);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("no uncompressed copy");
    static const QRegularExpression pathOp(QStringLiteral("^(\\S+ )+(m|l|c|v|y|re)$"));
    QStringList faults;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        if (!pathOp.match(line).hasMatch()) continue;
        QStringList operands = line.split(u' ');
        operands.removeLast();
        for (const QString& operand : operands) {
            bool number = false;
            const double v = operand.toDouble(&number);
            if (!number || std::fabs(v) > 32767) faults << line;
        }
    }
    faults.removeDuplicates();
    return faults.mid(0, 5).join(u'\n');
}

}  // namespace road
