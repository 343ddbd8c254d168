#include "common/command_line.h"

#include <QStandardPaths>

#include "common/shown_path.h"
#include "common/ui_seam.h"
#include "platform/program_start.h"

namespace {

// How Qt takes one of its options: a flag alone; a value from the next
// argument whenever there is one (even the last: the option then goes with
// nothing); a value from the next argument only when one follows (else the
// option is left to the program); and, for some, also "-option=value".
enum class Takes { Flag, NextAlways, NextIfAny };
struct QtOption {
    const char* name;
    Takes takes;
    bool withEquals;
};

// QCoreApplication's, QGuiApplication's (and its X11 platform's) and
// QApplication's options on Linux, each with one dash or two. The X11 ones
// are set aside on every platform: they are Qt's, not the program's.
constexpr QtOption kQtOptions[] = {
    {"-qmljsdebugger", Takes::NextIfAny, true},
    {"-platformpluginpath", Takes::NextAlways, false},
    {"-platform", Takes::NextAlways, false},
    {"-platformtheme", Takes::NextAlways, false},
    {"-qwindowgeometry", Takes::NextAlways, false},
    {"-geometry", Takes::NextAlways, false},
    {"-qwindowtitle", Takes::NextAlways, false},
    {"-title", Takes::NextAlways, false},
    {"-qwindowicon", Takes::NextAlways, false},
    {"-icon", Takes::NextAlways, false},
    {"-display", Takes::NextIfAny, false},
    {"-name", Takes::NextIfAny, false},
    {"-visual", Takes::NextIfAny, false},
    {"-nograb", Takes::Flag, false},
    {"-dograb", Takes::Flag, false},
    {"-plugin", Takes::NextAlways, false},
    {"-reverse", Takes::Flag, false},
    {"-session", Takes::NextIfAny, false},
    {"-testability", Takes::Flag, false},
    {"-style", Takes::NextIfAny, true},
    {"-stylesheet", Takes::NextIfAny, true},
    {"-widgetcount", Takes::Flag, false},
    {"-qdevel", Takes::Flag, false},
    {"-qdebug", Takes::Flag, false},
};

// What is left once Qt has taken its options, as QApplication leaves argv;
// platform gets the value of "-platform", and valueless an option of Qt's
// left last for want of its value.
QStringList WithoutQtOptions(const QStringList& args, QString* platform, QString* valueless) {
    QStringList left;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        // Qt reads "--x" as "-x"; "--" itself is not Qt's.
        const QString name = a.startsWith(QLatin1String("--")) ? a.mid(1) : a;
        const QtOption* taken = nullptr;
        for (const QtOption& o : kQtOptions) {
            const QLatin1String n(o.name);
            if (name == n || (o.withEquals && name.startsWith(n + QLatin1Char('=')))) {
                taken = &o;
                break;
            }
        }
        if (!a.startsWith(QLatin1Char('-')) || !taken) {
            left << a;
            continue;
        }
        if (taken->takes == Takes::Flag || name.contains(QLatin1Char('='))) continue;
        if (taken->takes == Takes::NextIfAny && i + 1 >= args.size()) {
            left << a;
            *valueless = a;
            continue;
        }
        ++i;
        if (i < args.size() && name == QLatin1String("-platform")) *platform = args[i];
    }
    return left;
}

QString DefaultDataFolder() {
    const QString d = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return d.isEmpty() ? QStringLiteral("~/.local/share/") + QString::fromUtf8(kProgramName) : d;
}

QString Help(bool ja) {
    const QString folder = ShownPath(DefaultDataFolder());
    if (ja)
        return QStringLiteral(
                   "使い方: vardenel [--data フォルダ]\n"
                   "鉄骨造二次部材の断面算定と計算書の作成。画面と計算書は日本語です。\n"
                   "\n"
                   "  --data フォルダ  件名のファイルをこのフォルダに置きます（無ければ作ります）。\n"
                   "                   指定しないときは %1 に置きます。\n"
                   "  -h, --help       この説明を表示して終了します\n"
                   "  -v, --version    バージョンを表示して終了します\n")
            .arg(folder);
    return QStringLiteral(
               "Usage: vardenel [--data DIR]\n"
               "Sizes and checks the secondary steel members of a steel-frame building and prints\n"
               "their calculation sheets. Its windows and sheets are in Japanese.\n"
               "\n"
               "  --data DIR     keep the jobs in the folder DIR (made when missing);\n"
               "                 without it, in %1\n"
               "  -h, --help     show this help and exit\n"
               "  -v, --version  show the version and exit\n")
        .arg(folder);
}

