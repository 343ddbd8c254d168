// The guide quotes the program's messages (メッセージと対処, and a few in
// its running text): each quote is still said by the program word for word,
// its variable parts (「…」, …) aside, and is a whole message or whole
// sentences of one, never a piece that leaves out how a sentence ends. A
// message whose words change without its quote in the guide fails.
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <vector>

#include "common/design_item.h"
#include "common/durable_write.h"
#include "common/state.h"
#include "common/text_encoding.h"
#include "items/framework/sheet_commands.h"
#include "job/file_messages.h"
#include "job/job_file.h"
#include "shell/guide.h"

using namespace FileMessages;

namespace {

// The editions of the guide the build made from its source, one for each
// system.
const char* const kEditions[] = {"linux", "windows"};
QString EditionFolder(const char* edition) {
    return QStringLiteral(VARDENEL_GUIDE_EDITIONS "/") + QString::fromLatin1(edition);
}
QString ReadGuide(const QString& index) {
    QFile guide(index);
    EXPECT_TRUE(guide.open(QIODevice::ReadOnly)) << index.toStdString();
    return QString::fromUtf8(guide.readAll());
}

// The quotes as the engineer reads them: a line break for <br>, the text
// of the entities, no other markup. A quote is a block of its own
// (<blockquote class="message">) or stands in a sentence of the guide
// (<span class="message">).
QStringList GuideQuotes(const QString& html) {
    QStringList quotes;
    static const QRegularExpression quote(
        QStringLiteral("<(blockquote|span) class=\"message\">(.*?)</\\1>"), QRegularExpression::DotMatchesEverythingOption);
    for (auto m = quote.globalMatch(html); m.hasNext();) {
        QString q = m.next().captured(2);
        q.replace(QRegularExpression(QStringLiteral("\\s*<br\\s*/?>\\s*")), QStringLiteral("\n"));
        q.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        q.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        quotes << q.trimmed();
    }
    return quotes;
}

// A quote as a pattern: its words exactly, from the start of a sentence of
// the message (its start, a line's or the one after a "。") to the end of
// one (a "。" or "？", a line's end, the message's end). A "…" within a line
// is a name or a number, which ends no sentence; a "…" that is a line of its
// own stands for whole lines (a reason the program adds).
QRegularExpression PatternOf(const QString& quote) {
    QStringList lines;
    for (const QString& line : quote.split(QLatin1Char('\n'))) {
        if (line == QString(QChar(0x2026))) {
            lines << QStringLiteral("[\\s\\S]*?");
            continue;
        }
        QStringList parts;
        for (const QString& part : line.split(QChar(0x2026))) parts << QRegularExpression::escape(part);
        lines << parts.join(QStringLiteral("[^\\n。]*?"));
    }
    return QRegularExpression(QStringLiteral("(?:^|(?<=[\\n。？]))") + lines.join(QStringLiteral("\\n")) +
                              QStringLiteral("(?:(?<=[。？])|(?=\\n)|$)"));
}

JobLock::Outcome Held(JobLock::Holder held, bool onJobFile = false) {
    JobLock::Outcome o;
    o.result = JobLock::Result::HeldElsewhere;
    o.held = held;
    o.holder = QStringLiteral("コンピュータ「pc」のプロセス 42");
    o.owner = QStringLiteral("sato");
    o.onJobFile = onJobFile;
    return o;
}

// The messages of a store, a delete or an opening that the system stops (a
// full disk, a read-only file, another user's file or lock, a file gone),
// as the windows put them together.
QStringList TroubleMessages() {
    const QString job = QStringLiteral("J"), file = QStringLiteral("F");
    const QString full = durable::reasonOf(ENOSPC, {});
    CutCommit cut;
    return {
        ItemFileNotSaved(file, full + NothingDoneTryAgain(false, MakeDiskSpace())),
        JobFileNotWritten(job, false, full + NothingDoneTryAgain(false, MakeDiskSpace())),
        ItemCaseNotDeleted(file, full + NothingDoneTryAgain(true, MakeDiskSpace())),
        ItemFileNotSaved(file, durable::reasonOf(EACCES, {}) + NothingDoneTryAgain(false, MakeFolderWritable())),
        // Windows: a file another program holds open, the read-only attribute.
        ItemFileNotSaved(file, durable::reasonOf(EBUSY, {})),
        HeldOpenNotWritten(ItemFileNamed(file), false),
        ItemFileNotSaved(file, ProtectionReason(FileProtection::ReadOnly, file, false)),
        ReadOnlyNotWritten(ItemFileNamed(file), false),
        ReadOnlyNotWritten(JobFileNamed(job), true),
        StoreNotPutBack(file, job, full),
        JournalNotWritten(job, QStringLiteral("J.commit"), false, full),
        JobNotDeleted(job, {file}, {full}),
        JobDeletedFilesLeft(job, SetAsideLines({{QStringLiteral("/d/J"), QStringLiteral("/d/J.0123abcd.del")}}), {full}),
        JobNotDeleted(job, {file}, {full}) +
            SetAsideNotNamedBack(SetAsideLines({{QStringLiteral("/d/J"), QStringLiteral("/d/J.0123abcd.del")}}), {full}),
        CutDeleteUndone(job),
        CutDeleteFinished(job),
        JobDeletedNotOpened(job),
        ForeignFilesMessage(job, {{QStringLiteral("/d/J"), QStringLiteral("sato"), false}},
                            ForeignFilesAdvice(job, {{QStringLiteral("/d/J"), QStringLiteral("sato"), false}})),
        StuckLock(job, Held(JobLock::Holder::Alive), StuckFor::Opening),
        LockNotMade(job, true, full, AdviceForCommand(LockNotMadeAdvice(job, PickAgain()), false)),
        EarlierItemFilesLeft(job, QStringLiteral("/d/DataFile"), {QStringLiteral("J_Doubuti.text")}),
        JobFileGone(job, false),
        CutNotUndone(job, CutCommandName(false), full, KeptFilesText(cut, CutCommandName(false), false),
                     QStringLiteral("/d/J.commit"), QStringLiteral("/d")),
        CutCommandNotOpened(job, CutCommandName(false)),
    };
}

// What the program says, each message with sample variable parts, as the
// windows put them together.
QStringList ProgramMessages() {
    const QString job = QStringLiteral("J"), file = QStringLiteral("計算データのファイル「F」");
    const QString utf8Refusal = Utf8FileReason() + QLatin1Char('\n') + UnreadableWayOut(false, {});
    QStringList said{
        DataFolderIsAFile(QStringLiteral("/d")),
        DataFolderBelowAFile(QStringLiteral("/d"), QStringLiteral("/f")),
        DataFolderNotMade(QStringLiteral("/d")),
        DataFolderNotWritable(QStringLiteral("/d")),
        JobNameRefusal(QString()),
        JobNameRefusal(QStringLiteral("a/b")),
        JobNameTaken(),
        ReadOnlyFolder(job, true),
        ReadOnlyFolder(job, false),
        OpenedToReadNotWritten(job, false) + QLatin1Char('\n') +
            AdviceForCommand(KeepingCases(WritableAdvice(job)), false),
        ItemFileUnread(QStringLiteral("F"), utf8Refusal),
        JobFileNotOpened(job, utf8Refusal + QLatin1Char('\n') + ShiftJisAfterAll()),
        BothWaysQuestion(file, {QStringLiteral("「a」　｜　「b」")}, NotKept::No),
        BothWaysQuestion(file, {QStringLiteral("「a」　｜　「b」")}, NotKept::FolderTakesNothing),
        BothWaysQuestion(file, {QStringLiteral("「a」　｜　「b」")}, NotKept::OnlyReading),
        UnreadNotWritten(file, false, UnreadableWayOut(false, QStringLiteral("計算結果の保存"))),
        ItemFileUnread(QStringLiteral("F"), QStringLiteral("ファイルを開けません。") + QLatin1Char('\n') +
                                                DeniedWayOut(ThisFile(), QStringLiteral("sato"), {})),
        ItemFileUnread(QStringLiteral("F"), HeldOpenReason() + QLatin1Char('\n') + HeldOpenWayOut({})),
        ChangedOutside(file, false),
        CaseFileMissing(QStringLiteral("F"), 2, QStringLiteral("B1")),
        CutCommandUndone(job, false),
        CutCommandUndone(job, true),
        OwnFilesCannotBeKept(job, QStringLiteral(".J.own-files"), QStringLiteral("/d"), OwnFilesFault::Unreadable,
                             {}, QStringLiteral("sato")),
        OwnFilesCannotBeKept(job, QStringLiteral(".J.own-files"), QStringLiteral("/d"), OwnFilesFault::NotAFile,
                             QStringLiteral("フォルダ"), {}),
        TakeBackNotKept(job),
        OwnFilesCannotBeKept(job, QStringLiteral(".J.own-files"), QStringLiteral("/d"), OwnFilesFault::Immutable, {}, {}),
        OwnFilesCannotBeKept(job, QStringLiteral(".J.own-files"), QStringLiteral("/d"), OwnFilesFault::ReadOnly, {}, {}),
        OwnFilesNotTrusted(job, QStringLiteral(".J.own-files"), QStringLiteral("sato"), {}, true),
        EarlierRecordNotTrusted(job, QStringLiteral("sato"), {}),
        TakeBackCut(job),
        NoCalculationData(),
        SheetNotMade(DesignItems().front(), "印刷", ItemFileMissing(QStringLiteral("F"))),
        NotPrinted({}),
        GuideNotFound(QStringLiteral("/g/index.html")),
        GuideNotOpened(QStringLiteral("/g/index.html")),
    };
    said += TroubleMessages();
    for (auto held : {JobLock::Holder::Alive, JobLock::Holder::OtherComputer, JobLock::Holder::Unseen,
                      JobLock::Holder::OtherProgram, JobLock::Holder::WindowOrProgram, JobLock::Holder::NotAFile,
                      JobLock::Holder::Stranger, JobLock::Holder::Unreadable, JobLock::Holder::Unknown})
        for (bool onJobFile : {false, true}) said << HeldElsewhere(job, Held(held, onJobFile), false);
    return said;
}

}  // namespace

