// Another process holding a file's lock, for the lock's tests on every
// system: makes the file named by its first argument with a text of its own,
// takes the system's lock on it (shared where the second argument says
// "shared"), says how that went ("locked", "held" where another has it,
// "none" where the system takes no lock, "failed" where the file could not
// be made), and keeps it until its input ends or it is killed.
#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstring>

#include "platform/file_lock.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const bool shared = argc > 2 && std::strcmp(argv[2], "shared") == 0;
    const int fd = platform::CreateNewFile(QString::fromLocal8Bit(argv[1]), true);
    if (fd < 0) {
        std::puts("failed");
        return 1;
    }
    const QByteArray text = "held by another process\n";
    platform::WriteSome(fd, text.constData(), text.size());
    const platform::LockState got =
        platform::TakeFileLock(fd, shared ? platform::LockKind::Shared : platform::LockKind::Exclusive);
    std::puts(got == platform::LockState::Free ? "locked" : got == platform::LockState::Held ? "held" : "none");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    platform::CloseFile(fd);
    return 0;
}
