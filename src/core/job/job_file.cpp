#include "job/job_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "common/cp932.h"
#include "common/state.h"
#include "common/text_encoding.h"
#include "common/textfile.h"
#include "job/file_guard.h"

namespace {

bool tickValue(const QString& line, int* v) {
    QString t = line.trimmed();
    if (t == QLatin1String("0")) {
        *v = 0;
        return true;
    }
    if (t == QLatin1String("1")) {
        *v = 1;
        return true;
    }
    return false;
}

}  // namespace

QString TickText(int value) { return QStringLiteral(" %1 ").arg(value); }

bool ParseJobFile(const QStringList& lines, JobFileContent* out, QString* why) {
    JobFileContent c;
    if (lines.size() < kTickLines) {
        *why = QStringLiteral("行数が足りません。");
        return false;
    }
    for (int i = 0; i < kTickLines; ++i) {
        if (!tickValue(lines[i], &c.ticks[i])) {
            *why = QStringLiteral("%1行目が 0 または 1 ではありません。").arg(i + 1);
            return false;
        }
    }
    int pos = kTickLines;
    for (ItemId id : BlockOrder()) {
        if (c.ticks[TickLineIndex(id)] != 1) continue;
        const int n = Item(id).caseSlots;
        if (pos + 2 * n > lines.size()) {
            *why = QStringLiteral("行数が足りません。");
            return false;
        }
        JobBlock b;
        for (int i = 0; i < n; ++i) b.captions << lines[pos++];
        for (int i = 0; i < n; ++i) {
            int v = 0;
            if (!tickValue(lines[pos], &v)) {
                *why = QStringLiteral("%1行目が 0 または 1 ではありません。").arg(pos + 1);
                return false;
            }
            ++pos;
            b.ticks.push_back(v);
        }
        c.blocks[id] = b;
    }
    // Lines after the last block are never read.
    *out = c;
    return true;
}

bool ReadJobFile(const QString& path, JobFileContent* out, QString* why) {
    JobFileContent content;
    const TextReadResult r = ReadJobText(path, [&content](const QStringList& lines) {
        QString bad;
        return ParseJobFile(lines, &content, &bad) ? QString() : bad;
    });
    if (!r.ok) {
        *why = r.error;
        return false;
    }
    *out = std::move(content);
    return true;
}

QStringList JobFileLines(const JobFileContent& content) {
    QStringList lines;
    for (int t : content.ticks) lines << TickText(t);
    for (ItemId id : BlockOrder()) {
        if (content.ticks[TickLineIndex(id)] != 1) continue;
        auto b = content.blocks.find(id);
        const int n = Item(id).caseSlots;
        for (int i = 0; i < n; ++i) lines << (b == content.blocks.end() ? QString() : b->second.captions.value(i));
        for (int i = 0; i < n; ++i) {
            const bool has = b != content.blocks.end() && i < static_cast<int>(b->second.ticks.size());
            lines << TickText(has ? b->second.ticks[static_cast<size_t>(i)] : 0);
        }
    }
    return lines;
}

void JobTicks::setLine(int line, int value) {
    int& t = lines_[static_cast<size_t>(line)];
    if (t == value) return;
    t = value;
    if (view_) view_();
}

void JobTicks::setLines(const std::array<int, kTickLines>& lines) {
    if (lines_ == lines) return;
    lines_ = lines;
    if (view_) view_();
}

void JobTicks::setView(const void* owner, View view) {
    viewOwner_ = owner;
    view_ = std::move(view);
}

void JobTicks::clearView(const void* owner) {
    if (owner != viewOwner_) return;
    viewOwner_ = nullptr;
    view_ = nullptr;
}

JobTicks& EnteredJobTicks() {
    static JobTicks ticks;
    static const bool registered = [] {
        RegisterJobReset([] { ticks.setLines({}); });
        return true;
    }();
    (void)registered;
    return ticks;
}

