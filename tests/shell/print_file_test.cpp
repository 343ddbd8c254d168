// A print to a PDF is written whole or not at all: a print the item refuses
// after the file was chosen leaves the engineer's earlier PDF of that name
// as it was, and no file of its own.
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>
#include <cerrno>

#include "common/cp932.h"
#include "common/printed_file.h"
#include "common/recording_surface.h"
#include "common/text_encoding.h"
#include "common/textfile.h"
#include "shell/printer_surface.h"
#include "file_size_limit.h"
#include "support/linux_only.h"
#include "test_form_shell.h"

namespace {

std::unique_ptr<DrawingSurface> pdfPrinter(const QString& path) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 15, 10, 15),
                                       QPageLayout::Millimeter));
    return std::make_unique<PrinterSurface>(std::move(printer));
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

}  // namespace

class PrintFileTest : public TestFormShellTest {};

// The item file is deleted, cut short or saved again as UTF-8 while the
// printer dialog is open, and the engineer keeps the PDF name of the last
// print: the sheet is not printed, and that PDF keeps its bytes, alone in
// its folder.
TEST_F(PrintFileTest, APrintRefusedAfterTheFileWasChosenLeavesTheEarlierPdfAsItWas) {
    TestItemForm* f = jobWithTwoCases(QStringLiteral("J"));
    ASSERT_TRUE(f);
    const QString itemRel = QStringLiteral("DataFile/J_Moya.text");
    const QByteArray item = root->bytes(itemRel);
    QTemporaryDir pdfs;
    ASSERT_TRUE(pdfs.isValid());
    const QString pdf = pdfs.filePath(QStringLiteral("J_母屋.pdf"));
    ui.printer = [&] { return pdfPrinter(pdf); };
    ui.shown.clear();
    f->PrintSheets(true);
    ASSERT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
    const QByteArray earlier = bytesOf(pdf);
    ASSERT_TRUE(earlier.startsWith("%PDF-"));

    const struct {
        const char* name;
        QByteArray bytes;  // the item file's while the dialog is open; empty: gone
        const char* why;
    } spoils[] = {
        {"deleted", {}, "がありません。"},
        {"cut short", item.left(item.indexOf("\r\n") + 2), "を読み込めませんでした。"},
        {"saved as UTF-8", DecodeCp932(item).value().toUtf8(), "を読み込めませんでした。"},
    };
    // Nothing of the refused job lies beside the earlier PDF, even while the
    // message is shown.
    QStringList whileShown;
    ui.whileShown = [&](const MessageRequest&) { whileShown = entries(pdfs.path()); };
    for (bool all : {true, false}) {
        for (const auto& spoil : spoils) {
            SCOPED_TRACE(std::string(all ? "print-all, " : "print-shown, ") + spoil.name);
            root->write(itemRel, item);
            ui.printer = [&] {
                if (spoil.bytes.isEmpty())
                    QFile::remove(root->file(itemRel));
                else
                    root->write(itemRel, spoil.bytes);
                return pdfPrinter(pdf);
            };
            ui.shown.clear();
            f->slotOption(2)->button()->click();
            f->PrintSheets(all);
            // The UTF-8 save reads as Shift_JIS too: asked about first, once
            // (taken for UTF-8, those bytes are not asked about again).
            const bool asked = all && !spoil.bytes.isEmpty() && EncodingOf(spoil.bytes) == TextEncoding::Either;
            ASSERT_EQ(ui.shown.size(), asked ? 2u : 1u);
            EXPECT_TRUE(ui.lastText().startsWith(QStringLiteral("「母屋」の計算書は印刷しませんでした。\n"
                                                                "計算データのファイル「J_Moya.text」") +
                                                 QString::fromUtf8(spoil.why)))
                << ui.lastText().toStdString();
            EXPECT_EQ(bytesOf(pdf), earlier);
            EXPECT_EQ(entries(pdfs.path()), QStringList{QStringLiteral("J_母屋.pdf")});
            EXPECT_EQ(whileShown, QStringList{QStringLiteral("J_母屋.pdf")});
        }
    }
    ui.whileShown = nullptr;
    ui.printer = nullptr;
    root->write(itemRel, item);
}

// A print refused because the item file is gone says what to do, and doing
// it works: the next store writes the file again from the window's cases.
TEST_F(PrintFileTest, APrintRefusedForAGoneItemFileSaysTheNextStoreWritesItAgain) {
    TestItemForm* f = jobWithTwoCases(QStringLiteral("J"));
    ASSERT_TRUE(f);
    const QString itemRel = QStringLiteral("DataFile/J_Moya.text");
    const QByteArray item = root->bytes(itemRel);
    ASSERT_TRUE(QFile::remove(root->file(itemRel)));
    ui.printer = [] { return std::make_unique<RecordingSurface>(); };
    ui.shown.clear();
    f->PrintSheets(true);
    ui.printer = nullptr;
    EXPECT_EQ(ui.lastText(), QStringLiteral("「母屋」の計算書は印刷しませんでした。\n"
                                            "計算データのファイル「J_Moya.text」がありません。\n"
                                            "次に計算結果を保存すると、この画面に残っているケースからファイルを作り直します。"
                                            "その後で印刷できます。"));
    EXPECT_EQ(ui.printerDialogs, 0);
    // As the message says: the next store, then the print.
    TypeTestCase(f, "3", "南面", "0.7");
    ui.shown.clear();
    f->cmd("cmd_H")->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
    const QStringList lines = DecodeCp932(root->bytes(itemRel)).value().split(QStringLiteral("\r\n"));
    const QStringList before = DecodeCp932(item).value().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), before.size());
    EXPECT_EQ(lines.mid(0, 2), before.mid(0, 2));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("\"3\",\"南面\",0.7,"))) << lines[2].toStdString();
    int ended = 0;
    struct Watched : RecordingSurface {
        int* ended;
        explicit Watched(int* e) : ended(e) {}
        void EndDoc() override {
            ++*ended;
            RecordingSurface::EndDoc();
        }
    };
    ui.printer = [&] { return std::make_unique<Watched>(&ended); };
    f->PrintSheets(true);
    ui.printer = nullptr;
    EXPECT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
    EXPECT_EQ(ended, 1);
}

