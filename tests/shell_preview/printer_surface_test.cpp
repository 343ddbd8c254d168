#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageRanges>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <future>
#include "support/file_calls.h"
#include "support/linux_only.h"

#include <optional>
#include <utility>

#include "common/fonts.h"
#include "common/printed_file.h"
#include "common/textfile.h"
#include "shell/page_surface.h"
#include "shell/printer_surface.h"
#include "shell/real_ui.h"
#include "file_size_limit.h"
#include "print_by_two_paths.h"
#include "print_on_small_disk.h"
#include "support/print_until_killed.h"
#include "support/transcript.h"
#include "support/patience.h"

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

std::unique_ptr<QPrinter> pdfPrinter(const QString& path) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 15, 10, 15),
                                       QPageLayout::Millimeter));
    return printer;
}

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Chooses in a printer dialog to print to the file given, whatever printers
// the machine has: its print-to-file entry is the one that takes a file
// name. Before any other setting, as choosing a printer resets them.
bool chooseFile(QPrintDialog* dialog, const QString& path) {
    auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
    auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!printers || !file) return false;
    for (int i = printers->count() - 1; i >= 0 && !file->isEnabled(); --i) printers->setCurrentIndex(i);
    if (!file->isEnabled()) return false;
    file->setText(path);
    return true;
}

// A sheet as a recording transcript drew it, drawn again on `s`: its texts
// at their places, sizes and colours, page by page.
void Redraw(DrawingSurface& s, const QStringList& transcript) {
    static const QRegularExpression text(QStringLiteral("^T (\\S+) (\\S+) (\\S+) (\\S+) \\|(.*)\\|$"));
    for (const QString& line : transcript) {
        if (line == QLatin1String("NEWPAGE")) s.NewPage();
        const QRegularExpressionMatch m = text.match(line);
        if (!m.hasMatch()) continue;
        s.SetCurrentX(m.captured(1).toDouble());
        s.SetCurrentY(m.captured(2).toDouble());
        s.SetFontSize(m.captured(3).toDouble());
        s.SetForeColor(m.captured(4).toInt());
        s.PrintText(m.captured(5));
    }
}

// The runs of text in a PDF the program printed, as Qt writes them into its
// pages' (deflated) content: a run is one "BT ... ET" block of glyphs, each
// "dx dy Td <glyph> Tj" moved from the one before it, in the printer's dots
// from the printable area's top left, y upwards. One line per run: page,
// where its first glyph lies and where its last one starts, in points, and
// its number of glyphs.
QStringList TextRunsOf(const QByteArray& pdf, double dotsPerPoint) {
    QStringList runs;
    int page = 0;
    for (qsizetype at = pdf.indexOf(">>\nstream\n"); at >= 0; at = pdf.indexOf(">>\nstream\n", at)) {
        const qsizetype object = pdf.lastIndexOf(" obj", at);
        const bool deflated = object >= 0 && pdf.mid(object, at - object).contains("/FlateDecode");
        at += 10;
        const qsizetype end = pdf.indexOf("endstream", at);
        if (end < 0) break;
        if (!deflated) {
            at = end;
            continue;
        }
        // qUncompress takes zlib's data after its expected size, and grows
        // its buffer where that is too small.
        const QByteArray content = qUncompress(QByteArray("\0\0\x10\0", 4) + pdf.mid(at, end - at));
        at = end;
        if (!content.contains("\nBT\n") || !content.contains(" Tj\n")) continue;
        ++page;
        const QList<QByteArray> words = content.simplified().split(' ');
        double x = 0, y = 0, firstX = 0, firstY = 0, lastX = 0;
        int glyphs = 0;
        for (qsizetype i = 0; i < words.size(); ++i) {
            const QByteArray& w = words[i];
            if (w == "BT") {
                x = y = 0;
                glyphs = 0;
            } else if (w == "Td" && i >= 2) {
                x += words[i - 2].toDouble();
                y -= words[i - 1].toDouble();
            } else if (w == "Tj") {
                if (++glyphs == 1) firstX = x, firstY = y;
                lastX = x;
            } else if (w == "ET" && glyphs > 0) {
                runs << QStringLiteral("%1 %2 %3 %4 %5")
                            .arg(page)
                            .arg(firstX / dotsPerPoint, 0, 'f', 2)
                            .arg(firstY / dotsPerPoint, 0, 'f', 2)
                            .arg(lastX / dotsPerPoint, 0, 'f', 2)
                            .arg(glyphs);
            }
        }
    }
    return runs;
}

TEST(PrinterSurface, HeadingPrintsAtItsPlaceInThePdf) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("sheet.pdf");
    {
        PrinterSurface s(pdfPrinter(path));
        ASSERT_TRUE(s.ok());
        s.SetFontSize(11);
        s.SetFontName(u(kMincho));
        for (int i = 0; i < 5; ++i) s.Print();
        s.PrintText(u("            §1.母屋の設計"));
        s.SetDrawWidth(2);
        s.Line(0, 2000, 5000, 2000);
        s.NewPage();
        s.PrintText(u("◇ 次の頁"));
        s.EndDoc();
        EXPECT_TRUE(s.ok());
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");

    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";

    const QString text = run(pdftotext, {path, "-"});
    const QStringList pages = text.split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(u("§1.母屋の設計"))) << text.toStdString();
    EXPECT_TRUE(pages[1].contains(u("次の頁"))) << text.toStdString();

    // Position: the printable area starts 10 mm (28.35 pt) from the left and
    // 15 mm (42.52 pt) from the top; the text top is 1100 twips (55 pt) down
    // and twelve 5.5 pt spaces (66 pt) across.
    const QString bbox = run(pdftotext, {"-bbox", "-f", "1", "-l", "1", path, "-"});
    QRegularExpression word(u("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>§1.母屋の設計</word>"));
    auto m = word.match(bbox);
    ASSERT_TRUE(m.hasMatch()) << bbox.toStdString();
    EXPECT_NEAR(m.captured(1).toDouble(), 28.35 + 66, 2.0);
    EXPECT_NEAR(m.captured(2).toDouble(), 42.52 + 55, 3.0);
}

// Each run of a sheet's text lies in the PDF where the recorded PDF of the
// same sheet has it, to a hundredth of a point: the sheet's face is hinted,
// measured and laid out alike on every build (the record was made by the
// Linux build, whose font configuration hints the sheets' Mincho slightly).
// A face hinted otherwise moves the runs down by its ascent and stretches
// them by its advances.
TEST(PrinterSurface, ASheetsTextLiesInThePdfWhereItWasRecorded) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("sheet.pdf");
    QFile recorded(QStringLiteral(VARDENEL_TEST_DATA "/purlin/heavy_snow_two_spans_main.txt"));
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    const QStringList transcript = QString::fromUtf8(recorded.readAll()).split('\n');
    double dotsPerPoint = 0;
    {
        auto printer = pdfPrinter(path);
        dotsPerPoint = printer->resolution() / 72.0;
        PrinterSurface s(std::move(printer));
        ASSERT_TRUE(s.ok());
        Redraw(s, transcript);
        s.EndDoc();
        ASSERT_TRUE(s.ok());
    }
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QStringList runs = TextRunsOf(pdf.readAll(), dotsPerPoint);
    ASSERT_GE(runs.size(), 50);
    EXPECT_TRUE(MatchesTranscriptFile(runs.join('\n') + '\n', QStringLiteral("sheet_pdf_text_runs.txt")));
}

