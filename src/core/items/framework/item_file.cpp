/*
 * Reads an item's case file whole through the job-text reader and checks every line before any
 * record is handed out. It also builds the encoded lines that a command writing several files at
 * once commits together. load gathers records only inside the reader's callback, and returns them
 * only when the whole read was accepted, so a refused file gives no records. change, noteWritten
 * and removeIfOwn rely on the file guard's notes of what this program last read or wrote.
 */
#include "items/framework/item_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "job/file_guard.h"
#include "common/textfile.h"

ItemFile::ItemFile(QString path, ItemFileLayout layout) : path_(std::move(path)), layout_(std::move(layout)) {}

bool ItemFile::exists() const { return !IsMissingFile(path_); }

ItemFile::Read ItemFile::load(JobRead use) const {
    Read out;
    const int n = layout_.lines;
    std::vector<CaseRecord> records;
    // The callback returns an empty string to accept the lines, or a reason to refuse them; the
    // reader hands that reason back as its error, which becomes why.
    const TextReadResult r = ReadJobText(path_, [&](const QStringList& read) -> QString {
        QStringList lines = read;
        while (lines.size() > n && lines.back().isEmpty()) lines.pop_back();
        if (lines.size() != n) return QStringLiteral("行数が %1 行ではありません。").arg(n);
        for (int i = 0; i < n; ++i) {
            RecordDecodeResult d = DecodeRecord(lines[i], layout_.kinds);
            if (!d.ok) return QStringLiteral("%1行目: %2").arg(i + 1).arg(d.error);
            const QString bad = layout_.check ? layout_.check(d.fields) : QString();
            if (!bad.isEmpty()) return QStringLiteral("%1行目: %2").arg(i + 1).arg(bad);
            records.push_back(std::move(d.fields));
        }
        return {};
    }, use);
    out.missing = r.missing;
    out.why = r.error;
    // On refusal out.records stays empty, even if some lines had already decoded into records.
    if (!r.ok) return out;
    out.ok = true;
    out.records = std::move(records);
    return out;
}

FileChange ItemFile::change(const std::vector<CaseRecord>& records) const {
    FileChange c{path_, false, {}};
    for (CaseRecord rec : records) {
        // rec is a copy, so padding or cutting it to the layout's field count leaves the caller's
        // records untouched.
        rec.resize(static_cast<size_t>(layout_.fields));
        c.lines << EncodeRecord(rec);
    }
    // The folder is made before the change is returned, so the later commit has a place to write
    // the file.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    return c;
}

void ItemFile::noteWritten() const { NoteFileWritten(path_); }

ItemFile::Copy ItemFile::copy() const {
    // Through the same bounded reader as the load: the copy of a huge or
    // endless file must not take the program down.
    BytesReadResult b = ReadFileBytes(path_);
    Copy c;
    c.existed = !b.missing;
    // known is true when the file was read whole or is known to be absent; any other failed read
    // leaves it false.
    c.known = b.ok || b.missing;
    c.bytes = std::move(b.bytes);
    return c;
}

void ItemFile::removeIfOwn() const {
    // The file is removed only when the guard answers Ok, and the removal is then noted like a
    // write.
    if (CheckBeforeWrite(path_) != FileGuard::Ok) return;
    QFile::remove(path_);
    NoteFileWritten(path_);
}