// A folder that takes no new file: the print says why in the engineer's
// words, and the earlier PDF stays.
TEST_F(PrintFileTest, APdfThatCannotBeMadeSaysWhyAndKeepsTheEarlierOne) {
    enterNewJob(QStringLiteral("J"));
    TestItemForm* f = choose(ItemId::Moya);
    StoreTestCase(f, "1", "B通り", "0.5");
    QTemporaryDir pdfs;
    ASSERT_TRUE(pdfs.isValid());
    const QString pdf = pdfs.filePath(QStringLiteral("J_母屋.pdf"));
    {
        QFile earlier(pdf);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("%PDF-1.4 earlier\n%%EOF\n");
    }
    SetWriteFaultHook([pdf](const QString& path, WriteStep step, int) {
        if (path != pdf || step != WriteStep::Open) return true;
        errno = EROFS;
        return false;
    });
    ui.printer = [&] { return pdfPrinter(pdf); };
    ui.shown.clear();
    f->PrintSheets(true);
    SetWriteFaultHook(nullptr);
    ui.printer = nullptr;
    EXPECT_EQ(ui.lastText(), QStringLiteral("印刷できませんでした。\n"
                                            "PDF ファイル「J_母屋.pdf」を保存できませんでした。\n"
                                            "フォルダが読み取り専用です。"));
    EXPECT_EQ(bytesOf(pdf), QByteArray("%PDF-1.4 earlier\n%%EOF\n"));
    EXPECT_EQ(entries(pdfs.path()), QStringList{QStringLiteral("J_母屋.pdf")});
}

// A disk that fills in the last writes of a print, of every sheet or of the
// one shown, leaves the earlier PDF byte for byte and nothing beside it,
// also while the message is shown; the message says why, that nothing was
// printed, and where the disk is full, what to do.
TEST_F(PrintFileTest, APrintCutShortInItsLastWritesKeepsTheEarlierPdf) {
    SKIP_UNLESS_LINUX("a file size limit (RLIMIT_FSIZE)");
    TestItemForm* f = jobWithTwoCases(QStringLiteral("J"));
    ASSERT_TRUE(f);
    QTemporaryDir pdfs;
    ASSERT_TRUE(pdfs.isValid());
    const QString pdf = pdfs.filePath(QStringLiteral("J_母屋.pdf"));
    ui.printer = [&] { return pdfPrinter(pdf); };
    const QString head = QStringLiteral("印刷できませんでした。\nPDF ファイル「J_母屋.pdf」を保存できませんでした。\n");
    const struct {
        const char* name;
        qint64 short_;  // bytes short of the whole PDF the disk takes
        int told;       // what a further write meets; 0: it goes in
        QString why;
    } rows[] = {
        {"the last byte", 1, 0, QStringLiteral("ファイルを最後まで書き込めませんでした。\n何も印刷していません。")},
        {"the last byte, the disk full", 1, ENOSPC,
         QStringLiteral("ディスクに空きがありません。\n何も印刷していません。ディスクに空きを作ってから、もう一度印刷してください。")},
        {"the trailer and its table", 300, 0, QStringLiteral("ファイルを最後まで書き込めませんでした。\n何も印刷していません。")},
    };
    QStringList whileShown;
    ui.whileShown = [&](const MessageRequest&) { whileShown = entries(pdfs.path()); };
    for (bool all : {true, false}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(all ? "print-all, " : "print-shown, ") + row.name);
            f->slotOption(2)->button()->click();
            ui.shown.clear();
            // The earlier PDF: the same sheets, whole.
            f->PrintSheets(all);
            ASSERT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
            const QByteArray earlier = bytesOf(pdf);
            ASSERT_TRUE(IsWholePdf(earlier));
            SetWriteFaultHook([&](const QString& path, WriteStep step, int) {
                if (!row.told || path != pdf || step != WriteStep::Write) return true;
                errno = row.told;
                return false;
            });
            {
                FileSizeLimit limit(earlier.size() - row.short_);
                ASSERT_TRUE(limit.set());
                f->PrintSheets(all);
            }
            SetWriteFaultHook(nullptr);
            ASSERT_EQ(ui.shown.size(), 1u);
            EXPECT_EQ(ui.lastText(), head + row.why);
            EXPECT_EQ(bytesOf(pdf), earlier);
            EXPECT_EQ(entries(pdfs.path()), QStringList{QStringLiteral("J_母屋.pdf")});
            EXPECT_EQ(whileShown, QStringList{QStringLiteral("J_母屋.pdf")});
        }
    }
    ui.whileShown = nullptr;
    ui.printer = nullptr;
}