TEST(PrinterSurface, PrinterThatCannotStartReportsFailureAndDrawsNothing) {
    QTemporaryDir dir;
    PrinterSurface s(pdfPrinter(dir.filePath("no/such/folder/sheet.pdf")));
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.failure(), u("PDF ファイル「sheet.pdf」を保存できませんでした。\nフォルダがありません。"));
    s.PrintText(u("何も出ない"));
    s.Line(0, 0, 100, 100);
    s.NewPage();
    s.Abort();
    EXPECT_FALSE(s.ok());
    EXPECT_FALSE(QFile::exists(dir.filePath("no/such/folder/sheet.pdf")));
}

// Everything in the folder, hidden names too.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QByteArray kEarlier = "%PDF-1.4 the sheets printed before\n%%EOF\n";

void writeEarlier(const QString& path, QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kEarlier);
    f.close();
    ASSERT_TRUE(QFile::setPermissions(path, mode));
}

mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The new file of a job: unnamed where the file system offers one, else
// named beside the target (the unnamed file refused, as some file systems do).
enum class Made { Unnamed, Named };
const Made kBothWays[] = {Made::Unnamed, Made::Named};
std::string nameOf(Made made) { return made == Made::Unnamed ? "unnamed file" : "named file"; }

// Fails, besides the unnamed file of the named way, the step given on the
// path given, with its errno; put back when it goes.
struct Faults {
    Faults(Made made, const QString& path = {}, std::optional<WriteStep> failing = {}, int error = 0) {
        SetWriteFaultHook([=](const QString& p, WriteStep step, int) {
            if (step == WriteStep::Unnamed && made == Made::Named) {
                errno = EOPNOTSUPP;
                return false;
            }
            if (failing && step == *failing && p == path) {
                errno = error;
                return false;
            }
            return true;
        });
    }
    ~Faults() { SetWriteFaultHook(nullptr); }
    Faults(const Faults&) = delete;
    Faults& operator=(const Faults&) = delete;
};

// A PDF is written whole or not at all: a job that does not end with every
// page drawn leaves the earlier PDF of its name byte for byte and no file of
// its own; one that does replaces it with a whole file of the earlier one's
// mode (a new PDF: the usual mode). While it runs, a file of its own lies
// beside the earlier one only where the file system gives no unnamed file.
TEST(PrinterSurface, APdfTakesTheEarlierOnesPlaceOnlyWhenItsJobEnds) {
    SKIP_UNLESS_LINUX("permission bits (umask, chmod)");
    enum class End { Aborted, AbortedBeforeDrawing, NeverBegan, Ended, EndedWithoutEarlier };
    const struct {
        const char* name;
        End end;
    } jobs[] = {{"aborted mid-way", End::Aborted},
                {"aborted before a page", End::AbortedBeforeDrawing},
                {"folder takes no new file", End::NeverBegan},
                {"ended", End::Ended},
                {"ended, no earlier PDF", End::EndedWithoutEarlier}};
    const mode_t mask = ::umask(0);
    ::umask(mask);
    for (Made made : kBothWays) {
        for (const auto& job : jobs) {
            SCOPED_TRACE(nameOf(made) + ", " + job.name);
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            const QString path = dir.filePath(u("現場Ａ_母屋.pdf"));
            const bool earlier = job.end != End::EndedWithoutEarlier;
            // Not the usual mode, so that keeping it shows.
            if (earlier) writeEarlier(path);
            {
                std::optional<Faults> faults(std::in_place, made, path,
                                             job.end == End::NeverBegan ? std::optional(WriteStep::Open) : std::nullopt,
                                             EACCES);
                PrinterSurface s(pdfPrinter(path));
                faults.reset();
                EXPECT_EQ(s.ok(), job.end != End::NeverBegan);
                // Nothing touches the chosen file while the job runs.
                EXPECT_EQ(bytesOf(path), earlier ? kEarlier : QByteArray());
                const int own = job.end != End::NeverBegan && made == Made::Named ? 1 : 0;
                EXPECT_EQ(entries(dir.path()).size(), (earlier ? 1 : 0) + own) << entries(dir.path()).join(' ').toStdString();
                if (job.end != End::AbortedBeforeDrawing) {
                    s.PrintText(u("§1.母屋の設計"));
                    s.NewPage();
                    s.PrintText(u("◇ 次の頁"));
                }
                if (job.end == End::Ended || job.end == End::EndedWithoutEarlier) {
                    s.EndDoc();
                    EXPECT_TRUE(s.ok());
                    EXPECT_EQ(s.failure(), QString());
                } else {
                    s.Abort();
                    EXPECT_FALSE(s.ok());
                }
                if (job.end == End::NeverBegan) {
                    EXPECT_EQ(s.failure(), u("PDF ファイル「現場Ａ_母屋.pdf」を保存できませんでした。\n"
                                             "フォルダに書き込む権限がありません。"));
                }
            }
            EXPECT_EQ(entries(dir.path()), QStringList{u("現場Ａ_母屋.pdf")});
            if (job.end != End::Ended && job.end != End::EndedWithoutEarlier) {
                EXPECT_EQ(bytesOf(path), kEarlier);
                EXPECT_EQ(modeOf(path), 0640u);
                continue;
            }
            const QByteArray pdf = bytesOf(path);
            EXPECT_TRUE(pdf.startsWith("%PDF-"));
            EXPECT_TRUE(IsWholePdf(pdf));
            EXPECT_EQ(modeOf(path), earlier ? 0640u : 0666u & ~mask);
        }
    }
}

// A chosen name that is a link still is one after the job, pointing at the
// new sheets; one that is a folder, or a PDF marked read-only, is kept as it
// was and the job says why.
TEST(PrinterSurface, APdfIsWrittenThroughALinkAndNeverOverAFolderOrAReadOnlyFile) {
    SKIP_UNLESS_LINUX("symbolic links");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("shared"));
    const QString real = dir.filePath("shared/sheet.pdf"), link = dir.filePath("sheet.pdf");
    {
        QFile f(real);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kEarlier);
    }
    ASSERT_TRUE(QFile::link(u("shared/sheet.pdf"), link));
    {
        PrinterSurface s(pdfPrinter(link));
        s.PrintText(u("§1.母屋の設計"));
        s.EndDoc();
        ASSERT_TRUE(s.ok()) << s.failure().toStdString();
    }
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(bytesOf(real).startsWith("%PDF-"));
    EXPECT_NE(bytesOf(real), kEarlier);
    EXPECT_EQ(entries(dir.path()), (QStringList{u("shared"), u("sheet.pdf")}));
    EXPECT_EQ(entries(dir.filePath("shared")), QStringList{u("sheet.pdf")});

    const struct {
        const char* name;
        QString path;
        const char* why;
    } refused[] = {{"folder", dir.filePath("shared"), "PDF ファイル「shared」を保存できませんでした。\n同じ名前のフォルダがあります。"},
                   {"read-only", real, "PDF ファイル「sheet.pdf」を保存できませんでした。\nファイルが読み取り専用です。"}};
    ASSERT_TRUE(QFile::setPermissions(real, QFile::ReadOwner | QFile::ReadGroup));
    const QByteArray before = bytesOf(real);
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        PrinterSurface s(pdfPrinter(r.path));
        EXPECT_FALSE(s.ok());
        EXPECT_EQ(s.failure(), u(r.why));
        s.Abort();
    }
    EXPECT_EQ(bytesOf(real), before);
    EXPECT_EQ(entries(dir.filePath("shared")), QStringList{u("sheet.pdf")});
}

