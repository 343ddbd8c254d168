/*
 * Parses a job file given as lines of text, and checks job names. The file opens with 11 tick
 * lines, each 0 or 1; then, in BlockOrder, each item whose tick is 1 has a block of caseSlots
 * caption lines followed by as many tick lines. The result is built in a local JobFileContent and
 * copied to out only on success; on failure why gets a message, with the 1-based line number where
 * one applies.
 */
#include "shell/job_file.h"

#include "common/cp932.h"

namespace {

// Only the trimmed text 0 or 1 is accepted; 01, 1.0 or an empty line fail and leave v as it was.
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

// TickText(1) gives " 1 ", which tickValue reads back once trimmed.
QString TickText(int value) { return QStringLiteral(" %1 ").arg(value); }

bool ParseJobFile(const QStringList& lines, JobFileContent* out, QString* why) {
    JobFileContent c;
    if (lines.size() < 11) {
        *why = QStringLiteral("行数が足りません。");
        return false;
    }
    for (int i = 0; i < 11; ++i) {
        if (!tickValue(lines[i], &c.ticks[i])) {
            *why = QStringLiteral("%1行目が 0 または 1 ではありません。").arg(i + 1);
            return false;
        }
    }
    int pos = 11;
    // Blocks follow BlockOrder, while each item's tick is found through TickLineIndex, so the two
    // orders need not match.
    for (ItemId id : BlockOrder()) {
        if (c.ticks[TickLineIndex(id)] != 1) continue;
        const int n = Item(id).caseSlots;
        // Checks the whole block at once: with pos 11 and caseSlots 5, indexes up to 20 must
        // exist, so at least 21 lines.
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

bool IsValidJobName(const QString& name) {
    if (name.isEmpty() || name.size() > 100) return false;
    if (name == QLatin1String(".") || name == QLatin1String("..")) return false;
    if (name.endsWith(' ') || name.endsWith('.')) return false;
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
        if (QStringLiteral("\\/:*?\"<>|").contains(c)) return false;
    }
    // Job files have no extension: a point would make the name one.
    if (name.contains('.')) return false;
    // The item files' folder lies beside the job files.
    if (name.compare(QLatin1String("DataFile"), Qt::CaseInsensitive) == 0) return false;
    return CanEncodeCp932(name);
}
