#include "platform/font_rendering.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QVariant>
#include <utility>

// Without fontconfig nothing sets the auto-hinter switch on Qt's FreeType
// engine: a protected member its private header alone declares, which Qt's
// own fontconfig database sets as its friend. It is reached here and nowhere
// else.
#include <QtGui/private/qfont_p.h>
#include <QtGui/private/qfontengine_ft_p.h>

namespace {

// Names the protected member, for an engine made by Qt; never made itself.
struct AutoHintSwitch : QFontEngineFT {
    static bool QFontEngineFT::*member() { return &AutoHintSwitch::forceAutoHint; }
};

}  // namespace

namespace platform {

void ChooseFontEngine(const QString& platformArgument) {
    // The "windows" platform draws with DirectWrite or GDI unless told
    // otherwise; a platform the user names (argument or QT_QPA_PLATFORM) is
    // taken as it stands.
    if (!platformArgument.isEmpty() || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
    qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
}

void RenderAsConfigured(QFont& font) {
    // Debian's fontconfig hints slightly, where Qt's FreeType engine on
    // Windows would hint fully, and smooths in grey, where a ClearType
    // screen would draw in colour.
    if (font.hintingPreference() == QFont::PreferDefaultHinting) font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoSubpixelAntialias));
}

namespace {

// The fonts whose engines were switched, each kept: Qt drops an engine no
// font holds from its cache and may make it again, then without the switch.
QHash<QString, QFont>& switched() {
    static QHash<QString, QFont> fonts;
    return fonts;
}

class WidgetFontWatch : public QObject {
public:
    explicit WidgetFontWatch(std::function<bool(const QFont&)> wanted) : wanted_(std::move(wanted)) {}
    // Ends with the application, whose fonts and engines end with it.
    ~WidgetFontWatch() override { switched().clear(); }

    // A widget's new font reaches it here before the widget measures with it.
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::FontChange && object->isWidgetType()) {
            const QFont font = object->property("font").value<QFont>();
            if (wanted_(font)) UseAutoHinter(font);
        }
        return false;
    }

private:
    std::function<bool(const QFont&)> wanted_;
};

}  // namespace

void UseAutoHinter(const QFont& font) {
    if (!QCoreApplication::instance()) return;
    const QString key = font.toString() + QLatin1Char('/') + QString::number(font.hintingPreference());
    if (switched().contains(key)) return;
    QFontEngine* engine = QFontPrivate::get(font)->engineForScript(QChar::Script_Common);
    if (engine && engine->type() == QFontEngine::Multi) engine = static_cast<QFontEngineMulti*>(engine)->engine(0);
    // Another engine (DirectWrite, GDI) has no such switch.
    if (!engine || engine->type() != QFontEngine::Freetype) return;
    static_cast<QFontEngineFT*>(engine)->*AutoHintSwitch::member() = true;
    switched().insert(key, font);
}

void UseAutoHinterForWidgetFonts(std::function<bool(const QFont&)> wanted) {
    QCoreApplication* app = QCoreApplication::instance();
    static QPointer<WidgetFontWatch> watch;
    if (!app || watch) return;
    watch = new WidgetFontWatch(std::move(wanted));
    watch->setParent(app);
    app->installEventFilter(watch);
}

}  // namespace platform
