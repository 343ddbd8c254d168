#include "common/state.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "common/shown_path.h"

namespace {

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
    return n >= 0 && n <= 30 ? n : 0;
}

SectionProperties& CurrentSection() { return State().SectionSlots[CurrentSlotIndex()]; }

void SetOutputSurface(DrawingSurface* surface) {
    State().Surface = surface;
    State().CatalogueForm = nullptr;
}

void SetOutputSurface(SectionListOwner* form) {
    State().CatalogueForm = form;
    State().Surface = nullptr;
}

DrawingSurface& Out() {
    static NullSurface sink;
    return State().Surface ? *State().Surface : sink;
}

bool DataRootFromArguments(const CommandLineAnswer& line, QString* root, QString* error, bool ja) {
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

QString DataFolderNotMade(const QString& root) {
    return QStringLiteral("データフォルダ「%1」を作成できませんでした。").arg(ShownPath(root));
}

QString DataFolderNotWritable(const QString& root) {
    return QStringLiteral("データフォルダ「%1」に書き込めません。").arg(ShownPath(root));
}

bool UseDataRoot(const QString& root, QString* error, bool ja) {
    if (!QDir().mkpath(root) || !QFileInfo(root).isDir()) {
        // A file at the name, or at a folder's name above it, is most often a
        // name mistyped: say which file stands there.
        const QString wanted = QDir::cleanPath(root);
        QString at = wanted;
        while (!QFileInfo::exists(at) && QFileInfo(at).path() != at) at = QFileInfo(at).path();
        const QFileInfo found(at);
        if (found.exists() && !found.isDir() && at == wanted)
            *error = ja ? DataFolderIsAFile(root)
                        : QStringLiteral("the data folder %1 is a file, not a folder.").arg(ShownPath(root));
        else if (found.exists() && !found.isDir())
            *error = ja ? DataFolderBelowAFile(root, at)
                        : QStringLiteral("cannot make the data folder %1: %2 is a file, not a folder.")
                              .arg(ShownPath(root), ShownPath(at));
        else
            *error = ja ? DataFolderNotMade(root)
                        : QStringLiteral("cannot make the data folder %1.").arg(ShownPath(root));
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
    State().ProgramFolder = QDir(root).absolutePath();
    State().CurrentFolder = State().ProgramFolder;
    return true;
}

QString DataFileFolder() { return QDir(State().ProgramFolder).filePath(QStringLiteral("DataFile")); }

QString ItemFilePath(ItemId id) {
    return QDir(DataFileFolder()).filePath(State().JobName + QString::fromUtf8(Item(id).fileSuffix));
}

QString JobFilePathFor(const QString& name) { return QDir(State().ProgramFolder).filePath(name); }

void RegisterJobReset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void ResetJobState() {
    for (auto& r : resets()) r();
}
