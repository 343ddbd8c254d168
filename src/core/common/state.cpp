#include "common/state.h"

#include <QDir>
#include <QStandardPaths>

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

bool DataRootFromArguments(const QStringList& args, QString* root, QString* error) {
    QString chosen;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QStringLiteral("--data")) {
            if (i + 1 >= args.size() || args[i + 1].isEmpty()) {
                *error = QStringLiteral("--data にはフォルダを指定してください。");
                return false;
            }
            chosen = args[++i];
        } else if (a.startsWith(QStringLiteral("--data="))) {
            chosen = a.mid(7);
            if (chosen.isEmpty()) {
                *error = QStringLiteral("--data にはフォルダを指定してください。");
                return false;
            }
        } else {
            *error = QStringLiteral("使えない引数です: %1\n使い方: vardenel [--data フォルダ]").arg(a);
            return false;
        }
    }
    if (chosen.isEmpty()) chosen = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (chosen.isEmpty()) {
        *error = QStringLiteral("データフォルダが見つかりません。--data でフォルダを指定してください。");
        return false;
    }
    *root = QDir(chosen).absolutePath();
    return true;
}

bool UseDataRoot(const QString& root, QString* error) {
    if (!QDir().mkpath(root)) {
        *error = QStringLiteral("データフォルダ「%1」を作成できませんでした。").arg(root);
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
