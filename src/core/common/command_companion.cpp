#include "common/command_companion.h"

#include <utility>

namespace {
// In a function: set by another file's static initialisation.
CommandCompanion& companion() {
    static CommandCompanion c;
    return c;
}
}  // namespace

void SetCommandCompanion(CommandCompanion c) { companion() = std::move(c); }

std::optional<CompanionChange> CompanionOf(const std::vector<CommandFile>& files) {
    if (const CommandCompanion& c = companion()) return c(files);
    return std::nullopt;
}