bool JobNameTakenInAnyCase(const QString& job) {
    const QDir folder = QFileInfo(JobFilePathFor(job)).dir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::System))
        if (name.compare(job, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString HiddenFileTakingJobName(const QString& job) {
    const QDir folder = QFileInfo(JobFilePathFor(job)).dir();
    for (const QFileInfo& fi : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        if (fi.fileName().compare(job, Qt::CaseInsensitive) == 0 && fi.isHidden()) return fi.absoluteFilePath();
    return {};
}

QStringList JobFilesOf(const QString& job) {
    QStringList files{JobFilePathFor(job)};
    QDir data(DataFileFolder());
    for (const DesignItem& it : DesignItems()) files << data.filePath(job + QString::fromUtf8(it.fileSuffix));
    return files;
}

QString OwnFilesPathFor(const QString& job) {
    return QFileInfo(JobFilePathFor(job)).dir().filePath(QLatin1Char('.') + job + QStringLiteral(".own-files"));
}

QStringList AllJobFilesOf(const QString& job) { return JobFilesOf(job) << OwnFilesPathFor(job); }

QString CommitJournalPath(const QString& jobFilePath) { return jobFilePath + QStringLiteral(".commit"); }

namespace {
// The characters of a job's name, and the bytes of one file-name component.
constexpr int kMaxJobNameChars = 100;
constexpr int kMaxFileNameBytes = 255;
}  // namespace

// Counted in the bytes of Linux's names (UTF-8) on every system: a job folder
// is carried between them, and Windows' own count (255 UTF-16 units) is never
// the tighter one.
int LongestJobFileNameBytes(const QString& name) {
    qsizetype longest = QFileInfo(OwnFilesPathFor(name)).fileName().toUtf8().size();
    for (const DesignItem& it : DesignItems())
        longest = std::max(longest, (name + QString::fromUtf8(it.fileSuffix)).toUtf8().size());
    return static_cast<int>(longest) + kWriteNameExtraBytes;
}

namespace {

const QString kNameMarks = QStringLiteral("\\/:*?\"<>|");

// What a name holds that no job's name may: one description for the check
// and for the message.
struct NameFaults {
    QString marks;             // of kNameMarks and ".", each once, as they come
    bool control = false;      // a control character
    bool unencodable = false;  // CP932 cannot hold the name
    QStringList unholdable;    // its characters CP932 cannot hold, each once, as shown
    bool trailingSpace = false;
    bool reserved = false;     // the item files' folder lies beside the job files
    bool any() const { return !marks.isEmpty() || control || unencodable || trailingSpace || reserved; }
};

// Windows keeps these names for its devices, in any case and with any
// ending: no job file (nor its lock, CON.lock) can be made there by a path
// of the usual form.
bool IsWindowsDeviceName(const QString& name) {
    for (const char* d : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (name.compare(QLatin1String(d), Qt::CaseInsensitive) == 0) return true;
    if (name.size() != 4) return false;
    const QString head = name.left(3);
    const bool port = head.compare(QLatin1String("COM"), Qt::CaseInsensitive) == 0 ||
                      head.compare(QLatin1String("LPT"), Qt::CaseInsensitive) == 0;
    // Its superscript digits count too, though CP932 cannot hold them.
    const QChar n = name[3];
    return port && ((n >= QLatin1Char('0') && n <= QLatin1Char('9')) || n == QChar(0x00B9) || n == QChar(0x00B2) ||
                    n == QChar(0x00B3));
}

NameFaults FaultsOf(const QString& name) {
    NameFaults f;
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) f.control = true;
        // Job files have no extension: a point would make the name one.
        if ((kNameMarks.contains(c) || c == QLatin1Char('.')) && !f.marks.contains(c)) f.marks += c;
    }
    f.trailingSpace = name.endsWith(QLatin1Char(' '));
    f.reserved = name.compare(QLatin1String("DataFile"), Qt::CaseInsensitive) == 0;
    // Character by character only when the whole name cannot be held.
    f.unencodable = !CanEncodeCp932(name);
    if (f.unencodable) {
        for (qsizetype i = 0; i < name.size();) {
            const bool pair = name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate();
            const qsizetype n = pair ? 2 : 1;
            const QString one = name.mid(i, n);
            i += n;
            if (CanEncodeCp932(one)) continue;
            const char32_t c = pair ? QChar::surrogateToUcs4(one[0], one[1]) : one[0].unicode();
            const QString shown = ShownCharacter(c);
            if (!f.unholdable.contains(shown)) f.unholdable << shown;
        }
    }
    return f;
}

}  // namespace

JobNameFault CheckJobName(const QString& name) {
    if (name.isEmpty()) return JobNameFault::Empty;
    if (FaultsOf(name).any()) return JobNameFault::Characters;
    if (name.size() > kMaxJobNameChars || LongestJobFileNameBytes(name) > kMaxFileNameBytes) return JobNameFault::TooLong;
    return JobNameFault::None;
}

QString JobNameRefusal(const QString& name, JobNameUse use) {
    // A job folder is carried between systems, so a new job never takes a
    // name Windows cannot hold; one already made under such a name here
    // stays the engineer's to open and store.
    const bool device = use == JobNameUse::New && IsWindowsDeviceName(name);
    switch (CheckJobName(name)) {
        case JobNameFault::None:
            if (!device) return {};
            break;
        case JobNameFault::Empty: return QStringLiteral("件名を入力又は選択してください。");
        case JobNameFault::TooLong: {
            // The room the longest of its file names leaves the name, as the
            // file system counts it (UTF-8: kanji, kana and half-width kana
            // take three bytes, Greek letters and signs such as × take two).
            const int room = kMaxFileNameBytes - LongestJobFileNameBytes(QString());
            return QStringLiteral("件名が長すぎます。短い件名を入力してください。\n"
                                  "件名は%1文字まで、漢字やかななどの全角の文字だけなら%2文字までです。"
                                  "ファイルの名前の長さに限りがあるため、半角の英数字と記号を1、全角の文字と半角カナを3、"
                                  "「×」「±」「°」やギリシャ文字などを2と数えて、合わせて%3までです。"
                                  "入力した件名は%4文字、数えて%5です。")
                .arg(kMaxJobNameChars)
                .arg(std::min(kMaxJobNameChars, room / 3))
                .arg(room)
                .arg(name.size())
                .arg(name.toUtf8().size());
        }
        case JobNameFault::Characters: break;
    }
    const NameFaults f = FaultsOf(name);
    QStringList found;
    if (!f.marks.isEmpty()) {
        QString marks;
        for (QChar c : f.marks) marks += QStringLiteral("「%1」").arg(c);
        found << marks;
    }
    if (f.control) found << QStringLiteral("制御文字");
    if (f.unencodable) {
        QString chars;
        for (const QString& c : f.unholdable) chars += QStringLiteral("「%1」").arg(c);
        found << QStringLiteral("Shift_JIS（CP932）で表せない文字") + chars;
    }
    if (f.trailingSpace) found << QStringLiteral("末尾の空白");
    if (f.reserved || device) found << QStringLiteral("「%1」という名前").arg(name);
    return QStringLiteral("件名に使用できない文字が含まれています。\n"
                          "%1は件名に使えません。\n"
                          "件名には \\ / : * ? \" < > | と「.」（件名のファイルには拡張子を付けません）、制御文字、"
                          "Shift_JIS（CP932）で表せない文字は使えません。末尾の空白と「DataFile」という名前も使えません。"
                          "CON、CONIN$、CONOUT$、PRN、AUX、NUL、COM0～COM9、LPT0～LPT9 も、Windows ではファイルの名前にできないため使えません"
                          "（大文字と小文字は区別しません）。")
        .arg(found.join(QStringLiteral("、")));
}
