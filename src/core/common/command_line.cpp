#include "common/command_line.h"

#include <QStandardPaths>

#include "common/ui_seam.h"

namespace {

// QGuiApplication's and QApplication's options that take a value, and the
// ones that stand alone; the application removes them before the program
// reads its own.
const QStringList& QtOptionsWithValue() {
    static const QStringList o{"-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-display",
                               "-qwindowgeometry", "-geometry", "-qwindowtitle", "-title", "-qwindowicon",
                               "-icon", "-style", "-stylesheet", "-session", "-name", "-qmljsdebugger"};
    return o;
}
const QStringList& QtFlags() {
    static const QStringList o{"-reverse", "-nograb", "-dograb", "-sync", "-widgetcount"};
    return o;
}

QString DefaultDataFolder() {
    const QString d = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return d.isEmpty() ? QStringLiteral("~/.local/share/") + QString::fromUtf8(kProgramName) : d;
}

QString Help(bool ja) {
    const QString folder = DefaultDataFolder();
    if (ja)
        return QStringLiteral(
                   "使い方: vardenel [--data フォルダ]\n"
                   "鉄骨造二次部材の断面算定と計算書の作成。画面と計算書は日本語です。\n"
                   "\n"
                   "  --data フォルダ  件名のファイルをこのフォルダに置きます（無ければ作ります）。\n"
                   "                   指定しないときは %1\n"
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
    return {CommandLineAnswer::Action::Refuse, QStringLiteral("vardenel: ") + line + hint + QLatin1Char('\n')};
}

}  // namespace

QString ProgramVersion() { return QStringLiteral(VARDENEL_VERSION); }

bool JapaneseLocale() {
    // As gettext chooses a message catalogue; read here, before Qt caches the
    // system locale.
    QString locale;
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = qEnvironmentVariable(v);
        if (!locale.isEmpty()) break;
    }
    if (locale.isEmpty() || locale == QLatin1String("C") || locale == QLatin1String("POSIX") ||
        locale.startsWith(QLatin1String("C.")))
        return false;
    const QString first = qEnvironmentVariable("LANGUAGE").section(QLatin1Char(':'), 0, 0);
    const QString name = first.isEmpty() ? locale : first;
    return name == QLatin1String("ja") || name.startsWith(QLatin1String("ja_")) ||
           name.startsWith(QLatin1String("ja.")) || name.startsWith(QLatin1String("ja@"));
}

CommandLineAnswer ReadCommandLine(const QStringList& args, bool ja) {
    const QString noFolder =
        ja ? QStringLiteral("--data にはフォルダを指定してください。") : QStringLiteral("--data needs a folder.");
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        // Qt takes its options with one dash or two.
        const QString qt = a.startsWith(QLatin1String("--")) ? a.mid(1) : a;
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) return {CommandLineAnswer::Action::Print, Help(ja)};
        if (a == QLatin1String("-v") || a == QLatin1String("--version"))
            return {CommandLineAnswer::Action::Print,
                    QString::fromUtf8(kProgramName) + (ja ? QStringLiteral("　Version ") : QStringLiteral(" ")) +
                        ProgramVersion() + QLatin1Char('\n')};
        if (a == QLatin1String("--data")) {
            if (i + 1 >= args.size() || args[i + 1].isEmpty()) return Refuse(noFolder, ja);
            ++i;
        } else if (a.startsWith(QLatin1String("--data="))) {
            if (a.size() == 7) return Refuse(noFolder, ja);
        } else if (QtOptionsWithValue().contains(qt)) {
            ++i;
        } else if (!QtFlags().contains(qt) && !qt.startsWith(QLatin1String("-qmljsdebugger="))) {
            return Refuse((ja ? QStringLiteral("使えない引数です: ") : QStringLiteral("unknown argument: ")) + a, ja);
        }
    }
    return {};
}