CommandLineAnswer Refuse(const QString& line, bool ja) {
    const QString hint = ja ? QStringLiteral("（使い方: vardenel --help）") : QStringLiteral(" (see vardenel --help)");
    return {CommandLineAnswer::Action::Refuse, QStringLiteral("vardenel: ") + line + hint + QLatin1Char('\n'), {}, {}};
}

}  // namespace

QString ProgramVersion() { return QStringLiteral(VARDENEL_VERSION); }

QString ProgramRelease() { return QStringLiteral(VARDENEL_RELEASE); }

QString ReleaseLine() { return QStringLiteral("リリース ") + ProgramRelease(); }

bool JapaneseLocale() { return platform::JapaneseMessages(); }

bool WindowCanBeShown(const QString& platform) {
    QString p = platform.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : platform;
    // "xcb:option", "wayland;xcb": the first plugin Qt tries.
    p = p.section(QLatin1Char(';'), 0, 0).section(QLatin1Char(':'), 0, 0);
    return platform::PluginShowsWindows(p);
}

CommandLineAnswer ReadCommandLine(const QStringList& args, bool ja) {
    const QString noFolder =
        ja ? QStringLiteral("--data にはフォルダを指定してください。") : QStringLiteral("--data needs a folder.");
    CommandLineAnswer start;
    QString valueless;
    const QStringList own = WithoutQtOptions(args, &start.platform, &valueless);
    bool optionsEnd = false;
    bool dataGiven = false;
    for (int i = 0; i < own.size(); ++i) {
        const QString& a = own[i];
        if (!optionsEnd && a == QLatin1String("--")) {
            optionsEnd = true;
            continue;
        }
        // Qt's option is known, only its value is missing.
        if (i == own.size() - 1 && a == valueless)
            return Refuse(ja ? QStringLiteral("%1 には値を指定してください。").arg(a) : QStringLiteral("%1 needs a value.").arg(a),
                          ja);
        if (optionsEnd)
            // The program opens no files by name: anything after "--" is not
            // its, whatever it looks like.
            return Refuse((ja ? QStringLiteral("使えない引数です: ") : QStringLiteral("unknown argument: ")) + a, ja);
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) return {CommandLineAnswer::Action::Print, Help(ja), {}, {}};
        if (a == QLatin1String("-v") || a == QLatin1String("--version"))
            // In Japanese both lines of the version box, on one line.
            return {CommandLineAnswer::Action::Print,
                    QString::fromUtf8(kProgramName) +
                        (ja ? QStringLiteral("　Version ") + ProgramVersion() + QStringLiteral("　") + ReleaseLine()
                            : QLatin1Char(' ') + ProgramRelease()) +
                        QLatin1Char('\n'),
                    {},
                    {}};
        QString folder;
        if (a == QLatin1String("--data")) {
            if (i + 1 >= own.size() || own[i + 1].isEmpty()) return Refuse(noFolder, ja);
            folder = own[++i];
        } else if (a.startsWith(QLatin1String("--data="))) {
            folder = a.mid(7);
            if (folder.isEmpty()) return Refuse(noFolder, ja);
        } else {
            return Refuse((ja ? QStringLiteral("使えない引数です: ") : QStringLiteral("unknown argument: ")) + a, ja);
        }
        // Two folders: which one the engineer meant is a guess either way.
        if (dataGiven)
            return Refuse(ja ? QStringLiteral("--data は一度だけ指定してください。")
                             : QStringLiteral("--data may be given only once."),
                          ja);
        dataGiven = true;
        start.data = folder;
    }
    return start;
}
