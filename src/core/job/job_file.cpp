#include "job/job_file.h"

#include <QDir>
#include <QFile>
#include <algorithm>

#include "common/cp932.h"
#include "common/state.h"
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

QStringList JobFilesOf(const QString& job) {
    QStringList files{JobFilePathFor(job)};
    QDir data(DataFileFolder());
    for (const DesignItem& it : DesignItems()) files << data.filePath(job + QString::fromUtf8(it.fileSuffix));
    return files;
}

int LongestJobFileNameBytes(const QString& name) {
    qsizetype longest = QFile::encodeName(name).size();
    for (const DesignItem& it : DesignItems())
        longest = std::max(longest, QFile::encodeName(name + QString::fromUtf8(it.fileSuffix)).size());
    return static_cast<int>(longest) + kWriteNameExtraBytes;
}

JobNameFault CheckJobName(const QString& name) {
    if (name.isEmpty()) return JobNameFault::Empty;
    if (name == QLatin1String(".") || name == QLatin1String("..")) return JobNameFault::Characters;
    if (name.endsWith(' ') || name.endsWith('.')) return JobNameFault::Characters;
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return JobNameFault::Characters;
        if (QStringLiteral("\\/:*?\"<>|").contains(c)) return JobNameFault::Characters;
    }
    // Job files have no extension: a point would make the name one.
    if (name.contains('.')) return JobNameFault::Characters;
    // The item files' folder lies beside the job files.
    if (name.compare(QLatin1String("DataFile"), Qt::CaseInsensitive) == 0) return JobNameFault::Characters;
    if (!CanEncodeCp932(name)) return JobNameFault::Characters;
    // One file-name component holds 255 bytes.
    if (name.size() > 100 || LongestJobFileNameBytes(name) > 255) return JobNameFault::TooLong;
    return JobNameFault::None;
}
