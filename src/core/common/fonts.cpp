#include "common/fonts.h"

#include <algorithm>
#include <vector>

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QRawFont>
#include <QStringList>

#include "platform/font_rendering.h"
#include "platform/program_files.h"

#ifdef VARDENEL_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace {

// The program's font names whose IPA face is installed, and that face's family.
QHash<QString, QString>& installedFaces() {
    static QHash<QString, QString> faces;
    return faces;
}

// The faces whose own hints FreeType's auto-hinter replaces.
bool AutoHinted(const QFont& font) {
    return font.hintingPreference() == QFont::PreferFullHinting &&
           (font.family() == QLatin1String("IPAGothic") || font.family() == QLatin1String("IPAPGothic"));
}

// The IPA Gothic faces hint their half-width Latin letters so that, at the
// forms' 12 pixels, the three stems of "m" run into one grey block (their
// own hints put two stems together). FreeType's auto-hinter draws them as
// three stems and two gaps, as the forms were designed to read; with full
// hinting (FormFont) it is used for those faces. The sheets' Mincho is left
// as it is.
void AutoHintGothicFaces() {
    platform::UseAutoHinterForWidgetFonts(AutoHinted);
#ifdef VARDENEL_FONTCONFIG
    static const char* const rules = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <match target="font">
    <test name="family" compare="eq"><string>IPAGothic</string></test>
    <edit name="autohint" mode="assign"><bool>true</bool></edit>
  </match>
  <match target="font">
    <test name="family" compare="eq"><string>IPAPGothic</string></test>
    <edit name="autohint" mode="assign"><bool>true</bool></edit>
  </match>
</fontconfig>
)";
    static const bool loaded = FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(),
                                                              reinterpret_cast<const FcChar8*>(rules), FcTrue);
    (void)loaded;
#endif
}

// Where the system has no IPA fonts the program carries them: loaded once, as
// its own, before the faces are looked up.
void LoadOwnFonts() {
    if (!QCoreApplication::instance()) return;
    static const bool loaded = [] {
        for (const QString& file : platform::OwnFontFiles(QCoreApplication::applicationDirPath()))
            QFontDatabase::addApplicationFont(file);
        return true;
    }();
    (void)loaded;
}

}  // namespace

void InstallFontSubstitutions() {
    LoadOwnFonts();
    // The font configuration is read here, on the window's thread: read on a
    // worker beside the application's start, it slowed the start down, both
    // threads faulting in and mapping memory at once.
    const std::pair<const char*, const char*> faces[] = {
        {kMincho, "IPAMincho"}, {kGothic, "IPAGothic"}, {kPGothic, "IPAPGothic"}};
    const QStringList installed = QFontDatabase::families();
    for (const auto& [name, face] : faces) {
        QFont::insertSubstitutions(QString::fromUtf8(name), QStringList() << face);
        // Asked for by a name the machine lacks, Qt looks for fallbacks
        // (a costly font-configuration sort) before it reaches the
        // substitute: a face that is there is named directly.
        if (installed.contains(QLatin1String(face))) installedFaces().insert(QString::fromUtf8(name), QLatin1String(face));
    }
    AutoHintGothicFaces();
}

QFont NamedFont(const QString& family, double points) {
    QFont f(installedFaces().value(family, family));
    f.setPointSizeF(points);
    platform::RenderAsConfigured(f);
    return f;
}

QFont FormFont(const QString& family, double points) {
    QFont f = NamedFont(family, points);
    f.setHintingPreference(QFont::PreferFullHinting);
    if (AutoHinted(f)) platform::UseAutoHinter(f);
    return f;
}

bool SomeFontDraws(char32_t c) {
#ifdef VARDENEL_FONTCONFIG
    // Asked a character at a time for a message's texts: each asked once.
    static QHash<char32_t, bool> known;
    if (const auto it = known.constFind(c); it != known.cend()) return *it;
    FcCharSet* chars = FcCharSetCreate();
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* family = FcObjectSetBuild(FC_FAMILY, nullptr);
    bool draws = true;
    if (chars && pattern && family && FcCharSetAddChar(chars, FcChar32(c)) && FcPatternAddCharSet(pattern, FC_CHARSET, chars)) {
        FcFontSet* fonts = FcFontList(nullptr, pattern, family);
        if (fonts) {
            draws = fonts->nfont > 0;
            FcFontSetDestroy(fonts);
        }
    }
    if (family) FcObjectSetDestroy(family);
    if (pattern) FcPatternDestroy(pattern);
    if (chars) FcCharSetDestroy(chars);
    known.insert(c, draws);
    return draws;
#else
    // Without fontconfig, each face the font database lists (the system's
    // and the program's own) is asked: loaded once, each character asked once.
    static QHash<char32_t, bool> known;
    if (const auto it = known.constFind(c); it != known.cend()) return *it;
    static const std::vector<QRawFont> faces = [] {
        std::vector<QRawFont> all;
        LoadOwnFonts();
        for (const QString& family : QFontDatabase::families()) {
            QRawFont face = QRawFont::fromFont(QFont(family));
            if (face.isValid()) all.push_back(std::move(face));
        }
        return all;
    }();
    const bool draws = std::any_of(faces.cbegin(), faces.cend(), [c](const QRawFont& face) { return face.supportsCharacter(uint(c)); });
    known.insert(c, draws);
    return draws;
#endif
}
