#pragma once
// A colleague's file this user cannot open: a lock file made under umask 077
// in a shared folder, another user's ("nobody") with mode 0600. Tests run as
// root, whom no permission stops; so while a LikeAnotherUser lives, the
// thread that made it gives up the administrator's reach over other users'
// files, and the system refuses the open as it refuses an ordinary user.
// Other threads, and processes started meanwhile, keep theirs.
#include <QFile>
#include <QString>

#include <cstring>
#include <linux/capability.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

inline constexpr uid_t kColleague = 65534;

// The colleague's name, as the system gives it, else the number.
inline QString ColleagueName() {
    const struct passwd* pw = ::getpwuid(kColleague);
    return pw && pw->pw_name && *pw->pw_name ? QString::fromLocal8Bit(pw->pw_name) : QString::number(kColleague);
}

// Makes the file the colleague's, with mode 0600 (only the administrator can).
inline bool GiveToColleague(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    return ::chown(name.constData(), kColleague, kColleague) == 0 && ::chmod(name.constData(), 0600) == 0;
}

class LikeAnotherUser {
public:
    LikeAnotherUser() {
        if (::geteuid() != 0) return;
        if (::syscall(SYS_capget, &head_, had_) != 0) return;
        __user_cap_data_struct less[2];
        std::memcpy(less, had_, sizeof less);
        // Reading and searching past permissions, acting as any file's owner,
        // giving a file away.
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER, CAP_CHOWN})
            less[cap / 32].effective &= ~(1u << (cap % 32));
        active_ = ::syscall(SYS_capset, &head_, less) == 0;
    }
    ~LikeAnotherUser() {
        if (active_) ::syscall(SYS_capset, &head_, had_);
    }
    LikeAnotherUser(const LikeAnotherUser&) = delete;
    LikeAnotherUser& operator=(const LikeAnotherUser&) = delete;
    // Whether this thread now meets permissions as an ordinary user does.
    bool active() const { return active_; }

private:
    __user_cap_header_struct head_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct had_[2]{};
    bool active_ = false;
};