// HOME and the working folder of the program, put back when it goes.
class HomeAndWorkingFolder {
public:
    HomeAndWorkingFolder(const QString& home, const QString& working) {
        qputenv("HOME", QFile::encodeName(home));
        QDir::setCurrent(working);
    }
    ~HomeAndWorkingFolder() {
        if (hadHome_) qputenv("HOME", home_);
        else qunsetenv("HOME");
        QDir::setCurrent(working_);
    }

private:
    const bool hadHome_ = qEnvironmentVariableIsSet("HOME");
    const QByteArray home_ = qgetenv("HOME");
    const QString working_ = QDir::currentPath();
};

// A name chosen in the dialog that is a link to no file yet (the file it
// named moved away, say) is written through as any link: the PDF is made
// where it points, whole or not at all, and the link stays as it was. The
// dialog's own check of the name leaves neither a file nor a gap. A
// relative name is the home folder's, as the dialog prints to it, never the
// working folder's: a file there of the same name is not touched.
// Opens the printer dialog's job as the engineer does: the file typed, then
// OK, the dialog's own check of the name first. A warning of that check is
// answered, and its text kept in *warned.
void pressOkWith(const QString& typed, bool* chosen, QString* warned) {
    QTimer::singleShot(0, [=] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QPrintDialog*>(w); d && d->isVisible()) {
                auto* buttons = d->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
                if (!buttons || !buttons->button(QDialogButtonBox::Ok) || !(*chosen = chooseFile(d, typed)))
                    return d->reject();
                QTimer::singleShot(0, [=] {
                    for (QWidget* m : QApplication::topLevelWidgets())
                        if (auto* box = qobject_cast<QMessageBox*>(m); box && box->isVisible()) {
                            *warned = box->text();
                            box->reject();
                        }
                });
                buttons->button(QDialogButtonBox::Ok)->click();
                if (d->isVisible()) d->reject();
            }
    });
}

TEST(PrinterSurface, ALinkToNoFileYetChosenInTheDialogIsWrittenThrough) {
    SKIP_UNLESS_LINUX("symbolic links");
    QTemporaryDir dir, working;
    ASSERT_TRUE(dir.isValid() && working.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("shared"));
    writeEarlier(working.filePath("sheet.pdf"));
    // The job is the link's: its messages name the name chosen.
    const QString link = dir.filePath("sheet.pdf"), real = dir.filePath(u("shared/母屋.pdf"));
    const QString failing = u("PDF ファイル「sheet.pdf」を保存できませんでした。\nディスクの読み書きに失敗しました。\n"
                              "何も印刷していません。");
    const struct {
        const char* name;
        bool relative;  // typed as "sheet.pdf", the home folder being the link's
        bool fails;
    } rows[] = {{"the print fails", false, true}, {"printed", false, false}, {"typed relative, printed", true, false}};
    RealUi ui;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::optional<HomeAndWorkingFolder> folders;
        if (row.relative) folders.emplace(dir.path(), working.path());
        const QString typed = row.relative ? QStringLiteral("sheet.pdf") : link;
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(u("shared/母屋.pdf"), link));
        bool chosen = false;
        QString warned;
        pressOkWith(typed, &chosen, &warned);
        std::unique_ptr<DrawingSurface> printer = ui.openPrinter(u("現場Ａ_母屋"));
        ASSERT_TRUE(chosen);
        EXPECT_EQ(warned.toStdString(), "");
        ASSERT_NE(printer, nullptr);
        // Nothing touched the link or its folder while the dialog checked.
        EXPECT_EQ(QFileInfo(link).symLinkTarget().toStdString(), real.toStdString());
        EXPECT_FALSE(QFileInfo::exists(real));
        std::optional<Faults> faults;
        if (row.fails) faults.emplace(Made::Unnamed, real, WriteStep::SyncFile, EIO);
        printer->PrintText(u("§1.母屋の設計"));
        printer->EndDoc();
        faults.reset();
        EXPECT_EQ(printer->ok(), !row.fails);
        EXPECT_EQ(printer->failure().toStdString(), (row.fails ? failing : QString()).toStdString());
        printer.reset();
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(QFileInfo(link).symLinkTarget().toStdString(), real.toStdString());
        EXPECT_EQ(entries(dir.path()), (QStringList{u("shared"), u("sheet.pdf")}));
        EXPECT_EQ(entries(dir.filePath("shared")), row.fails ? QStringList() : QStringList{u("母屋.pdf")});
        if (!row.fails) {
            EXPECT_TRUE(IsWholePdf(bytesOf(real)));
        }
        EXPECT_EQ(entries(working.path()), QStringList{u("sheet.pdf")});
        EXPECT_EQ(bytesOf(working.filePath("sheet.pdf")), kEarlier);
        QFile::remove(real);
    }
}

// A relative name typed in the dialog is the home folder's file, for the
// dialog's own check as for the print: a file of that name in the working
// folder is neither asked about nor touched.
TEST(PrinterSurface, ARelativeNameTypedInTheDialogIsTheHomeFoldersFile) {
    SKIP_UNLESS_LINUX("Qt's own printer dialog, which Windows replaces with its native one");
    QTemporaryDir home, working;
    ASSERT_TRUE(home.isValid() && working.isValid());
    writeEarlier(working.filePath("sheet.pdf"));
    RealUi ui;
    for (const bool earlierAtHome : {false, true}) {
        SCOPED_TRACE(earlierAtHome ? "a file of that name at home" : "none at home");
        if (earlierAtHome) writeEarlier(home.filePath("sheet.pdf"));
        HomeAndWorkingFolder folders(home.path(), working.path());
        bool chosen = false;
        QString warned;
        pressOkWith(QStringLiteral("sheet.pdf"), &chosen, &warned);
        std::unique_ptr<DrawingSurface> printer = ui.openPrinter(u("現場Ａ_母屋"));
        ASSERT_TRUE(chosen);
        // Asked about the home folder's file only, where there is one.
        EXPECT_EQ(warned.isEmpty(), !earlierAtHome) << warned.toStdString();
        EXPECT_EQ(printer == nullptr, false);
        if (printer) {
            printer->PrintText(u("§1.母屋の設計"));
            printer->EndDoc();
            EXPECT_TRUE(printer->ok());
            printer.reset();
            EXPECT_TRUE(IsWholePdf(bytesOf(home.filePath("sheet.pdf"))));
        }
        EXPECT_EQ(entries(working.path()), QStringList{u("sheet.pdf")});
        EXPECT_EQ(bytesOf(working.filePath("sheet.pdf")), kEarlier);
    }
}

// Prints pages enough for the writes of a full disk to fall anywhere, to the
// end: whether the job printed, and why not.
std::pair<bool, QString> printPages(const QString& path, int pages) {
    PrinterSurface s(pdfPrinter(path));
    for (int page = 0; page < pages; ++page) {
        if (page) s.NewPage();
        for (int line = 0; line < 40; ++line) s.PrintText(u("§1.母屋の設計 %1-%2").arg(page).arg(line));
    }
    // As a print job ends.
    if (s.ok()) s.EndDoc();
    if (!s.ok()) s.Abort();
    return {s.ok(), s.failure()};
}

