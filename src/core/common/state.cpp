/*
 * Holds the run's single AppState and the functions built on it: which section slot the current
 * item uses, what sheets draw on, and which data folder the run uses. DataRootFromArguments picks
 * the root from --data or the user's data location. UseDataRoot then makes and checks it; on
 * failure it picks a message naming a file in the way, a missing drive or share, or a folder that
 * takes nothing new. Only on success does it set ProgramFolder and CurrentFolder, from which the
 * item and job file paths are built. Items register reset functions, which ResetJobState runs
 * together.
 */
#include "common/state.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "common/shown_path.h"
#include "platform/file_system.h"

namespace {

// Discards every call it overrides; Out() hands it out when no drawing surface is set.
class NullSurface : public DrawingSurface {
public:
    void Print(const std::vector<PrintItem>&) override {}
    void SetCurrentX(double) override {}
    void SetCurrentY(double) override {}
    void Line(double, double, double, double) override {}
    void SetDrawWidth(int) override {}
    void SetFontSize(double) override {}
    void SetForeColor(int) override {}
};

// A function-local static, built on first use, so it exists whenever RegisterJobReset runs, even
// during static initialisation in other files.
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> r;
    return r;
}

}  // namespace

AppState& State() {
    static AppState s;
    return s;
}

int CurrentSlotIndex() {
    int n = State().CurrentItemNo.value_or(0);
    // An unset item number, or one outside 0..30 such as 31 or -1, addresses slot 0.
    return n >= 0 && n <= 30 ? n : 0;
}

SectionProperties& CurrentSection() { return State().SectionSlots[CurrentSlotIndex()]; }

void SetOutputSurface(DrawingSurface* surface) {
    // The two setters keep at most one of Surface and CatalogueForm set: setting one clears the
    // other.
    State().Surface = surface;
    State().CatalogueForm = nullptr;
}

void SetOutputSurface(SectionListOwner* form) {
    State().CatalogueForm = form;
    State().Surface = nullptr;
}

DrawingSurface& Out() {
    static NullSurface sink;
    // Never hands out a null: with a form or nothing set, drawing goes to the sink.
    return State().Surface ? *State().Surface : sink;
}

bool DataRootFromArguments(const CommandLineAnswer& line, QString* root, QString* error, bool ja) {
    // An empty --data falls back to the platform's writable application-data location. Where that
    // is empty too, the error below is given.
    const QString chosen =
        line.data.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : line.data;
    if (chosen.isEmpty()) {
        *error = ja ? QStringLiteral("データフォルダが見つかりません。--data でフォルダを指定してください。")
                    : QStringLiteral("no data folder found; name one with --data.");
        return false;
    }
    *root = QDir(chosen).absolutePath();
    return true;
}

bool DataRootFromArguments(const QStringList& args, QString* root, QString* error) {
    const CommandLineAnswer line = ReadCommandLine(args, true);
    // Any answer but Start gives ReadCommandLine's text, trimmed, as the error; messages for the
    // rest are in Japanese.
    if (line.action != CommandLineAnswer::Action::Start) {
        *error = line.text.trimmed();
        return false;
    }
    return DataRootFromArguments(line, root, error);
}

QString DataFolderIsAFile(const QString& root) {
    return QStringLiteral("データフォルダ「%1」はフォルダではなくファイルです。").arg(ShownPath(root));
}

QString DataFolderBelowAFile(const QString& root, const QString& file) {
    return QStringLiteral("データフォルダ「%1」を作成できませんでした。「%2」はフォルダではなくファイルです。")
        .arg(ShownPath(root), ShownPath(file));
}

namespace {

// The drive ("Q:") or network share ("//server/share") a clean absolute
// path lies on, where it names one (Windows' paths; Qt keeps a leading "//"
// only there).
QString VolumeOf(const QString& path) {
    // A letter and colon make a drive: "Q:/x" gives "Q:". A share needs both a server and a share
    // name: "//srv/share/x" gives "//srv/share", while "//srv" gives nothing.
    if (path.size() >= 2 && path[0].isLetter() && path[1] == QLatin1Char(':')) return path.left(2);
    if (path.startsWith(QLatin1String("//"))) {
        const QStringList parts = path.mid(2).split(QLatin1Char('/'));
        if (parts.size() >= 2 && !parts[0].isEmpty() && !parts[1].isEmpty())
            return QStringLiteral("//%1/%2").arg(parts[0], parts[1]);
    }
    return {};
}

// The nearest path at or above path that exists (path's root where none does).
QString NearestThere(const QString& path) {
    QString at = path;
    while (!QFileInfo::exists(at) && QFileInfo(at).path() != at) at = QFileInfo(at).path();
    return at;
}

}  // namespace

DataFolderCause WhyDataFolderNotMade(const QString& root) {
    const QString wanted = QDir::cleanPath(root);
    DataFolderCause cause;
    if (const QString volume = VolumeOf(wanted);
        !volume.isEmpty() && !QFileInfo(volume + QLatin1Char('/')).isDir()) {
        cause.kind = volume.startsWith(QLatin1String("//")) ? DataFolderCause::Kind::NoShare : DataFolderCause::Kind::NoDrive;
        cause.where = volume;
        return cause;
    }
    const QString at = NearestThere(wanted);
    // A cause is named only where the nearest existing path lies above the root and is a folder
    // that platform::MayChangeNamesIn refuses. Where the root itself exists, or the nearest
    // existing path is a file, the cause stays Unknown.
    if (at != wanted && QFileInfo(at).isDir() && !platform::MayChangeNamesIn(at)) {
        cause.kind = DataFolderCause::Kind::FolderTakesNothing;
        cause.where = at;
    }
    return cause;
}

