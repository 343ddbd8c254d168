#include "common/text_encoding.h"

#include <QChar>
#include <QSet>
#include <QStringList>

#include "common/cp932.h"

namespace {

// Strict UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF);
// notes whether any byte is above ASCII.
bool isUtf8(const QByteArray& bytes, bool* nonAscii) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        *nonAscii = true;
        int more;
        unsigned char lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            more = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            more = 2;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            more = 3;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        if (n - i - 1 < more) return false;
        for (int k = 1; k <= more; ++k) {
            const unsigned char c = p[i + k];
            if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) return false;
        }
        i += 1 + more;
    }
    return true;
}

}  // namespace

bool BeyondAscii(const QByteArray& bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

TextEncoding EncodingOf(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) return TextEncoding::Utf8;
    bool nonAscii = false;
    if (!isUtf8(bytes, &nonAscii) || !nonAscii) return TextEncoding::Cp932;
    return DecodeCp932(bytes) ? TextEncoding::Either : TextEncoding::Utf8;
}

std::vector<TwoReadings> DifferingTexts(const QByteArray& bytes) {
    std::vector<TwoReadings> out;
    auto add = [&out](const QByteArray& b) {
        // Each piece of a file valid both ways is valid both ways: a line
        // end or a quote is never part of a character in either.
        const TwoReadings r{DecodeCp932(b).value_or(QString()), QString::fromUtf8(b)};
        for (const TwoReadings& o : out)
            if (o.cp932 == r.cp932) return;
        out.push_back(r);
    };
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        if (!BeyondAscii(line)) continue;
        // A record's quoted texts; a caption, or anything beyond ASCII
        // outside quotes, as the whole line.
        const QList<QByteArray> parts = line.split('"');
        bool quoted = false;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (!BeyondAscii(parts[i])) continue;
            if (i % 2 == 0) {
                quoted = false;
                break;
            }
            quoted = true;
        }
        if (!quoted) {
            add(line);
            continue;
        }
        for (qsizetype i = 1; i < parts.size(); i += 2)
            if (BeyondAscii(parts[i])) add(parts[i]);
    }
    return out;
}

namespace {
std::function<bool(char32_t)>& drawableCharacter() {
    static std::function<bool(char32_t)> drawable;
    return drawable;
}
}  // namespace

void SetCharacterDrawable(std::function<bool(char32_t)> drawable) { drawableCharacter() = std::move(drawable); }

QString ShownCharacter(char32_t c) {
    switch (QChar::category(c)) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Separator_Space:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
            break;
        default:
            if (!drawableCharacter() || drawableCharacter()(c)) return QString::fromUcs4(&c, 1);
            break;
    }
    // In brackets of its own: "U+A80E" before "1" or "R" would read as
    // another code.
    return QStringLiteral("［U+%1］").arg(QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

bool ShownByCode(char32_t c) { return ShownCharacter(c) != QString::fromUcs4(&c, 1); }

QString ShownText(const QString& text) {
    QString shown;
    // A caption's spaces, half- or full-width, are seen as gaps.
    for (const char32_t c : text.toUcs4()) shown += c == U' ' || c == U'\u3000' ? QString::fromUcs4(&c, 1) : ShownCharacter(c);
    // Left to right isolated, so that a right-to-left letter of a misreading
    // reorders nothing around it.
    return QChar(0x2066) + shown + QChar(0x2069);
}

QString Utf8FileReason() { return QStringLiteral("文字コードが UTF-8 になっています。"); }

QString Utf8FileReason(const QByteArray& bytes) {
    // The first few of each kind, in the order they stand: those a message
    // shows as they are, and those it shows by their codes, which nobody can
    // see or type, so no editor replaces them.
    constexpr int kNamed = 5;
    struct Named {
        QStringList chars;
        bool more = false;
        QString list() const { return chars.join(QString()) + (more ? QStringLiteral("など") : QString()); }
    } seen, unseen;
    QSet<uint> met;
    for (uint c : QString::fromUtf8(bytes).toUcs4()) {
        if (c < 0x80 || met.contains(c)) continue;
        met.insert(c);
        const char32_t one = c;
        if (CanEncodeCp932(QString::fromUcs4(&one, 1))) continue;
        Named& named = ShownByCode(one) ? unseen : seen;
        if (named.chars.size() < kNamed)
            named.chars << QStringLiteral("「%1」").arg(ShownCharacter(one));
        else
            named.more = true;
        if (seen.more && unseen.more) break;
    }
    QString reason = Utf8FileReason();
    if (!seen.chars.isEmpty())
        reason += QLatin1Char('\n') + seen.list() +
                  QStringLiteral("は Shift_JIS（CP932）にない文字です。Shift_JIS で保存し直すときは、先にほかの文字に置き換えてください。");
    if (!unseen.chars.isEmpty())
        reason += QLatin1Char('\n') + unseen.list() +
                  QStringLiteral("は Shift_JIS（CP932）にない文字で、表示も入力もできないため、ほかの文字に置き換えられません。") +
                  // Read both ways, such characters are what a Shift_JIS file
                  // read as UTF-8 makes: the reading taken was most likely wrong.
                  (EncodingOf(bytes) == TextEncoding::Either
                       ? QStringLiteral("このような文字が現れるのは、ほとんどの場合、Shift_JIS（CP932）で保存したファイルを UTF-8 として読んだときです。")
                       : QStringLiteral("このファイルは、元のファイル（バックアップやコピー）に戻してください。"));
    return reason;
}