// A PDF that cannot be written to its end (a full disk), whether early or in
// its very last writes, or whose bytes cannot be made durable, is never put
// in place of the earlier one, and nothing of it stays; the job says why and
// that nothing was printed, and what to do where the disk is full.
TEST(PrinterSurface, APdfCutShortByTheDiskIsNeverPutInPlace) {
    SKIP_UNLESS_LINUX("a file size limit (RLIMIT_FSIZE)");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("sheet.pdf");
    // The size these pages make, whole.
    ASSERT_TRUE(printPages(path, 20).first);
    const qint64 whole = QFileInfo(path).size();
    ASSERT_TRUE(QFile::remove(path));

    const QString head = u("PDF ファイル「sheet.pdf」を保存できませんでした。\n");
    const QString cut = head + u("ファイルを最後まで書き込めませんでした。\n何も印刷していません。");
    const QString full = head + u("ディスクに空きがありません。\n"
                                  "何も印刷していません。ディスクに空きを作ってから、もう一度印刷してください。");
    const QString failing = head + u("ディスクの読み書きに失敗しました。\n何も印刷していません。");
    const struct {
        const char* name;
        qint64 limit;  // bytes a file may hold; 0: any
        std::optional<WriteStep> step;  // fails on the PDF, with the errno
        int error;
        QString why;  // empty: printed
    } rows[] = {
        {"room for every byte", whole, {}, 0, {}},
        {"full before a later page", 4096, {}, 0, cut},
        {"full in the cross-reference table", whole - 300, {}, 0, cut},
        {"full at the last byte", whole - 1, {}, 0, cut},
        // Where the disk is full, a further write into the file says so.
        {"full at the last byte, the disk says so", whole - 1, WriteStep::Write, ENOSPC, full},
        {"the bytes cannot be made durable", 0, WriteStep::SyncFile, EIO, failing},
        // Nothing was written, and the message says so as where the disk
        // fills later.
        {"the disk full as the file is made", 0, WriteStep::Open, ENOSPC, full},
    };
    for (Made made : kBothWays) {
        for (const auto& row : rows) {
            SCOPED_TRACE(nameOf(made) + ", " + row.name);
            writeEarlier(path);
            std::pair<bool, QString> printed;
            {
                Faults faults(made, path, row.step, row.error);
                std::optional<FileSizeLimit> limit;
                if (row.limit) {
                    limit.emplace(row.limit);
                    ASSERT_TRUE(limit->set());
                }
                printed = printPages(path, 20);
            }
            EXPECT_EQ(entries(dir.path()), QStringList{u("sheet.pdf")});
            if (row.why.isEmpty()) {
                EXPECT_TRUE(printed.first) << printed.second.toStdString();
                EXPECT_EQ(QFileInfo(path).size(), whole);
                EXPECT_TRUE(IsWholePdf(bytesOf(path)));
                continue;
            }
            EXPECT_FALSE(printed.first);
            EXPECT_EQ(printed.second, row.why);
            EXPECT_EQ(bytesOf(path), kEarlier);
            EXPECT_EQ(modeOf(path), 0640u);
        }
    }
}

// The same on a real disk that fills, a small file system of its own: the
// printer's writes, and a further one at the file's end, meet the full disk;
// a disk with no room for another file refuses the file itself. The message
// says the disk is full, that nothing was printed and to make room.
TEST(PrinterSurface, APdfOnARealDiskThatFillsSaysToMakeRoomAndPrintAgain) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("sheet.pdf");
    ASSERT_TRUE(printPages(path, 20).first);
    const qint64 whole = QFileInfo(path).size();
    ASSERT_TRUE(QFile::remove(path));
    const QString small = dir.filePath("small");
    ASSERT_TRUE(QDir().mkpath(small));

    // The earlier PDF takes one page of the disk's 4 KiB ones.
    auto pages = [](qint64 bytes) { return QByteArray::number(4096 + bytes / 4096 * 4096); };
    const QString full = u("PDF ファイル「sheet.pdf」を保存できませんでした。\nディスクに空きがありません。\n"
                           "何も印刷していません。ディスクに空きを作ってから、もう一度印刷してください。");
    const struct {
        const char* name;
        QByteArray options;
        bool printed;
    } rows[] = {
        {"room for every byte", "size=" + pages(2 * whole), true},
        {"full halfway through the pages", "size=" + pages(whole / 2), false},
        {"full in the last 4 KiB", "size=" + pages(whole - 1), false},
        {"no room for another file", "size=" + pages(2 * whole) + ",nr_inodes=2", false},
    };
    for (Made made : kBothWays) {
        for (const auto& row : rows) {
            SCOPED_TRACE(nameOf(made) + ", " + row.name);
            const SmallDiskPrint got = PrintOnSmallDiskOf(small, row.options, made == Made::Named);
            if (!got.unmounted.isEmpty()) GTEST_SKIP() << "no file system of its own can be mounted here: " << got.unmounted.toStdString();
            EXPECT_EQ(got.printed, row.printed) << got.why.toStdString();
            EXPECT_EQ(got.entries.join(' ').toStdString(), "sheet.pdf");
            if (row.printed) {
                EXPECT_TRUE(got.whole);
                continue;
            }
            EXPECT_EQ(got.why.toStdString(), full.toStdString());
            EXPECT_TRUE(got.earlierKept);
        }
    }
    // The file system went with the print; nothing reached the folder below.
    EXPECT_TRUE(entries(small).isEmpty()) << entries(small).join(' ').toStdString();
}

// What passes for a whole PDF before it takes the earlier one's place: the
// printer's PDF as written, never the same cut short at any byte, nor with a
// stretch lost before its trailer (writes a full disk refused, then took
// again). The trailer comes in the last writes, which a cut end shows.
TEST(PrinterSurface, OnlyAPdfWrittenToItsEndPassesForWhole) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("sheet.pdf");
    ASSERT_TRUE(printPages(path, 3).first);
    const QByteArray pdf = bytesOf(path);
    ASSERT_TRUE(IsWholePdf(pdf));
    for (qsizetype size = 0; size < pdf.size(); ++size)
        if (IsWholePdf(pdf.left(size))) ADD_FAILURE() << "whole, cut to " << size << " of " << pdf.size() << " bytes";
    const qsizetype trailer = pdf.lastIndexOf("trailer");
    ASSERT_GT(trailer, 0);
    for (qsizetype lost : {1, 512, 4096})
        for (qsizetype at = 0; at + lost <= trailer; at += 7) {
            QByteArray holed = pdf;
            holed.remove(at, lost);
            if (IsWholePdf(holed)) ADD_FAILURE() << "whole without " << lost << " bytes at " << at;
        }
    EXPECT_FALSE(IsWholePdf(QByteArray("%PDF-1.4\nxref\n0 1\n0000000000 65535 f \ntrailer\n<< /Size 1 >>\nstartxref\n9\n%%EOF\n")));
}