QString DataFolderNotMade(const QString& root, const DataFolderCause& cause) {
    const QString head = QStringLiteral("データフォルダ「%1」を作成できませんでした。").arg(ShownPath(root));
    switch (cause.kind) {
        case DataFolderCause::Kind::NoDrive:
            return head + QStringLiteral("ドライブ「%1」が見つかりません。"
                                         "ディスクやネットワークドライブをつないでから起動し直すか、"
                                         "--data で別のフォルダを指定して起動し直してください。")
                              .arg(cause.where);
        case DataFolderCause::Kind::NoShare:
            return head + QStringLiteral("ネットワークの場所「%1」に接続できません。"
                                         "ネットワークにつないでから起動し直すか、"
                                         "--data で別のフォルダを指定して起動し直してください。")
                              .arg(ShownPath(cause.where));
        case DataFolderCause::Kind::FolderTakesNothing:
            return head + QStringLiteral("フォルダ「%1」に書き込めないため、その中にフォルダを作成できません。"
                                         "--data で書き込めるフォルダを指定して起動し直してください。")
                              .arg(ShownPath(cause.where));
        case DataFolderCause::Kind::Unknown: break;
    }
    // An Unknown cause gets only the general advice.
    return head + QStringLiteral("--data で別のフォルダを指定して起動し直してください。");
}

namespace {

// The same in English.
QString DataFolderNotMadeInEnglish(const QString& root, const DataFolderCause& cause) {
    const QString head = QStringLiteral("cannot make the data folder %1").arg(ShownPath(root));
    switch (cause.kind) {
        case DataFolderCause::Kind::NoDrive:
            return head + QStringLiteral(": the drive %1 cannot be found. Connect the disk or network drive and start again, "
                                         "or name another folder with --data.")
                              .arg(cause.where);
        case DataFolderCause::Kind::NoShare:
            return head + QStringLiteral(": the network location %1 cannot be reached. Connect to the network and start "
                                         "again, or name another folder with --data.")
                              .arg(ShownPath(cause.where));
        case DataFolderCause::Kind::FolderTakesNothing:
            return head + QStringLiteral(": the folder %1 cannot be written. Name a folder that can be written with --data.")
                              .arg(ShownPath(cause.where));
        case DataFolderCause::Kind::Unknown: break;
    }
    return head + QStringLiteral(". Name another folder with --data.");
}

}  // namespace

QString DataFolderNotWritable(const QString& root) {
    return QStringLiteral("データフォルダ「%1」に書き込めません。").arg(ShownPath(root));
}

bool UseDataRoot(const QString& root, QString* error, bool ja) {
    // mkpath also succeeds for a folder already there; the isDir check refuses any case where it
    // reports success without a folder standing at root.
    if (!QDir().mkpath(root) || !QFileInfo(root).isDir()) {
        // A file at the name, or at a folder's name above it, is most often a
        // name mistyped: say which file stands there.
        const QString wanted = QDir::cleanPath(root);
        // The same climb as NearestThere, to find what stands in the way.
        QString at = wanted;
        while (!QFileInfo::exists(at) && QFileInfo(at).path() != at) at = QFileInfo(at).path();
        const QFileInfo found(at);
        // Three cases in turn: a file at the root's own name, a file at a folder's name above it,
        // else whatever WhyDataFolderNotMade can tell.
        if (found.exists() && !found.isDir() && at == wanted)
            *error = ja ? DataFolderIsAFile(root)
                        : QStringLiteral("the data folder %1 is a file, not a folder.").arg(ShownPath(root));
        else if (found.exists() && !found.isDir())
            *error = ja ? DataFolderBelowAFile(root, at)
                        : QStringLiteral("cannot make the data folder %1: %2 is a file, not a folder.")
                              .arg(ShownPath(root), ShownPath(at));
        else
            *error = ja ? DataFolderNotMade(root, WhyDataFolderNotMade(root))
                        : DataFolderNotMadeInEnglish(root, WhyDataFolderNotMade(root));
        return false;
    }
    // Found now rather than at the first store, when a case would be lost. A
    // folder that holds jobs still opens them to read and print (a read-only
    // share, an archive); one that holds none is of no use.
    if (!QFileInfo(root).isWritable() && QDir(root).isEmpty(QDir::Files | QDir::Hidden | QDir::System)) {
        *error = ja ? DataFolderNotWritable(root)
                    : QStringLiteral("cannot write in the data folder %1.").arg(ShownPath(root));
        return false;
    }
    // Set only after every check has passed, so a refused root leaves the earlier folders as they
    // were; the current folder starts at the program folder.
    State().ProgramFolder = QDir(root).absolutePath();
    State().CurrentFolder = State().ProgramFolder;
    return true;
}

QString DataFileFolder() { return QDir(State().ProgramFolder).filePath(QStringLiteral("DataFile")); }

QString ItemFilePath(ItemId id) {
    // The job name and the item's file suffix are joined with nothing between: job "A1" and suffix
    // ".x" give <program folder>/DataFile/A1.x.
    return QDir(DataFileFolder()).filePath(State().JobName + QString::fromUtf8(Item(id).fileSuffix));
}

QString JobFilePathFor(const QString& name) { return QDir(State().ProgramFolder).filePath(name); }

void RegisterJobReset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void ResetJobState() {
    // Runs the resets in the order they were registered; nothing is ever removed, so a reset
    // registered twice runs twice.
    for (auto& r : resets()) r();
}
