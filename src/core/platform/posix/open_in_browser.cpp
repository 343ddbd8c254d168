/*
 * Spawns xdg-open on the page and later polls it with a non-blocking waitpid, using the child's
 * pid as the handle.
 */
#include "platform/open_in_browser.h"

#include <QByteArray>
#include <QFile>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

qint64 StartPageOpening(const QString& page) {
    QByteArray program("xdg-open");
    QByteArray path = QFile::encodeName(page);
    char* argv[] = {program.data(), path.data(), nullptr};
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    // Every failure returns 0.
    if (posix_spawnattr_init(&attributes) != 0) return 0;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        posix_spawnattr_destroy(&attributes);
        return 0;
    }
    // Signals as a program started afresh has them.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    // SETSID puts the opener in a session of its own. An empty mask and default handlers undo any
    // signals this program blocks or ignores.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
    // stdin comes from /dev/null; stdout and stderr stay this program's.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    // posix_spawnp looks xdg-open up on PATH, and the environment is passed on as it is.
    if (posix_spawnp(&pid, argv[0], &actions, &attributes, argv, environ) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return pid;
}

Opening PageOpening(qint64 opening) {
    int status = 0;
    const pid_t pid = pid_t(opening);
    // WNOHANG returns 0 while the opener still runs. Once reaped, the pid cannot be waited for
    // again.
    const pid_t ended = ::waitpid(pid, &status, WNOHANG);
    if (ended == 0) return Opening::Going;
    // Ended (or not this program's to wait for, where nothing can be told).
    const bool failed = ended == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return failed ? Opening::Failed : Opening::Opened;
}

}  // namespace platform