// A print killed partway leaves the earlier PDF as it was and nothing beside
// it: the pages written so far lie in a file without a name, which ends
// with the process. Windows has no file without a name, and its hidden one
// cannot be marked to go with the process (the printer opens it by name
// without sharing its removal, which a handle that marks it needs): there
// the pages written so far stay in that hidden file, which the folder's
// listing does not show, until the next print into the folder removes it.
TEST(PrinterSurface, APrintKilledPartwayLeavesNothingOnceTheNextIsDone) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("sheet.pdf");
    writeEarlier(path);
    const auto shown = [&dir] {
        return kLinux ? entries(dir.path())
                      : QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    };
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kPrintUntilKilledVariable), path);
    other.setProcessEnvironment(env);
    other.start(QCoreApplication::applicationFilePath(), {});
    ASSERT_TRUE(other.waitForStarted(kPatienceMs));
    QByteArray said;
    while (!said.contains('\n') && other.waitForReadyRead(kPatienceMs)) said += other.readAllStandardOutput();
    ASSERT_TRUE(said.startsWith("printing ")) << said.toStdString();
    EXPECT_GT(said.mid(9).trimmed().toLongLong(), 0) << said.toStdString();
    EXPECT_EQ(shown(), QStringList{u("sheet.pdf")});
    other.kill();
    ASSERT_TRUE(other.waitForFinished(kPatienceMs));
    EXPECT_EQ(shown(), QStringList{u("sheet.pdf")});
    if (!kLinux) {
        const QRegularExpression hidden(QStringLiteral("^sheet\\.pdf\\.[0-9a-f]{8}\\.tmp$"));
        EXPECT_EQ(entries(dir.path()).size(), 2) << entries(dir.path()).join(' ').toStdString();
        for (const QString& left : entries(dir.path())) {
            if (left != u("sheet.pdf")) {
                EXPECT_TRUE(hidden.match(left).hasMatch()) << left.toStdString();
            }
        }
    }
    EXPECT_EQ(bytesOf(path), kEarlier);
    const auto next = printPages(dir.filePath(u("next.pdf")), 1);
    ASSERT_TRUE(next.first) << next.second.toStdString();
    EXPECT_EQ(entries(dir.path()), (QStringList{u("next.pdf"), u("sheet.pdf")}));
    EXPECT_EQ(bytesOf(path), kEarlier);
}

// A print over an earlier PDF killed at any step of its file (its making,
// its bytes made durable, the earlier PDF's second name, the rename over it,
// the rename made durable): the earlier PDF stays as it was, or the new one
// took its place whole, and once the next print into the folder is done
// nothing but the PDFs is there, whatever step it was.
TEST(PrinterSurface, APrintKilledAtEveryStepLeavesNothingOnceTheNextIsDone) {
    for (Made made : kBothWays) {
        // Windows has no file without a name.
        if (made == Made::Unnamed && !kLinux) continue;
        int step = 1;
        for (;; ++step) {
            SCOPED_TRACE(nameOf(made) + ", killed at step " + std::to_string(step));
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            const QString path = dir.filePath("sheet.pdf");
            writeEarlier(path);
            QProcess other;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QString::fromLatin1(kPrintKilledAtStepVariable),
                       QStringLiteral("%1 %2 %3").arg(step).arg(made == Made::Named ? 1 : 0).arg(path));
            other.setProcessEnvironment(env);
            other.start(QCoreApplication::applicationFilePath(), {});
            ASSERT_TRUE(other.waitForFinished(300000));
            const QByteArray said = other.readAllStandardOutput();
            if (other.exitCode() != kKilledAtStepStatus) {
                // Printed through: every step was a kill's.
                EXPECT_EQ(other.exitCode(), 0);
                EXPECT_TRUE(said.startsWith("printed ")) << said.toStdString();
                EXPECT_EQ(entries(dir.path()).join(' ').toStdString(), "sheet.pdf");
                break;
            }
            const QByteArray left = bytesOf(path);
            EXPECT_TRUE(left == kEarlier || IsWholePdf(left));
            const auto next = printPages(dir.filePath(u("next.pdf")), 1);
            ASSERT_TRUE(next.first) << next.second.toStdString();
            EXPECT_EQ(entries(dir.path()).join(' ').toStdString(), "next.pdf sheet.pdf");
            EXPECT_EQ(bytesOf(path), left);
        }
        // Made, made durable, renamed, made durable: at least those.
        EXPECT_GE(step, 5) << nameOf(made);
    }
}

// A print still writing its PDF, or putting it in place over an earlier
// one (which has its second name meanwhile), keeps its files, and puts its
// PDF in place whole, while another print into the folder removes what
// killed prints left there, though that print reached the folder by another
// path, one whose files the system takes for others: a stacked file system
// mounted over the folder.
TEST(PrinterSurface, APrintStillWritingStaysWhileAnotherReachesTheFolderByAnotherPath) {
    for (const char* stage : {"writing", "renaming"}) {
        for (const char* firstOn : {"real", "over"}) {
            SCOPED_TRACE(std::string("the print still ") + stage + " reached the folder through " + firstOn);
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            const TwoPathsPrint got = PrintByTwoPathsIn(dir.path(), firstOn, stage);
            if (!got.unmounted.isEmpty())
                GTEST_SKIP() << "no stacked file system can be mounted here: " << got.unmounted.toStdString();
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("^first printing [1-9][0-9]*\n(first renaming\n)?"
                                                  "before ([^\n]*)\nsecond printed yes\nwhile ([^\n]*)\n"
                                                  "first printed yes\nentries first.pdf second.pdf\n$"))
                    .match(got.said);
            ASSERT_TRUE(m.hasMatch()) << got.said.toStdString();
            EXPECT_EQ(m.hasCaptured(1), std::string(stage) == "renaming");
            // Its files as they were, the earlier PDF's second name too.
            QStringList before = m.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            EXPECT_EQ(before.filter(QRegularExpression(QStringLiteral("\\.old$"))).size(),
                      std::string(stage) == "renaming" ? 1 : 0)
                << got.said.toStdString();
            before << QStringLiteral("second.pdf");
            before.sort();
            EXPECT_EQ(m.captured(3).toStdString(), before.join(QLatin1Char(' ')).toStdString());
        }
    }
}

// The same on Windows by a drive path and a network path to one folder: a
// print still writing keeps its file while another, by the other path,
// prints into the folder, and puts its PDF in place whole.
TEST(PrinterSurface, APrintStillWritingStaysWhileAnotherReachesTheFolderByANetworkPath) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString network = NetworkPathTo(dir.path());
    if (network.isEmpty())
        GTEST_SKIP() << "needs the network share \\\\vardenel\\tmp on the temporary folder, which scripts/windows.sh "
                        "maps under Wine";
    for (const bool firstByNetwork : {false, true}) {
        SCOPED_TRACE(firstByNetwork ? "the print still writing by the network path" : "by the drive path");
        const QString firstIn = firstByNetwork ? network : dir.path();
        const QString secondIn = firstByNetwork ? dir.path() : network;
        QProcess first;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kPrintUntilKilledVariable), firstIn + QStringLiteral("/first.pdf"));
        env.insert(QString::fromLatin1(kPrintUntilToldVariable), QStringLiteral("1"));
        first.setProcessEnvironment(env);
        first.start(QCoreApplication::applicationFilePath(), {});
        ASSERT_TRUE(first.waitForStarted(10000));
        const auto line = [&first] {
            QByteArray said;
            while (!said.contains('\n') && (first.canReadLine() || first.waitForReadyRead(60000))) said += first.readLine();
            return said.trimmed().toStdString();
        };
        ASSERT_EQ(line().substr(0, 9), "printing ");
        QStringList expected = entries(dir.path());
        const auto second = printPages(secondIn + QStringLiteral("/second.pdf"), 1);
        EXPECT_TRUE(second.first) << second.second.toStdString();
        expected << u("second.pdf");
        expected.sort();
        EXPECT_EQ(entries(dir.path()).join(' ').toStdString(), expected.join(' ').toStdString());
        first.write("end\n");
        first.closeWriteChannel();
        EXPECT_EQ(line(), "printed yes");
        ASSERT_TRUE(first.waitForFinished(60000));
        EXPECT_EQ(entries(dir.path()).join(' ').toStdString(), "first.pdf second.pdf");
        EXPECT_TRUE(IsWholePdf(bytesOf(dir.filePath(u("first.pdf")))));
        QFile::remove(dir.filePath(u("first.pdf")));
        QFile::remove(dir.filePath(u("second.pdf")));
    }
}

