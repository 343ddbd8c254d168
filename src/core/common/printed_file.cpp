#include "common/printed_file.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "common/durable_write.h"
#include "common/textfile.h"
#include "platform/file_system.h"

namespace {

const QString kCutShort = QStringLiteral("ファイルを最後まで書き込めませんでした。");

// Reads the whole file through its descriptor; false when a read fails.
bool readAll(int fd, QByteArray* bytes) {
    platform::FileStatus st;
    if (!platform::StatusOfOpen(fd, &st)) return false;
    bytes->resize(static_cast<qsizetype>(st.size));
    qsizetype got = 0;
    while (got < bytes->size()) {
        const qint64 n = platform::ReadAt(fd, bytes->data() + got, bytes->size() - got, got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += n;
    }
    return true;
}

// Removes what prints killed left in the folder: the PDF being written,
// before it was named (on Windows, hidden, where the folder's listing never
// shows it), and the earlier PDF's second name while the new one took its
// place. Only files whose names prove them this program's PDF side files,
// and only those no print has in hand, by whatever path it reached the
// folder: their names claimed (a print holds the claim on its own while they
// stand) and no process having them open.
void removeLeftovers(const QString& folder) {
    const QDir dir(folder);
    for (const QString& n : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (durable::ownSideNameTarget(n, "tmp", durable::kPrintedKind).isEmpty() &&
            durable::ownSideNameTarget(n, "old", durable::kPrintedKind).isEmpty())
            continue;
        const QString path = dir.filePath(n);
        const durable::NameClaim claim(path);
        if (!claim.taken()) platform::RemoveIfUnused(path);
    }
}

// A descriptor closed when it goes out of scope.
struct KeptOpen {
    int fd;
    ~KeptOpen() { platform::Close(fd); }
};

// A new name beside the target for the PDF being written.
QString printedName(const QString& target) { return durable::sideName(QFileInfo(target), "tmp", durable::kPrintedKind); }

}  // namespace

PrintedFile::PrintedFile() = default;

PrintedFile::~PrintedFile() { drop(); }

QString PrintedFile::make(const QString& target, int* error) {
    drop();
    *error = 0;
    target_ = target;
    if (durable::hookFails(target, WriteStep::Open, error)) return FileMakingReason(*error);
    const QString folder = QFileInfo(target).absolutePath();
    removeLeftovers(folder);
    int fd = -1;
    int refused = 0;
    // The printer opens files by name: the unnamed one by a name that
    // reaches this very file.
    QString unnamed;
    if (!durable::stepFailed(target, WriteStep::Unnamed, &refused, [&] {
            fd = platform::CreateUnnamed(folder, &unnamed);
            return fd >= 0;
        })) {
        // It takes a name before it is put in place: in use from the start,
        // when nobody can reach it yet.
        platform::MarkInUse(fd);
        fd_ = fd;
        writerName_ = unnamed;
        return {};
    }
    // A named file beside the target, new, so that a name that happens to
    // exist is never written into; hidden where the system can hide it, so
    // that the folder's listing shows no half-written PDF. Its name is
    // claimed first, so that no print on this machine takes it for a
    // leftover by any path; marked in use, and proved still named, for one
    // elsewhere.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString name = printedName(target);
        auto claim = std::make_unique<durable::NameClaim>(name);
        if (claim->taken()) {
            errno = EEXIST;
            continue;
        }
        fd = platform::CreateNew(name, platform::NewFile::Hidden);
        if (fd >= 0 && platform::MarkInUse(fd) && durable::stillNamed(fd, name)) {
            fd_ = fd;
            named_ = writerName_ = name;
            claim_ = std::move(claim);
            return {};
        }
        // Taken, or taken away in the moment before it was marked in use
        // (another print's removal of leftovers has it, or had it): another
        // name.
        if (fd >= 0) {
            platform::Close(fd);
            errno = EEXIST;
        }
        if (errno != EEXIST) break;
    }
    *error = errno;
    return FileMakingReason(*error);
}

QString PrintedFile::cutShortReason(int* error) {
    *error = 0;
    platform::FileStatus st;
    if (fd_ < 0 || !platform::StatusOfOpen(fd_, &st)) return kCutShort;
    // A few blocks more at its end meet what the printer's last writes met;
    // where they go in, the cause has passed and is not told.
    if (!durable::hookFails(target_, WriteStep::Write, error)) {
        static const QByteArray more(64 * 1024, '\0');
        qint64 at = st.size;
        qsizetype left = more.size();
        while (left > 0) {
            const qint64 n = platform::WriteAt(fd_, more.constData(), left, at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                *error = n < 0 ? errno : ENOSPC;
                break;
            }
            at += n;
            left -= n;
        }
    }
    return durable::reasonOf(*error, kCutShort);
}

