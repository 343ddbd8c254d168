// The guide's メッセージと対処 quotes the program's messages: each quote is
// still said by the program word for word, its variable parts (「…」, …)
// aside. A message whose words change without its row in the guide fails.
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QRegularExpression>

#include "common/design_item.h"
#include "common/state.h"
#include "common/text_encoding.h"
#include "items/framework/sheet_commands.h"
#include "job/file_messages.h"
#include "job/job_file.h"
#include "shell/guide.h"

using namespace FileMessages;

namespace {

QString SourceGuide() { return QDir::cleanPath(QStringLiteral(VARDENEL_TEST_DATA "/../../doc/guide/index.html")); }

// The quotes as the engineer reads them: a line break for <br>, the text
// of the entities, no other markup.
QStringList GuideQuotes(const QString& html) {
    QStringList quotes;
    static const QRegularExpression quote(QStringLiteral("<blockquote class=\"message\">(.*?)</blockquote>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    for (auto m = quote.globalMatch(html); m.hasNext();) {
        QString q = m.next().captured(1);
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

// A quote as a pattern: its words exactly, any text for each "…".
QRegularExpression PatternOf(const QString& quote) {
    QStringList parts;
    for (const QString& part : quote.split(QChar(0x2026))) parts << QRegularExpression::escape(part);
    return QRegularExpression(parts.join(QStringLiteral(".*?")), QRegularExpression::DotMatchesEverythingOption);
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
        OwnFilesNotTrusted(job, QStringLiteral(".J.own-files"), QStringLiteral("sato"), {}, true),
        EarlierRecordNotTrusted(job, QStringLiteral("sato"), {}),
        TakeBackCut(job),
        NoCalculationData(),
        SheetNotMade(DesignItems().front(), "印刷", ItemFileMissing(QStringLiteral("F"))),
        NotPrinted({}),
        GuideNotFound(QStringLiteral("/g/index.html")),
        GuideNotOpened(QStringLiteral("/g/index.html")),
    };
    for (auto held : {JobLock::Holder::Alive, JobLock::Holder::OtherComputer, JobLock::Holder::Unseen,
                      JobLock::Holder::OtherProgram, JobLock::Holder::WindowOrProgram, JobLock::Holder::NotAFile,
                      JobLock::Holder::Stranger, JobLock::Holder::Unreadable, JobLock::Holder::Unknown})
        for (bool onJobFile : {false, true}) said << HeldElsewhere(job, Held(held, onJobFile), false);
    return said;
}

}  // namespace

TEST(GuideMessages, EveryQuotedMessageIsStillSaidWordForWord) {
    QFile guide(SourceGuide());
    ASSERT_TRUE(guide.open(QIODevice::ReadOnly)) << SourceGuide().toStdString();
    const QStringList quotes = GuideQuotes(QString::fromUtf8(guide.readAll()));
    ASSERT_GE(quotes.size(), 27);
    const QStringList said = ProgramMessages();
    for (const QString& quote : quotes) {
        const QRegularExpression pattern = PatternOf(quote);
        ASSERT_TRUE(pattern.isValid()) << quote.toStdString();
        const bool found =
            std::any_of(said.begin(), said.end(), [&](const QString& m) { return pattern.match(m).hasMatch(); });
        EXPECT_TRUE(found) << "the guide quotes a message the program no longer says:\n" << quote.toStdString();
    }
}

// The pattern holds a quote to its words: a word changed, dropped or
// added outside a variable part no longer matches.
TEST(GuideMessages, AQuoteMatchesItsOwnWordsOnly) {
    const QRegularExpression p = PatternOf(QStringLiteral("件名「…」のロックファイル「…」は、書き込み中か壊れています。"));
    EXPECT_TRUE(p.match(QStringLiteral("件名「J」のロックファイル「/d/J.lock」は、書き込み中か壊れています。\n数秒")).hasMatch());
    EXPECT_FALSE(p.match(QStringLiteral("件名「J」のロックファイル「/d/J.lock」は、書込み中か壊れています。")).hasMatch());
    EXPECT_FALSE(p.match(QStringLiteral("件名「J」のファイル「/d/J」は、書き込み中か壊れています。")).hasMatch());
    EXPECT_TRUE(PatternOf(QStringLiteral("a * b (c) [d] …")).match(QStringLiteral("a * b (c) [d] x")).hasMatch());
}
