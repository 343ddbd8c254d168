#include "items/framework/item_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "job/file_guard.h"
#include "common/textfile.h"

ItemFile::ItemFile(QString path, ItemFileLayout layout) : path_(std::move(path)), layout_(std::move(layout)) {}

bool ItemFile::exists() const { return QFileInfo::exists(path_); }

ItemFile::Read ItemFile::load() const {
    Read out;
    TextReadResult r = ReadTextFile(path_);
    const int n = layout_.lines;
    out.missing = r.missing;
    out.why = r.error;
    std::vector<CaseRecord> records;
    if (r.ok) {
        QStringList lines = r.lines;
        while (lines.size() > n && lines.back().isEmpty()) lines.pop_back();
        if (lines.size() != n) {
            out.why = QStringLiteral("行数が %1 行ではありません。").arg(n);
        } else {
            for (int i = 0; i < n && out.why.isEmpty(); ++i) {
                RecordDecodeResult d = DecodeRecord(lines[i], layout_.kinds);
                if (!d.ok) {
                    out.why = QStringLiteral("%1行目: %2").arg(i + 1).arg(d.error);
                    break;
                }
                const QString bad = layout_.check ? layout_.check(d.fields) : QString();
                if (!bad.isEmpty()) out.why = QStringLiteral("%1行目: %2").arg(i + 1).arg(bad);
                records.push_back(std::move(d.fields));
            }
        }
    }
    if (!r.ok || !out.why.isEmpty()) {
        NoteFileRefused(path_);
        return out;
    }
    NoteFileSeen(path_);
    out.ok = true;
    out.records = std::move(records);
    return out;
}

FileChange ItemFile::change(const std::vector<CaseRecord>& records) const {
    FileChange c{path_, false, {}};
    for (CaseRecord rec : records) {
        rec.resize(static_cast<size_t>(layout_.fields));
        c.lines << EncodeRecord(rec);
    }
    QDir().mkpath(QFileInfo(path_).absolutePath());
    return c;
}

void ItemFile::noteWritten() const { NoteFileSeen(path_); }

QString ItemFile::save(const std::vector<CaseRecord>& records) const {
    const QString err = WriteTextFile(path_, change(records).lines);
    if (err.isEmpty()) NoteFileSeen(path_);
    return err;
}

ItemFile::Copy ItemFile::copy() const {
    // Through the same bounded reader as the load: the copy of a huge or
    // endless file must not take the program down.
    BytesReadResult b = ReadFileBytes(path_);
    Copy c;
    c.existed = !b.missing;
    c.known = b.ok || b.missing;
    c.bytes = std::move(b.bytes);
    return c;
}

void ItemFile::removeIfOwn() const {
    if (CheckBeforeWrite(path_) != FileGuard::Ok) return;
    QFile::remove(path_);
    NoteFileSeen(path_);
}
