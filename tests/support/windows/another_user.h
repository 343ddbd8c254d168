#pragma once
// Another user's file, on Linux a uid of its own (posix/another_user.h). The
// tests that need it are skipped here; these stand-ins only let them compile.
#include <QString>

#include "system_calls.h"

inline constexpr uid_t kColleague = 65534;

inline QString ColleagueName() { return QString::number(kColleague); }

inline bool GiveToColleague(const QString&) { return false; }

class LikeAnotherUser {
public:
    LikeAnotherUser() = default;
    LikeAnotherUser(const LikeAnotherUser&) = delete;
    LikeAnotherUser& operator=(const LikeAnotherUser&) = delete;
    bool active() const { return false; }
};
