#include "common/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "common/cp932.h"

namespace {
std::function<bool(const QString&)> g_fault;
}

void SetWriteFaultHook(std::function<bool(const QString&)> hook) { g_fault = std::move(hook); }

TextReadResult ReadTextFile(const QString& path) {
    TextReadResult r;
    QFile f(path);
    if (!f.exists()) {
        r.missing = true;
        r.error = QStringLiteral("ファイルがありません。");
        return r;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("ファイルを開けません。");
        return r;
    }
    QByteArray bytes = f.readAll();
    auto text = DecodeCp932(bytes);
    if (!text) {
        r.error = QStringLiteral("文字コードが正しくありません。");
        return r;
    }
    QString t = *text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (t.contains('\r')) {
        r.error = QStringLiteral("行の区切りが正しくありません。");
        return r;
    }
    if (!t.isEmpty()) {
        if (t.endsWith('\n')) t.chop(1);
        r.lines = t.split('\n');
    }
    r.ok = true;
    return r;
}

QString WriteTextFile(const QString& path, const QStringList& lines) {
    QByteArray out;
    for (const QString& line : lines) {
        auto enc = EncodeCp932(line);
        if (!enc) return QStringLiteral("保存できない文字が含まれています。");
        out += *enc;
        out += "\r\n";
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return QStringLiteral("ファイルを作成できません。");
    qint64 half = out.size() / 2;
    if (f.write(out.constData(), half) != half) {
        f.cancelWriting();
        return QStringLiteral("ファイルに書き込めません。");
    }
    if (g_fault && !g_fault(path)) {
        f.cancelWriting();
        return QStringLiteral("ファイルに書き込めません。");
    }
    if (f.write(out.constData() + half, out.size() - half) != out.size() - half || !f.commit()) {
        f.cancelWriting();
        return QStringLiteral("ファイルに書き込めません。");
    }
    return {};
}