TEST(GuideMessages, EveryQuotedMessageIsStillSaidWordForWord) {
    const QStringList said = ProgramMessages();
    for (const char* edition : kEditions) {
        SCOPED_TRACE(edition);
        const QStringList quotes = GuideQuotes(ReadGuide(EditionFolder(edition) + QStringLiteral("/index.html")));
        ASSERT_GE(quotes.size(), 27);
        for (const QString& quote : quotes) {
            const QRegularExpression pattern = PatternOf(quote);
            ASSERT_TRUE(pattern.isValid()) << quote.toStdString();
            const bool found =
                std::any_of(said.begin(), said.end(), [&](const QString& m) { return pattern.match(m).hasMatch(); });
            EXPECT_TRUE(found) << "the guide quotes what the program does not say as a whole message or whole "
                                  "sentences of one:\n"
                               << quote.toStdString();
        }
    }
}

// Each edition tells the engineer what his system has, and nothing that only
// the other has; each shows only pictures that lie beside it.
TEST(GuideEditions, EachSpeaksOfItsOwnSystemAndShowsItsPictures) {
    struct Case {
        const char* edition;
        std::vector<const char*> has;
        std::vector<const char*> hasNot;
    };
    const Case cases[] = {
        {"linux",
         {"sudo apt-get install", "~/.local/share/Vardenel", "/usr/share/vardenel/guide/index.html",
          "<kbd>Ctrl</kbd>+<kbd>H</kbd>", "「PDF ファイルに出力」"},
         {"%APPDATA%", "「アプリ」", "Microsoft Print to PDF", "<template", "<!--linux", "<!--/linux"}},
        {"windows",
         {"%APPDATA%\\Vardenel", "「アプリ」", "スタート メニュー", "エクスプローラー", "隠しファイル",
          "「Microsoft Print to PDF」", "「読み取り専用」", "guide\\index.html"},
         {"apt-get", "~/.local", "XDG_DATA_HOME", "/usr/share", "<kbd>Ctrl</kbd>+<kbd>H</kbd>", "cp -a", "rsync -a",
          "chmod", "man vardenel", "xdg", "/media/", "「PDF ファイルに出力」", "ファイルマネージャー", "<template",
          "<!--linux", "<!--/linux"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        const QString folder = EditionFolder(c.edition);
        const QString html = ReadGuide(folder + QStringLiteral("/index.html"));
        for (const char* words : c.has) EXPECT_TRUE(html.contains(QString::fromUtf8(words))) << "lacks " << words;
        for (const char* words : c.hasNot) EXPECT_FALSE(html.contains(QString::fromUtf8(words))) << "has " << words;
        static const QRegularExpression picture(QStringLiteral("<img src=\"([^\"]+)\""));
        int pictures = 0;
        for (auto m = picture.globalMatch(html); m.hasNext(); ++pictures) {
            const QString file = m.next().captured(1);
            EXPECT_TRUE(QFileInfo(folder + QLatin1Char('/') + file).isFile()) << file.toStdString();
        }
        EXPECT_GE(pictures, 20);
    }
}

// The pattern holds a quote to its words and to whole sentences: a word
// changed, dropped or added outside a variable part no longer matches, nor
// does a piece of a sentence.
TEST(GuideMessages, AQuoteMatchesItsOwnWordsInWholeSentencesOnly) {
    const QString said = QStringLiteral(
        "件名「J」のロックファイル「/d/J.lock」は、書き込み中か壊れています。\n"
        "数秒たつと使えるようになるので、そのあとでやり直してください。ロックファイル「/d/J.lock」を削除してください。");
    struct Case {
        const char* quote;
        bool matches;
    };
    const Case cases[] = {
        {"件名「…」のロックファイル「…」は、書き込み中か壊れています。", true},
        {"件名「…」のロックファイル「…」は、書き込み中か壊れています。\n…", true},
        {"数秒たつと使えるようになるので、そのあとでやり直してください。", true},
        {"ロックファイル「…」を削除してください。", true},
        {"そのあとでやり直してください。ロックファイル「…」を削除してください。", false},
        {"件名「…」のロックファイル「…」は、書込み中か壊れています。", false},
        {"件名「…」のファイル「…」は、書き込み中か壊れています。", false},
        // A piece: the sentence's start or end left out.
        {"ロックファイル「…」は、書き込み中か壊れています。", false},
        {"件名「…」のロックファイル「…」は、書き込み中か壊れています", false},
        {"件名「…」のロックファイル「…」は", false},
        {"別のウィンドウで開かれています。", false},
        // A name stands for a name, not for the sentences between two.
        {"件名「…」を削除してください。", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PatternOf(QString::fromUtf8(c.quote)).match(said).hasMatch(), c.matches) << c.quote;
    EXPECT_TRUE(PatternOf(QStringLiteral("a * b (c) [d] …")).match(QStringLiteral("a * b (c) [d] x")).hasMatch());
}

// The guide's quotes are read from its blocks and from its running text.
TEST(GuideMessages, QuotesAreReadFromBlocksAndRunningText) {
    const QStringList quotes = GuideQuotes(QStringLiteral(
        "<p>a <span class=\"message\">件名「…」は、別の&lt;b&gt;</span> b</p>\n"
        "<blockquote class=\"message\">一行目。<br>\n二行目。</blockquote>"));
    EXPECT_EQ(quotes, (QStringList{QStringLiteral("件名「…」は、別の<b>"), QStringLiteral("一行目。\n二行目。")}));
}