QString PrintedFile::putInPlace(int* error) {
    *error = 0;
    if (fd_ < 0) return kCutShort;
    auto fail = [this, error](int failed, const QString& why) {
        *error = failed;
        drop();
        return why;
    };
    // Every byte the printer wrote went in: its end, and everything before
    // it where the file's own table says.
    QByteArray bytes;
    if (!readAll(fd_, &bytes) || !IsWholePdf(bytes)) {
        int failed = 0;
        const QString why = cutShortReason(&failed);
        return fail(failed, why);
    }
    // The earlier file's permissions (and owner), as every write keeps them.
    int failed = 0;
    if (!durable::keepOwnerAndMode(fd_, target_, &failed)) return fail(failed, durable::writeFailure(failed).why);
    if (durable::stepFailed(target_, WriteStep::SyncFile, &failed, [this] { return platform::SyncFile(fd_); }))
        return fail(failed, durable::writeFailure(failed).why);
    if (named_.isEmpty()) {
        // The rename over the target needs a name; a link takes only one
        // that is free.
        for (int attempt = 0; attempt < 8 && named_.isEmpty(); ++attempt) {
            const QString name = printedName(target_);
            auto claim = std::make_unique<durable::NameClaim>(name);
            if (claim->taken()) {
                errno = EEXIST;
                continue;
            }
            if (platform::NameUnnamed(writerName_, name)) {
                named_ = name;
                claim_ = std::move(claim);
            } else if (errno != EEXIST) {
                break;
            }
        }
        if (named_.isEmpty()) return fail(errno, durable::writeFailure(errno).why);
    }
    // Kept open until it has taken the target's name, so that no other
    // print's removal of leftovers takes it for one once the writer's own
    // descriptor is closed.
    const int kept = platform::OpenToRead(named_);
    if (kept < 0 || !platform::MarkInUse(kept)) {
        const int failed = errno;
        if (kept >= 0) platform::Close(kept);
        return fail(failed, durable::writeFailure(failed).why);
    }
    const KeptOpen closer{kept};
    // A file system that writes on close (a network share) says so there.
    if (!platform::Close(std::exchange(fd_, -1))) return fail(errno, durable::writeFailure(errno).why);
    // Shown again before it takes the name: a rename keeps the attribute.
    if (!platform::Unhide(named_)) return fail(errno, durable::writeFailure(errno).why);
    const durable::Failure put = durable::putInPlace(std::exchange(named_, QString()), target_, durable::kPrintedKind);
    writerName_.clear();
    claim_.reset();
    *error = put.error;
    return put.why;
}

void PrintedFile::drop() {
    if (fd_ >= 0) platform::Close(std::exchange(fd_, -1));
    if (!named_.isEmpty()) platform::Remove(std::exchange(named_, QString()));
    claim_.reset();
    writerName_.clear();
}

namespace {

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }

void skipSpaces(const QByteArray& b, qsizetype* at) {
    while (*at < b.size() && isSpace(b[*at])) ++*at;
}

// An unsigned decimal number at *at, which moves past it.
bool readNumber(const QByteArray& b, qsizetype* at, qint64* value) {
    qsizetype i = *at;
    qint64 v = 0;
    while (i < b.size() && b[i] >= '0' && b[i] <= '9') {
        if (v > (qint64(1) << 48)) return false;
        v = v * 10 + (b[i] - '0');
        ++i;
    }
    if (i == *at) return false;
    *at = i;
    *value = v;
    return true;
}

// A field of digits only, of its full width.
bool digitsOf(const char* from, int width, qint64* value) {
    qint64 v = 0;
    for (int i = 0; i < width; ++i) {
        if (from[i] < '0' || from[i] > '9') return false;
        v = v * 10 + (from[i] - '0');
    }
    *value = v;
    return true;
}

}  // namespace

bool IsWholePdf(const QByteArray& b) {
    if (!b.startsWith("%PDF-")) return false;
    // The last bytes written: the end-of-file mark and its line end.
    qsizetype end = 0;
    if (b.endsWith("%%EOF\n"))
        end = b.size() - 6;
    else if (b.endsWith("%%EOF\r\n"))
        end = b.size() - 7;
    else
        return false;
    const qsizetype startxref = b.lastIndexOf("startxref", end);
    if (startxref < 0) return false;
    qsizetype at = startxref + 9;
    skipSpaces(b, &at);
    qint64 xref = 0;
    if (!readNumber(b, &at, &xref)) return false;
    skipSpaces(b, &at);
    if (at != end || xref >= startxref || b.mid(xref, 4) != "xref") return false;
    // Each subsection: its first object's number and count, then one entry
    // of 20 bytes an object; an object in use starts where its entry says.
    at = xref + 4;
    qint64 size = 0, inUse = 0;
    for (;;) {
        skipSpaces(b, &at);
        if (b.mid(at, 7) == "trailer") break;
        qint64 first = 0, count = 0;
        if (!readNumber(b, &at, &first) || at >= b.size() || b[at] != ' ') return false;
        ++at;
        if (!readNumber(b, &at, &count)) return false;
        skipSpaces(b, &at);
        if (count > (startxref - at) / 20) return false;
        for (qint64 i = 0; i < count; ++i, at += 20) {
            const char* e = b.constData() + at;
            qint64 offset = 0, generation = 0;
            if (!digitsOf(e, 10, &offset) || e[10] != ' ' || !digitsOf(e + 11, 5, &generation) || e[16] != ' ' ||
                (e[17] != 'n' && e[17] != 'f') || !isSpace(e[18]) || !isSpace(e[19]))
                return false;
            if (e[17] == 'f') continue;
            const QByteArray head = QByteArray::number(first + i) + ' ' + QByteArray::number(generation) + " obj";
            if (offset <= 0 || offset >= xref || !isSpace(b[offset - 1]) || b.mid(offset, head.size()) != head)
                return false;
            ++inUse;
        }
        size = std::max(size, first + count);
    }
    if (inUse == 0) return false;
    // The trailer counts the table's objects and ends before startxref.
    const qsizetype trailer = at;
    const qsizetype sizeAt = b.indexOf("/Size", trailer);
    if (sizeAt < 0 || sizeAt > startxref) return false;
    qsizetype s = sizeAt + 5;
    skipSpaces(b, &s);
    qint64 named = 0;
    if (!readNumber(b, &s, &named) || named != size) return false;
    return b.lastIndexOf(">>", startxref) > trailer;
}