// A PDF printer writes its file whole even when the job is aborted: an
// aborted job leaves no file that could pass for its sheets.
TEST(PrinterSurface, AnAbortedPdfJobLeavesNoFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("aborted.pdf");
    {
        PrinterSurface s(pdfPrinter(path));
        ASSERT_TRUE(s.ok());
        s.PrintText(u("途中まで"));
        s.NewPage();
        s.Abort();
        EXPECT_FALSE(s.ok());
    }
    EXPECT_TRUE(entries(dir.path()).isEmpty()) << entries(dir.path()).join(' ').toStdString();
}

// Every line is printed in the font and size set for it, also when the sheet
// goes back and forth between fonts and sizes.
TEST(PrinterSurface, EachLineTakesTheFontAndSizeSetForIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("fonts.pdf");
    {
        PrinterSurface s(pdfPrinter(path));
        ASSERT_TRUE(s.ok());
        s.SetFontName(u(kMincho));
        const struct {
            const char* font;
            double size;
            const char* text;
        } lines[] = {{kMincho, 9, "明朝九"}, {kMincho, 18, "明朝十八"}, {kGothic, 9, "ゴシック九"},
                     {kMincho, 9, "明朝九再"}, {kGothic, 18, "ゴシック十八"}};
        for (const auto& l : lines) {
            s.SetFontName(u(l.font));
            s.SetFontSize(l.size);
            s.PrintText(u(l.text));
        }
        s.EndDoc();
        EXPECT_TRUE(s.ok());
    }
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    const QString pdffonts = QStandardPaths::findExecutable("pdffonts");
    if (pdftotext.isEmpty() || pdffonts.isEmpty()) GTEST_SKIP() << "poppler-utils is not installed";

    const QString fonts = run(pdffonts, {path});
    EXPECT_TRUE(fonts.contains("IPAMincho")) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains("IPAGothic")) << fonts.toStdString();

    // Word heights follow the sizes: 9 pt lines alike, 18 pt lines twice as tall.
    const QString bbox = run(pdftotext, {"-bbox", path, "-"});
    auto height = [&](const char* text) {
        QRegularExpression word(u("<word [^>]*yMin=\"([0-9.]+)\"[^>]*yMax=\"([0-9.]+)\">") + u(text) + "</word>");
        auto m = word.match(bbox);
        EXPECT_TRUE(m.hasMatch()) << text << "\n" << bbox.toStdString();
        return m.captured(2).toDouble() - m.captured(1).toDouble();
    };
    const double nine = height("明朝九");
    EXPECT_NEAR(height("明朝九再"), nine, 0.5);
    EXPECT_NEAR(height("ゴシック九"), nine, 1.0);
    EXPECT_NEAR(height("明朝十八"), 2 * nine, 1.0);
    EXPECT_NEAR(height("ゴシック十八"), 2 * nine, 1.0);
}

}  // namespace

// A print job is named after the job and the item: the dialog proposes that
// PDF in the documents folder (when no printer is installed), and the PDF
// carries it as its title.
TEST(PrinterSurface, APrintJobIsNamedAfterTheJobAndTheItem) {
    const QString name = u("現場Ａ_母屋");
    const QString proposed = ProposedPdfPath(name);
    EXPECT_TRUE(proposed.endsWith(u("/現場Ａ_母屋.pdf"))) << proposed.toStdString();
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_TRUE(proposed == QDir(docs).filePath(name + ".pdf") || proposed == QDir::home().filePath(name + ".pdf"))
        << proposed.toStdString();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    NamePrintJob(*printer, name);
    EXPECT_EQ(printer->docName(), name);
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        EXPECT_EQ(printer->outputFileName(), proposed);
    }

    const QString path = dir.filePath("sheet.pdf");
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    {
        PrinterSurface s(std::move(printer));
        s.PrintText(u("§"));
        s.EndDoc();
        ASSERT_TRUE(s.ok());
    }
    const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
    if (pdfinfo.isEmpty()) GTEST_SKIP() << "no pdfinfo";
    EXPECT_TRUE(run(pdfinfo, {path}).contains(QRegularExpression(u("Title:\\s+現場Ａ_母屋\\n"))));
}

// With a printer installed the job keeps it chosen; once a job went to a
// file, the next job is offered its own file, not the last job's.
TEST(PrinterSurface, WithAPrinterInstalledTheNextJobToAFileIsOfferedItsOwnFile) {
    SetPrintersInstalledForTests(true);
    QPrinter printer(QPrinter::HighResolution);
    // The first job went to its file.
    printer.setOutputFileName(ProposedPdfPath(u("現場Ａ_母屋")));
    NamePrintJob(printer, u("現場Ａ_胴縁"));
    SetPrintersInstalledForTests(std::nullopt);
    EXPECT_EQ(printer.outputFileName(), ProposedPdfPath(u("現場Ａ_胴縁")));
    EXPECT_EQ(printer.docName(), u("現場Ａ_胴縁"));
}

// Where the printer dialog prints only to the system's printers (Windows')
// and none is installed, the PDF's file is asked for on its own: the job's
// own file is proposed, and the file chosen is written whole, as from Qt's
// dialog. Cancelled, nothing is printed.
TEST(PrinterSurface, WithoutPrintersWhereTheDialogPrintsOnlyToThemThePdfsFileIsAskedFor) {
    struct Seams {
        Seams() {
            SetPrintersInstalledForTests(false);
            SetPrinterDialogPrintsToFileForTests(false);
        }
        ~Seams() {
            SetPrintersInstalledForTests(std::nullopt);
            SetPrinterDialogPrintsToFileForTests(std::nullopt);
        }
    } seams;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(u("工場棟_胴縁.pdf"));
    RealUi ui;
    for (bool chosen : {false, true}) {
        SCOPED_TRACE(chosen ? "a file chosen" : "cancelled");
        QString proposed;
        bool printerDialogShown = false;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* d = qobject_cast<QPrintDialog*>(w); d && d->isVisible()) {
                    printerDialogShown = true;
                    d->reject();
                }
                if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
                    proposed = d->selectedFiles().value(0);
                    if (!chosen) {
                        d->reject();
                        continue;
                    }
                    d->selectFile(pdf);
                    QMetaObject::invokeMethod(d, "accept");
                }
            }
        });
        std::unique_ptr<DrawingSurface> printer = ui.openPrinter(u("工場棟_胴縁"));
        EXPECT_FALSE(printerDialogShown);
        EXPECT_EQ(proposed.toStdString(), ProposedPdfPath(u("工場棟_胴縁")).toStdString());
        if (!chosen) {
            EXPECT_EQ(printer, nullptr);
            EXPECT_EQ(entries(dir.path()), QStringList());
            continue;
        }
        ASSERT_NE(printer, nullptr);
        printer->PrintText(u("§1.胴縁の設計"));
        printer->EndDoc();
        EXPECT_TRUE(printer->ok()) << printer->failure().toStdString();
        printer.reset();
        EXPECT_EQ(entries(dir.path()), QStringList{u("工場棟_胴縁.pdf")});
        EXPECT_TRUE(IsWholePdf(bytesOf(pdf)));
    }
}

