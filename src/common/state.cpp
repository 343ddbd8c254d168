/*
 * Owns the single AppState and the per-job helpers built on it. Output goes either to a drawing
 * surface or to a catalogue form, and Out() falls back to a sink that discards everything when no
 * surface is set. Item and job paths derive from ProgramFolder and JobName, so both must be set
 * before those paths are asked for.
 */
#include "common/state.h"

#include <QDir>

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
    // A missing item number, or one outside 0..30, falls back to slot 0; so 11 selects slot 11 and
    // 31 selects slot 0.
    return n >= 0 && n <= 30 ? n : 0;
}

SectionProperties& CurrentSection() { return State().SectionSlots[CurrentSlotIndex()]; }

void SetOutputSurface(DrawingSurface* surface) {
    State().Surface = surface;
    // Each setter clears the other target, so only one output is active at a time.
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

QString DataFileFolder() { return QDir(State().ProgramFolder).filePath(QStringLiteral("DataFile")); }

QString ItemFilePath(ItemId id) {
    // For job "F" and Moya this gives ProgramFolder/DataFile/F_Moya.text.
    return QDir(DataFileFolder()).filePath(State().JobName + QString::fromUtf8(Item(id).fileSuffix));
}

QString JobFilePathFor(const QString& name) { return QDir(State().ProgramFolder).filePath(name); }

CaseTable& CaseTableOf(ItemId id) { return State().CaseTables[static_cast<size_t>(id)]; }

void RegisterJobReset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

// Clears every item's case table first, then runs the registered resets in the order they were
// registered.
void ResetJobState() {
    for (auto& t : State().CaseTables) t = CaseTable{};
    for (auto& r : resets()) r();
}
