// What a file is on Windows, from what the system tells of it. Wine makes no
// symbolic link or junction (CreateSymbolicLinkW there only says it did), so
// the system's answers for them are given here as Windows gives them.
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/file_status.h"
#include "platform/windows/win_files.h"

namespace {

using platform::FileKind;

// A link, looked at as it lies, is a link: never its target, so that a
// job's lock file or job file that is one is refused as what it is. Other
// reparse points (OneDrive's files, deduplicated ones) are the files they
// stand for; followed, a link is what it points at.
TEST(WindowsFileKind, LinksAndJunctionsAreLinksOnlyAsTheyLie) {
    // IO_REPARSE_TAG_CLOUD_6 and IO_REPARSE_TAG_DEDUP, which MinGW's headers may lack.
    constexpr DWORD kCloud = 0x9000601A, kDedup = 0x80000013;
    struct Row {
        const char* what;
        DWORD attributes, tag, type;
        bool linkItself;
        FileKind kind;
    };
    const DWORD reparse = FILE_ATTRIBUTE_REPARSE_POINT, folder = FILE_ATTRIBUTE_DIRECTORY;
    const Row rows[] = {
        {"a file", FILE_ATTRIBUTE_ARCHIVE, 0, FILE_TYPE_DISK, true, FileKind::Regular},
        {"a folder", folder, 0, FILE_TYPE_DISK, true, FileKind::Folder},
        {"a symbolic link to a file", reparse | FILE_ATTRIBUTE_ARCHIVE, IO_REPARSE_TAG_SYMLINK, FILE_TYPE_DISK, true,
         FileKind::Link},
        {"a symbolic link to a folder", reparse | folder, IO_REPARSE_TAG_SYMLINK, FILE_TYPE_DISK, true, FileKind::Link},
        {"a junction", reparse | folder, IO_REPARSE_TAG_MOUNT_POINT, FILE_TYPE_DISK, true, FileKind::Link},
        {"a symbolic link followed", FILE_ATTRIBUTE_ARCHIVE, 0, FILE_TYPE_DISK, false, FileKind::Regular},
        {"a link's attributes, followed", reparse, IO_REPARSE_TAG_SYMLINK, FILE_TYPE_DISK, false, FileKind::Regular},
        {"a cloud file", reparse | FILE_ATTRIBUTE_ARCHIVE, kCloud, FILE_TYPE_DISK, true, FileKind::Regular},
        {"a deduplicated file", reparse, kDedup, FILE_TYPE_DISK, true, FileKind::Regular},
        {"a device", 0, 0, FILE_TYPE_CHAR, true, FileKind::Device},
    };
    for (const Row& r : rows)
        EXPECT_EQ(platform::win::KindOf(r.attributes, r.tag, r.type, r.linkItself), r.kind) << r.what;
}

}  // namespace