// The PDF the program writes itself, where it asks for the file on its own,
// is the one the PDF printer of a computer without printers writes: the
// same bytes, sheets, title and page, but for the moment it was made.
TEST(PrinterSurface, TheProgramsOwnPdfIsThePdfPrintersWithoutPrinters) {
    // Qt's printer classes are used here once the printer system (no server
    // at all) has answered, as in the program.
    AwaitPrinterSystem();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile recorded(QStringLiteral(VARDENEL_TEST_DATA "/purlin/heavy_snow_two_spans_main.txt"));
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    const QStringList transcript = QString::fromUtf8(recorded.readAll()).split('\n');
    const QString byPrinter = dir.filePath(QStringLiteral("printer.pdf"));
    const QString own = dir.filePath(QStringLiteral("own.pdf"));
    {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        ASSERT_EQ(printer->outputFormat(), QPrinter::PdfFormat);
        printer->setOutputFileName(byPrinter);
        printer->setDocName(u("現場Ａ_母屋"));
        PrinterSurface s(std::move(printer));
        Redraw(s, transcript);
        s.EndDoc();
        ASSERT_TRUE(s.ok()) << s.failure().toStdString();
    }
    {
        PrinterSurface s(own, u("現場Ａ_母屋"));
        ASSERT_TRUE(s.ok()) << s.failure().toStdString();
        EXPECT_EQ(s.printer(), nullptr);
        Redraw(s, transcript);
        s.EndDoc();
        ASSERT_TRUE(s.ok()) << s.failure().toStdString();
    }
    EXPECT_EQ(entries(dir.path()), QStringList({QStringLiteral("own.pdf"), QStringLiteral("printer.pdf")}));
    const QRegularExpression made(QStringLiteral("/CreationDate \\(D:[0-9Z+'-]*\\)"));
    const QString printed = QString::fromLatin1(bytesOf(byPrinter)).replace(made, QString());
    ASSERT_GT(printed.size(), 1000);
    EXPECT_TRUE(printed.contains(QRegularExpression(QStringLiteral("/MediaBox \\[0 0 595(\\.0*)? 842(\\.0*)?\\]"))))
        << "A4 portrait";
    EXPECT_TRUE(QString::fromLatin1(bytesOf(own)).replace(made, QString()) == printed);
}

// A printer system slow to answer (a CUPS server, or Windows' spooler
// listing network printers) is never waited on for more than a print
// command's few seconds: until it answers the preview page is A4 and no
// printer is said to exist, and the print asks for the PDF's file on its own
// while the question is still held. An answer after those seconds is not
// taken; the next print command asks again, and an answer in time brings the
// printer dialog (or, where that dialog prints only to printers and there
// are none, the PDF's question).
TEST(PrinterSystem, APrintCommandWaitsForItsAnswerAFewSecondsAtMost) {
    AwaitPrinterSystem();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> held{false};
    SetPrinterQuestionHeldForTests([released, &held] {
        held = true;
        released.wait();
    });
    // However the test ends, the question is let go and later ones are not held.
    bool letGo = false;
    auto letGoOnce = [&] {
        if (!std::exchange(letGo, true)) release.set_value();
    };
    struct Restore {
        std::function<void()> letGo;
        ~Restore() {
            letGo();
            SetPrinterQuestionHeldForTests({});
        }
    } restore{letGoOnce};
    ForgetPrinterAnswerForTests();
    AskDefaultPrinterInBackground();
    EXPECT_FALSE(PrinterSystemAnswered());
    EXPECT_FALSE(PrintersInstalled());
    const PageMetrics page = DefaultPageMetrics();
    EXPECT_EQ(std::vector<double>({page.paperWidth, page.paperHeight, page.printableWidth, page.printableHeight}),
              std::vector<double>({11906, 16838, 11906, 16838}));

    RealUi ui;
    // What the print showed first, and whether the question was held then.
    QString shown;
    bool heldWhenShown = false;
    auto answerDialogs = [&] {
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible()) continue;
                if (auto* d = qobject_cast<QPrintDialog*>(w)) {
                    shown = QStringLiteral("printer dialog");
                    d->reject();
                } else if (auto* f = qobject_cast<QFileDialog*>(w)) {
                    shown = QStringLiteral("pdf question ") + f->objectName();
                    heldWhenShown = released.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
                    f->reject();
                }
            }
        });
    };
    answerDialogs();
    EXPECT_EQ(ui.openPrinter(u("現場Ａ_母屋")), nullptr);
    EXPECT_TRUE(held);
    EXPECT_EQ(shown, QStringLiteral("pdf question pdfFile"));
    EXPECT_TRUE(heldWhenShown);
    EXPECT_EQ(ui.printerDialog(), nullptr);

    // The answer comes, after the print's wait: not taken.
    letGoOnce();
    for (int i = 0; i < 1000 && !DefaultPrinterKnown(); ++i) QTest::qWait(10);
    ASSERT_TRUE(DefaultPrinterKnown());
    EXPECT_FALSE(PrinterSystemAnswered());

    // Asked again at the next print, the printer system answers at once.
    SetPrinterQuestionHeldForTests({});
    shown.clear();
    answerDialogs();
    EXPECT_EQ(ui.openPrinter(u("現場Ａ_母屋")), nullptr);
    EXPECT_TRUE(PrinterSystemAnswered());
    EXPECT_EQ(shown, PrinterDialogPrintsToFile() || PrintersInstalled() ? QStringLiteral("printer dialog")
                                                                        : QStringLiteral("pdf question pdfFile"));
}

// Every job shows the one dialog made ahead, and finds its own PDF proposed
// in the dialog's file box, not what the dialog was made with or proposed
// to the job before.
TEST(PrinterSurface, TheDialogMadeAheadProposesTheJobsOwnFile) {
    SKIP_UNLESS_LINUX("Qt's own printer dialog, which Windows replaces with its native one");
    RealUi ui;
    ui.preparePrinterDialog();
    QPrintDialog* const ahead = ui.printerDialog();
    ASSERT_NE(ahead, nullptr);
    for (const char* name : {"現場Ａ_母屋", "現場Ａ_胴縁"}) {
        QString proposed;
        QPrintDialog* shown = nullptr;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QPrintDialog*>(w); d && d->isVisible()) {
                    shown = d;
                    if (auto* box = d->findChild<QLineEdit*>(QStringLiteral("filename"))) proposed = box->text();
                    d->reject();
                }
        });
        EXPECT_EQ(ui.openPrinter(u(name)), nullptr) << name;
        EXPECT_EQ(shown, ahead) << name;
        EXPECT_EQ(proposed, ProposedPdfPath(u(name))) << name;
        EXPECT_EQ(ui.printerDialog(), ahead) << name;
    }
}

// The one dialog serves every job, but copies do not carry over: each job
// starts from one copy, whatever the job before chose.
TEST(PrinterSurface, EveryJobStartsFromOneCopy) {
    SKIP_UNLESS_LINUX("Qt's own printer dialog, which Windows replaces with its native one");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    RealUi ui;
    struct Job {
        const char* name;
        int chosen;  // copies the engineer sets; 0: left as shown
    } jobs[] = {{"現場Ａ_母屋", 3}, {"現場Ａ_胴縁", 0}, {"現場Ａ_間柱", 2}, {"現場Ａ_妻柱", 0}};
    for (const Job& job : jobs) {
        int shown = -1;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QPrintDialog*>(w); d && d->isVisible()) {
                    auto* copies = d->findChild<QSpinBox*>(QStringLiteral("copies"));
                    if (!copies) return d->reject();
                    shown = copies->value();
                    if (!chooseFile(d, dir.filePath(QStringLiteral("sheet.pdf")))) return d->reject();
                    if (job.chosen) copies->setValue(job.chosen);
                    d->accept();
                }
        });
        std::unique_ptr<DrawingSurface> printer = ui.openPrinter(u(job.name));
        ASSERT_NE(printer, nullptr) << job.name;
        EXPECT_EQ(shown, 1) << job.name;
        auto* surface = dynamic_cast<PrinterSurface*>(printer.get());
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->printer()->copyCount(), job.chosen ? job.chosen : 1) << job.name;
        // To the file chosen, never to a printer of the machine.
        EXPECT_EQ(surface->printer()->outputFormat(), QPrinter::PdfFormat) << job.name;
        printer->Abort();
    }
}

// What the engineer chose in the dialog reaches the printer the job prints on.
TEST(PrinterSurface, AJobsPrinterTakesEverySettingChosenInTheDialog) {
    QTemporaryDir dir;
    QPrinter chosen(QPrinter::HighResolution);
    chosen.setOutputFormat(QPrinter::PdfFormat);
    chosen.setOutputFileName(dir.filePath("sheet.pdf"));
    chosen.setDocName(u("現場Ａ_母屋"));
    chosen.setPageLayout(QPageLayout(QPageSize(QPageSize::B5), QPageLayout::Landscape, QMarginsF(7, 8, 9, 10),
                                     QPageLayout::Millimeter));
    chosen.setCopyCount(3);
    chosen.setCollateCopies(false);
    chosen.setColorMode(QPrinter::GrayScale);
    chosen.setDuplex(QPrinter::DuplexLongSide);
    chosen.setPageOrder(QPrinter::LastPageFirst);
    chosen.setPrintRange(QPrinter::PageRange);
    QPageRanges pages;
    pages.addRange(2, 4);
    chosen.setPageRanges(pages);

    QPrinter job(QPrinter::HighResolution);
    CopyPrintSettings(chosen, job);
    EXPECT_EQ(job.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(job.outputFileName(), chosen.outputFileName());
    EXPECT_EQ(job.docName(), chosen.docName());
    EXPECT_TRUE(job.pageLayout().isEquivalentTo(chosen.pageLayout()));
    EXPECT_EQ(job.copyCount(), 3);
    EXPECT_FALSE(job.collateCopies());
    EXPECT_EQ(job.colorMode(), QPrinter::GrayScale);
    EXPECT_EQ(job.duplex(), chosen.duplex());  // a PDF has no sides: kept where the engine keeps it
    EXPECT_EQ(job.pageOrder(), QPrinter::LastPageFirst);
    EXPECT_EQ(job.printRange(), QPrinter::PageRange);
    EXPECT_EQ(job.pageRanges(), pages);
    EXPECT_EQ(job.resolution(), chosen.resolution());
}

namespace {
// Counts the pixels of a rendered page that are black text and those that
// are light magenta (colour 13).
struct Inks {
    int dark = 0, magenta = 0;
};
Inks inksOfPage(const QString& pdf, int page, const QString& scratch) {
    Inks inks;
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    const QString prefix = scratch + QStringLiteral("/page");
    run(pdftoppm, {"-png", "-r", "50", "-f", QString::number(page), "-l", QString::number(page), "-singlefile", pdf, prefix});
    QImage image(prefix + QStringLiteral(".png"));
    QFile::remove(prefix + QStringLiteral(".png"));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() < 90 && c.green() < 90 && c.blue() < 90) ++inks.dark;
            if (c.red() > 180 && c.blue() > 180 && c.green() < 120) ++inks.magenta;
        }
    return inks;
}
}  // namespace

// Two items printed one after the other through the dialog, each to the PDF
// the dialog proposed for it: the second job's file gets the second job's
// pages, all of them, in black, whatever colour the first job ended with.
TEST(PrinterSurface, JobsThroughTheDialogEachWriteTheirOwnFileInTheirOwnColours) {
    SKIP_UNLESS_LINUX("Qt's own printer dialog, which Windows replaces with its native one");
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
    if (pdftoppm.isEmpty() || pdfinfo.isEmpty()) GTEST_SKIP() << "poppler-utils is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    RealUi ui;
    struct Job {
        const char* name;
        std::vector<int> colours;  // one line per colour, on each of two pages
    } jobs[] = {{"現場Ａ_母屋", {0, 13}}, {"現場Ａ_胴縁", {0}}, {"現場Ａ_間柱", {13, 0}}};
    QStringList written;
    for (const Job& job : jobs) {
        const QString name = u(job.name);
        QString proposed;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QPrintDialog*>(w); d && d->isVisible()) {
                    // The engineer keeps the proposed name, in another folder.
                    auto* box = d->findChild<QLineEdit*>(QStringLiteral("filename"));
                    if (!box) return d->reject();
                    proposed = box->text();
                    if (!chooseFile(d, dir.filePath(QFileInfo(proposed).fileName()))) return d->reject();
                    d->accept();
                }
        });
        std::unique_ptr<DrawingSurface> printer = ui.openPrinter(name);
        ASSERT_NE(printer, nullptr) << job.name;
        EXPECT_EQ(proposed, ProposedPdfPath(name));
        for (int page = 0; page < 2; ++page) {
            if (page) printer->NewPage();
            printer->SetFontSize(36);
            for (int colour : job.colours) {
                printer->SetForeColor(colour);
                printer->PrintText(u("■■■■■■■■"));
            }
        }
        printer->EndDoc();
        ASSERT_TRUE(printer->ok()) << job.name;
        printer.reset();
        written << dir.filePath(name + u(".pdf"));
        QTest::qWait(300);
    }
    for (size_t i = 0; i < std::size(jobs); ++i) {
        const QString& pdf = written[static_cast<int>(i)];
        ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
        EXPECT_TRUE(run(pdfinfo, {pdf}).contains(QRegularExpression(u("Pages:\\s+2\\n")))) << pdf.toStdString();
        const bool hasMagenta = std::count(jobs[i].colours.begin(), jobs[i].colours.end(), 13) > 0;
        for (int page = 1; page <= 2; ++page) {
            const Inks inks = inksOfPage(pdf, page, dir.path());
            EXPECT_GT(inks.dark, 50) << jobs[i].name << " page " << page;
            if (hasMagenta) EXPECT_GT(inks.magenta, 50) << jobs[i].name << " page " << page;
            else EXPECT_EQ(inks.magenta, 0) << jobs[i].name << " page " << page;
        }
    }
}
